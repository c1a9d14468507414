#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>

namespace bg::detail {

/// One Bullet shape of a collider, placed in its object's frame with the object's scale baked in.
struct ShapePiece {
    std::unique_ptr<btTriangleMesh> mesh; // the triangles a mesh shape reads; outlives `shape`
    std::unique_ptr<btCollisionShape> shape;
    btTransform local = btTransform::getIdentity();
};

} // namespace bg::detail
