/*
 * Finds the closest object a segment meets, in three ways that share one tester. A Segment carries
 * the ray, the filters and the best hit so far; an object offered to it is filtered, compounds are
 * taken apart into their children, and a part replaces the hit only when it lies strictly nearer.
 * A single cast lets Bullet's trees offer the objects. A bundle first gathers the leaves around
 * all its segments and then tries each segment on them. The third way goes through a given list of
 * targets, with a sphere test in front of the shape test.
 */
#include "platform/physics/detail/RayCast.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace bg::detail {
namespace {

// Added to the bounding spheres, so that rounding never turns away a ray the shape's own test takes.
constexpr btScalar kBoundsSlack = 0.05f;
// Widens the quick rejection in Passes by one percent, so that rounding there does not drop a
// sphere the closer test would take.
constexpr btScalar kReachMargin = 1.01f;

/// Bullet's own test for shapes other than boxes, keeping the compound part it hit.
class ClosestPart final : public btCollisionWorld::ClosestRayResultCallback {
public:
    // `within` is the fraction of the best hit so far: starting from it instead of 1 lets Bullet
    // pass over what lies farther along the segment.
    ClosestPart(const btVector3& from, const btVector3& to, btScalar within)
        : ClosestRayResultCallback(from, to) {
        m_closestHitFraction = within;
        // The default sub-simplex cast misses faces by several millimetres.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction <= m_closestHitFraction)
            part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int part = -1;
};

// Works with or without a tree walk: `process` is Bullet's callback, `Meet` takes an object
// directly. `hit` is final only after the last object, since a later one may still be nearer.
class Segment final : public btBroadphaseRayCallback {
public:
    Segment(const btVector3& from, const btVector3& to, int mask, const WorldObject* ignore)
        : m_from(from), m_to(to), m_mask(mask), m_ignore(ignore) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // From (0, 0, 0) to (0, 0, -10) the inverses are large, large and -1, only the third
            // sign is set, and m_lambda_max becomes 10, the length. The large value avoids
            // dividing by zero on an axis the ray does not move along.
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
        // Not normalized, so that a projection on it divided by m_length2 is already a fraction of
        // the segment.
        m_along = to - from;
        m_length2 = m_along.length2();
        m_middle = from.lerp(to, btScalar(0.5));
        m_halfLength = btSqrt(m_length2) / 2;
    }

    // Returning true keeps the walk going: leaves do not come in order of distance, so a hit does
    // not rule out a nearer one later.
    bool process(const btBroadphaseProxy* proxy) override {
        Meet(*static_cast<const btCollisionObject*>(proxy->m_clientObject), proxy->m_collisionFilterGroup);
        return true;
    }

    void Meet(const btCollisionObject& object, int group) {
        if (!(group & m_mask))
            return;
        if (m_ignore && WorldObjectOf(object).carrier == m_ignore)
            return;
        Test(object, *object.getCollisionShape(), object.getWorldTransform(), -1);
    }

    /// True when the segment passes within `radius` of `center`.
    bool Passes(const btVector3& center, btScalar radius) const {
        // Nowhere near the segment's middle, it is nowhere near the segment (with room for rounding).
        const btScalar reach = (radius + m_halfLength) * kReachMargin;
        if ((center - m_middle).length2() > reach * reach)
            return false;
        // Clamping keeps the nearest point on the segment. From (0, 0, 0) to (10, 0, 0) with the
        // centre at (11, 1, 0), t is 1.1, cut to 1; the squared distance is 2, so a radius of 1.5
        // passes and 1.3 does not. A segment without length is tested as the point `from`.
        const btScalar t =
            m_length2 > 0 ? btClamped((center - m_from).dot(m_along) / m_length2, btScalar(0), btScalar(1))
                          : 0;
        return (m_from + m_along * t - center).length2() <= radius * radius;
    }

