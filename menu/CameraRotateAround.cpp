/*
 * Swings one object around another by a small turn each frame, leaving its distance and height
 * relative to the pivot unchanged.
 */
#include "menu/CameraRotateAround.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <glm/gtc/quaternion.hpp>

void CameraRotateAround::OnFrame() {
    if (!CheckForRotate)
        return;
    const bg::Quaternion turn =
        glm::angleAxis(glm::radians(speed * bg::Time::DeltaTime()), bg::Vector3(0, 1, 0));
    const bg::Vector3 pivot = Player->GetTransform().Position();
    bg::Transform& orbiting = RotateCamera->GetTransform();
    // The offset from the pivot is turned, not the position itself: with the pivot at (10,0,0), a
    // quarter turn takes (10,2,5) to (15,2,0). The same turn goes in front of the rotation, so the
    // object keeps its view of the pivot.
    orbiting.SetPositionAndRotation(pivot + turn * (orbiting.Position() - pivot), turn * orbiting.Rotation());
}

void CameraRotateAround::Describe(bg::ClassBuilder<CameraRotateAround>& c) {
    c.Field("RotateCamera", &CameraRotateAround::RotateCamera)
        .Field("Player", &CameraRotateAround::Player)
        .Field("CheckForRotate", &CameraRotateAround::CheckForRotate)
        .Field("speed", &CameraRotateAround::speed);
}
