#pragma once

#include <btBulletCollisionCommon.h>

#include <optional>

namespace bg::detail {

/// The exact overlap of two shapes when both are boxes or spheres (margins included), or none for
/// other pairs: what most triggers, and the bodies queries ask about, are made of.
std::optional<bool> SimpleOverlap(const btCollisionShape& a, const btTransform& poseA,
                                  const btCollisionShape& b, const btTransform& poseB);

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
