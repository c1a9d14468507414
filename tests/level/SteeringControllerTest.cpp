#include "level/SteeringController.h"

#include "platform/vehicle/VehicleCamera.h"
#include "tests/level/LevelSceneTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr const char* kLeft = "Canvas/DrivingHud/ControlBtns/ArrowControls/LeftArrow";
constexpr const char* kRight = "Canvas/DrivingHud/ControlBtns/ArrowControls/RightArrow";

TEST(SteeringAngleTest, TheAngleFormulaCountsTinyDifferencesAsNone) {
    const Quaternion a = EulerDegrees(Vector3(0, 30, 0));
    EXPECT_NEAR(SteeringController::AngleBetween(a, EulerDegrees(Vector3(0, 90, 0))), 60, 1e-2f);
    EXPECT_NEAR(SteeringController::AngleBetween(a, -a), 0, 1e-4f) << "a rotation and its negation";
    EXPECT_EQ(SteeringController::AngleBetween(a, a * EulerDegrees(Vector3(0, 0.1f, 0))), 0);
    EXPECT_GT(SteeringController::AngleBetween(a, a * EulerDegrees(Vector3(0, 0.5f, 0))), 0.4f);
}

// The steering wheel on bus 1's dashboard in level 1, driven by the arrow buttons (which call the
// wheels of all three buses) with the camera in the driver's view.
class SteeringControllerTest : public LevelSceneTest {
protected:
    SteeringControllerTest() {
        ReadyToDrive(1);
        Play("click Canvas/DrivingHud/Hud/ControlButton"); // from the wheel to the arrows
        DriverView(true);
        Step();
        rest = Turn();
    }
    SceneObject& WheelOf(int bus) const {
        return At("Buses/Bus_" + std::to_string(bus) + "/Dashboard/SteeringWheel");
    }
    SteeringController& Wheel() const { return WheelOf(1).Require<SteeringController>(); }
    Quaternion Turn() const { return WheelOf(1).GetTransform().LocalRotation(); }
    float FromRest() const { return SteeringController::AngleBetween(Turn(), rest); }
    /// The rest rotation turned about the wheel's own forward axis.
    Quaternion Turned(float degrees) const {
        return rest * glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1));
    }
    /// Taps the view button until the camera is in the driver's view, or out of it.
    void DriverView(bool inside) {
        for (int tap = 0; tap < 3 && Get<VehicleCamera>("VehicleCameraRig").Interior != inside; ++tap)
            Play("click Canvas/DrivingHud/Hud/ViewButton");
        ASSERT_EQ(Get<VehicleCamera>("VehicleCameraRig").Interior, inside);
    }
    void Press(const char* arrow) { Play(std::string("press ") + arrow); }
    void Release(const char* arrow) { Play(std::string("release ") + arrow); }

    Quaternion rest;
};

TEST_F(SteeringControllerTest, HeldTheWheelReachesSixtyDegreesInHalfASecondAndReturnsInAThird) {
    struct Case {
        const char* arrow;
        bool left;
        float turn;
    };
    const std::vector<Case> cases = {{kLeft, true, -60}, {kRight, false, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        Press(c.arrow);
        EXPECT_TRUE(Wheel().isRotating);
        EXPECT_EQ(Wheel().isRotatingLeft, c.left);
        Simulate(0.25f);
        EXPECT_NEAR(FromRest(), 30, 2.5f);
        Simulate(0.25f);
        EXPECT_NEAR(FromRest(), 60, 2.5f);
        Simulate(0.5f);
        EXPECT_NEAR(SteeringController::AngleBetween(Turn(), Turned(c.turn)), 0, 1e-3f)
            << "stays at full turn";

        Release(c.arrow);
        EXPECT_FALSE(Wheel().isRotating);
        Simulate(0.25f);
        EXPECT_NEAR(FromRest(), 15, 3.5f);
        Simulate(1.0f / 12 + kDt);
        EXPECT_EQ(Turn(), rest) << "exactly at rest";
    }
}

TEST_F(SteeringControllerTest, OutsideTheDriversViewTheButtonsLeaveTheWheelAlone) {
    DriverView(false);
    Press(kRight);
    Simulate(0.5f);
    Release(kRight);
    EXPECT_FALSE(Wheel().isRotating);
    EXPECT_EQ(Turn(), rest);

    // Held in the driver's view, then the view changes: the wheel stays turned until a release
    // is seen in the driver's view.
    DriverView(true);
    Press(kRight);
    Simulate(1);
    DriverView(false);
    Release(kRight);
    EXPECT_TRUE(Wheel().isRotating);
    Simulate(1);
    EXPECT_NEAR(FromRest(), 60, 1e-2f);
    DriverView(true);
    Press(kRight);
    Release(kRight);
    Simulate(0.4f);
    EXPECT_EQ(Turn(), rest);
}

TEST_F(SteeringControllerTest, PressingDuringTheReturnTurnsAgainAndKeepsOneReturn) {
    Press(kLeft);
    Simulate(1);
    Release(kLeft);
    Simulate(0.1f); // about 20 degrees back
    Press(kRight);
    Simulate(0.1f); // 12 degrees on towards the right
    const float from = FromRest();
    EXPECT_NEAR(from, 27, 3);
    Release(kRight);
    Wheel().StopRotation(); // a second release
    // One return at 180 degrees a second: two would be back in half the time.
    Simulate(0.75f * from / 180);
    EXPECT_GT(FromRest(), 0.1f * from);
    Simulate(0.25f * from / 180 + 2 * kDt);
    EXPECT_EQ(Turn(), rest);
}

TEST_F(SteeringControllerTest, TheWheelsOfTheBusesNotInPlayIgnoreTheButtonsQuietly) {
    const Quaternion idleRest = WheelOf(2).GetTransform().LocalRotation();
    Log::ClearCaptured();
    Press(kLeft);
    Simulate(0.5f);
    Release(kLeft);
    Simulate(0.5f);

    for (int bus : {2, 3}) {
        EXPECT_FALSE(WheelOf(bus).Require<SteeringController>().isRotating) << "bus " << bus;
        EXPECT_EQ(WheelOf(bus).GetTransform().LocalRotation(), idleRest) << "bus " << bus;
    }
    EXPECT_EQ(Turn(), rest) << "the bus in play turned and returned";
    std::vector<std::string> complaints;
    for (const LogLine& line : Log::Captured())
        if (line.level != LogLevel::Info)
            complaints.push_back(line.text);
    EXPECT_THAT(complaints, ::testing::IsEmpty());
}

TEST_F(SteeringControllerTest, TheRestTurnsWithTheBus) {
    Bus().GetTransform().SetEulerAngles(Vector3(0, 120, 0));
    Press(kRight);
    Simulate(0.5f);
    Release(kRight);
    Simulate(0.5f);
    EXPECT_EQ(Turn(), rest) << "at rest in the bus, wherever the bus points";
    EXPECT_EQ(Wheel().originalRotation, rest);
}

} // namespace
} // namespace bg::test
