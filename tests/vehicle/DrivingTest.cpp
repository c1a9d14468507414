/*
 * Steps a live engine with a bus on flat ground and checks what drives it: the keyboard, a
 * controller, tilt, the on-screen buttons and the autopilot. A driving test sets device state in
 * Input, presses a Button or sets up an Autopilot, calls Step(), and mostly reads the result from
 * vehicle->Inputs(), where steering -1 is full left and a negative throttle is reverse. Other
 * tests check that the on-screen pedals mirror the devices without running their drive bindings,
 * and that the camera rig changes view and keeps clear of a wall.
 */
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/vehicle/VehicleTest.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace bg::test {
namespace {

// Adds the InputSystem to the engine of VehicleTest. Input is global, so the destructor resets it
// to keep a key or axis left set from reaching the next test.
class DrivingTest : public VehicleTest {
protected:
    DrivingTest() { engine.AddSystem(std::make_unique<InputSystem>()); }
    ~DrivingTest() override { Input::Reset(); }
};

TEST_F(DrivingTest, KeyboardAndArrowButtonsBecomeVehicleInputs) {
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    auto& controls = bus.AddComponent<DrivingControls>();
    SceneObject& hud = Create("Hud");
    SceneObject& arrows = Create("Arrows", &hud);
    SceneObject& wheelGroup = Create("Wheel", &hud);
    controls.arrowControls = &arrows;
    controls.steeringWheelControls = &wheelGroup;
    Button& right = Create("Right", &arrows).AddComponent<Button>();
    controls.rightButton = &right;

    controls.SetMode(ControlMode::TouchButtons);
    EXPECT_TRUE(arrows.ActiveSelf());
    EXPECT_FALSE(wheelGroup.ActiveSelf());

    Input::SetKey(Key::W, true);
    // Pressed directly, as there is no UiLayer here; the button stays held until Release().
    right.Press();
    Step(12); // 0.2 s at 2.5 full travels per second
    EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, 1);
    EXPECT_NEAR(vehicle->Inputs().steering, 0.5f, 0.05f);
    // Another 0.5 s would add 1.25 to the 0.5 already there, so steering stops at its limit of 1.
    Step(30);
    EXPECT_FLOAT_EQ(vehicle->Inputs().steering, 1);
    right.Release();
    Input::SetKey(Key::W, false);
    Input::SetKey(Key::Space, true);
    Step();
    EXPECT_TRUE(vehicle->Inputs().handbrake);
    EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, 0);
}

TEST_F(DrivingTest, TheOnScreenControlsShowWhatTheKeyboardAndControllerDo) {
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    auto& controls = bus.AddComponent<DrivingControls>();
    SceneObject& hud = Create("Hud");
    Button& wheel = Create("Wheel", &hud).AddComponent<Button>();
    Button& brake = Create("Brake", &hud).AddComponent<Button>();
    Button& left = Create("Left", &hud).AddComponent<Button>();
    controls.steeringWheel = &wheel;
    controls.brakePedal = &brake;
    controls.leftButton = &left;
    // Angles are reported from 0 to 360, so a turn of -wheelTurnDegrees about z reads as 360 -
    // wheelTurnDegrees.
    const auto wheelTurn = [&] { return wheel.GetTransform().LocalEulerAngles().z; };

    const std::pair<const char*, std::function<void(bool)>> turnsRight[] = {
        {"key", [](bool on) { Input::SetKey(Key::D, on); }},
        {"stick", [](bool on) { Input::SetAxis(PadAxis::LeftX, on ? 1.0f : 0.0f); }},
    };
    for (const auto& [device, turnRight] : turnsRight) {
        SCOPED_TRACE(device);
        turnRight(true);
        Step();
        EXPECT_NEAR(wheelTurn(), 360 - controls.wheelTurnDegrees, 1e-3f) << "turned right";
        turnRight(false);
        Step();
        EXPECT_NEAR(wheelTurn(), 0, 1e-3f);
    }
    // The pedal only looks held. IsPressed() stays false because no press was made, so the pedal's
    // full travel does not replace the trigger's 0.6.
    Input::SetAxis(PadAxis::LeftTrigger, 0.6f);
    Step();
    EXPECT_TRUE(brake.LooksHeld()) << "the controller's trigger shows the pedal down";
    EXPECT_FALSE(brake.IsPressed());
    EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, -0.6f) << "by its own amount: reverse from a standstill";
    Input::SetAxis(PadAxis::LeftTrigger, 0);
    Step();
    EXPECT_FALSE(brake.LooksHeld());

    // With no key or trigger held, a step must not end this press. A pressed pedal counts as full
    // travel, hence -1.
    brake.Press(); // a finger's press is the finger's to end
    Step();
    EXPECT_TRUE(brake.IsPressed());
    EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, -1);
    brake.Release();

    controls.SetMode(ControlMode::TouchButtons);
    // The arrow button is really pressed here, unlike the pedals, which only look held. One step
    // gives -1 at once, where the button ramp would have reached 2.5 / 60, about 0.04.
    Input::SetKey(Key::Left, true);
    Step();
    EXPECT_TRUE(left.IsPressed());
    EXPECT_FLOAT_EQ(vehicle->Inputs().steering, -1) << "the key's own value, not the buttons' ramp";
    // No Step() follows, so the release has to happen in the switch-off itself.
    bus.SetActive(false);
    EXPECT_FALSE(left.IsPressed()) << "let go when the bus is switched off (the pause)";
}

