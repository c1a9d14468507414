// One fixed step of a level-sized world: the bus driving, 300 static colliders, 500 trigger volumes
// and 50 kinematic pedestrians walking through them. Goals: under 0.5 ms a step, with the trigger and
// contact diff under a tenth of Bullet's own step.
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace bg;

constexpr float kLevel = 600; // metres across
constexpr float kFixedStep = 0.02f;

/// Walks its object round a circle, as pedestrian code moves a kinematic body.
class Walker : public Behaviour {
public:
    Vector3 centre{0};
    float radius = 10;
    float speed = 1.4f;
    float angle = 0;
    void OnPhysicsStep() override {
        angle += speed / radius * Time::FixedDelta();
        GetTransform().SetPosition(centre + radius * Vector3(std::cos(angle), 0, std::sin(angle)));
    }
};

/// Counts what the handlers receive so that dispatch has somewhere to go.
class Listener : public Behaviour {
public:
    static inline long events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

SceneObject& Place(Engine& engine, const std::string& name, const Vector3& at,
                   SceneObject* parent = nullptr) {
    SceneObject& object = engine.ActiveScene().CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(at);
    return object;
}

BoxCollider& AddBox(SceneObject& object, const Vector3& size, bool trigger) {
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

void BuildBus(Engine& engine) {
    SceneObject& bus = Place(engine, "Bus", Vector3(0, 1.2f, 0));
    auto& box = bus.AddComponent<BoxCollider>();
    box.size = Vector3(2.5f, 2.6f, 12);
    box.center = Vector3(0, 0.55f, 0);
    AddBox(Place(engine, "DoorZone", Vector3(1.8f, 0, 2), &bus), Vector3(1.5f, 2, 2), true);
    auto& vehicle = bus.AddComponent<VehicleController>();
    for (const auto& [name, at, front] :
         {std::tuple{"FL", Vector3(-1.05f, -0.7f, 3), true}, std::tuple{"FR", Vector3(1.05f, -0.7f, 3), true},
          std::tuple{"RL", Vector3(-1.05f, -0.7f, -3), false},
          std::tuple{"RR", Vector3(1.05f, -0.7f, -3), false}}) {
        // Wheel triggers meet the water volumes.
        Place(engine, name, at, &bus).AddComponent<SphereCollider>().isTrigger = true;
        vehicle.wheels.push_back({name, front, !front, !front});
    }
    bus.AddComponent<Listener>();
    bus.AddComponent<RigidBody>().mass = 12000;
    vehicle.SetInputs({0.4f, 0, 0.35f, false}); // circles the middle of the level
}

void BuildLevel(Engine& engine) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-kLevel / 2, kLevel / 2);
    std::uniform_real_distribution<float> size(2, 20);
    AddBox(Place(engine, "Ground", Vector3(0, -0.5f, 0)), Vector3(kLevel, 1, kLevel), false);
    for (int i = 1; i < 300; ++i) {
        const float height = size(random);
        AddBox(Place(engine, "Building", Vector3(across(random), height / 2, across(random))),
               Vector3(size(random), height, size(random)), false);
    }
    for (int i = 0; i < 500; ++i) {
        SceneObject& zone = Place(engine, "Zone", Vector3(across(random) / 6, 1, across(random) / 6));
        AddBox(zone, Vector3(4, 2, 4), true);
        zone.AddComponent<Listener>();
    }
    for (int i = 0; i < 50; ++i) {
        SceneObject& pedestrian = Place(engine, "Pedestrian", Vector3(0, 1, 0));
        auto& capsule = pedestrian.AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        auto& walker = pedestrian.AddComponent<Walker>();
        walker.centre = Vector3(across(random) / 6, 1, across(random) / 6);
        walker.radius = size(random);
        walker.angle = size(random);
        pedestrian.AddComponent<Listener>();
        auto& body = pedestrian.AddComponent<RigidBody>();
        body.isKinematic = true;
        body.mass = 70;
    }
    BuildBus(engine);
}

void BM_LevelFixedStep(benchmark::State& state) {
    Engine engine;
    auto& physics = engine.AddSystem(std::make_unique<PhysicsSystem>());
    BuildLevel(engine);
    for (int i = 0; i < 100; ++i) // settle: the bus on its springs, the world asleep where it rests
        engine.RunFrame(kFixedStep);
    PhysicsStepProfile total;
    Listener::events = 0;
    for (auto _ : state) {
        engine.RunFrame(kFixedStep); // exactly one fixed step, with the vehicle and walkers' hooks
        const PhysicsStepProfile& step = physics.LastStepProfile();
        total.sync += step.sync;
        total.bullet += step.bullet;
        total.events += step.events;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bullet_us"] = total.bullet / n * 1e6;
    state.counters["diff_us"] = total.events / n * 1e6;
    state.counters["sync_us"] = total.sync / n * 1e6;
    state.counters["diff_pct_of_bullet"] = 100 * total.events / total.bullet;
    state.counters["events_per_step"] = static_cast<double>(Listener::events) / n;
}
BENCHMARK(BM_LevelFixedStep)->Unit(benchmark::kMicrosecond);

} // namespace
