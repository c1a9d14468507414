#pragma once

#include "platform/physics/detail/WorldObject.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace bg {
class RigidBody;
}

namespace bg::detail {

struct ColliderProxy;

/// A RigidBody in the world: one btRigidBody whose compound holds the parts of every solid collider
/// that belongs to it.
struct BodyProxy final : WorldObject {
    ColliderProxy* ColliderAt(int part) const override {
        if (part >= 0 && static_cast<std::size_t>(part) < partOwners.size())
            return partOwners[static_cast<std::size_t>(part)];
        return solids.empty() ? nullptr : solids.front();
    }
    bool HasParts() const override { return true; }

    RigidBody* component = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderProxy*> solids;     // in joining order
    std::vector<ColliderProxy*> partOwners; // compound child index -> collider
    /// A sphere in the body's frame holding the whole compound, margins included.
    btVector3 boundsCenter{0, 0, 0};
    btScalar boundsRadius = 0;

    // The component's fields as last applied to Bullet.
    bool kinematic = false;
    float mass = 0;
    float drag = -1;
    float angularDrag = -1;
    float dampingStep = 0;
    bool gravity = true;

    /// Kinematic: Transform::Version last followed. Dynamic: version after the last write-back.
    std::uint64_t placedVersion = 0;
    bool wasActive = false;
    btVector3 linearBeforeStep{0, 0, 0};
    btVector3 angularBeforeStep{0, 0, 0};

    std::size_t index = 0; // in the world's list
};

} // namespace bg::detail
