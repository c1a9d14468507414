/*
 * Checks how a waiting passenger boards: it walks its path, takes the seat once it is within 0.2
 * of the last point, and four seconds later gives the stopped bus back to the player. The fixture
 * starts the level first and then puts the bus, cameras, music and door into their state at a
 * stop, which ExpectStillAtTheStop compares against. Waiting adds figures to the shared group, and
 * a test sets one going by enabling its walker. Arrival is read from the animator's change from
 * Walk to Sit.
 */
#include "characters/PassengerPick.h"

#include "tests/level/RouteTest.h"

#include <gmock/gmock.h>

#include <cmath>

#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr float kSpeed = 2;

// Bus 1 parked at the pick-up stop as the trigger handler leaves it (frozen, controls hidden,
// passenger camera on, driving camera off, quiet music, door open), with the passenger group
// waiting beside it.
class PassengerPickTest : public RouteTest {
protected:
    PassengerPickTest() {
        group = &Create("Peoples1", l.root);
        Start();
        bus->GetComponent<RigidBody>()->SetKinematic(true);
        l.controls->SetActive(false);
        handler->PassengerCam->SetActive(true);
        l.drivingCamera->SetEnabled(false);
        l.music->volume = 0.1f;
        vehicle->KillEngine();
        door->Play("DoorOpen");
    }
    Figure Waiting(const Vector3& at, const std::vector<SceneObject*>& path) {
        return MakeFigure(*group, at, path, *l.seat, kSpeed);
    }
    void ExpectStillAtTheStop() {
        EXPECT_TRUE(bus->GetComponent<RigidBody>()->isKinematic);
        EXPECT_FALSE(l.controls->ActiveSelf());
        EXPECT_TRUE(handler->PassengerCam->ActiveSelf());
        EXPECT_FALSE(l.drivingCamera->Enabled());
        EXPECT_EQ(door->CurrentState(), "DoorOpen");
        EXPECT_FLOAT_EQ(l.music->volume, 0.1f);
    }
    static float Distance(const SceneObject& a, const SceneObject& b) {
        return glm::distance(a.GetTransform().Position(), b.GetTransform().Position());
    }

    SceneObject* group = nullptr;
};

TEST_F(PassengerPickTest, AOnePointPathIsWalkedStraightThenTheFigureSitsWhereItComesWithinReach) {
    SceneObject& doorStep = Point("DoorStep", Vector3(4, 1, 40));
    Figure f = Waiting(Vector3(0, 0, 40), {&doorStep});
    f.pick->SetEnabled(true);
    Vector3 before = f.object->GetTransform().Position();
    float distanceBefore = Distance(*f.object, doorStep);
    // The first step puts the animator into Walk, which the loop needs to begin; `before` was read
    // ahead of it, so the first pass already measures one whole step.
    Step();
    while (f.animator->CurrentState() == "Walk") {
        // Straight along the line, height included, at the walking speed.
        const Vector3 now = f.object->GetTransform().Position();
        EXPECT_NEAR(glm::distance(now, before), kSpeed * kDt, 1e-4f);
        // The line from (0, 0, 40) to (4, 1, 40) climbs 1 for 4 along X, so four times the height
        // must equal x.
        EXPECT_NEAR(now.y * 4, now.x, 1e-3f);
        before = now;
        distanceBefore = Distance(*f.object, doorStep);
        Step();
        ASSERT_LT(Time::TimeSinceStart(), 100) << "never arrives";
    }
    // Sitting moves the figure to the seat, so its distance on arrival can't be measured. Instead
    // the last one seen while walking must be over 0.2, and one step less must be within it.
    EXPECT_GT(distanceBefore, 0.2f);
    EXPECT_LE(distanceBefore - kSpeed * kDt, 0.2f) << "seated in the frame it came within reach";
    EXPECT_EQ(f.object->GetTransform().Position(), l.seat->GetTransform().Position());
    EXPECT_EQ(f.object->GetTransform().Rotation(), l.seat->GetTransform().Rotation());
    EXPECT_EQ(f.animator->CurrentState(), "Sit");
}

TEST_F(PassengerPickTest, TheWalkEndsNearTheLastPointEvenBeforeEarlierOnesAreReached) {
    SceneObject& farAway = Point("FarAway", Vector3(-30, 0, 40));
    SceneObject& last = Point("Last", Vector3(0.1f, 0, 40));
    Figure f = Waiting(Vector3(0, 0, 40), {&farAway, &last});
    // The start is 0.1 from the last point, inside the reach of 0.2, so one frame is enough
    // although the first point is still 30 away.
    f.pick->SetEnabled(true);
    Step();
    EXPECT_EQ(f.animator->CurrentState(), "Sit");
    EXPECT_EQ(f.object->GetTransform().Position(), l.seat->GetTransform().Position());
}

