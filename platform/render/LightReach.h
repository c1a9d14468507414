#pragma once

#include "platform/core/Math.h"

#include <optional>

namespace bg {

/// A rectangle of framebuffer pixels, x0/y0 included, x1/y1 not.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(const PixelRect& r) const { return r.x0 >= x0 && r.y0 >= y0 && r.x1 <= x1 && r.y1 <= y1; }
    PixelRect Union(const PixelRect& r) const;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// Where a spot or point light can add to what a box holds, on screen: the pixels of `view` that
/// the part of the world box (centre, half extent) within the light's reach covers. The reach is
/// the light's cone out to its range, or the sphere of its range for point lights and spots
/// wider than 120 degrees. None when that part is empty or out of view; all of `view` when it
/// reaches behind the eye.
class LightReach {
public:
    /// `cosHalfAngle` below -1 marks a point light.
    LightReach(Vector3 position, Vector3 direction, float range, float cosHalfAngle);
    std::optional<PixelRect> OnScreen(Vector3 boxCentre, Vector3 boxExtent, const Matrix4& viewProjection,
                                      const PixelRect& view) const;

private:
    struct Plane {
        Vector3 normal; ///< outwards
        float offset;   ///< inside where dot(normal, p) <= offset
    };
    static constexpr int kMaxCorners = 9, kMaxEdges = 16, kMaxPlanes = 9;
    /// A convex solid by its corners, edges (pairs of corner indices) and bounding planes.
    struct Solid {
        Vector3 corners[kMaxCorners];
        int edges[kMaxEdges][2];
        Plane planes[kMaxPlanes];
        int cornerCount = 0, edgeCount = 0, planeCount = 0;
    };
    static Solid Box(Vector3 centre, Vector3 extent);
    static Solid Pyramid(Vector3 apex, Vector3 axis, float length, float radius);
    Solid m_reach;
};

} // namespace bg
