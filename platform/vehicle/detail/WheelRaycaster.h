#pragma once

#include "platform/physics/detail/WorldObject.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletCollisionCommon.h>

#include <vector>

namespace bg::detail {

/// Finds the road under a wheel: static and dynamic solids only, never the vehicle itself. Bullet's
/// stock caster stops at the first object, so a wheel over a trigger volume loses the road.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    /// `vehicle` is the chassis' world object: it and everything it carries are skipped. The world
    /// is the physics world's, built on a btDbvtBroadphase.
    WheelRaycaster(btCollisionWorld& world, const WorldObject& vehicle);

    /// Gathers once what the coming step's wheel rays, all inside the box from `low` to `high`, may
    /// meet: each ray then tests a handful of objects instead of walking the whole world's trees.
    void Gather(const btVector3& low, const btVector3& high);
    /// Drops what was gathered, which the next world step makes stale.
    void Forget() { m_gathered = false; }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    bool Gathered(const btVector3& from, const btVector3& to) const;

    btCollisionWorld& m_world;
    const btDbvtBroadphase& m_broadphase;
    const WorldObject& m_vehicle;
    std::vector<const btDbvtNode*> m_near;
    btVector3 m_low{0, 0, 0};
    btVector3 m_high{0, 0, 0};
    bool m_gathered = false;
};

} // namespace bg::detail
