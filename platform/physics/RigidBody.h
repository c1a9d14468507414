#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"

namespace bg {

namespace detail {
struct BodyProxy;
class PhysicsWorld;
} // namespace detail

/// A body the physics world moves. The solid colliders on its object and on children (down to the
/// next body) make up its shape; its centre of mass is the object's origin. A dynamic body writes its
/// placement to the Transform after each fixed step (moving the Transform by code teleports it); a
/// kinematic body follows its Transform. Field changes take effect at the next fixed step.
class RigidBody : public Component {
public:
    float mass = 1;
    bool isKinematic = false;
    /// Speed lost per second as a designer means it: each step v *= max(0, 1 - drag * dt).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;

    /// World velocity in m/s; zero outside a physics world.
    Vector3 Velocity() const;
    /// Sets the world velocity and wakes the body; ignored while kinematic or outside a world.
    void SetVelocity(const Vector3& velocity);
    /// World angular velocity in radians per second.
    Vector3 AngularVelocity() const;
    /// Sets the angular velocity and wakes the body; ignored while kinematic or outside a world.
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    /// Pushes with `force` newtons through the centre of mass during the next fixed step; wakes the body.
    void AddForce(const Vector3& force);
    /// Switches between kinematic and dynamic at once; either way the body stops dead where it stands.
    void SetKinematic(bool kinematic);
    /// True while Bullet has put the body to sleep (it wakes when touched or pushed).
    bool IsSleeping() const;
    /// Wakes a sleeping dynamic body.
    void WakeUp();

    static void Describe(ClassBuilder<RigidBody>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsSystem;
    friend class detail::PhysicsWorld;
    detail::BodyProxy* m_proxy = nullptr;
};

} // namespace bg
