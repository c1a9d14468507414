#include "platform/vehicle/detail/WheelRaycaster.h"

#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/RayCast.h"

namespace bg::detail {
namespace {
// Kinematic bodies (pedestrians) are for the body to push, not for the wheels to climb.
constexpr int kRoad = group::kStatic | group::kDynamic;

bool Inside(const btVector3& point, const btVector3& low, const btVector3& high) {
    for (int i = 0; i < 3; ++i)
        if (point[i] < low[i] || point[i] > high[i])
            return false;
    return true;
}
} // namespace

WheelRaycaster::WheelRaycaster(btCollisionWorld& world, const WorldObject& vehicle)
    : m_world(world), m_broadphase(static_cast<const btDbvtBroadphase&>(*world.getBroadphase())),
      m_vehicle(vehicle) {}

void WheelRaycaster::Gather(const btVector3& low, const btVector3& high) {
    LeavesAround(m_broadphase, low, high, kRoad, &m_vehicle, m_near);
    m_low = low;
    m_high = high;
    m_gathered = true;
}

bool WheelRaycaster::Gathered(const btVector3& from, const btVector3& to) const {
    return m_gathered && Inside(from, m_low, m_high) && Inside(to, m_low, m_high);
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // A ray outside the gathered box (none is, while the rig gathers before each step) walks the world.
    const RayHit hit = Gathered(from, to) ? CastRayThrough(m_near, from, to, kRoad, &m_vehicle)
                                          : CastRay(m_world, from, to, kRoad, &m_vehicle);
    if (!hit.object)
        return nullptr;
    result.m_hitPointInWorld = hit.point;
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
}

} // namespace bg::detail