/// Counts the calls a pedal's bindings make on it.
class PedalProbe : public Behaviour {
public:
    int presses = 0;
    int releases = 0;
    void Clear() { presses = releases = 0; }
    void Down() { ++presses; }
    void Up() { ++releases; }
    static void Describe(ClassBuilder<PedalProbe>& c) {
        c.Operation("Down", &PedalProbe::Down).Operation("Up", &PedalProbe::Up);
    }
};

// Each pedal's press both shrinks its face and changes the drive (as the level's gas pedal sets the
// bus's drag); the keyboard and the controller drive by their own values, so they show the press only.
TEST_F(DrivingTest, KeysAndTriggersShowThePedalsDownWithoutRunningTheirDriveBindings) {
    Registry::Global().Add<PedalProbe>("PedalProbeForDrivingTest");
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    auto& controls = bus.AddComponent<DrivingControls>();
    PedalProbe& drive = bus.AddComponent<PedalProbe>();
    SceneObject& hud = Create("Hud");
    // Builds a pedal whose press and release each call two probes: one on the pedal's face, handed
    // back through `look`, and the shared one on the bus. The two counts tell the pedal's look
    // from its drive.
    const auto pedal = [&](const char* name, PedalProbe*& look) -> Button& {
        Button& b = Create(name, &hud).AddComponent<Button>();
        SceneObject& face = Create("Face", &b.Owner());
        b.targetGraphic = &face.AddComponent<Image>();
        look = &face.AddComponent<PedalProbe>();
        for (SceneObject* target : {&face, &bus}) {
            b.onPress.push_back({target, "PedalProbeForDrivingTest", "Down", ""});
            b.onRelease.push_back({target, "PedalProbeForDrivingTest", "Up", ""});
        }
        return b;
    };
    PedalProbe *gasLook = nullptr, *brakeLook = nullptr;
    controls.gasPedal = &pedal("Gas", gasLook);
    controls.brakePedal = &pedal("Brake", brakeLook);

    struct Case {
        const char* device;
        std::function<void(bool)> hold;
        Button* pedal;
        PedalProbe* look;
        float throttle;
    };
    const std::vector<Case> cases = {
        {"key W", [](bool on) { Input::SetKey(Key::W, on); }, controls.gasPedal.Get(), gasLook, 1},
        {"right trigger", [](bool on) { Input::SetAxis(PadAxis::RightTrigger, on ? 0.7f : 0); },
         controls.gasPedal.Get(), gasLook, 0.7f},
        {"key S", [](bool on) { Input::SetKey(Key::S, on); }, controls.brakePedal.Get(), brakeLook, -1},
        {"left trigger", [](bool on) { Input::SetAxis(PadAxis::LeftTrigger, on ? 0.6f : 0); },
         controls.brakePedal.Get(), brakeLook, -0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        for (PedalProbe* probe : {gasLook, brakeLook, &drive})
            probe->Clear();
        c.hold(true);
        // Two steps, so a press repeated on every frame would count 2 instead of 1.
        Step(2);
        EXPECT_TRUE(c.pedal->LooksHeld());
        EXPECT_FALSE(c.pedal->IsPressed());
        EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, c.throttle);
        EXPECT_EQ(c.look->presses, 1) << "the face went down once";
        c.hold(false);
        Step();
        EXPECT_FALSE(c.pedal->LooksHeld());
        EXPECT_EQ(c.look->releases, 1);
        EXPECT_EQ(drive.presses + drive.releases, 0) << "the drive is left alone";
    }

    // The cases left the drive's count at 0, so the 1 below is this press alone.
    controls.gasPedal->Press(); // a finger
    Step();
    EXPECT_EQ(drive.presses, 1) << "a finger drives through the pedal as before";
    EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, 1);
    controls.gasPedal->Release();
}

