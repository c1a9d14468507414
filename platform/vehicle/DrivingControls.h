#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <array>

namespace bg {

class Button;
class SceneObject;
class VehicleController;

/// The mobile control modes, numbered as the game stores them.
enum class ControlMode { Tilt, SteeringWheel, TouchButtons };
template <> struct FieldCodec<ControlMode> : NamedEnum<FieldCodec<ControlMode>, ControlMode> {
    static constexpr std::array kValues{"Tilt", "SteeringWheel", "TouchButtons"};
};

/// Turns what the player does into the vehicle's inputs: the on-screen controls of the current
/// mobile mode (a steering wheel to drag, arrow buttons, or tilting the device) plus pedals, and
/// always the keyboard (W/A/S/D or arrows, Space handbrake) and a game controller. The on-screen
/// controls show what the keyboard and the controller do: the wheel turns with the steering, the
/// pedals look held, and the arrow buttons are held down as a finger would hold them.
class DrivingControls : public Behaviour {
public:
    ControlMode mode = ControlMode::SteeringWheel;
    /// The vehicle driven; when empty, the one on this object.
    Ref<VehicleController> vehicle;
    /// On-screen groups shown only in their mode.
    Ref<SceneObject> steeringWheelControls;
    Ref<SceneObject> arrowControls;
    Ref<Button> steeringWheel; ///< the wheel the player drags sideways
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    Ref<Button> gasPedal;
    Ref<Button> brakePedal;
    /// Sideways drag, in screen pixels, that gives full lock on the on-screen wheel.
    float wheelDragPixels = 160;
    /// Turn of the on-screen wheel at full lock, degrees.
    float wheelTurnDegrees = 120;
    /// Sideways tilt (in g) that gives full lock.
    float tiltFullLock = 0.45f;
    /// How fast the arrow buttons move the steering, full travel per second.
    float buttonSteerRate = 2.5f;

    void SetMode(ControlMode newMode);

    static void Describe(ClassBuilder<DrivingControls>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    /// Holds an arrow button down for the keyboard or controller, and lets go only of its own press.
    struct DeviceFinger {
        bool holding = false;
        void Follow(Button* button, bool wanted);
        /// Held by the player's finger rather than by this one.
        bool TouchHeld(const Ref<Button>& button) const;
    };
    void ShowDeviceInputs(float forward, float back, float deviceSteering, float steering);
    void ShowPedals(bool gas, bool brake);
    void ShowArrows(float deviceSteering);

    VehicleController* Vehicle() const;
    float ModeSteering(float dt);
    float WheelDragSteering();
    void ShowModeControls();

    ComponentCache<VehicleController> m_ownVehicle;
    float m_buttonSteering = 0;
    float m_wheelPressX = 0;
    bool m_wheelHeld = false;
    DeviceFinger m_leftFinger, m_rightFinger;
};

} // namespace bg
