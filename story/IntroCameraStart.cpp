/*
 * Copies this object's world position and rotation to the camera once.
 */
#include "story/IntroCameraStart.h"

void IntroCameraStart::OnFirstActive() {
    const bg::Transform& here = GetTransform();
    camera->GetTransform().SetPositionAndRotation(here.Position(), here.Rotation());
}
