/*
 * Drives a simulated 12 t bus through a physics scene and checks how it accelerates, brakes,
 * steers, sounds and resumes after being switched off. A test lays a road, then calls Bus(), which
 * sets the vehicle and body pointers that Drive(), SecondsTo() and Where() rely on. Inputs stay in
 * force until the next Drive(), and SecondsTo() leaves full throttle on, so a test wanting
 * anything else must set them again. Time advances by RunSteps(), at 0.02 s a step, or by
 * Simulate(), in seconds. Where later checks need a certain speed, asserting that SecondsTo() is
 * positive ends the test on its -1.
 */
#include "platform/vehicle/VehicleController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/vehicle/VehicleTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace bg::test {
namespace {

TEST_F(VehicleTest, ReachesFiftyOnTheFlatInASensibleTime) {
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, -80));
    RunSteps(50); // settles on its springs
    EXPECT_EQ(vehicle->WheelsOnGround(), 4);
    const float seconds = SecondsTo(50, 20);
    EXPECT_GT(seconds, 4) << "a loaded bus is no sports car";
    EXPECT_LT(seconds, 15);
    EXPECT_GT(Where().z, -70) << "drives forward (+Z)";
    EXPECT_NEAR(Where().x, 0, 0.1f) << "and straight";
    EXPECT_GT(bus.GetTransform().Up().y, 0.99f);
}

TEST_F(VehicleTest, TopSpeedIsAboutEighty) {
    // At 81 km/h, 45 s covers about 1010 m, so the road has to be far longer than that and the bus
    // starts near one end.
    Ground().GetComponent<BoxCollider>()->size = Vector3(200, 1, 2000);
    Bus(Vector3(0, kHeight, -900));
    Drive(1);
    Simulate(45);
    EXPECT_THAT(vehicle->SpeedKmh(), testing::AllOf(testing::Gt(74), testing::Le(81)));
    EXPECT_GT(vehicle->EngineRevs(), 0.8f);
}

TEST_F(VehicleTest, BrakeStopsItAndKeepsItStopped) {
    Ground();
    Bus(Vector3(0, kHeight, -80));
    ASSERT_GT(SecondsTo(50, 20), 0);
    const float from = Where().z;
    Drive(0, 1);
    Simulate(5);
    EXPECT_LT(vehicle->SpeedKmh(), 0.5f);
    // 50 km/h is 13.9 m/s, so stopping within 30 m takes an average of at least 3.2 m/s² of
    // braking.
    EXPECT_LT(Where().z - from, 30) << "stops within 30 m from 50 km/h";
    const float stoppedAt = Where().z;
    Simulate(3);
    EXPECT_NEAR(Where().z, stoppedAt, 0.02f);
}

TEST_F(VehicleTest, BrakesHoldItOnATenPercentSlope) {
    struct Case {
        const char* what;
        float brake;
        bool handbrake;
        bool holds;
    };
    // A 10% grade is atan(0.1), about 5.7 degrees. The angle is negative because a positive turn
    // about X would tip +Z downwards.
    const Quaternion slope = glm::angleAxis(-std::atan(0.1f), Vector3(1, 0, 0)); // +Z climbs
    for (const Case& c : {Case{"service brake", 1, false, true}, Case{"handbrake", 0, true, true},
                          Case{"no brake", 0, false, false}}) {
        SCOPED_TRACE(c.what);
        SceneObject& ramp = At("Ramp", Vector3(0));
        ramp.GetTransform().SetLocalRotation(slope);
        // Lowering the 1 m thick box by half its height puts its top face through the ramp's
        // origin, so kHeight along the slope's normal is the right distance for the bus.
        Box(ramp, Vector3(40, 1, 400)).center = Vector3(0, -0.5f, 0);
        Bus(slope * Vector3(0, kHeight, 0), slope);
        Drive(0, c.brake, 0, c.handbrake);
        Simulate(1);
        // Measured only after a second, so that settling on the springs does not count as rolling.
        // Unbraked, gravity pulls the bus along the slope at nearly 1 m/s², which clears the 2 m
        // bound easily.
        const Vector3 settled = Where();
        Simulate(5);
        const float moved = glm::length(Where() - settled);
        if (c.holds)
            EXPECT_LT(moved, 0.05f);
        else
            EXPECT_GT(moved, 2) << "the slope is steep enough to roll down";
        // The next case places its ramp and bus at the same spot, so both must go first. The bus
        // is reached through vehicle, which the next Bus() call overwrites.
        Destroy(ramp);
        Destroy(vehicle->Owner());
        Step();
    }
}

TEST_F(VehicleTest, CoastingLosesSpeedToRollingAndAirResistance) {
    Ground();
    Bus(Vector3(0, kHeight, -90));
    ASSERT_GT(SecondsTo(50, 20), 0);
    Drive(0);
    Simulate(10);
    // About 1.5 kN of resistance on 12 t takes some 4 km/h in 10 s.
    EXPECT_THAT(vehicle->SpeedKmh(), testing::AllOf(testing::Gt(42), testing::Lt(48)));
}

