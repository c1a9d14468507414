#include "menu/CameraRotateAround.h"

#include "platform/core/Time.h"

#include <glm/gtc/quaternion.hpp>

void CameraRotateAround::OnFrame() {
    if (!CheckForRotate)
        return;
    const bg::Quaternion turn =
        glm::angleAxis(glm::radians(speed * bg::Time::DeltaTime()), bg::Vector3(0, 1, 0));
    const bg::Vector3 pivot = Player->GetTransform().Position();
    bg::Transform& orbiting = RotateCamera->GetTransform();
    orbiting.SetPositionAndRotation(pivot + turn * (orbiting.Position() - pivot), turn * orbiting.Rotation());
}
