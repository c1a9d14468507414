#pragma once

#include "platform/physics/detail/WorldObject.h"

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletCollisionCommon.h>

namespace bg::detail {

/// Finds the road under a wheel: static and dynamic solids only, never the vehicle itself. Bullet's
/// stock caster stops at the first object, so a wheel over a trigger volume loses the road.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    /// `vehicle` is the chassis' world object: it and everything it carries are skipped.
    WheelRaycaster(btCollisionWorld& world, const WorldObject& vehicle)
        : m_world(world), m_vehicle(vehicle) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& m_world;
    const WorldObject& m_vehicle;
};

} // namespace bg::detail
