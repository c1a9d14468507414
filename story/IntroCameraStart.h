#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

/// Where a level's intro flight begins. The intro camera is shared by every level and waits over
/// the city centre; when this object's level becomes active it puts the camera at this object's
/// place and heading, so the flight opens over the bus, looking along the route.
class IntroCameraStart : public bg::Behaviour {
public:
    bg::Ref<bg::SceneObject> camera;

    static void Describe(bg::ClassBuilder<IntroCameraStart>& c) { c.Field("camera", &IntroCameraStart::camera); }

protected:
    void OnFirstActive() override;
};
