#include "platform/physics/detail/TriggerDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <new>

namespace bg::detail {
namespace {

bool IsTrigger(const btCollisionObjectWrapper& w) {
    return (w.getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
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