TEST_F(PassengerPickTest, TheFigureTurnsOnlyAboutTheVerticalAndKeepsItsFacingWhenTheTargetIsStraightAbove) {
    struct Case {
        const char* what;
        Vector3 target;
        bool turns;
    };
    const std::vector<Case> cases = {
        {"up a ramp", Vector3(0, 5, 50), true},
        {"straight up", Vector3(0, 20, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& target = Point(std::string("Target ") + c.what, c.target);
        Figure f = Waiting(Vector3(0, 0, 40), {&target});
        const Quaternion facing = EulerDegrees(Vector3(0, 200, 0));
        f.object->GetTransform().SetRotation(facing);
        f.pick->SetEnabled(true);
        // Half a second covers 1 unit of the 11 or 20 to the target, so the figure is still
        // walking and has not taken on the seat's rotation.
        Simulate(0.5f);
        const Transform& t = f.object->GetTransform();
        EXPECT_NEAR(glm::dot(t.Up(), Vector3(0, 1, 0)), 1, 1e-4f) << "stays upright";
        if (c.turns) {
            EXPECT_NEAR(t.Forward().z, 1, 1e-4f);
        } else {
            // q and -q are the same rotation, hence the absolute value.
            EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), facing)), 1, 1e-6f);
        }
    }
}

TEST_F(PassengerPickTest, TheBusIsHandedBackFourSecondsAfterTheFirstPassengerSits) {
    SceneObject& doorStep = Point("DoorStep", Vector3(2, 0, 40));
    Figure first = Waiting(Vector3(1, 0, 40), {&doorStep});
    Figure second = Waiting(Vector3(-20, 0, 40), {&doorStep});
    Time::SetTimeScale(0.5f);
    first.pick->SetEnabled(true);
    second.pick->SetEnabled(true);
    while (first.animator->CurrentState() != "Sit")
        Step();
    EXPECT_EQ(Time::TimeScale(), 1) << "the time scale is 1 once a passenger sits";

    // 3.9 seconds and then 0.2 more bracket the four-second delay. The second figure, 22 units
    // out, needs about 11 seconds, so the hand-back seen here can only be the first one's.
    Simulate(3.9f);
    ExpectStillAtTheStop();
    Simulate(0.2f);
    EXPECT_FALSE(bus->GetComponent<RigidBody>()->isKinematic);
    EXPECT_EQ(group->Parent(), bus) << "the group rides along";
    EXPECT_TRUE(l.controls->ActiveSelf());
    EXPECT_FALSE(handler->PassengerCam->ActiveSelf());
    EXPECT_TRUE(l.drivingCamera->Enabled());
    EXPECT_TRUE(vehicle->EngineRunning());
    EXPECT_EQ(door->CurrentState(), "DoorClose");
    EXPECT_FLOAT_EQ(l.music->volume, 0.4f);
    EXPECT_EQ(first.object->GetComponent<PassengerPick>(), nullptr) << "the walker removed itself";
    EXPECT_EQ(first.animator->CurrentState(), "Sit") << "the figure stays seated";
    EXPECT_EQ(second.animator->CurrentState(), "Walk") << "the second is still on its way";

    // The second arrival repeats the hand-back four seconds after its own arrival.
    vehicle->KillEngine();
    // Engine and door go back to their state at the stop, or the first hand-back would already
    // satisfy the checks below.
    door->Play("DoorOpen");
    while (second.animator->CurrentState() != "Sit")
        Step();
    Simulate(4.1f);
    EXPECT_TRUE(vehicle->EngineRunning());
    EXPECT_EQ(door->CurrentState(), "DoorClose");
    EXPECT_EQ(second.object->GetComponent<PassengerPick>(), nullptr);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(PassengerPickTest, ASeatFarFromTheLastPointIsTakenOnceAndKept) {
    SceneObject& doorStep = Point("DoorStep", Vector3(1, 0, 40));
    Figure f = Waiting(Vector3(0, 0, 40), {&doorStep});
    f.pick->SetEnabled(true);
    Simulate(1);
    ASSERT_EQ(f.animator->CurrentState(), "Sit");
    ASSERT_GT(Distance(*l.seat, doorStep), 0.2f);
    // Only two seconds run in all, short of the four-second delay, so the walker is still on the
    // figure when the seat moves and could place it again.
    l.seat->GetTransform().Translate(Vector3(0, 0, 1));
    Simulate(1);
    EXPECT_NE(f.object->GetTransform().Position(), l.seat->GetTransform().Position()) << "not placed again";
}

} // namespace
} // namespace bg::test
