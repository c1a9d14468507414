#pragma once
// Fixture for physics tests: an engine with a step counter and the physics system, helpers that
// build bodies and colliders, and behaviours that move objects and record events.

#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/SceneTest.h"

#include <memory>
#include <string>
#include <vector>

namespace bg::test {

/// Counts fixed steps. Added before the physics system, so events of the n-th step see n.
class StepCounter : public EngineSystem {
public:
    static inline int steps = 0;
    void FixedStep(float) override { ++steps; }
};

/// Records "Object:enter|exit|contact:Other@step" for every physics event it hears.
class EventLog : public Behaviour {
public:
    static inline std::vector<std::string> journal;
    static inline std::vector<Contact> contacts;

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnContact(const Contact& contact) override {
        Note("contact", *contact.other);
        contacts.push_back(contact);
    }

private:
    void Note(const char* what, const Collider& other) {
        journal.push_back(Owner().Name() + ":" + what + ":" + other.Owner().Name() + "@" +
                          std::to_string(StepCounter::steps));
    }
};

/// Moves its object by `velocity` each fixed step, the way game code moves kinematic things.
class Mover : public Behaviour {
public:
    Vector3 velocity{0};
    void OnPhysicsStep() override { GetTransform().Translate(velocity * Time::FixedDelta()); }
};

class PhysicsTest : public SceneTest {
protected:
    PhysicsTest() {
        StepCounter::steps = 0;
        EventLog::journal.clear();
        EventLog::contacts.clear();
        engine.AddSystem(std::make_unique<StepCounter>());
        physics = &engine.AddSystem(std::make_unique<PhysicsSystem>());
    }

    /// Runs frames until `count` more fixed steps have run.
    void RunSteps(int count) {
        const int target = StepCounter::steps + count;
        while (StepCounter::steps < target)
            Step();
    }

    SceneObject& At(const std::string& name, const Vector3& position, SceneObject* parent = nullptr) {
        SceneObject& object = Create(name, parent);
        object.GetTransform().SetLocalPosition(position);
        return object;
    }
    BoxCollider& Box(SceneObject& object, const Vector3& size = Vector3(1), bool trigger = false) {
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    RigidBody& Body(SceneObject& object, float mass = 1, bool kinematic = false, bool gravity = true) {
        auto& body = object.AddComponent<RigidBody>();
        body.mass = mass;
        body.isKinematic = kinematic;
        body.useGravity = gravity;
        return body;
    }
    /// A 200 m square static slab whose top is at y = 0.
    SceneObject& Ground() {
        SceneObject& ground = At("Ground", Vector3(0, -0.5f, 0));
        Box(ground, Vector3(200, 1, 200));
        return ground;
    }
    Mover& Moving(SceneObject& object, const Vector3& velocity) {
        auto& mover = object.AddComponent<Mover>();
        mover.velocity = velocity;
        return mover;
    }
    static std::vector<std::string> TakeJournal() { return std::exchange(EventLog::journal, {}); }

    PhysicsSystem* physics = nullptr;
};

} // namespace bg::test
