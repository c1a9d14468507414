#include "characters/HitBox.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

void HitBox::Describe(bg::ClassBuilder<HitBox>& c) {
    c.Field("size", &HitBox::size).Field("center", &HitBox::center);
}

void HitBox::OnEnabled() {
    // Systems live as long as the engine, longer than any behaviour: looked up once, not each step.
    m_physics = bg::PhysicsSystem::Current();
}

void HitBox::OnDisabled() {
    // Back on while the bus is there, the box is met anew, as a volume switched on again would be.
    m_touching = false;
}

void HitBox::OnPhysicsStep() {
    const bool touching = TouchesBus();
    if (touching && !m_touching)
        TellRunOver();
    m_touching = touching;
}

bool HitBox::TouchesBus() {
    if (!m_physics)
        return false;
    bg::RigidBody* bus = m_bus.Get();
    if (!bus || !bus->IsLive())
        m_bus = bus = m_physics->FindBodyWithTag("Player");
    if (!bus)
        return false;
    // Nearly every figure is far from the bus: it turns away on its object's position, before its
    // box is placed in the world.
    const bg::Transform& t = GetTransform();
    const bg::Vector3 scale = t.LossyScale();
    const bg::Vector3 half = size * scale * 0.5f;
    if (!m_physics->BodyNear(*bus, t.Position(), glm::length(half + glm::abs(center * scale))))
        return false;
    return m_physics->BoxTouches(*bus, t.TransformPoint(center), t.Rotation(), half);
}

void HitBox::TellRunOver() {
    const bg::SceneObject& owner = Owner();
    for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
        auto* behaviour = dynamic_cast<bg::Behaviour*>(&owner.ComponentAt(i));
        auto* reaction = dynamic_cast<RunOverReaction*>(behaviour);
        if (reaction && behaviour->IsLive())
            bg::Lifecycle::Guarded(*behaviour, [&] { reaction->OnRunOver(); });
    }
}
