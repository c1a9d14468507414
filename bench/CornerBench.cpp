// Each bus through the city's 90-degree corners at 20 km/h, steered as a player steers with the
// keyboard, the arrow buttons and the on-screen wheel: one fixed input, begun a fixed distance
// before the kerb's curve starts and held for a fixed time (the on-screen wheel also at a fixed
// share of its lock), while the speed is held at 20 km/h. The best start, hold and share are
// searched on a grid. Counters per bus, input and turn:
//   laneError  the largest distance (m) of the bus's centre from the lane's centre line, from the
//              approach to 20 m down the new street, at the best start and hold; the 2.55 m body
//              stays inside its 6 m lane up to kInLane (1.7 m)
//   window     the span of hold times (s) at that start that keep the bus in its lane: how
//              forgiving the corner is to a player's timing
// The city's streets are 12 m wide with lanes 3 m either side of the centre and kerbs rounded at
// 8 m, so a right turn follows an 11 m arc and a left turn a 17 m one.
//   build/bench/busgame_bench --benchmark_filter=Corner
#include "characters/CharacterClasses.h"
#include "level/LevelClasses.h"
#include "platform/anim/AnimClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderClasses.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiClasses.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleClasses.h"
#include "platform/vehicle/VehicleController.h"
#include "route/RouteClasses.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 0.02f; // one fixed step per frame
constexpr float kKmh = 20;
constexpr float kRightRadius = 11; // lane centre round the kerb's 8 m curve, 3 m out
constexpr float kLeftRadius = 17;  // across the far lane
constexpr float kInLane = 3 - 2.55f / 2;
constexpr float kApproach = 30; // metres of straight before the curve
constexpr float kExit = 20;     // metres of the new street measured after it
constexpr float kOffRoad = 8;   // a run this far out has failed; no need to finish it
constexpr float kWheelDragPixels = 160;
constexpr float kHoldStep = 0.1f;
constexpr const char* kBuses[] = {"BusCity", "BusCoach", "BusElectric"};

enum class Steer { Keyboard, Arrows, Wheel };
enum class Turn { Right, Left };

// The lane's centre line: straight up +Z to the curve at the origin, a quarter circle, then along X.
class LaneLine {
public:
    explicit LaneLine(Turn turn) {
        const float side = turn == Turn::Right ? 1.0f : -1.0f;
        m_radius = turn == Turn::Right ? kRightRadius : kLeftRadius;
        m_centre = glm::vec2(side * m_radius, 0);
        m_side = side;
    }
    float Radius() const { return m_radius; }
    /// Distance from the centre line, and whether the point is past the curve by `kExit`.
    float Error(glm::vec2 p) const {
        if (p.y <= 0)
            return std::abs(p.x);
        const float along = m_side * (p.x - m_centre.x);
        if (along >= 0)
            return std::abs(p.y - m_radius);
        return std::abs(glm::length(p - m_centre) - m_radius);
    }
    bool Done(glm::vec2 p) const { return m_side * (p.x - m_centre.x) > kExit; }

private:
    glm::vec2 m_centre{0};
    float m_radius = 0;
    float m_side = 1;
};

// A throwaway asset folder: the game's assets, with one scene of a flat ground and the bus.
class CornerAssets {
public:
    CornerAssets() {
        const fs::path real(BUSGAME_ASSET_DIR);
        dir = fs::temp_directory_path() / ("busgame-corner-" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        for (const char* shared : {"audio", "fonts", "prefabs", "materials.json"})
            if (fs::exists(real / shared) && !fs::exists(dir / shared))
                fs::create_symlink(real / shared, dir / shared);
        std::ofstream(dir / "build.json") << R"({"scenes": ["Corner"]})";
    }
    ~CornerAssets() { fs::remove_all(dir); }

    void WriteScene(const std::string& bus) const {
        const std::string controls = R"("DrivingControls": {"steeringWheel": {"ref": "Hud/Wheel"},
            "leftButton": {"ref": "Hud/Left"}, "rightButton": {"ref": "Hud/Right"}})";
        std::ofstream(dir / "scenes" / "Corner.json") << R"({"objects": [
  {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
  {"name": "Hud", "children": [
    {"name": "Wheel", "components": [{"type": "Button"}]},
    {"name": "Left", "components": [{"type": "Button"}]},
    {"name": "Right", "components": [{"type": "Button"}]}]},
  {"prefab": ")" + bus + R"(", "name": "Bus", "overrides": {
    "transform": {"position": [0, 1.25, )" + std::to_string(-kApproach) +
                                                             R"(]},
    "components": {)" + controls + R"(},
    "children": {"PedestrianSpawnerZone": {"active": false}}}}]})";
    }

    fs::path dir;
};