    RayHit hit;

private:
    void Test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
              int part) {
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            TestBox(object, static_cast<const btBoxShape&>(shape), pose, part);
        } else if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // A child's pose is relative to its compound, so the poses multiply on the way down.
            // The part stays the index in the outermost compound: child 1 of a compound that is
            // itself child 2 reports 2.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                Test(object, *compound.getChildShape(i), pose * compound.getChildTransform(i),
                     part < 0 ? i : part);
        } else {
            ClosestPart result(m_from, m_to, hit.fraction);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), m_from),
                                            btTransform(btQuaternion::getIdentity(), m_to),
                                            const_cast<btCollisionObject*>(&object), &shape, pose, result);
            // The comparison is strict: of two equal hits the first met stays, and, as the
            // fraction starts at 1, a surface met exactly at `to` does not count.
            if (result.hasHit() && result.m_closestHitFraction < hit.fraction)
                hit = {&object, part < 0 ? result.part : part, result.m_hitPointWorld,
                       result.m_hitNormalWorld.normalized(), result.m_closestHitFraction};
        }
    }

    void TestBox(const btCollisionObject& object, const btBoxShape& box, const btTransform& pose, int part) {
        // In the box's own frame the test is against an axis-aligned box, and the fraction found
        // there holds for the world segment too. With half extents of 1 at the origin, a segment
        // from (0, 0, 5) to (0, 0, -5) enters at fraction 0.4, point (0, 0, 1), with the outward
        // normal (0, 0, 1).
        const btTransform toBox = pose.inverse();
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar fraction = hit.fraction;
        btVector3 normal(0, 0, 0);
        // Bullet's normal points into the box; a zero one means the segment starts inside.
        if (btRayAabb(toBox * m_from, toBox * m_to, -half, half, fraction, normal) && !normal.isZero() &&
            fraction < hit.fraction)
            hit = {&object, part, m_from.lerp(m_to, fraction), pose.getBasis() * -normal, fraction};
    }

    btVector3 m_from;
    btVector3 m_to;
    btVector3 m_along;
    btScalar m_length2;
    btVector3 m_middle;
    btScalar m_halfLength;
    int m_mask;
    const WorldObject* m_ignore;
};

} // namespace

RayHit CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to, int mask,
               const WorldObject* ignore) {
    Segment segment(from, to, mask, ignore);
    // The cast is needed because Bullet does not declare rayTest const.
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, segment);
    return segment.hit;
}

void CastRays(const btDbvtBroadphase& broadphase, RayBundle& bundle, int mask, const WorldObject* ignore) {
    // Hits match segments by index, so last time's must go even when there is nothing to cast.
    bundle.hits.clear();
    if (bundle.segments.empty())
        return;
    btVector3 low = bundle.segments.front().from, high = low;
    for (const RaySegment& s : bundle.segments) {
        low.setMin(s.from);
        low.setMin(s.to);
        high.setMax(s.from);
        high.setMax(s.to);
    }
    // One box serves all the segments, so the saving depends on their lying close together: far
    // apart, they gather many leaves that each segment then has to test.
    LeavesAround(broadphase, low, high, mask, ignore, bundle.leaves);
    for (const RaySegment& s : bundle.segments)
        bundle.hits.push_back(CastRayThrough(bundle.leaves, s.from, s.to, mask, ignore));
}

void LeavesAround(const btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high, int mask,
                  const WorldObject* ignore, std::vector<const btDbvtNode*>& leaves) {
    const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
    const btDbvtVolume around = btDbvtVolume::FromMM(low - slack, high + slack);
    // The moving set, then the standing one, as a single ray walks them; Bullet's walks take the
    // same child first, so the leaves come in the order a ray's walk would meet them.
    struct Leaves final : btDbvt::ICollide {
        Leaves(std::vector<const btDbvtNode*>& found, int mask, const WorldObject* ignore)
            : found(found), mask(mask), ignore(ignore) {}
        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            if (!(proxy->m_collisionFilterGroup & mask))
                return;
            const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!ignore || WorldObjectOf(object).carrier != ignore)
                found.push_back(leaf);
        }
        std::vector<const btDbvtNode*>& found;
        int mask;
        const WorldObject* ignore;
    } collect(leaves, mask, ignore);
    // The pointers gathered are the broadphase's own nodes, so they must be used before its trees
    // change.
    leaves.clear();
    for (const btDbvt& set : broadphase.m_sets)
        set.collideTV(set.m_root, around, collect);
}

RayHit CastRayThrough(std::span<const btDbvtNode* const> leaves, const btVector3& from, const btVector3& to,
                      int mask, const WorldObject* ignore) {
    Segment segment(from, to, mask, ignore);
    for (const btDbvtNode* leaf : leaves) {
        // The test a single ray's walk makes of each node it reaches.
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar near = 1;
        // Only the yes or no counts here; `near` is not read, as the hit's fraction comes from the
        // shape test.
        if (btRayAabb2(from, segment.m_rayDirectionInverse, segment.m_signs, bounds, near, 0,
                       segment.m_lambda_max))
            segment.process(static_cast<const btBroadphaseProxy*>(leaf->data));
    }
    return segment.hit;
}

RayHit CastRayAmong(std::span<const RayTarget> targets, const btVector3& from, const btVector3& to, int mask,
                    const WorldObject* ignore) {
    Segment segment(from, to, mask, ignore);
    for (const RayTarget& target : targets) {
        // An object without a broadphase handle is not in the world and is skipped; the handle
        // also supplies the group that Meet checks against the mask.
        const btBroadphaseProxy* proxy = target.object->getBroadphaseHandle();
        if (proxy && segment.Passes(target.worldCenter, target.radius + kBoundsSlack))
            segment.Meet(*target.object, proxy->m_collisionFilterGroup);
    }
    return segment.hit;
}

} // namespace bg::detail
