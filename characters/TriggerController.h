#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

namespace bg {
class PhysicsSystem;
class RigidBody;
} // namespace bg
class Pedestrian;

/// A pedestrian's reaction to the bus coming close, on a child of the pedestrian: it stops, raises
/// a hand and faces the bus, and walks on once it passed. Close means the bus's solid body within
/// `radius` of this object, measured each fixed step; the pedestrian keeps no volume in the world.
class TriggerController : public bg::Behaviour {
public:
    float radius = 4; ///< how near the bus's body comes before the pedestrian greets it

    static void Describe(bg::ClassBuilder<TriggerController>& c);

protected:
    void OnEnabled() override;
    void OnPhysicsStep() override;

private:
    /// True when the bus's solid body comes within `radius` of this object.
    bool NearBus(bg::PhysicsSystem& physics, const bg::RigidBody& bus) const;
    /// The bus body watched, found again when it is gone.
    bg::RigidBody* Bus(const bg::PhysicsSystem& physics);
    void Greet(Pedestrian& pedestrian, const bg::RigidBody& bus);
    void WalkOn(Pedestrian& pedestrian);
    /// The parent's walker, or null when there is none or it has been run over.
    Pedestrian* LivePedestrian() const;
    void Play(const char* state) const;

    bg::PhysicsSystem* m_physics = nullptr;
    bg::Ref<bg::RigidBody> m_bus;
    bool m_near = false;
};
