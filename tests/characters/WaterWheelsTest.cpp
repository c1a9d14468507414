#include "characters/WaterWheelsScript.h"
#include "platform/render/MeshRenderer.h"
#include "tests/characters/CharacterTest.h"

namespace bg::test {
namespace {

class WaterWheelsTest : public CharacterTest {
protected:
    // A bus driving along +Z at 10 units a second with one wheel: a trigger sphere it carries, the
    // dry wheel's renderer and the inactive water variant.
    WaterWheelsTest() {
        SceneObject& bus = Bus(Vector3(0, 0, -10), Vector3(0, 0, 10));
        SceneObject& wheel = At("Wheel", Vector3(1, 0.5f, 4), &bus);
        auto& sphere = wheel.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.5f;
        dry = &wheel.AddComponent<MeshRenderer>();
        wet = &Create("WaterTyre", &wheel);
        wet->SetActive(false);
        wheel.AddComponent<WaterWheelsScript>().WaterTyre = wet;
    }
    /// A static water volume along Z from `from` to `to`, telling EventLog its events.
    SceneObject& Volume(const char* tag, float from, float to) {
        SceneObject& volume = At(std::string(tag) + std::to_string(from), Vector3(0, 0, (from + to) / 2));
        volume.SetTag(tag);
        Box(volume, Vector3(10, 2, to - from), true);
        volume.AddComponent<EventLog>();
        return volume;
    }
    /// Runs frames until the journal holds an entry of `event`; the wheel is 4 ahead of the bus.
    void StepUntilEvent(const std::string& event) {
        for (int frame = 0; frame < 600; ++frame) {
            Step();
            for (const std::string& entry : TakeJournal())
                if (entry.find(":" + event + ":Wheel") != std::string::npos)
                    return;
        }
        FAIL() << "no " << event;
    }
    bool Wet() const { return !dry->Enabled() && wet->ActiveSelf(); }
    bool Dry() const { return dry->Enabled() && !wet->ActiveSelf(); }

    MeshRenderer* dry;
    SceneObject* wet;
};

TEST_F(WaterWheelsTest, TheWheelSwapsOneFrameAfterEnteringAndLeavingWater) {
    Volume("Water", 5, 10);
    StepUntilEvent("enter");
    EXPECT_TRUE(Dry()) << "not in the frame of the entry";
    Step();
    EXPECT_TRUE(Wet());
    StepUntilEvent("exit");
    EXPECT_TRUE(Wet());
    Step();
    EXPECT_TRUE(Dry());
}

TEST_F(WaterWheelsTest, VolumesNotTaggedWaterChangeNothing) {
    Volume("Puddle", 5, 10);
    StepUntilEvent("enter");
    Step(2);
    EXPECT_TRUE(Dry());
}

TEST_F(WaterWheelsTest, InTwoOverlappingVolumesTheWheelDriesOnLeavingEither) {
    Volume("Water", 5, 15);
    Volume("Water", 10, 25);
    StepUntilEvent("enter");
    StepUntilEvent("enter");
    Step();
    EXPECT_TRUE(Wet());
    StepUntilEvent("exit"); // out of the first, still inside the second
    Step();
    EXPECT_TRUE(Dry());
    StepUntilEvent("exit");
    Step();
    EXPECT_TRUE(Dry());
}

TEST_F(WaterWheelsTest, SwitchedOffInWaterTheWheelDriesAtOnceAndIsWetAgainBackOnInIt) {
    Volume("Water", 5, 60);
    StepUntilEvent("enter");
    Step();
    ASSERT_TRUE(Wet());
    SceneObject& bus = *ActiveScene().Find("Bus");
    bus.SetActive(false); // paused: its exits come at once, while it is off
    EXPECT_TRUE(Dry());
    Step(3);
    bus.SetActive(true);
    StepUntilEvent("enter");
    Step();
    EXPECT_TRUE(Wet());
    for (const LogLine& line : Log::Captured())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

} // namespace
} // namespace bg::test
