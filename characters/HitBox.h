#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

namespace bg {
class PhysicsSystem;
class RigidBody;
} // namespace bg

/// A behaviour on a figure's object that reacts when the bus runs the figure over.
class RunOverReaction {
public:
    virtual void OnRunOver() = 0;

protected:
    ~RunOverReaction() = default;
};

/// A figure's body as the bus meets it: a box in its object's axes. It keeps no volume in the
/// world, so dozens of figures walking about cost the physics nothing: each fixed step the box is
/// tested against the bus's solid body as the last step left it, and when the two come to touch,
/// the live RunOverReaction behaviours on its object hear it. Switched off, it is out of reach
/// (and out of the spawner zones' sight).
class HitBox : public bg::Behaviour {
public:
    bg::Vector3 size{1};
    bg::Vector3 center{0}; ///< in the object's space

    static void Describe(bg::ClassBuilder<HitBox>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    bool TouchesBus();
    void TellRunOver();

    bg::PhysicsSystem* m_physics = nullptr;
    bg::Ref<bg::RigidBody> m_bus;
    bool m_touching = false;
};
