// Level 1 played headless by the autopilot with a fixed seed ends in the same world on every run
// and every build (gcc RelWithDebInfo, clang Debug under ASan/UBSan, the browser's wasm: one value
// for all), so a change to the order of the simulation shows here first.
// When a change is meant to alter the drive (physics, autopilot, traffic, pedestrians, frame
// order): run this test, check the world it prints against what the change should do, copy the
// hash it prints into kWorldHash and say why in the commit message.
#include "characters/Pedestrian.h"
#include "characters/TrafficCar.h"
#include "level/TimerTest.h"
#include "platform/physics/RigidBody.h"
#include "state/PrefKeys.h"
#include "tests/support/GameSceneTest.h"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <string>

namespace bg::test {
namespace {

constexpr std::uint64_t kWorldHash = 0x43d3166f5cd4995c;

// The drive of tests/e2e/level1.txt without its checks: both stops, to the complete panel.
constexpr const char* kDrive = R"(
wait-until active CutScenes/SkipCanvas/SkipButton timeout 6
click CutScenes/SkipCanvas/SkipButton
wait-until active Canvas/ObjectivePanel timeout 1
click Canvas/ObjectivePanel/Card/Content/GoButton
click Canvas/DrivingHud/ControlBtns/EngineButton
autopilot on
wait-until active Canvas/DoorButton timeout 60
click Canvas/DoorButton
wait-until active Canvas/DrivingHud/ControlBtns timeout 30
wait-until active Canvas/DoorButton timeout 90
click Canvas/DoorButton
wait-until active Canvas/LevelCompletePanel timeout 20
)";

// Rounded well above float noise and well below what a changed step order moves.
std::string Rounded(const Vector3& v, float unit) {
    const auto r = [unit](float x) { return std::lround(x / unit); };
    return fmt::format("{} {} {}", r(v.x), r(v.y), r(v.z));
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

class DeterminismTest : public GameSceneTest {
protected:
    /// The end of the drive in words: frame count, the bus's pose and speed, the purse, the clock
    /// and every car and pedestrian that is about.
    std::string World() {
        const Transform& bus = At("Buses/Bus_1").GetTransform();
        std::string world = fmt::format("frame {}\n", Time::FrameCount());
        world += "bus at " + Rounded(bus.Position(), 0.01f) + " facing " + Rounded(bus.Forward(), 0.001f) +
                 " moving " + Rounded(Get<RigidBody>("Buses/Bus_1").Velocity(), 0.01f) + "\n";
        world += fmt::format("coins {} timer {}\n", Prefs().GetInt(prefs::kCoins),
                             std::lround(Get<TimerTest>("@TimerTest").timer * 100));
        GetEngine().ActiveScene().Visit([&](SceneObject& o) {
            if (o.ActiveInHierarchy() && (o.GetComponent<TrafficCar>() || o.GetComponent<Pedestrian>()))
                world += o.Name() + " " + Rounded(o.GetTransform().Position(), 0.1f) + "\n";
            return true;
        });
        return world;
    }
};

TEST_F(DeterminismTest, TheAutopilotsDriveThroughLevelOneEndsInTheStoredWorld) {
    seed = 21;
    Load("Level");
    Play(kDrive);
    const std::string world = World();
    EXPECT_EQ(Fnv1a(world), kWorldHash) << fmt::format("hash 0x{:016x} of\n", Fnv1a(world)) << world;
}

} // namespace
} // namespace bg::test