void RegisterClasses() {
    bg::Registry& registry = bg::Registry::Global();
    bg::RegisterUiClasses(registry);
    bg::RegisterRenderClasses(registry);
    bg::RegisterAudioClasses(registry);
    bg::RegisterAnimClasses(registry);
    bg::RegisterPhysicsClasses(registry);
    bg::RegisterVehicleClasses(registry);
    RegisterRouteClasses(registry);
    RegisterCharacterClasses(registry);
    RegisterLevelClasses(registry);
}

struct Drive {
    float startBefore = 0; ///< metres before the curve at which the input begins
    float hold = 0;        ///< seconds the input is held
    float amount = 1;      ///< share of full lock on the on-screen wheel
};

// One bus through one corner with one input, in a scene of its own.
class CornerRun {
public:
    CornerRun(const CornerAssets& assets, Steer steer, Turn turn, const Drive& drive)
        : m_steer(steer), m_turn(turn), m_drive(drive), m_line(turn) {
        m_engine.AddSystem(std::make_unique<bg::InputSystem>());
        m_engine.AddSystem(std::make_unique<bg::PhysicsSystem>());
        m_engine.AddSystem(std::make_unique<bg::AudioSystem>(bg::AudioOutput::Silent));
        m_scenes = &m_engine.AddSystem(std::make_unique<bg::SceneManager>(m_engine, assets.dir.string()));
        m_scenes->Loader().SetAssetResolver("audio", &bg::AudioClip::Find);
        bg::InstallRenderAssets(m_scenes->Loader());
        bg::Input::Reset();
    }
    ~CornerRun() { bg::Input::Reset(); }

    /// The largest lane error of the run, or none if the scene would not load.
    std::optional<float> Run() {
        if (!m_scenes->LoadNow("Corner"))
            return std::nullopt;
        bg::SceneObject* bus = m_engine.ActiveScene().Find("Bus");
        m_vehicle = bus ? bus->GetComponent<bg::VehicleController>() : nullptr;
        m_body = bus ? bus->GetComponent<bg::RigidBody>() : nullptr;
        m_controls = bus ? bus->GetComponent<bg::DrivingControls>() : nullptr;
        if (!m_vehicle || !m_body || !m_controls)
            return std::nullopt;
        m_engine.RunFrame(kStep);
        m_controls->SetMode(m_steer == Steer::Arrows ? bg::ControlMode::TouchButtons
                                                     : bg::ControlMode::SteeringWheel);
        m_vehicle->StartEngine();
        m_body->SetVelocity(bus->GetTransform().Forward() * (kKmh / 3.6f));
        float worst = 0;
        for (float t = 0; t < 30; t += kStep) {
            const bg::Vector3 at = bus->GetTransform().Position();
            const glm::vec2 p(at.x, at.z);
            worst = std::max(worst, m_line.Error(p));
            if (m_line.Done(p) || worst > kOffRoad)
                break;
            Cruise();
            SteerAt(p.y, t);
            m_engine.RunFrame(kStep);
        }
        return worst;
    }

private:
    void Cruise() const {
        const float error = kKmh - m_vehicle->SpeedKmh();
        bg::Input::SetAxis(bg::PadAxis::RightTrigger, std::clamp(error * 0.5f, 0.0f, 1.0f));
    }

