#include "story/MidSceneTrigger.h"

#include "characters/TrafficCar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "tests/level/LevelSceneTest.h"

#include <stdexcept>
#include <string>

namespace bg::test {
namespace {

constexpr const char* kTrigger = "Levels/Level3/MidScene";
constexpr const char* kContent = "Levels/Level3/MidScene/Scene";
constexpr float kDelay = 9; // the bus waits at the school crossing for this long, in game time

// Level 3, ready to drive, with its mid-level cutscene at the school crossing and the bus away
// from it.
class MidSceneTriggerTest : public LevelSceneTest {
protected:
    MidSceneTriggerTest() {
        ReadyToDrive(3);
        DriveAway();
    }

    /// Puts `o` where the trigger is; the trigger reacts within the frames run.
    void MoveInto(SceneObject& o) {
        o.GetTransform().SetPosition(At(kTrigger).GetTransform().Position());
        Step(3);
    }
    bool Content() const { return ActiveSelf(kContent); }
    bool Armed() const { return Get<BoxCollider>(kTrigger).Enabled(); }
    bool Controls() const { return ActiveSelf("Canvas/DrivingHud/ControlBtns"); }
    bool DrivingCamera() const { return Get<Camera>("VehicleCameraRig/Pivot/Eye").Enabled(); }
    /// Runs frames until the game clock reads `at`.
    void RunUntilGameTime(double at) {
        for (int frame = 0; Time::TimeSinceStart() < at; ++frame)
            if (frame > 60 * 60)
                throw std::runtime_error("game time stood still for a minute");
            else
                Step();
    }
};

TEST_F(MidSceneTriggerTest, OnlyTheBusSetsItOff) {
    const float music = MusicVolume();
    SceneObject& car = At("Levels/Level3/Traffic/Car1_1");
    car.Require<TrafficCar>().SetEnabled(false); // held where it is put
    MoveInto(car);
    EXPECT_FALSE(Content());
    EXPECT_TRUE(Armed()) << "still armed";
    EXPECT_FLOAT_EQ(MusicVolume(), music);
    EXPECT_TRUE(Controls());
}

TEST_F(MidSceneTriggerTest, TheBusStandsFrozenForTheDelayThenDrivesOnAndItNeverPlaysAgain) {
    ASSERT_EQ(Get<MidSceneTrigger>(kTrigger).Delay, kDelay);
    MoveInto(Bus());
    const double entered = Time::TimeSinceStart();
    EXPECT_TRUE(Content());
    EXPECT_FALSE(Armed());
    EXPECT_TRUE(BusBody().isKinematic);
    EXPECT_FALSE(Controls());
    EXPECT_FALSE(DrivingCamera());
    EXPECT_FLOAT_EQ(MusicVolume(), 0.1f);

    RunUntilGameTime(entered + kDelay - 0.2);
    EXPECT_TRUE(Content());
    EXPECT_TRUE(BusBody().isKinematic);
    RunUntilGameTime(entered + kDelay + 0.2);
    EXPECT_FALSE(Content());
    EXPECT_FALSE(BusBody().isKinematic);
    EXPECT_TRUE(Controls());
    EXPECT_TRUE(DrivingCamera());
    EXPECT_FLOAT_EQ(MusicVolume(), 0.4f);

    DriveAway();
    Music().volume = 1;
    MoveInto(Bus());
    EXPECT_FALSE(Content()) << "once per level";
    EXPECT_FALSE(BusBody().isKinematic);
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
}

TEST_F(MidSceneTriggerTest, TheChildrensSlowMotionStretchesTheWaitAndEndsWithIt) {
    const double realStart = Time::RealtimeSinceStart();
    MoveInto(Bus());
    Simulate(2); // the children are on the crossing
    EXPECT_LT(Time::TimeScale(), 0.5f);
    for (int frame = 0; Content() && frame < 60 * 60; ++frame)
        Step();
    EXPECT_FALSE(Content());
    EXPECT_GT(Time::RealtimeSinceStart() - realStart, kDelay + 1) << "the wait counts slowed time";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(BusBody().isKinematic);
}

} // namespace
} // namespace bg::test
