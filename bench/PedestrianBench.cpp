// A frame of a street full of people: 300 pedestrians from the shipped templates walking looped
// waypoint chains with their trigger volumes, and the bus driving up and down between the
// pavements with the spawner zone it carries, so that pedestrians keep stopping to greet it. Goal:
// the game logic (every behaviour and animator) plus the physics event diff under 0.5 ms a frame;
// Bullet's own step and the placement sync are reported beside it. The first run poses every
// figure as if all were on screen; the second switches the figures' animators off, leaving the
// game's own classes and the diff.
#include "characters/CharacterClasses.h"
#include "characters/PedestrianSpawner.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/Waypoint.h"
#include "platform/anim/AnimClasses.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderClasses.h"
#include "platform/scene/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using namespace bg;
namespace fs = std::filesystem;

constexpr float kFrameStep = 0.02f; // one fixed step a frame: the worst case of a 60 fps frame
constexpr int kStreets = 10;
constexpr int kChainLength = 15;
constexpr float kSpacing = 8;

/// Drives the bus up and down its street, as a kinematic body is moved by code.
class Shuttle : public Behaviour {
public:
    float speed = 10;
    void OnPhysicsStep() override {
        Transform& t = GetTransform();
        const float z = t.Position().z + speed * Time::FixedDelta();
        if (z > kChainLength * kSpacing + 20 || z < -20)
            speed = -speed;
        t.SetPosition(Vector3(t.Position().x, 0, z));
    }
};

/// The templates, built by the scene loader from the shipped prefabs under an inactive holder.
std::unique_ptr<Scene> LoadTemplates() {
    const fs::path dir =
        fs::temp_directory_path() / ("busgame-pedestrian-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::copy(fs::path(BUSGAME_ASSET_DIR) / "prefabs", dir / "prefabs",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(dir / "scenes" / "Street.json")
        << R"({"objects": [{"name": "Templates", "active": false, "children": [
               {"prefab": "Pedestrian_Walk"}, {"prefab": "Pedestrian_Walk2"}, {"prefab": "Pedestrian_Run"}]}]})";
    SceneLoader loader(dir.string());
    InstallRenderAssets(loader);
    SceneLoadError error;
    auto scene = loader.Build("Street", -1, error);
    fs::remove_all(dir);
    if (!scene)
        throw std::runtime_error(error.Describe());
    return scene;
}

/// Two pavements a street, each a looped chain of waypoints with a pedestrian starting at each.
void BuildStreets(Engine& engine, PedestrianSystemManager& manager) {
    Scene& scene = engine.ActiveScene();
    for (int street = 0; street < kStreets; ++street)
        for (const float side : {-5.0f, 5.0f}) {
            std::vector<Waypoint*> chain;
            for (int i = 0; i < kChainLength; ++i) {
                SceneObject& object = scene.CreateObject("Waypoint");
                object.SetTag("Waypoint");
                object.GetTransform().SetPosition(Vector3(40.0f * street + side, 0, kSpacing * i));
                auto& waypoint = object.AddComponent<Waypoint>();
                waypoint.manager = &manager;
                chain.push_back(&waypoint);
            }
            for (int i = 0; i < kChainLength; ++i)
                chain[i]->nextWaypoint = chain[(i + 1) % kChainLength];
            for (Waypoint* waypoint : chain)
                waypoint->Instatiate_Pedestrian();
        }
}

void BuildBus(Engine& engine, PedestrianSystemManager& manager) {
    SceneObject& bus = engine.ActiveScene().CreateObject("Bus");
    bus.SetTag("Player");
    bus.GetTransform().SetPosition(Vector3(40.0f * (kStreets / 2), 0, 0));
    auto& box = bus.AddComponent<BoxCollider>();
    box.size = Vector3(2.5f, 3, 12);
    box.center = Vector3(0, 1.5f, 0);
    auto& body = bus.AddComponent<RigidBody>();
    body.isKinematic = true;
    body.useGravity = false;
    bus.AddComponent<Shuttle>();
    // The zone rides on the bus; here it keeps everyone, so that 300 stay alive.
    SceneObject& zone = engine.ActiveScene().CreateObject("Zone", &bus);
    auto& spawner = zone.AddComponent<PedestrianSpawner>();
    spawner.size = Vector3(70, 6, 70);
    spawner.pediSystemManager = &manager;
    spawner.instantiatePediOnEnter = false;
    spawner.destroyPediOnExit = false;
}

/// Adds up the physics system's step profile after each step.
class StepTotals : public EngineSystem {
public:
    explicit StepTotals(const PhysicsSystem& physics) : m_physics(physics) {}
    void FixedStep(float) override {
        const PhysicsStepProfile& p = m_physics.LastStepProfile();
        total.sync += p.sync;
        total.bullet += p.bullet;
        total.events += p.events;
    }
    PhysicsStepProfile total;

private:
    const PhysicsSystem& m_physics;
};

void BM_PedestrianStreetFrame(benchmark::State& state) {
    RegisterPhysicsClasses(Registry::Global());
    RegisterAnimClasses(Registry::Global());
    RegisterRenderClasses(Registry::Global());
    RegisterCharacterClasses(Registry::Global());
    Engine engine;
    auto& physics = engine.AddSystem(std::make_unique<PhysicsSystem>());
    auto& totals = engine.AddSystem(std::make_unique<StepTotals>(physics));
    engine.ReplaceActiveScene(LoadTemplates());
    auto& manager =
        engine.ActiveScene().CreateObject("PedestrianManager").AddComponent<PedestrianSystemManager>();
    manager.maxSpawnLimit = 2 * kStreets * kChainLength;
    for (const char* name :
         {"Templates/Pedestrian_Walk", "Templates/Pedestrian_Walk2", "Templates/Pedestrian_Run"}) {
        SceneObject* figure = engine.ActiveScene().Find(name);
        auto* animator = figure->GetComponent<Animator>();
        animator->SetEnabled(state.range(0) != 0);
        animator->cullWhenUnseen = false; // headless, nothing is seen: pose them all

        manager.pedestrians.push_back(figure);
    }
    BuildStreets(engine, manager);
    BuildBus(engine, manager);
    for (int i = 0; i < 300; ++i) // under way: walking, the bus passing and greeted
        engine.RunFrame(kFrameStep);

    totals.total = {};
    double frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(kFrameStep);
        frames += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    const PhysicsStepProfile& t = totals.total;
    state.counters["logic_plus_diff_ms"] = (frames - t.bullet - t.sync) / n * 1e3;
    state.counters["diff_ms"] = t.events / n * 1e3;
    state.counters["bullet_ms"] = t.bullet / n * 1e3;
    state.counters["sync_ms"] = t.sync / n * 1e3;
    state.counters["frame_ms"] = frames / n * 1e3;
    state.counters["pedestrians"] =
        static_cast<double>(engine.ActiveScene().FindAllWithTag("Pedestrian").size());
}
BENCHMARK(BM_PedestrianStreetFrame)->ArgName("animators")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