TEST_F(DrivingTest, TiltSteersWithTheDevice) {
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    auto& controls = bus.AddComponent<DrivingControls>();
    controls.SetMode(ControlMode::Tilt);
    Input::SetAcceleration({-0.9f, 0, -0.4f});
    Step();
    EXPECT_FLOAT_EQ(vehicle->Inputs().steering, -1);
}

TEST_F(DrivingTest, CameraRigViewsAndTheHoodOverlay) {
    Ground();
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    SceneObject& hood = Create("Hood", &bus);
    vehicle->hoodOverlay = &hood;
    SceneObject& rig = Create("Cam");
    SceneObject& pivot = Create("Pivot", &rig);
    // Two levels below the rig, where VehicleCamera has to find it unaided.
    Camera& lens = Create("Lens", &pivot).AddComponent<Camera>();
    auto& cam = rig.AddComponent<VehicleCamera>();
    Step();
    EXPECT_EQ(cam.DrivingCamera(), &lens);
    EXPECT_FALSE(cam.Interior);
    EXPECT_FALSE(hood.ActiveSelf());
    EXPECT_LT(rig.GetTransform().Position().z, -5) << "the chase view sits behind the bus";

    // Starting from the chase view, three changes go round the whole cycle and end where they
    // began; the hood and Interior go with the driver's view alone.
    for (CameraView expected : {CameraView::FarChase, CameraView::Driver, CameraView::Chase}) {
        cam.ChangeView();
        Step();
        EXPECT_EQ(cam.view, expected);
        EXPECT_EQ(cam.Interior, expected == CameraView::Driver);
        EXPECT_EQ(hood.ActiveSelf(), expected == CameraView::Driver);
    }
    cam.SetDrivingCameraEnabled(false);
    EXPECT_FALSE(lens.Enabled());
}

TEST_F(DrivingTest, TheChaseEyeComesInFrontOfAWallBehindTheBusAndEasesBackWhenItIsGone) {
    Ground();
    Bus(Vector3(0, kHeight, 0));
    SceneObject& rig = Create("Cam");
    Create("Lens", &Create("Pivot", &rig)).AddComponent<Camera>();
    auto& cam = rig.AddComponent<VehicleCamera>();
    // 14 behind the bus would put the eye past the wall, whose near face is at -9.5.
    cam.chaseOffset = Vector3(0, 3, -14);
    SceneObject& wall = At("Wall", Vector3(0, 5, -10)); // its face at z = -9.5
    Box(wall, Vector3(30, 10, 1));
    const auto eyeZ = [&] { return rig.GetTransform().Position().z; };
    Step(2);
    EXPECT_GT(eyeZ(), -9.5f + cam.eyeRadius - 0.05f) << "in front of the wall, never inside it";
    EXPECT_LT(eyeZ(), -6) << "as far back as the wall allows";

    wall.SetActive(false);
    Step(1);
    const float justAfter = eyeZ();
    EXPECT_GT(justAfter, -10) << "eases back rather than jumping";
    Step(240);
    EXPECT_NEAR(eyeZ(), -14, 0.1f) << "back at the full chase distance";
}