TEST_F(VehicleTest, KilledEngineGivesNoDrive) {
    Ground();
    Bus(Vector3(0, kHeight, -80));
    RunSteps(50);
    vehicle->KillEngine();
    EXPECT_FALSE(vehicle->EngineRunning());
    Drive(1);
    Simulate(5);
    EXPECT_LT(vehicle->SpeedKmh(), 0.5f);
    EXPECT_NEAR(vehicle->EngineRevs(), 0, 1e-3f);

    // Throttle is not set again: the full throttle given while the engine was dead is still in
    // force and must move the bus once it runs.
    vehicle->StartEngine();
    Simulate(5);
    EXPECT_GT(vehicle->SpeedKmh(), 15);
}

TEST_F(VehicleTest, FullLockAtFiftyTurnsWithoutTippingOver) {
    Ground().GetComponent<BoxCollider>()->size = Vector3(400, 1, 400);
    SceneObject& bus = Bus(Vector3(0, kHeight, -60));
    ASSERT_GT(SecondsTo(50, 20), 0);
    Drive(0.3f, 0, 1);
    float lowestUp = 1;
    float mostRight = 0;
    for (int i = 0; i < 200; ++i) {
        RunSteps(1);
        // Up().y is the cosine of the tilt, so the 0.95 limit allows a lean of about 18 degrees.
        // The minimum catches a brief lean that a check at the end would miss.
        lowestUp = std::min(lowestUp, bus.GetTransform().Up().y);
        // Forward().x is the sine of the heading away from +Z. It falls again once the bus turns
        // past 90 degrees, so the peak is kept.
        mostRight = std::max(mostRight, bus.GetTransform().Forward().x);
    }
    EXPECT_GT(lowestUp, 0.95f);
    EXPECT_GT(mostRight, 0.95f) << "turned right through a quarter turn and more";
    EXPECT_EQ(vehicle->WheelsOnGround(), 4);
}

TEST_F(VehicleTest, SteeringSensitivitySlowsTheWheelsButKeepsFullLock) {
    Ground();
    Bus(Vector3(0, kHeight, 0));
    for (float sensitivity : {1.0f, 0.35f}) {
        SCOPED_TRACE(sensitivity);
        vehicle->steeringSensitivity = sensitivity;
        // Brings the wheels back to centre, since the second pass starts from the full lock the
        // first one ended on.
        Drive(0, 1, 0);
        RunSteps(200);
        Drive(0, 1, 1);
        RunSteps(10); // 0.2 s
        // After 0.2 s the angle should be 0.2 of steerRate at sensitivity 1, but only 0.07 of it
        // at 0.35.
        EXPECT_NEAR(vehicle->SteerAngle(), vehicle->steerRate * sensitivity * 0.2f, 0.5f);
        RunSteps(300);
        EXPECT_NEAR(vehicle->SteerAngle(), vehicle->maxSteerAngle, 0.5f);
    }
}

TEST_F(VehicleTest, WheelObjectsFollowTheWheels) {
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, -80));
    SceneObject& front = *bus.FindChild("WheelFR");
    SceneObject& rear = *bus.FindChild("WheelRL");
    ASSERT_GT(SecondsTo(20, 20), 0);
    Drive(0.2f, 0, 1);
    RunSteps(50);
    for (SceneObject* wheel : {&front, &rear}) {
        SCOPED_TRACE(wheel->Name());
        EXPECT_NEAR(wheel->GetTransform().Position().y, 0.5f, 0.05f) << "a radius above the road";
        const Vector3 local = wheel->GetTransform().LocalPosition();
        EXPECT_NEAR(std::abs(local.x), 1.05f, 1e-3f);
        EXPECT_NEAR(std::abs(local.z), 3, 1e-3f);
    }
    // The axle direction does not change as a wheel spins about it, and both wheels share the
    // body's rotation, so the angle between the two axles is the steering alone.
    const Vector3 frontAxle = front.GetTransform().Rotation() * Vector3(1, 0, 0);
    const Vector3 rearAxle = rear.GetTransform().Rotation() * Vector3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(frontAxle, rearAxle))), vehicle->SteerAngle(), 1)
        << "front wheels steer, rear ones do not";
    // Without this, the comparison above would also pass with every wheel pointing straight ahead.
    EXPECT_GT(vehicle->SteerAngle(), 10);
}

TEST_F(VehicleTest, WheelsKeepTheRoadOverTriggerVolumes) {
    Ground();
    // Deep enough to reach the body, shallow enough that the wheel rays start above it.
    SceneObject& water = At("Puddle", Vector3(0, 0.25f, 0));
    // Spans heights from -0.1 to 0.6 m, while the underside of the body is at 0.45 m with the
    // springs unloaded, so the two overlap.
    Box(water, Vector3(20, 0.7f, 30), true);
    water.AddComponent<EventLog>();
    Bus(Vector3(0, kHeight, -40));
    ASSERT_GT(SecondsTo(30, 20), 0);
    Drive(0.5f);
    int fewestWheels = 4;
    float lowest = 10;
    float highest = 0;
    for (int i = 0; i < 300; ++i) {
        RunSteps(1);
        fewestWheels = std::min(fewestWheels, vehicle->WheelsOnGround());
        lowest = std::min(lowest, Where().y);
        highest = std::max(highest, Where().y);
    }
    // The volume ends at z = 15. A bus that stopped short of it would make the extremes gathered
    // above meaningless.
    ASSERT_GT(Where().z, 20) << "drove through the puddle";
    EXPECT_EQ(fewestWheels, 4);
    EXPECT_GT(lowest, 1) << "the body never dropped";
    EXPECT_LT(highest, 1.15f) << "nor rode up onto the volume";
    EXPECT_THAT(EventLog::journal, testing::Contains(testing::StartsWith("Puddle:enter:Bus@")));
}

