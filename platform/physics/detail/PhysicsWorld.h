#pragma once

#include "platform/physics/detail/BodyProxy.h"
#include "platform/physics/detail/ColliderProxy.h"
#include "platform/physics/detail/OverlapFilter.h"
#include "platform/physics/detail/RayCast.h"
#include "platform/physics/detail/TriggerDispatcher.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace bg {
class Collider;
class RigidBody;
class SceneObject;
} // namespace bg

namespace bg::detail {

/// The Bullet world and a proxy for every live collider and body, kept in step with the scene's
/// Transforms. Structural changes happen at once and must not come while Bullet is stepping.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    btDiscreteDynamicsWorld& Bullet() { return m_world; }
    const btDbvtBroadphase& Broadphase() const { return m_broadphase; }
    const btDiscreteDynamicsWorld& Bullet() const { return m_world; }

    /// The collider joins the world; its shape is built at the next Flush.
    ColliderProxy& AddCollider(Collider& collider);
    /// Builds the colliders that joined since the last call, each as part of its nearest body or on its own.
    void Flush();
    void RemoveCollider(ColliderProxy& proxy);
    /// Rebuilds a built collider's shape from its fields (the trigger flag must not have changed).
    void RebuildCollider(ColliderProxy& proxy);
    /// The body joins the world and takes over the colliders below it.
    BodyProxy& AddBody(RigidBody& body);
    /// Its colliders fall to the next body up, or become static.
    void RemoveBody(BodyProxy& proxy);
    /// Remove, change flags and mass, zero velocities, set the activation state, re-add.
    void SetKinematic(BodyProxy& proxy, bool kinematic);
    void SetGravity(const btVector3& gravity);
    const btVector3& Gravity() const { return m_gravity; }

    /// The collider in the world under `id`, or null once it left.
    ColliderProxy* Find(std::uint64_t id) const;

    /// Before a step: builds new colliders, applies changed body fields, follows Transforms that moved.
    void Sync(float dt);
    /// Steps Bullet by exactly `dt` in one substep.
    void Step(float dt);
    /// After a step: dynamic bodies that moved write their placement to their Transforms.
    void WriteBack();
    /// Standing objects woken for the step because they moved go back to sleep.
    void RestMoved();

    static BodyProxy* ProxyOf(const RigidBody& body);
    /// The first body `match` accepts, or null.
    RigidBody* FindBody(const std::function<bool(const RigidBody&)>& match) const;
    /// True when a sphere of `radius` around `center` touches one of the body's solid colliders.
    bool SphereTouches(BodyProxy& body, const btVector3& center, btScalar radius);
    /// True when the body has a solid collider and its bounds come within the square root of
    /// `reach2` of `center`.
    static bool BoundsWithin(const BodyProxy& body, const btVector3& center, btScalar reach2);
    /// True when a box of half extents `half` at `center`, turned by `rotation`, touches one of the
    /// body's solid colliders.
    bool BoxTouches(BodyProxy& body, const btVector3& center, const btQuaternion& rotation,
                    const btVector3& half);
    /// Every body with a shape, in joining order, for rays cast among bodies alone.
    std::span<const RayTarget> BodyTargets();
    /// Room for rays cast together, reused by every such cast.
    RayBundle& Bundle() { return m_bundle; }

private:
    void RequireIdle(const char* what) const;
    /// True when `shape` placed at `pose` touches one of the body's solid colliders.
    bool ShapeTouches(BodyProxy& body, btCollisionShape& shape, const btTransform& pose);
    BodyProxy* NearestBody(const SceneObject& object) const;
    void Attach(ColliderProxy& proxy, BodyProxy* body, std::vector<BodyProxy*>& rebuild);
    void Detach(ColliderProxy& proxy, std::vector<BodyProxy*>& rebuild);
    void PlaceAlone(ColliderProxy& proxy);
    void AddAlone(ColliderProxy& proxy);
    void Wake(ColliderProxy& proxy);
    void RebuildBody(BodyProxy& body);
    void TakeOut(BodyProxy& body);
    void PutIn(BodyProxy& body);
    void ApplyMass(BodyProxy& body);
    void ApplyGravity(BodyProxy& body);
    void ApplyDamping(BodyProxy& body, float dt);
    void SyncBody(BodyProxy& body, float dt);
    /// Places a collider standing on its own whose Transform moved to `version`.
    void SyncAlone(ColliderProxy& proxy, std::uint64_t version);
    void SyncParts(ColliderProxy& proxy);

    btDefaultCollisionConfiguration m_config;
    TriggerDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_config};
    OverlapFilter m_filter;
    btVector3 m_gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderProxy>> m_colliders;
    std::vector<std::unique_ptr<BodyProxy>> m_bodies;
    std::unordered_map<std::uint64_t, ColliderProxy*> m_byId;
    std::vector<ColliderProxy*> m_awake;
    std::vector<ColliderProxy*> m_pending; // in joining order
    RayBundle m_bundle;
    std::vector<RayTarget> m_bodyTargets; // gathered again once a body joins, leaves or changes shape
    bool m_bodyTargetsStale = true;
    /// Counts the times bodies were placed (steps, moves by code): the targets' world centres
    /// are worked out again once it has changed.
    std::uint64_t m_posesPlaced = 0;
    std::uint64_t m_bodyTargetsPlaced = 0;
    std::uint64_t m_nextId = 1;
    bool m_stepping = false;
};

} // namespace bg::detail
