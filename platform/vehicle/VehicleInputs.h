#pragma once

namespace bg {

/// What the driver asks of a vehicle this moment, whoever the driver is (keyboard, touch controls,
/// tilt, the autopilot). Values outside the ranges are clamped.
struct VehicleInputs {
    /// -1 full reverse drive .. 1 full forward drive.
    float throttle = 0;
    /// 0 .. 1 of the service brake; braking takes the drive away.
    float brake = 0;
    /// -1 full left .. 1 full right, before the steering sensitivity.
    float steering = 0;
    bool handbrake = false;
};

} // namespace bg
