#pragma once

#include "platform/physics/detail/WorldObject.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace bg::detail {

/// Broadphase pairing: both groups must accept each other, and a body never pairs with what it carries.
class OverlapFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const WorldObject& wa = WorldObjectOf(*static_cast<const btCollisionObject*>(a->m_clientObject));
        const WorldObject& wb = WorldObjectOf(*static_cast<const btCollisionObject*>(b->m_clientObject));
        return !wa.carrier || wa.carrier != wb.carrier;
    }
};

} // namespace bg::detail
