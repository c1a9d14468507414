#pragma once

#include <btBulletCollisionCommon.h>

namespace bg::detail {

/// Bullet's dispatcher, except that a pair with a trigger only asks whether the shapes overlap: one
/// GJK test rather than a penetration-depth search (EPA), which dominated steps with pedestrians
/// inside trigger volumes. An overlapping pair still shows as one contact point in its manifold.
class TriggerDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType type) override;
};

} // namespace bg::detail
