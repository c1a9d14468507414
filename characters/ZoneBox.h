#pragma once

#include "platform/core/Math.h"

#include <cmath>

/// A box turned in the world, asked point by point whether it holds them.
struct ZoneBox {
    ZoneBox(const bg::Vector3& center, const bg::Quaternion& rotation, const bg::Vector3& half)
        : center(center), rotation(rotation), toBox(glm::inverse(rotation)), half(half) {}

    bool Holds(const bg::Vector3& point) const {
        const bg::Vector3 local = toBox * (point - center);
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }

    bg::Vector3 center;
    bg::Quaternion rotation;
    bg::Quaternion toBox; ///< from world axes to the box's own
    bg::Vector3 half;
};
