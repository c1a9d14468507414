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
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > a[i] + b[0] * ar[i][0] + b[1] * ar[i][1] + b[2] * ar[i][2])
            return false;
    for (int j = 0; j < 3; ++j)
        if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            a[0] * ar[0][j] + a[1] * ar[1][j] + a[2] * ar[2][j] + b[j])
            return false;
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

// The exact overlap of the shape pairs most triggers are made of, or none for other pairs.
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
                result->addContactPoint(btVector3(0, 1, 0), (poseA.getOrigin() + poseB.getOrigin()) * 0.5f,
                                        -1);
            return;
        }
        btGjkEpaSolver2::sResults gjk;
        btGjkEpaSolver2::Distance(shapeA, poseA, shapeB, poseB, poseB.getOrigin() - poseA.getOrigin(), gjk);
        // Distance measures the shapes without their margins.
        const btScalar gap = gjk.distance - shapeA->getMargin() - shapeB->getMargin();
        if (gjk.status == btGjkEpaSolver2::sResults::Penetrating)
            result->addContactPoint(btVector3(0, 1, 0), (poseA.getOrigin() + poseB.getOrigin()) * 0.5f, -1);
        else if (gjk.status == btGjkEpaSolver2::sResults::Separated && gap < 0)
            result->addContactPoint(-gjk.normal, gjk.witnesses[1], gap);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(m_manifold); }

private:
    btPersistentManifold* m_manifold;
};

} // namespace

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
