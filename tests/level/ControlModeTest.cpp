/*
 * Drives the level's control buttons through GameManagr_ForBus and reads the outcome from the bus:
 * its control mode, its body's drag and its low beam. The chosen mode is also kept in the
 * preferences as a number, 0 for tilt, 1 for the steering wheel and 2 for the touch buttons, so
 * the mode tests check both places.
 */
#include "level/GameManagr_ForBus.h"

#include "platform/physics/RigidBody.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "state/PrefKeys.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace bg::test {
namespace {

// The level scene with bus 1, its first frames run.
class ControlModeTest : public GameSceneTest {
protected:
    ControlModeTest() {
        Load("Level");
        Step(3);
    }
    // These accessors look their object up by its scene path on each call.
    GameManagr_ForBus& Gm() const { return Get<GameManagr_ForBus>("GameManager"); }
    ControlMode Mode() const { return Get<DrivingControls>("Buses/Bus_1").mode; }
    RigidBody& BusBody() const { return Get<RigidBody>("Buses/Bus_1"); }
};

// ChangeControl steps on from the stored number, not from the bus's current mode: 1 becomes 2, 2
// becomes 0 and 0 becomes 1. Only the step to the steering wheel logs a line.
TEST_F(ControlModeTest, ChangeControlCyclesWheelArrowsTiltAndRemembersTheMode) {
    struct Case {
        int stored;
        int storedAfter;
        ControlMode mode;
        bool logged;
    };
    const std::vector<Case> cases = {
        {1, 2, ControlMode::TouchButtons, false},
        {2, 0, ControlMode::Tilt, false},
        {0, 1, ControlMode::SteeringWheel, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        Prefs().SetInt(prefs::kControl, c.stored);
        // Without this, the line logged by an earlier case or by the level's start could be taken
        // for this one's.
        Log::ClearCaptured();
        Gm().ChangeControl();
        EXPECT_EQ(Prefs().GetInt(prefs::kControl), c.storedAfter);
        EXPECT_EQ(Mode(), c.mode);
        EXPECT_EQ(Log::Contains("Switch Control"), c.logged);
    }
}

TEST_F(ControlModeTest, ChangeControlIgnoresAStoredValueOutsideZeroToTwo) {
    // Starts from a known mode, so that a change made by a bad stored value would show.
    Gm().Buttons_Arrow();
    for (int stored : {3, -1, 7}) {
        SCOPED_TRACE(stored);
        Prefs().SetInt(prefs::kControl, stored);
        Gm().ChangeControl();
        EXPECT_EQ(Prefs().GetInt(prefs::kControl), stored);
        EXPECT_EQ(Mode(), ControlMode::TouchButtons);
    }
    Gm().Tilt();
    EXPECT_EQ(Prefs().GetInt(prefs::kControl), 0) << "the direct buttons still work";
    EXPECT_EQ(Mode(), ControlMode::Tilt);
}

TEST_F(ControlModeTest, TheModeButtonsStoreAndSelectTheirMode) {
    struct Case {
        const char* button;
        std::function<void()> press;
        int stored;
        ControlMode mode;
    };
    // Each press selects a mode other than the one before it, so a button that did nothing would
    // fail.
    const std::vector<Case> cases = {
        {"Tilt", [&] { Gm().Tilt(); }, 0, ControlMode::Tilt},
        {"Steering", [&] { Gm().Steering(); }, 1, ControlMode::SteeringWheel},
        {"Buttons_Arrow", [&] { Gm().Buttons_Arrow(); }, 2, ControlMode::TouchButtons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Log::ClearCaptured();
        c.press();
        EXPECT_EQ(Prefs().GetInt(prefs::kControl), c.stored);
        EXPECT_EQ(Mode(), c.mode);
        EXPECT_EQ(Log::Contains("Switch Control"), c.mode == ControlMode::SteeringWheel);
    }
}

TEST_F(ControlModeTest, PedalsAndArrowsSetTheBodysDragUntilTheNextPressOrRelease) {
    Gm().GasPress();
    EXPECT_FLOAT_EQ(BusBody().drag, 0.05f);
    Gm().ArrowButtonPress();
    EXPECT_FLOAT_EQ(BusBody().angularDrag, 0.2f);
    // Half a second of frames shows that the value is held and not reset by the vehicle's own
    // updates.
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(BusBody().drag, 0.05f);
    Gm().GasRelease();
    Gm().ArrowButtonRelease();
    // After release the body rolls with more drag, 0.35 against 0.05, but turns with less, 0.05
    // against 0.2.
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(BusBody().drag, 0.35f);
    EXPECT_FLOAT_EQ(BusBody().angularDrag, 0.05f);
}

TEST_F(ControlModeTest, TheHeadlightButtonsSwitchTheLowBeam) {
    Gm().BusHeadLightOn();
    EXPECT_TRUE(Get<VehicleController>("Buses/Bus_1").lowBeam);
    // A second press keeps the beam on: the button sets the state and does not toggle it.
    Gm().BusHeadLightOn();
    EXPECT_TRUE(Get<VehicleController>("Buses/Bus_1").lowBeam);
    Gm().BusHeadLightOFF();
    EXPECT_FALSE(Get<VehicleController>("Buses/Bus_1").lowBeam);
}

} // namespace
} // namespace bg::test
