/*
 * Converts colour channels to bytes and rotations to and from Euler angles.
 */
#include "platform/core/Math.h"

#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

namespace bg {

// Rounds to nearest: 0.5 becomes 127.5 and then 128.
std::uint8_t ChannelByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Quaternion EulerDegrees(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    // The rightmost factor acts first.
    return glm::angleAxis(r.y, Vector3(0, 1, 0)) * glm::angleAxis(r.x, Vector3(1, 0, 0)) *
           glm::angleAxis(r.z, Vector3(0, 0, 1));
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    float x = 0, y = 0, z = 0;
    // The YXZ extraction mirrors the product order in EulerDegrees.
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    Vector3 d = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so -90 stays negative and becomes 270 below.
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0)
            d[i] += 360.0f;
    }
    return d;
}

} // namespace bg
