#include "platform/physics/detail/TriggerDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <new>
#include <optional>

namespace bg::detail {
namespace {

bool IsTrigger(const btCollisionObjectWrapper& w) {
    return (w.getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Separating-axis test of two boxes given by half extents and poses: exact, and far cheaper than
// GJK for the box triggers (waypoints, zones, walkers) that make up most trigger pairs.
bool BoxesOverlap(const btVector3& a, const btTransform& poseA, const btVector3& b,
                  const btTransform& poseB) {
    const btMatrix3x3 r = poseA.getBasis().transposeTimes(poseB.getBasis()); // B's axes in A's frame
    const btVector3 t = (poseB.getOrigin() - poseA.getOrigin()) * poseA.getBasis();
    btMatrix3x3 ar;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ar[i][j] = btFabs(r[i][j]) + btScalar(1e-6); // parallel edges make a near-zero cross axis
    // Either box wholly within the other's three slabs lies inside it: a zone holding a walker
    // needs no more axes.
    bool bInA = true, aInB = true;
    for (int i = 0; i < 3; ++i) {
        const btScalar reachB = b[0] * ar[i][0] + b[1] * ar[i][1] + b[2] * ar[i][2];
        if (btFabs(t[i]) > a[i] + reachB)
            return false;
        bInA = bInA && btFabs(t[i]) + reachB <= a[i];
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar along = btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        const btScalar reachA = a[0] * ar[0][j] + a[1] * ar[1][j] + a[2] * ar[2][j];
        if (along > reachA + b[j])
            return false;
        aInB = aInB && along + reachA <= b[j];
    }
    if (bInA || aInB)
        return true;
    // The nine axes A_i x B_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = a[i1] * ar[i2][j] + a[i2] * ar[i1][j];
            const btScalar rb = b[j1] * ar[i][j2] + b[j2] * ar[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb)
                return false;
        }
    }
    return true;
}

// A sphere and a box meet when the box's point nearest the sphere's centre lies within its radius.
bool SphereMeetsBox(const btVector3& centre, btScalar radius, const btVector3& half, const btTransform& box) {
    const btVector3 local = box.invXform(centre);
    const btVector3 nearest(btClamped(local.x(), -half.x(), half.x()),
                            btClamped(local.y(), -half.y(), half.y()),
                            btClamped(local.z(), -half.z(), half.z()));
    return (local - nearest).length2() <= radius * radius;
}

/// Overlap of two convex shapes, margins included, as a single contact point.
class TriggerOverlap final : public btCollisionAlgorithm {
public:
    TriggerOverlap(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper& a,
                   const btCollisionObjectWrapper& b)
        : btCollisionAlgorithm(info),
          m_manifold(m_dispatcher->getNewManifold(a.getCollisionObject(), b.getCollisionObject())) {}
    ~TriggerOverlap() override { m_dispatcher->releaseManifold(m_manifold); }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        result->setPersistentManifold(m_manifold);
        m_manifold->clearManifold();
        const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
        const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
        const btTransform& poseA = a->getWorldTransform();
        const btTransform& poseB = b->getWorldTransform();
        if (const std::optional<bool> overlap = SimpleOverlap(*shapeA, poseA, *shapeB, poseB)) {
            if (*overlap)
                Touch(*a, *b, (poseA.getOrigin() + poseB.getOrigin()) * 0.5f);
            return;
        }
        btGjkEpaSolver2::sResults gjk;
        btGjkEpaSolver2::Distance(shapeA, poseA, shapeB, poseB, poseB.getOrigin() - poseA.getOrigin(), gjk);
        // Distance measures the shapes without their margins.
        const btScalar gap = gjk.distance - shapeA->getMargin() - shapeB->getMargin();
        if (gjk.status == btGjkEpaSolver2::sResults::Penetrating)
            Touch(*a, *b, (poseA.getOrigin() + poseB.getOrigin()) * 0.5f);
        else if (gjk.status == btGjkEpaSolver2::sResults::Separated && gap < 0)
            Touch(*a, *b, gjk.witnesses[1]);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(m_manifold); }

private:
    /// The one point that marks the pair as overlapping, with the compound part met on each side:
    /// all the pair tracker reads of a trigger's manifold. Bullet's own bookkeeping of a contact
    /// point (friction, restitution, the point cache) serves solid contacts, which triggers never make.
    void Touch(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b, const btVector3& at) {
        const bool swapped = m_manifold->getBody0() != a.getCollisionObject();
        const btCollisionObjectWrapper& body0 = swapped ? b : a;
        const btCollisionObjectWrapper& body1 = swapped ? a : b;
        btManifoldPoint point(body0.getCollisionObject()->getWorldTransform().invXform(at),
                              body1.getCollisionObject()->getWorldTransform().invXform(at),
                              btVector3(0, 1, 0), 0);
        point.m_positionWorldOnA = at;
        point.m_positionWorldOnB = at;
        point.m_partId0 = body0.m_partId;
        point.m_partId1 = body1.m_partId;
        point.m_index0 = body0.m_index;
        point.m_index1 = body1.m_index;
        m_manifold->addManifoldPoint(point);
    }

    btPersistentManifold* m_manifold;
};

} // namespace

std::optional<bool> SimpleOverlap(const btCollisionShape& a, const btTransform& poseA,
                                  const btCollisionShape& b, const btTransform& poseB) {
    const int kindA = a.getShapeType(), kindB = b.getShapeType();
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
        return BoxesOverlap(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), poseA,
                            static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), poseB);
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
        return SphereMeetsBox(poseA.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(),
                              static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), poseB);
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
        return SimpleOverlap(b, poseB, a, poseA);
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = static_cast<const btSphereShape&>(a).getRadius() +
                               static_cast<const btSphereShape&>(b).getRadius();
        return (poseA.getOrigin() - poseB.getOrigin()).length2() <= reach * reach;
    }
    return std::nullopt;
}

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType type) {
    // Compounds reach here again for each part; the parts of trigger shapes are always convex.
    if (type != BT_CONTACT_POINT_ALGORITHMS || !(IsTrigger(*a) || IsTrigger(*b)) ||
        !a->getCollisionShape()->isConvex() || !b->getCollisionShape()->isConvex())
        return btCollisionDispatcher::findAlgorithm(a, b, sharedManifold, type);
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = this;
    info.m_manifold = sharedManifold;
    return new (allocateCollisionAlgorithm(sizeof(TriggerOverlap))) TriggerOverlap(info, *a, *b);
}

} // namespace bg::detail
