#include "level/GameManagr_ForBus.h"

#include "state/PrefKeys.h"
#include "tests/level/RouteTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace bg::test {
namespace {

class ControlModeTest : public RouteTest {
protected:
    ControlModeTest() { Start(); }
    ControlMode Mode() const { return bus->GetComponent<DrivingControls>()->mode; }
    RigidBody& BusBody() const { return *bus->GetComponent<RigidBody>(); }
};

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
        Log::ClearCaptured();
        l.gm->ChangeControl();
        EXPECT_EQ(Prefs().GetInt(prefs::kControl), c.storedAfter);
        EXPECT_EQ(Mode(), c.mode);
        EXPECT_EQ(Log::Contains("Switch Control"), c.logged);
    }
}

TEST_F(ControlModeTest, ChangeControlIgnoresAStoredValueOutsideZeroToTwo) {
    l.gm->Buttons_Arrow();
    for (int stored : {3, -1, 7}) {
        SCOPED_TRACE(stored);
        Prefs().SetInt(prefs::kControl, stored);
        l.gm->ChangeControl();
        EXPECT_EQ(Prefs().GetInt(prefs::kControl), stored);
        EXPECT_EQ(Mode(), ControlMode::TouchButtons);
    }
    l.gm->Tilt();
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
    const std::vector<Case> cases = {
        {"Tilt", [&] { l.gm->Tilt(); }, 0, ControlMode::Tilt},
        {"Steering", [&] { l.gm->Steering(); }, 1, ControlMode::SteeringWheel},
        {"Buttons_Arrow", [&] { l.gm->Buttons_Arrow(); }, 2, ControlMode::TouchButtons},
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
    l.gm->GasPress();
    EXPECT_FLOAT_EQ(BusBody().drag, 0.05f);
    l.gm->ArrowButtonPress();
    EXPECT_FLOAT_EQ(BusBody().angularDrag, 0.2f);
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(BusBody().drag, 0.05f);
    l.gm->GasRelease();
    l.gm->ArrowButtonRelease();
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(BusBody().drag, 0.35f);
    EXPECT_FLOAT_EQ(BusBody().angularDrag, 0.05f);
}

TEST_F(ControlModeTest, TheHeadlightButtonsSwitchTheLowBeam) {
    l.gm->BusHeadLightOn();
    EXPECT_TRUE(vehicle->lowBeam);
    l.gm->BusHeadLightOn();
    EXPECT_TRUE(vehicle->lowBeam);
    l.gm->BusHeadLightOFF();
    EXPECT_FALSE(vehicle->lowBeam);
}

} // namespace
} // namespace bg::test
