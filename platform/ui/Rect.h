#pragma once

#include "platform/core/Math.h"

namespace bg {

/// An axis-aligned rectangle (min corner, max corner).
struct Rect {
    Vector2 min{0};
    Vector2 max{0};

    /// Width and height.
    Vector2 Size() const { return max - min; }
    /// The middle point.
    Vector2 Center() const { return (min + max) * 0.5f; }
    /// max.x - min.x.
    float Width() const { return max.x - min.x; }
    /// max.y - min.y.
    float Height() const { return max.y - min.y; }
    /// Inside or on the edge.
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// No area.
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    /// The point at normalised coordinates `t` (0,0 = min, 1,1 = max).
    Vector2 At(Vector2 t) const { return min + Size() * t; }
    bool operator==(const Rect&) const = default;
};

} // namespace bg
