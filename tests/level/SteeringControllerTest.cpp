#include "level/SteeringController.h"

#include "tests/level/LevelTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr float kRestTurn = 15; // the wheel's authored tilt in the bus

// The steering wheel of the driver's view, inside bus 1, with the camera in the driver's view.
class SteeringControllerTest : public LevelTest {
protected:
    SteeringControllerTest() {
        l = BuildLevel();
        wheelObject = &Create("SteeringWheel", l.buses[0]);
        wheelObject->GetTransform().SetLocalEulerAngles(Vector3(kRestTurn, 0, 0));
        wheel = &wheelObject->AddComponent<SteeringController>();
        l.cameraRig->GetComponent<VehicleCamera>()->Interior = true;
        StartLevel(l);
        rest = wheelObject->GetTransform().LocalRotation();
    }
    float FromRest() const { return SteeringController::AngleBetween(Turn(), rest); }
    Quaternion Turn() const { return wheelObject->GetTransform().LocalRotation(); }
    /// The rest rotation turned about the wheel's own forward axis.
    Quaternion Turned(float degrees) const {
        return rest * glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1));
    }
    void SetInterior(bool interior) { l.cameraRig->GetComponent<VehicleCamera>()->Interior = interior; }

    Level l;
    SceneObject* wheelObject = nullptr;
    SteeringController* wheel = nullptr;
    Quaternion rest;
};

TEST_F(SteeringControllerTest, TheAngleFormulaCountsTinyDifferencesAsNone) {
    const Quaternion a = EulerDegrees(Vector3(0, 30, 0));
    EXPECT_NEAR(SteeringController::AngleBetween(a, EulerDegrees(Vector3(0, 90, 0))), 60, 1e-2f);
    EXPECT_NEAR(SteeringController::AngleBetween(a, -a), 0, 1e-4f) << "a rotation and its negation";
    EXPECT_EQ(SteeringController::AngleBetween(a, a * EulerDegrees(Vector3(0, 0.1f, 0))), 0);
    EXPECT_GT(SteeringController::AngleBetween(a, a * EulerDegrees(Vector3(0, 0.5f, 0))), 0.4f);
}

TEST_F(SteeringControllerTest, HeldTheWheelReachesSixtyDegreesInHalfASecondAndReturnsInAThird) {
    struct Case {
        const char* side;
        bool left;
        float turn;
    };
    const std::vector<Case> cases = {{"left", true, -60}, {"right", false, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        c.left ? wheel->StartRotateLeft() : wheel->StartRotateRight();
        EXPECT_TRUE(wheel->isRotating);
        EXPECT_EQ(wheel->isRotatingLeft, c.left);
        Simulate(0.25f);
        EXPECT_NEAR(FromRest(), 30, 2.5f);
        Simulate(0.25f);
        EXPECT_NEAR(FromRest(), 60, 2.5f);
        Simulate(0.5f);
        EXPECT_NEAR(SteeringController::AngleBetween(Turn(), Turned(c.turn)), 0, 1e-3f)
            << "stays at full turn";

        wheel->StopRotation();
        EXPECT_FALSE(wheel->isRotating);
        Simulate(0.25f);
        EXPECT_NEAR(FromRest(), 15, 3.5f);
        Simulate(1.0f / 12 + kDt);
        EXPECT_EQ(Turn(), rest) << "exactly at rest";
    }
}

TEST_F(SteeringControllerTest, OutsideTheDriversViewTheButtonsLeaveTheWheelAlone) {
    SetInterior(false);
    wheel->StartRotateRight();
    Simulate(0.5f);
    EXPECT_FALSE(wheel->isRotating);
    EXPECT_EQ(Turn(), rest);

    // Held in the driver's view, then the view changes: the wheel stays turned until a release
    // is seen in the driver's view.
    SetInterior(true);
    wheel->StartRotateRight();
    Simulate(1);
    SetInterior(false);
    wheel->StopRotation();
    EXPECT_TRUE(wheel->isRotating);
    Simulate(1);
    EXPECT_NEAR(FromRest(), 60, 1e-2f);
    SetInterior(true);
    wheel->StopRotation();
    Simulate(0.4f);
    EXPECT_EQ(Turn(), rest);
}

TEST_F(SteeringControllerTest, PressingDuringTheReturnTurnsAgainAndKeepsOneReturn) {
    wheel->StartRotateLeft();
    Simulate(1);
    wheel->StopRotation();
    Simulate(0.1f); // about 20 degrees back
    wheel->StartRotateRight();
    Simulate(0.1f); // 12 degrees on towards the right
    const float from = FromRest();
    EXPECT_NEAR(from, 27, 3);
    wheel->StopRotation();
    wheel->StopRotation();
    // One return at 180 degrees a second: two would be back in half the time.
    Simulate(0.75f * from / 180);
    EXPECT_GT(FromRest(), 0.1f * from);
    Simulate(0.25f * from / 180 + 2 * kDt);
    EXPECT_EQ(Turn(), rest);
}

TEST_F(SteeringControllerTest, TheWheelOfABusNotInPlayIgnoresTheButtonsQuietly) {
    // The buttons call the wheels of all three buses; buses 2 and 3 stay inactive.
    SceneObject& idleObject = Create("SteeringWheel", l.buses[1]);
    auto& idle = idleObject.AddComponent<SteeringController>();
    for (SteeringController* w : {wheel, &idle})
        w->StartRotateLeft();
    Simulate(0.5f);
    for (SteeringController* w : {wheel, &idle})
        w->StopRotation();
    Simulate(0.5f);

    EXPECT_FALSE(idle.isRotating);
    EXPECT_EQ(idleObject.GetTransform().LocalRotation(), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(Turn(), rest) << "the bus in play turned and returned";
    std::vector<std::string> complaints;
    for (const LogLine& line : Log::Captured())
        if (line.level != LogLevel::Info)
            complaints.push_back(line.text);
    EXPECT_THAT(complaints, ::testing::IsEmpty());
}

TEST_F(SteeringControllerTest, TheRestTurnsWithTheBus) {
    l.buses[0]->GetTransform().SetEulerAngles(Vector3(0, 120, 0));
    wheel->StartRotateRight();
    Simulate(0.5f);
    wheel->StopRotation();
    Simulate(0.5f);
    EXPECT_EQ(Turn(), rest) << "at rest in the bus, wherever the bus points";
    EXPECT_EQ(wheel->originalRotation, rest);
}

} // namespace
} // namespace bg::test
