/*
 * Turns the boxes, spheres, capsules and meshes a collider describes into Bullet shapes with the
 * object's scale already applied. Each call appends at most one piece. Boxes, spheres and capsules
 * get a local transform from Add, while meshes have offset and scale worked into their vertices
 * and keep the identity.
 */
#include "platform/physics/detail/ShapeBuilder.h"

#include "platform/core/Log.h"
#include "platform/physics/detail/Bullet.h"

#include <algorithm>

namespace bg::detail {
namespace {
// Bullet misbehaves with degenerate shapes; a millimetre is small enough to mean "flat".
constexpr float kMinExtent = 1e-3f;
} // namespace

ShapeBuilder::ShapeBuilder(const Vector3& scale, bool convexOnly)
    : m_scale(scale), m_convexOnly(convexOnly) {}

// A sphere cannot stretch unevenly, so the largest factor counts, sign dropped: a scale of (1, -3,
// 2) gives 3.
float ShapeBuilder::MaxScale() const {
    const Vector3 s = glm::abs(m_scale);
    return std::max({s.x, s.y, s.z});
}

// Scales only the centre, sign included, so a negative scale mirrors the position; the shape must
// arrive already scaled.
void ShapeBuilder::Add(std::unique_ptr<btCollisionShape> shape, const Vector3& center,
                       const Quaternion& rotation) {
    ShapePiece piece;
    piece.shape = std::move(shape);
    piece.local = btTransform(ToBt(rotation), ToBt(center * m_scale));
    m_pieces.push_back(std::move(piece));
}

void ShapeBuilder::AddBox(const Vector3& center, const Quaternion& rotation, const Vector3& size) {
    // A size of (2, 0, 1) under scale (1, 1, -3) gives half extents of (1, 0.001, 1.5).
    const Vector3 half = glm::max(glm::abs(size * m_scale) * 0.5f, Vector3(kMinExtent));
    Add(std::make_unique<btBoxShape>(ToBt(half)), center, rotation);
}

void ShapeBuilder::AddSphere(const Vector3& center, float radius) {
    Add(std::make_unique<btSphereShape>(std::max(radius * MaxScale(), kMinExtent)), center,
        Quaternion(1, 0, 0, 0));
}

void ShapeBuilder::AddCapsule(const Vector3& center, float radius, float height, int axis) {
    axis = std::clamp(axis, 0, 2);
    const Vector3 s = glm::abs(m_scale);
    // The larger of the two factors across the axis widens the radius. For axis 1, radius 0.5,
    // height 2 and scale (1, 2, 3), r is 1.5 and the straight part 4 - 3 = 1. Where the caps use
    // up the height, it is 0.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(radius * across, kMinExtent);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(height * s[axis] - 2 * r, 0.0f);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, straight);
    else if (axis == 1)
        shape = std::make_unique<btCapsuleShape>(r, straight);
    else
        shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    Add(std::move(shape), center, Quaternion(1, 0, 0, 0));
}

void ShapeBuilder::AddMesh(const Vector3& offset, const std::vector<Vector3>& vertices,
                           const std::vector<int>& triangles, bool convex) {
    const auto at = [&](int i) { return ToBt((vertices[static_cast<std::size_t>(i)] + offset) * m_scale); };
    if (convex || m_convexOnly) {
        // Fewer than four points enclose no volume, so no piece is added.
        if (vertices.size() < 4)
            return;
        auto hull = std::make_unique<btConvexHullShape>();
        for (std::size_t i = 0; i < vertices.size(); ++i)
            hull->addPoint(at(static_cast<int>(i)), false);
        // The points were added without updating the bounds, so this one call has to do it for
        // them all.
        hull->recalcLocalAabb();
        m_pieces.push_back({nullptr, std::move(hull), btTransform::getIdentity()});
        return;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    const int count = static_cast<int>(vertices.size());
    // The condition leaves out an incomplete triple at the end of the list.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count) {
            Log::Warning("MeshCollider: triangle {} refers to a vertex that does not exist; skipped", t / 3);
            continue;
        }
        mesh->addTriangle(at(a), at(b), at(c));
    }
    if (mesh->getNumTriangles() == 0)
        return;
    // The shape reads the triangles through this pointer, so the piece keeps the mesh as well;
    // moving the unique_ptr leaves its address unchanged.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    m_pieces.push_back({std::move(mesh), std::move(shape), btTransform::getIdentity()});
}

} // namespace bg::detail
