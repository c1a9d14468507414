#pragma once

#include <memory>

namespace bg {

/// The device's accelerometer, feeding Input::SetAcceleration (in g, as a phone held in landscape
/// reports it). MotionSensor.cpp reads SDL's sensor; MotionSensorWeb.cpp the page's devicemotion
/// events, which SDL does not see in the browser.
class MotionSensor {
public:
    /// Starts listening; a device without a sensor simply never reports.
    MotionSensor();
    ~MotionSensor();
    MotionSensor(const MotionSensor&) = delete;
    MotionSensor& operator=(const MotionSensor&) = delete;

    /// Takes one SDL_Event if it is this sensor's reading.
    void Feed(const void* sdlEvent);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace bg
