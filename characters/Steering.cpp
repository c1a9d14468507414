/*
 * Small vector and quaternion steps that keep no state; the first two treat lengths under 1e-6
 * apart, so they never divide by nearly zero.
 */
#include "characters/Steering.h"

#include <algorithm>
#include <cmath>

std::optional<bg::Quaternion> LookRotation(const bg::Vector3& direction, const bg::Vector3& up) {
    const float length = glm::length(direction);
    if (length < 1e-6f)
        return std::nullopt;
    const bg::Vector3 forward = direction / length;
    // Within about 0.8 degrees of parallel, forward and up no longer fix a sideways axis.
    const bg::Vector3 u =
        std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f ? bg::Vector3(0, 0, 1) : up;
    return glm::quatLookAtLH(forward, u);
}

bg::Vector3 MoveTowards(const bg::Vector3& from, const bg::Vector3& to, float maxStep) {
    const bg::Vector3 offset = to - from;
    const float distance = glm::length(offset);
    if (distance <= maxStep || distance < 1e-6f)
        return to;
    return from + offset / distance * maxStep;
}

bg::Quaternion BlendRotation(const bg::Quaternion& from, const bg::Quaternion& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same orientation; the sign picks the shorter way.
    const bg::Quaternion end = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(from * (1 - t) + end * t);
}