    void SteerAt(float z, float t) {
        if (!m_began && z >= -m_drive.startBefore) {
            m_began = true;
            m_beganAt = t;
            SetInput(true);
        }
        if (m_began && !m_released && t - m_beganAt >= m_drive.hold) {
            m_released = true;
            SetInput(false);
        }
    }

    bg::Button* HudButton(const char* name) {
        bg::SceneObject* o = m_engine.ActiveScene().Find(std::string("Hud/") + name);
        return o ? o->GetComponent<bg::Button>() : nullptr;
    }

    // As the level scene binds it, an arrow button held adds angular drag.
    void SetInput(bool on) {
        const bool right = m_turn == Turn::Right;
        switch (m_steer) {
        case Steer::Keyboard:
            bg::Input::SetKey(right ? bg::Key::D : bg::Key::A, on);
            break;
        case Steer::Arrows:
            if (bg::Button* b = HudButton(right ? "Right" : "Left"))
                on ? b->Press() : b->Release();
            m_body->angularDrag = on ? 0.2f : 0.05f;
            break;
        case Steer::Wheel: {
            bg::Button* wheel = HudButton("Wheel");
            if (!wheel)
                break;
            const bg::Vector2 from(600, 500);
            const float drag = (right ? 1.0f : -1.0f) * m_drive.amount * kWheelDragPixels;
            if (on) {
                wheel->Press();
                bg::Input::TouchDown(1, from);
                m_engine.RunFrame(0); // the wheel takes hold where the finger came down
                bg::Input::TouchMove(1, from + bg::Vector2(drag, 0));
            } else {
                bg::Input::TouchUp(1, from + bg::Vector2(drag, 0));
                wheel->Release();
            }
            break;
        }
        }
    }

    bg::Engine m_engine;
    bg::SceneManager* m_scenes = nullptr;
    bg::VehicleController* m_vehicle = nullptr;
    bg::RigidBody* m_body = nullptr;
    bg::DrivingControls* m_controls = nullptr;
    Steer m_steer;
    Turn m_turn;
    Drive m_drive;
    LaneLine m_line;
    bool m_began = false;
    bool m_released = false;
    float m_beganAt = 0;
};

struct Best {
    float error = 1e9f;
    float window = 0;
};

// The best start, hold (and wheel amount) on a grid, and the span of holds that stay in the lane.
Best Search(const CornerAssets& assets, Steer steer, Turn turn) {
    std::vector<float> amounts = {1};
    if (steer == Steer::Wheel)
        amounts = {0.5f, 0.65f, 0.8f, 1};
    Best best;
    for (float amount : amounts)
        for (float before = -2; before <= 8; before += 2) {
            float error = 1e9f;
            int inLane = 0;
            for (float hold = 0.5f; hold <= 7.0f; hold += kHoldStep) {
                const float e = CornerRun(assets, steer, turn, {before, hold, amount}).Run().value_or(1e9f);
                error = std::min(error, e);
                inLane += e <= kInLane ? 1 : 0;
            }
            if (error < best.error)
                best = {error, inLane * kHoldStep};
        }
    return best;
}

void BM_Corner(benchmark::State& state) {
    RegisterClasses();
    const std::string bus = kBuses[state.range(0)];
    const auto steer = static_cast<Steer>(state.range(1));
    const auto turn = static_cast<Turn>(state.range(2));
    static const char* kSteer[] = {"keyboard", "arrows", "wheel"};
    state.SetLabel(bus + " " + kSteer[state.range(1)] + (turn == Turn::Right ? " right" : " left"));
    CornerAssets assets;
    assets.WriteScene(bus);
    Best best;
    for (auto _ : state)
        best = Search(assets, steer, turn);
    if (best.error > 1e8f) {
        state.SkipWithError("the corner scene did not load");
        return;
    }
    state.counters["laneError"] = best.error;
    state.counters["window"] = best.window;
    state.counters["inLane"] = best.error <= kInLane ? 1 : 0;
}

BENCHMARK(BM_Corner)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"bus", "steer", "turn"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
