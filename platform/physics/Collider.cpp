/*
 * Ties a collider component to the running physics system: enabling it joins the world and
 * disabling it leaves. With no system running, the calls do nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/detail/BodyProxy.h"
#include "platform/physics/detail/ColliderProxy.h"

namespace bg {

RigidBody* Collider::AttachedBody() const {
    return m_proxy && m_proxy->body ? m_proxy->body->component : nullptr;
}

void Collider::Rebuild() {
    if (PhysicsSystem* physics = PhysicsSystem::Current(); physics && m_proxy)
        physics->Rebuild(*this);
}

void Collider::OnEnabled() {
    if (PhysicsSystem* physics = PhysicsSystem::Current())
        physics->Join(*this);
}

void Collider::OnDisabled() {
    // Leave and Rebuild dereference the proxy without a test, so a collider that never joined has
    // to be stopped here.
    if (PhysicsSystem* physics = PhysicsSystem::Current(); physics && m_proxy)
        physics->Leave(*this);
}

void Collider::Describe(ClassBuilder<Collider>& c) {
    c.Field("isTrigger", &Collider::isTrigger)
        .Field("meetsTriggers", &Collider::meetsTriggers)
        .Field("center", &Collider::center);
}

} // namespace bg
