/*
 * Turns a camera's transform and lens fields into view and projection matrices, and maps world
 * points to the viewport by running them through both. Nothing is cached, so each call reflects
 * the current transform and fields.
 */
#include "platform/render/Camera.h"

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bg {

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Vector3 eye = t.Position();
    // Left-handed: +X right, +Y up, +Z into the screen, as scene data is written.
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // The limits keep the projection's divisions finite: near 0.3 with far 0, for example, gives
    // far 0.6.
    const float nearPlane = std::max(nearClip, 0.01f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f),
                                 nearPlane, std::max(farClip, nearPlane * 2));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix(aspect) * view;
    // Here w is the depth along the view axis, so a point level with the eye cannot be divided and
    // reports the centre.
    if (std::abs(clip.w) < 1e-6f)
        return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

void Camera::Describe(ClassBuilder<Camera>& c) {
    c.Field("depth", &Camera::depth)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("viewportRect", &Camera::viewportRect);
}

} // namespace bg
