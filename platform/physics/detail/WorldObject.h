#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace bg::detail {

struct ColliderProxy;

/// What the user pointer of every Bullet collision object leads to: a body's compound or a
/// collider standing on its own.
class WorldObject {
public:
    virtual ~WorldObject() = default;
    /// The collider behind part `part` of this object's shape (a compound child index); null if none.
    virtual ColliderProxy* ColliderAt(int part) const = 0;
    /// True when the shape is a compound whose parts may belong to different colliders.
    virtual bool HasParts() const = 0;

    /// Objects with the same carrier (a body and the triggers it carries) never pair; null for static ones.
    const WorldObject* carrier = nullptr;
};

inline WorldObject& WorldObjectOf(const btCollisionObject& object) {
    return *static_cast<WorldObject*>(object.getUserPointer());
}

} // namespace bg::detail
