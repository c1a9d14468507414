#pragma once

#include "platform/physics/detail/ShapePiece.h"
#include "platform/physics/detail/WorldObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bg {
class Collider;
}

namespace bg::detail {

struct BodyProxy;

/// A collider in the world. A solid collider with a body is a set of parts in the body's compound;
/// triggers and static colliders stand on their own as a collision object.
struct ColliderProxy final : WorldObject {
    ColliderProxy* ColliderAt(int) const override { return const_cast<ColliderProxy*>(this); }
    bool HasParts() const override { return false; }
    /// The collision object its contacts come from (its own, or its body's); null when it has no shape.
    const btCollisionObject* CurrentObject() const;

    Collider* collider = nullptr;
    /// Assigned when the collider joins the world, in joining order: events are sorted by it.
    std::uint64_t id = 0;
    /// Joined but not built yet: code sets fields after AddComponent, so shapes wait for the next step.
    bool pending = true;
    bool trigger = false;
    /// Solid: the body whose compound holds the parts. Trigger: the body carrying it.
    BodyProxy* body = nullptr;
    std::vector<ShapePiece> pieces;

    // Standing on its own.
    std::unique_ptr<btCompoundShape> compound; // when it has several pieces
    std::unique_ptr<btCollisionObject> object;
    btTransform offset = btTransform::getIdentity(); // object pose relative to the scene object
    /// Transform::Version at the last placement (for parts of a body: relative to the body's).
    std::uint64_t placedVersion = 0;
    /// A bodiless trigger that has moved: from then on it meets static triggers, as carried ones do.
    bool moving = false;
    /// Woken for the coming step because it moved.
    bool awake = false;

    // Parts of a body's compound.
    int firstPart = 0;

    std::size_t index = 0; // in the world's list
};

} // namespace bg::detail
