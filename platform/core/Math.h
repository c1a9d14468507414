#pragma once
// Vector, rotation and colour types shared by the engine and the game.

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace bg {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// A colour channel in 0..1 (clamped) as the byte GL and image files store.
std::uint8_t ChannelByte(float v);

/// Rotation from Euler angles in degrees, applied Z first, then X, then Y (the convention of scene files).
Quaternion EulerDegrees(const Vector3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerDegrees.
Vector3 ToEulerDegrees(const Quaternion& q);

} // namespace bg
