#pragma once

#include "platform/physics/detail/WorldObject.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <span>
#include <vector>

namespace bg::detail {

/// The closest object a segment meets.
struct RayHit {
    const btCollisionObject* object = nullptr;
    /// Compound child index of the part hit, or -1.
    int part = -1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    /// Along the segment, 0 at `from` and 1 at `to`.
    btScalar fraction = 1;
};

/// Closest hit between `from` and `to` among objects of the groups in `mask`, skipping everything
/// `ignore` carries; a segment starting inside a box does not hit it. Boxes are hit exactly: Bullet's
/// convex cast misses a good share of rays on boxes a kilometre long (a level's ground slab).
RayHit CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to, int mask,
               const WorldObject* ignore);
struct RaySegment {
    btVector3 from;
    btVector3 to;
};

/// Segments cast together, and room for their hits: kept between casts to spare the allocations.
struct RayBundle {
    std::vector<RaySegment> segments;
    std::vector<RayHit> hits;
    std::vector<const btDbvtNode*> leaves;
};

/// CastRay for each of the bundle's segments into its hits, with the broadphase's trees walked once
/// for the box around them all: each segment meets the objects its own cast would meet, in the
/// same order.
void CastRays(const btDbvtBroadphase& broadphase, RayBundle& bundle, int mask, const WorldObject* ignore);

/// The objects a segment inside the box from `low` to `high` may meet: the broadphase leaves whose
/// bounds touch the box, of groups in `mask` and not carried by `ignore`, in the order a single
/// ray's walk of the trees reaches them. Replaces what `leaves` held.
void LeavesAround(const btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high, int mask,
                  const WorldObject* ignore, std::vector<const btDbvtNode*>& leaves);
/// CastRay's test on `leaves` alone (from LeavesAround, with the same mask and ignore): the same hit
/// as CastRay for a segment inside the box they were gathered for.
RayHit CastRayThrough(std::span<const btDbvtNode* const> leaves, const btVector3& from, const btVector3& to,
                      int mask, const WorldObject* ignore);

/// An object a ray may be cast among, with a sphere holding its whole shape: its centre in the
/// object's frame and where that is in the world as the object stands now.
struct RayTarget {
    const btCollisionObject* object = nullptr;
    btVector3 center{0, 0, 0};
    btScalar radius = 0;
    btVector3 worldCenter{0, 0, 0};
};

/// CastRay's test on `targets` alone, without walking the world's trees: it hits whenever CastRay's
/// closest hit is on one of them (their world centres must be where the objects stand now).
RayHit CastRayAmong(std::span<const RayTarget> targets, const btVector3& from, const btVector3& to, int mask,
                    const WorldObject* ignore);

} // namespace bg::detail