TEST_F(VehicleTest, SwitchedOffAndOnItGoesOnAtTheSpeedAndTurnItHad) {
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, -60));
    ASSERT_GT(SecondsTo(30, 20), 0);
    Drive(0.3f, 0, 0.4f);
    RunSteps(100); // settled into the turn
    const float speed = vehicle->SpeedKmh();
    const float yawRate = body->AngularVelocity().y;
    const float steer = vehicle->SteerAngle();
    const Vector3 at = Where();
    ASSERT_GT(std::abs(yawRate), 0.05f) << "turning as it was switched off";

    bus.SetActive(false);
    Step(60);
    EXPECT_EQ(Where(), at) << "stands still while off";
    bus.SetActive(true);
    // A single step, so that a speed, turn or spring load lost while off would show before the bus
    // could build it up again.
    RunSteps(1);
    EXPECT_NEAR(vehicle->SpeedKmh(), speed, 1);
    EXPECT_NEAR(body->AngularVelocity().y, yawRate, 0.02f);
    EXPECT_NEAR(vehicle->SteerAngle(), steer, 1);
    EXPECT_NEAR(Where().y, at.y, 0.01f) << "on its springs as it was, no drop onto the road";
}

TEST_F(VehicleTest, HornWhileHeldReverseBeeperInReverseAndTheBrakesVentOnceAsItComesToRest) {
    engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, -80));
    // Hangs a sound source on the bus as a child object. Horn and beeper loop, so they sound until
    // stopped; the hiss plays through once, which the last check relies on.
    const auto speaker = [&](const char* name, const char* clip, bool loop) {
        auto& source = Create(name, &bus).AddComponent<AudioSource>();
        source.clip = AudioClip::Find(clip);
        source.loop = loop;
        return &source;
    };
    vehicle->horn = speaker("Horn", "horn", true);
    vehicle->brakeHiss = speaker("BrakeHiss", "brake_hiss", false);
    vehicle->reverseBeeper = speaker("ReverseBeeper", "reverse_beep", true);

    Drive(-0.3f);
    Step(60);
    EXPECT_TRUE(vehicle->reverseBeeper->IsPlaying()) << "beeping on while it backs";
    Drive(0, 1);
    Step(60);
    EXPECT_TRUE(vehicle->reverseBeeper->IsPlaying()) << "still in reverse";
    // Releasing the throttle and braking left the beeper on; it takes forward throttle to silence
    // it.
    Drive(0.1f);
    Step();
    EXPECT_FALSE(vehicle->reverseBeeper->IsPlaying());

    vehicle->HornOn();
    Step(90);
    EXPECT_TRUE(vehicle->horn->IsPlaying()) << "held past the clip's length: it loops";
    vehicle->HornOff();
    Step();
    EXPECT_FALSE(vehicle->horn->IsPlaying());

    Drive(0, 1);
    Step(30);
    EXPECT_FALSE(vehicle->brakeHiss->IsPlaying()) << "braking at a standstill is no stop";
    ASSERT_GT(SecondsTo(30, 20), 0);
    Drive(0, 1);
    bool hissed = false;
    // Goes one step at a time to read the speed at the moment the hiss starts, giving up after 6
    // s.
    for (int i = 0; i < 300 && !hissed; ++i) {
        RunSteps(1);
        hissed = vehicle->brakeHiss->IsPlaying();
        if (hissed) {
            EXPECT_LT(vehicle->SpeedKmh(), 4) << "as it comes to rest, not on the way down";
        }
    }
    EXPECT_TRUE(hissed);
    // The brake is still held here, so a hiss that started again at rest would be caught.
    Step(120);
    EXPECT_FALSE(vehicle->brakeHiss->IsPlaying()) << "once per stop";
}

TEST_F(VehicleTest, InputsAreClampedAndKept) {
    Ground();
    Bus(Vector3(0, kHeight, 0));
    Drive(3, -1, -7, true);
    // Reading the inputs back after several steps shows that stepping neither uses them up nor
    // resets them.
    RunSteps(5);
    EXPECT_EQ(vehicle->Inputs().throttle, 1);
    EXPECT_EQ(vehicle->Inputs().brake, 0);
    EXPECT_EQ(vehicle->Inputs().steering, -1);
    EXPECT_TRUE(vehicle->Inputs().handbrake);
}

} // namespace
} // namespace bg::test
