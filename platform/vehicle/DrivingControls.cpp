/*
 * Merges keyboard, pad, on-screen controls and tilt into one `VehicleInputs` each frame. Device
 * input is worked out apart from touch, because it is also shown on the on-screen pedals and
 * arrows, while the vehicle gets both combined. Showing it on the arrows really presses those
 * buttons, so each `DeviceFinger` remembers whether the press is its own, and `ModeSteering`
 * counts just the presses that are not. Without a vehicle the frame does nothing.
 */
#include "platform/vehicle/DrivingControls.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bg {
namespace {

bool Held(const Ref<Button>& button) {
    const Button* b = button.Get();
    return b && b->IsPressed();
}

// Two keys for the same side count once, and opposite sides cancel to 0.
float Axis(Key negative1, Key negative2, Key positive1, Key positive2) {
    float v = 0;
    if (Input::GetKey(negative1) || Input::GetKey(negative2))
        v -= 1;
    if (Input::GetKey(positive1) || Input::GetKey(positive2))
        v += 1;
    return v;
}

// Below this forward speed (m/s) "back" means reverse rather than brake.
constexpr float kReverseBelow = 0.8f;

} // namespace

void DrivingControls::Describe(ClassBuilder<DrivingControls>& c) {
    c.Field("mode", &DrivingControls::mode)
        .Field("vehicle", &DrivingControls::vehicle)
        .Field("steeringWheelControls", &DrivingControls::steeringWheelControls)
        .Field("arrowControls", &DrivingControls::arrowControls)
        .Field("steeringWheel", &DrivingControls::steeringWheel)
        .Field("leftButton", &DrivingControls::leftButton)
        .Field("rightButton", &DrivingControls::rightButton)
        .Field("gasPedal", &DrivingControls::gasPedal)
        .Field("brakePedal", &DrivingControls::brakePedal)
        .Field("wheelDragPixels", &DrivingControls::wheelDragPixels)
        .Field("wheelTurnDegrees", &DrivingControls::wheelTurnDegrees)
        .Field("tiltFullLock", &DrivingControls::tiltFullLock)
        .Field("buttonSteerRate", &DrivingControls::buttonSteerRate);
}

VehicleController* DrivingControls::Vehicle() const {
    // An assigned vehicle comes before the one found through the owner.
    if (VehicleController* v = vehicle.Get())
        return v;
    return m_ownVehicle.Of(Owner());
}

void DrivingControls::SetMode(ControlMode newMode) {
    mode = newMode;
    // Clears the ramp and the wheel grip, so that steering left from the former mode does not
    // carry over when that mode is chosen again.
    m_buttonSteering = 0;
    m_wheelHeld = false;
    ShowModeControls();
}

void DrivingControls::ShowModeControls() {
    if (SceneObject* wheel = steeringWheelControls.Get())
        wheel->SetActive(mode == ControlMode::SteeringWheel);
    if (SceneObject* arrows = arrowControls.Get())
        arrows->SetActive(mode == ControlMode::TouchButtons);
}

void DrivingControls::OnFirstActive() {
    ShowModeControls();
}

float DrivingControls::WheelDragSteering() {
    const Button* wheel = steeringWheel.Get();
    const auto& touches = Input::Touches();
    if (!wheel || !wheel->IsPressed() || touches.empty()) {
        // Forgetting the grip makes the next press take a new starting point; steering drops to 0
        // at once, without a ramp.
        m_wheelHeld = false;
        return 0;
    }
    // The wheel follows the finger that pressed it: the newest touch when the press began.
    const float x = touches.back().position.x;
    // The first frame of a press sets the zero point, so touching the wheel off-centre does not
    // steer. With wheelDragPixels at 200, moving 50 pixels right from there gives 0.25.
    if (!m_wheelHeld) {
        m_wheelHeld = true;
        m_wheelPressX = x;
    }
    return std::clamp((x - m_wheelPressX) / wheelDragPixels, -1.0f, 1.0f);
}

float DrivingControls::ModeSteering(float dt) {
    switch (mode) {
    case ControlMode::SteeringWheel:
        return WheelDragSteering();
    case ControlMode::TouchButtons: {
        // Only fingers ramp the steering; a device holding the buttons steers by its own value.
        const float wanted = (m_rightFinger.TouchHeld(rightButton) ? 1.0f : 0.0f) -
                             (m_leftFinger.TouchHeld(leftButton) ? 1.0f : 0.0f);
        const float step = buttonSteerRate * dt;
        // Moves towards the wanted value by at most one step, and back to 0 at the same rate on
        // release. A buttonSteerRate of 4 with dt 0.02 allows 0.08 a frame; holding both arrows
        // aims for 0.
        m_buttonSteering += std::clamp(wanted - m_buttonSteering, -step, step);
        return m_buttonSteering;
    }
    case ControlMode::Tilt:
        return std::clamp(Input::Acceleration().x / tiltFullLock, -1.0f, 1.0f);
    }
    return 0;
}

