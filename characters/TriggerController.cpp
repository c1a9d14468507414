#include "characters/TriggerController.h"

#include "characters/CharacterScript.h"
#include "characters/Pedestrian.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace {

// The speeds a pedestrian walks on with once the bus has passed, whatever its template had.
constexpr float kWalkSpeedAfterBus = 10;
constexpr float kRunSpeedAfterBus = 1;

} // namespace

void TriggerController::Describe(bg::ClassBuilder<TriggerController>& c) {
    c.Field("radius", &TriggerController::radius);
}

void TriggerController::OnEnabled() {
    // Systems live as long as the engine, longer than any behaviour: looked up once, not each step.
    m_physics = bg::PhysicsSystem::Current();
}

void TriggerController::OnPhysicsStep() {
    bg::PhysicsSystem* physics = m_physics;
    bg::RigidBody* bus = physics ? Bus(*physics) : nullptr;
    // A bus switched off (the game paused) has not driven past: the pedestrian keeps waiting.
    if (!bus || !bus->IsLive())
        return;
    const bool near = NearBus(*physics, *bus);
    if (near == m_near)
        return;
    m_near = near;
    Pedestrian* pedestrian = LivePedestrian();
    if (!pedestrian)
        return;
    if (near)
        Greet(*pedestrian, *bus);
    else
        WalkOn(*pedestrian);
}

bool TriggerController::NearBus(bg::PhysicsSystem& physics, const bg::RigidBody& bus) const {
    const bg::Transform& self = GetTransform();
    const bg::SceneObject* parent = Owner().Parent();
    if (!parent)
        return physics.SphereTouches(bus, self.Position(), radius);
    // From the walker's position and turn, which it keeps up to date as it walks: rebuilding a
    // world matrix after each of its steps, for one point, cost more than the watch itself. The
    // walker's position alone turns a far bus away.
    const bg::Transform& walker = parent->GetTransform();
    const bg::Vector3 at = walker.Position();
    const bg::Vector3 offset = walker.LossyScale() * self.LocalPosition();
    if (!physics.BodyNear(bus, at, radius + glm::length(offset)))
        return false;
    return physics.SphereTouches(bus, at + walker.Rotation() * offset, radius);
}

bg::RigidBody* TriggerController::Bus(const bg::PhysicsSystem& physics) {
    bg::RigidBody* bus = m_bus.Get();
    // Another bus may have been switched on in the place of one switched off before it came near.
    if (!bus || (!bus->IsLive() && !m_near))
        m_bus = bus = physics.FindBodyWithTag("Player");
    return bus;
}

void TriggerController::Greet(Pedestrian& pedestrian, const bg::RigidBody& bus) {
    pedestrian.runSpeed = 0;
    pedestrian.walkSpeed = 0;
    Play("Handup");
    pedestrian.GetTransform().LookAt(bus.GetTransform().Position());
}

void TriggerController::WalkOn(Pedestrian& pedestrian) {
    pedestrian.runSpeed = kRunSpeedAfterBus;
    pedestrian.walkSpeed = kWalkSpeedAfterBus;
    Play("HumanoidWalk");
}

Pedestrian* TriggerController::LivePedestrian() const {
    const bg::SceneObject* parent = Owner().Parent();
    if (!parent)
        return nullptr;
    // A pedestrian lying run over must not get up and walk on when the bus drives off.
    if (const auto* hit = parent->GetComponent<CharacterScript>(); hit && hit->WasHit())
        return nullptr;
    return parent->GetComponent<Pedestrian>();
}

void TriggerController::Play(const char* state) const {
    if (auto* animator = Owner().Parent()->GetComponent<bg::Animator>())
        animator->Play(state);
}
