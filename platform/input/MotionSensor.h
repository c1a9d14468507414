#pragma once

#include "platform/core/Math.h"

#include <memory>

namespace bg {

/// The device's accelerometer, feeding Input::SetAcceleration (in g, as a phone held in landscape
/// reports it). MotionSensorDevice.cpp reads SDL's sensor; MotionSensorDeviceWeb.cpp the page's
/// devicemotion events, which SDL does not see in the browser. Both report through Report.
class MotionSensor {
public:
    /// Starts listening; a device without a sensor simply never reports.
    MotionSensor();
    ~MotionSensor();
    MotionSensor(const MotionSensor&) = delete;
    MotionSensor& operator=(const MotionSensor&) = delete;

    /// Takes one SDL_Event if it is this sensor's reading.
    void Feed(const void* sdlEvent);

    /// What the game reads for a sensor's reading: `reading` in m/s² along the device's own axes
    /// (x right, y up when held upright, z out of the screen) with the reaction to gravity (+z
    /// lying face up), as SDL and the page both report it; `screenAngleDegrees` how far the screen
    /// is turned anticlockwise from upright. The result is in g along the screen's axes, gravity
    /// itself (lying face up: 0, 0, -1).
    static Vector3 GameAcceleration(const Vector3& reading, float screenAngleDegrees);
    /// Feeds one reading, as GameAcceleration turns it, to Input.
    static void Report(const Vector3& reading, float screenAngleDegrees);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace bg
