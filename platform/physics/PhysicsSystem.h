#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace bg {

class Collider;
class RigidBody;
namespace detail {
class PhysicsWorld;
class PairTracker;
} // namespace detail

/// Where the last fixed step spent its time, in seconds.
struct PhysicsStepProfile {
    /// Following Transforms and field changes before the step, writing placements back after it.
    double sync = 0;
    /// Bullet's own step.
    double bullet = 0;
    /// Finding trigger and contact changes in the manifolds (not the game's handlers).
    double events = 0;
};

/// Owns the physics world. Each fixed step (after every OnPhysicsStep) it follows moved Transforms,
/// steps the world by exactly the fixed delta, writes dynamic bodies back to their Transforms, then
/// sends trigger and contact events, sorted by collider pair, to the live behaviours concerned.
/// Colliders and bodies join the system of the running engine when they become enabled.
class PhysicsSystem final : public EngineSystem {
public:
    /// Adopts the colliders and bodies already live in the running engine's scenes.
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The running engine's physics, or null.
    static PhysicsSystem* Current();

    void FixedStep(float fixedDelta) override;

    /// Nearest collider hit within `maxDistance` along `direction` (any length but zero) from `origin`, in
    /// the world as the last fixed step left it (a collider moved by code since is met where it was).
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      const RaycastFilter& filter = {});
    /// Raycast among the bodies' solid colliders alone, where they stand now: far cheaper, as
    /// bodies are few and static scenery is many. It hits whenever Raycast's nearest hit is a body.
    /// Raycast from each of `origins` along the same way: the same hits, found in one walk of the
    /// world's trees when the rays run close together (a sphere swept along a line, say).
    std::vector<std::optional<RaycastHit>> RaycastBundle(std::span<const Vector3> origins,
                                                         const Vector3& direction, float maxDistance,
                                                         const RaycastFilter& filter = {});
    std::optional<RaycastHit> RaycastBodies(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, const RaycastFilter& filter = {});

    /// A live body whose object carries `tag`, or null.
    RigidBody* FindBodyWithTag(std::string_view tag) const;
    /// True when a sphere of `radius` around `center` touches a solid collider of `body`, in the
    /// world as the last fixed step left it: a test by distance, with no volume kept in the world.
    bool SphereTouches(const RigidBody& body, const Vector3& center, float radius);
    /// True when the bounds of the body's solid colliders come within `reach` of `point`, as the last
    /// fixed step left them: the cheap first look of the queries below, for an asker that can turn
    /// away before working out its own shape.
    bool BodyNear(const RigidBody& body, const Vector3& point, float reach) const;
    /// As SphereTouches, for a box of half extents `half` at `center` turned by `rotation`.
    bool BoxTouches(const RigidBody& body, const Vector3& center, const Quaternion& rotation,
                    const Vector3& half);

    Vector3 Gravity() const;
    /// Applies to every body from the next step.
    void SetGravity(const Vector3& gravity);

    const PhysicsStepProfile& LastStepProfile() const { return m_profile; }
    /// The profiles of every step so far added up, and how many steps that was.
    const PhysicsStepProfile& TotalProfile() const { return m_total; }
    long StepCount() const { return m_steps; }

private:
    friend class Collider;
    friend class RigidBody;

    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Rebuild(Collider& collider);
    void Join(RigidBody& body);
    void Leave(RigidBody& body);
    void ApplyKinematic(RigidBody& body);
    void AdoptLiveComponents();

    std::unique_ptr<detail::PhysicsWorld> m_world;
    std::unique_ptr<detail::PairTracker> m_pairs;
    PhysicsStepProfile m_profile;
    PhysicsStepProfile m_total;
    long m_steps = 0;
};

} // namespace bg