// The autopilot drives a closed 1 km loop twice and never strays off a 10 m wide road.
TEST_F(DrivingTest, AutopilotDrivesAKilometreLoopTwiceOnTheRoad) {
    // The loop's radius is about 159 m, so it needs some 318 m of ground each way; 500 leaves
    // room.
    Ground().GetComponent<BoxCollider>()->size = Vector3(500, 1, 500);
    const float radius = 1000 / (2 * std::numbers::pi_v<float>);
    SceneObject& route = Create("Route");
    // Between points 1/32 of a turn apart, a straight line cuts inside the circle by 159 * (1 -
    // cos(pi / 32)), about 0.77 m, well within the 5 m allowed.
    constexpr int kPoints = 32;
    for (int i = 0; i < kPoints; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kPoints;
        Create("P" + std::to_string(i), &route)
            .GetTransform()
            .SetLocalPosition({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    // Start on the loop, heading along it (+Z at angle 0 is the tangent).
    SceneObject& bus = Bus(Vector3(radius, kHeight, 0));
    bus.AddComponent<DrivingControls>();
    auto& pilot = bus.AddComponent<Autopilot>();
    pilot.route = &route;
    pilot.loop = true;

    float travelled = 0, worstOffRoad = 0, previous = 0;
    // Adds up the angle travelled about the centre until it reaches two laps (4 pi) or 400 s at 60
    // steps a second have passed. `previous` starts at 0 because the bus starts at angle 0.
    for (int frame = 0; frame < 60 * 400 && travelled < 4 * std::numbers::pi_v<float>; ++frame) {
        Step();
        const Vector3 p = Where();
        const float angle = std::atan2(p.z, p.x);
        // atan2 jumps from pi to -pi on the far side of the loop. Going from 3.1 to -3.1 gives
        // -6.2, and adding 2 pi turns it into the real change of about 0.08.
        float turned = angle - previous;
        if (turned > std::numbers::pi_v<float>)
            turned -= 2 * std::numbers::pi_v<float>;
        if (turned < -std::numbers::pi_v<float>)
            turned += 2 * std::numbers::pi_v<float>;
        travelled += turned;
        previous = angle;
        worstOffRoad = std::max(worstOffRoad, std::abs(glm::length(Vector2(p.x, p.z)) - radius));
    }
    EXPECT_GE(travelled, 4 * std::numbers::pi_v<float>) << "two laps within 400 s";
    EXPECT_LT(worstOffRoad, 5) << "metres from the centre line";
    // 0.95 allows about 18 degrees of lean.
    EXPECT_GT(bus.GetTransform().Up().y, 0.95f);
}

TEST_F(DrivingTest, AutopilotLetsGoWhileTheBusIsFrozen) {
    Ground();
    SceneObject& route = Create("Route");
    Create("A", &route).GetTransform().SetLocalPosition({0, 0, 60});
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    bus.AddComponent<DrivingControls>();
    bus.AddComponent<Autopilot>().route = &route;
    Step(30);
    EXPECT_GT(vehicle->Inputs().throttle, 0);
    // Freezes the bus through both the body's method and its field, so the two agree.
    body->SetKinematic(true);
    body->isKinematic = true;
    Step(2);
    EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, 0);
}

// Objects with a slow tag are listed when the drive starts, inactive ones too, and count from the
// frame they are active.
TEST_F(DrivingTest, AutopilotBrakesForASlowTaggedObjectAheadOnceItIsActive) {
    Ground();
    SceneObject& route = Create("Route");
    Create("A", &route).GetTransform().SetLocalPosition({0, 0, 400});
    SceneObject& stop = Create("Stop");
    stop.SetTag("PickPoint");
    stop.SetActive(false);
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    bus.AddComponent<DrivingControls>();
    auto& pilot = bus.AddComponent<Autopilot>();
    pilot.SetEnabled(false); // configured as a scene file would, before the drive starts
    pilot.route = &route;
    pilot.slowForTags = {"PickPoint"};
    pilot.approachKmh = 0;
    pilot.SetEnabled(true);
    // Five seconds to get up speed; without them, no throttle later could simply mean the bus had
    // not set off.
    Step(60 * 5);
    ASSERT_GT(vehicle->Inputs().throttle, 0);
    ASSERT_GT(vehicle->SpeedKmh(), 10);
    // 4 m straight ahead, as the bus drives along +Z. The check with the stop still inactive shows
    // that being near is not enough; only its activation changes between the two.
    stop.GetTransform().SetPosition(Where() + Vector3(0, 0, 4));
    Step(2);
    EXPECT_GT(vehicle->Inputs().throttle, 0) << "an inactive stop does not count";
    stop.SetActive(true);
    Step(2);
    EXPECT_FLOAT_EQ(vehicle->Inputs().throttle, 0);
    EXPECT_GT(vehicle->Inputs().brake, 0);
}

TEST_F(DrivingTest, AutopilotWithoutARouteDrivesTheFirstActiveOfItsRoutes) {
    Ground();
    SceneObject& left = Create("LevelA");
    Create("P0", &Create("Route", &left)).GetTransform().SetLocalPosition({-40, 0, 40});
    SceneObject& right = Create("LevelB");
    Create("P0", &Create("Route", &right)).GetTransform().SetLocalPosition({40, 0, 40});
    // Only the parent is switched off: the route under it is still active in itself, so the
    // autopilot has to take its parents into account.
    left.SetActive(false);
    SceneObject& bus = Bus(Vector3(0, kHeight, 0));
    bus.AddComponent<DrivingControls>();
    bus.AddComponent<Autopilot>().routes = {left.FindChild("Route"), right.FindChild("Route")};
    // LevelA's point is the mirror image at x = -40, so taking the wrong route would steer left,
    // with a negative value.
    Step(30);
    EXPECT_GT(vehicle->Inputs().steering, 0.5f) << "towards the active level's point, on the right";
}

} // namespace
} // namespace bg::test
