#include "platform/vehicle/detail/WheelRaycaster.h"

#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/RayCast.h"

namespace bg::detail {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // Kinematic bodies (pedestrians) are for the body to push, not for the wheels to climb.
    const RayHit hit = CastRay(m_world, from, to, group::kStatic | group::kDynamic, &m_vehicle);
    if (!hit.object)
        return nullptr;
    result.m_hitPointInWorld = hit.point;
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
}

} // namespace bg::detail