void DrivingControls::DeviceFinger::Follow(Button* button, bool wanted) {
    // Acts on changes alone, so a key held for many frames presses the button once.
    if (!button || wanted == holding)
        return;
    // `holding` stays false here, so the press is tried again each frame and happens once the
    // finger has let go.
    if (wanted && button->IsPressed())
        return; // a finger has it already
    holding = wanted;
    if (wanted)
        button->Press();
    else
        button->ReleaseOutside();
}

bool DrivingControls::DeviceFinger::TouchHeld(const Ref<Button>& button) const {
    // The button also reads as pressed while the device holds it. Counting that would add the
    // device's steering twice, once directly and once through the ramp.
    return !holding && Held(button);
}

void DrivingControls::ShowPedals(bool gas, bool brake) {
    // Only shown: a press would run the pedal's bindings, which change the drive the keyboard and
    // controller (and the autopilot through it) are tuned with.
    for (auto [pedal, held] : {std::pair{&gasPedal, gas}, std::pair{&brakePedal, brake}})
        if (Button* b = pedal->Get())
            b->ShowHeld(held);
}

void DrivingControls::ShowArrows(float deviceSteering) {
    // In other modes both arrows are asked to be up, which lets go of one still held when the mode
    // changed.
    const bool arrows = mode == ControlMode::TouchButtons;
    m_leftFinger.Follow(leftButton.Get(), arrows && deviceSteering < 0);
    m_rightFinger.Follow(rightButton.Get(), arrows && deviceSteering > 0);
}

void DrivingControls::ShowDeviceInputs(float forward, float back, float deviceSteering, float steering) {
    ShowPedals(forward > 0, back > 0);
    ShowArrows(deviceSteering);
    // Positive Z rotation is anticlockwise, hence the minus: steering 0.5 with wheelTurnDegrees 90
    // turns the wheel to -45, clockwise.
    if (Button* wheel = steeringWheel.Get(); wheel && mode == ControlMode::SteeringWheel)
        wheel->GetTransform().SetLocalEulerAngles({0, 0, -steering * wheelTurnDegrees});
}

void DrivingControls::OnDisabled() {
    // Lets go of whatever the device was holding, as the frame update that would do it no longer
    // runs.
    ShowPedals(false, false);
    ShowArrows(0);
}

void DrivingControls::OnFrame() {
    VehicleController* v = Vehicle();
    if (!v)
        return;
    const float dt = Time::UnscaledDeltaTime();
    const float pedalAxis = Axis(Key::S, Key::Down, Key::W, Key::Up);
    const float deviceForward = std::max(pedalAxis, Input::Axis(PadAxis::RightTrigger));
    // The key axis is negative for back, so its lower half is flipped to 0..1; the stronger of key
    // and trigger counts.
    const float deviceBack = std::max(-std::min(0.0f, pedalAxis), Input::Axis(PadAxis::LeftTrigger));
    const float deviceSteering =
        std::clamp(Axis(Key::A, Key::Left, Key::D, Key::Right) + Input::Axis(PadAxis::LeftX), -1.0f, 1.0f);
    const float forward = std::max(deviceForward, Held(gasPedal) ? 1.0f : 0.0f);
    const float back = std::max(deviceBack, Held(brakePedal) ? 1.0f : 0.0f);
    VehicleInputs in;
    in.throttle = forward;
    // Back brakes while rolling forward, even with forward held, and reverses only below the
    // threshold with forward let go. A back of 0.6 is brake 0.6 at 5 m/s, but throttle -0.6 at 0.5
    // m/s.
    if (back > 0) {
        if (v->ForwardSpeed() > kReverseBelow) {
            in.brake = back;
            in.throttle = 0;
        } else if (forward == 0) {
            in.throttle = -back;
        }
    }
    // `ModeSteering` advances the button ramp, so it should be called once a frame.
    in.steering = std::clamp(ModeSteering(dt) + deviceSteering, -1.0f, 1.0f);
    in.handbrake = Input::GetKey(Key::Space) || Input::GetKey(Key::PadA);
    v->SetInputs(in);
    // Pedals and arrows get the device's share alone, while the wheel shows the combined steering.
    ShowDeviceInputs(deviceForward, deviceBack, deviceSteering, in.steering);
}

} // namespace bg
