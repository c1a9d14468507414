#pragma once

#include "platform/core/Math.h"
#include "platform/physics/detail/ShapePiece.h"

#include <vector>

namespace bg::detail {

/// Collects the shapes a collider describes in its object's space, applying the object's scale.
class ShapeBuilder {
public:
    /// `convexOnly` turns triangle meshes into their hull (moving bodies and triggers need convex parts).
    ShapeBuilder(const Vector3& scale, bool convexOnly);

    void AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& size);
    void AddSphere(const Vector3& center, float radius);
    /// `axis` 0, 1 or 2 (X, Y, Z); `height` includes both caps.
    void AddCapsule(const Vector3& center, float radius, float height, int axis);
    /// Three vertex indices per triangle; out-of-range triangles are skipped.
    void AddMesh(const Vector3& offset, const std::vector<Vector3>& vertices,
                 const std::vector<int>& triangles, bool convex);

    std::vector<ShapePiece> Take() { return std::move(m_pieces); }

private:
    void Add(std::unique_ptr<btCollisionShape> shape, const Vector3& center, const Quaternion& rotation);
    float MaxScale() const;

    Vector3 m_scale;
    bool m_convexOnly;
    std::vector<ShapePiece> m_pieces;
};

} // namespace bg::detail
