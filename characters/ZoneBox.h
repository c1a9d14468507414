#pragma once

#include "platform/core/Math.h"

#include <cmath>

/// A box turned in the world, asked point by point whether it holds them.
struct ZoneBox {
    bg::Vector3 center{0};
    bg::Quaternion toBox{1, 0, 0, 0}; ///< from world axes to the box's own
    bg::Vector3 half{0};

    bool Holds(const bg::Vector3& point) const {
        const bg::Vector3 local = toBox * (point - center);
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
};
