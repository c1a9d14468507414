/*
 * Checks a dial's needle, readout and gear text against a bus simulated in a live scene. The
 * fixture builds the dial with its child pieces, and Drive adds a moving bus. The tests change
 * inputs, call Step so that the engine runs, and only then read the text, angle or colour.
 * NeedleAngle is also tested on its own, without a step.
 */
#include "route/Speedometer.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "route/BusCollision.h"
#include "tests/support/SceneTest.h"

#include <memory>
#include <vector>

namespace bg::test {
namespace {

class SpeedometerTest : public SceneTest {
protected:
    SpeedometerTest() {
        engine.AddSystem(std::make_unique<PhysicsSystem>());
        SceneObject& dial = Create("Speedometer");
        speedometer = &dial.AddComponent<Speedometer>();
        speedometer->readout = &Create("Readout", &dial).AddComponent<Text>();
        speedometer->needle = &Create("Needle", &dial);
        speedometer->gear = &Create("Gear", &dial).AddComponent<Text>();
    }
    /// The bus in play, moving at `velocity`.
    void Drive(const Vector3& velocity) {
        SceneObject& bus = Create("Bus");
        bus.AddComponent<BusCollision>().Player = &bus;
        auto& body = bus.AddComponent<RigidBody>();
        body.mass = 12000;
        // Without gravity no falling speed mixes into the velocity the test sets.
        body.useGravity = false;
        vehicle = &bus.AddComponent<VehicleController>();
        Step();
        // The velocity is set between two steps; the second lets the dial take it up before the
        // test reads it.
        body.SetVelocity(velocity);
        Step();
    }
    float Needle() const {
        // Euler angles can come back as 0 to 360, so anything above 180 is folded to its negative
        // twin: 350.4 becomes -9.6.
        const float z = speedometer->needle->GetTransform().LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    Speedometer* speedometer = nullptr;
    VehicleController* vehicle = nullptr;
};

TEST_F(SpeedometerTest, TheNeedleSweepsClockwiseAndStopsAtFullScale) {
    // The scale runs 240 degrees over 100 km/h, or 2.4 degrees per km/h: 25 gives 120 - 60 = 60.
    // The values 180 and -5 lie off the scale and stay at its ends.
    const std::vector<std::pair<float, float>> cases = {{0, 120},    {25, 60},    {50, 0},
                                                        {100, -120}, {180, -120}, {-5, 120}};
    for (const auto& [kmh, angle] : cases) {
        SCOPED_TRACE(kmh);
        EXPECT_NEAR(speedometer->NeedleAngle(kmh), angle, 1e-4f);
    }
}

TEST_F(SpeedometerTest, ItShowsTheWholeKilometresPerHourOfTheBusInPlay) {
    Drive(Vector3(9, 0, 12)); // 15 m/s, sideways or not: 54 km/h
    EXPECT_EQ(speedometer->readout->text, "54");
    EXPECT_NEAR(Needle(), 120 - 240 * 0.54f, 0.5f);
}

TEST_F(SpeedometerTest, TheGearShowsNeutralWithTheEngineOffAndReverseFromAskingForItTillForward) {
    Drive(Vector3(0));
    SceneObject& lamp = Create("ReverseLamp", &vehicle->Owner());
    vehicle->reverseLights = {&lamp};
    struct Case {
        const char* what;
        bool engine;
        float throttle;
        const char* gear;
        bool lamp;
    };
    // The cases share one vehicle, so their order matters: "let go in reverse" has zero throttle
    // and still expects R because the case before it asked for reverse.
    for (const Case& c :
         {Case{"engine off", false, -1, "N", false}, Case{"forward", true, 1, "D", false},
          Case{"reverse", true, -0.5f, "R", true}, Case{"let go in reverse", true, 0, "R", true},
          Case{"forward again", true, 0.2f, "D", false}}) {
        SCOPED_TRACE(c.what);
        vehicle->engineRunning = c.engine;
        vehicle->SetInputs({c.throttle, 0, 0, false});
        Step();
        EXPECT_EQ(speedometer->gear->text, c.gear);
        EXPECT_EQ(lamp.ActiveSelf(), c.lamp);
        EXPECT_EQ(speedometer->gear->color, c.lamp ? speedometer->reverseColor : speedometer->driveColor);
    }
}

TEST_F(SpeedometerTest, WithoutABusInPlayItReadsZero) {
    // No bus was created, so this step runs the dial with nothing to follow; 120 degrees is the
    // needle's zero mark.
    Step();
    EXPECT_EQ(speedometer->gear->text, "N");
    EXPECT_EQ(speedometer->readout->text, "0");
    EXPECT_NEAR(Needle(), 120, 1e-3f);
}

} // namespace
} // namespace bg::test
