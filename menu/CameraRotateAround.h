#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

/// Orbits one object about the vertical world axis through another, at `speed` degrees per
/// second of game time, while `CheckForRotate` is set.
class CameraRotateAround : public bg::Behaviour {
public:
    bg::Ref<bg::SceneObject> RotateCamera;
    bg::Ref<bg::SceneObject> Player;
    bool CheckForRotate = false;
    float speed = 40;

    static void Describe(bg::ClassBuilder<CameraRotateAround>& c);

protected:
    void OnFrame() override;
};
