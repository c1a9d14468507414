/*
 * Lets code read and drive a rigid body through its proxy in the physics world. Without a proxy,
 * reads give zero or false and pushes are dropped, while SetKinematic still stores its field.
 * Velocities and forces are also refused while the body is kinematic, as its motion then comes
 * from its Transform.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/detail/BodyProxy.h"
#include "platform/physics/detail/Bullet.h"

namespace bg {

Vector3 RigidBody::Velocity() const {
    return m_proxy ? detail::FromBt(m_proxy->rigid->getLinearVelocity()) : Vector3(0);
}

void RigidBody::SetVelocity(const Vector3& velocity) {
    if (!m_proxy || m_proxy->kinematic)
        return;
    // Setting a velocity does not wake a Bullet body by itself, and a sleeping one would stay
    // where it is, hence the activation that follows.
    m_proxy->rigid->setLinearVelocity(detail::ToBt(velocity));
    m_proxy->rigid->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
    return m_proxy ? detail::FromBt(m_proxy->rigid->getAngularVelocity()) : Vector3(0);
}

void RigidBody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!m_proxy || m_proxy->kinematic)
        return;
    m_proxy->rigid->setAngularVelocity(detail::ToBt(radiansPerSecond));
    m_proxy->rigid->activate(true);
}

void RigidBody::AddForce(const Vector3& force) {
    if (!m_proxy || m_proxy->kinematic)
        return;
    // Bullet adds forces up until the step uses them, so two calls with 10 newtons the same way
    // push with 20.
    m_proxy->rigid->applyCentralForce(detail::ToBt(force));
    m_proxy->rigid->activate(true);
}

void RigidBody::SetKinematic(bool kinematic) {
    // The field is stored first because ApplyKinematic reads it from the component.
    isKinematic = kinematic;
    if (PhysicsSystem* physics = PhysicsSystem::Current(); physics && m_proxy)
        physics->ApplyKinematic(*this);
}

bool RigidBody::IsSleeping() const {
    return m_proxy && !m_proxy->rigid->isActive();
}

void RigidBody::WakeUp() {
    if (m_proxy && !m_proxy->kinematic)
        m_proxy->rigid->activate(true);
}

void RigidBody::OnEnabled() {
    if (PhysicsSystem* physics = PhysicsSystem::Current())
        physics->Join(*this);
}

void RigidBody::OnDisabled() {
    if (PhysicsSystem* physics = PhysicsSystem::Current(); physics && m_proxy)
        physics->Leave(*this);
}

void RigidBody::Describe(ClassBuilder<RigidBody>& c) {
    c.Field("mass", &RigidBody::mass)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("useGravity", &RigidBody::useGravity);
}

} // namespace bg
