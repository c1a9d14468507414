/*
 * Reads the first accelerometer SDL can open and passes its readings, with the display's current
 * angle, to Report, which converts them and stores them in Input.
 */
#include "platform/input/MotionSensor.h"

#include <SDL.h>

namespace bg {
namespace {

// How far the display is turned anticlockwise from upright, as SDL names it.
float DisplayAngleDegrees() {
    switch (SDL_GetDisplayOrientation(0)) {
    // Held this way at rest, the device reads about (9.8, 0, 0); turned by 90 degrees and negated,
    // that becomes (0, -1, 0), gravity pointing down the screen.
    case SDL_ORIENTATION_LANDSCAPE:
        return 90;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return 180;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        return 270;
    default:
        return 0;
    }
}

} // namespace

struct MotionSensor::Impl {
    SDL_Sensor* accelerometer = nullptr;
};

MotionSensor::MotionSensor() : m_impl(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return;
    // A sensor that fails to open leaves the pointer null, so the search goes on.
    for (int i = 0; i < SDL_NumSensors() && !m_impl->accelerometer; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            m_impl->accelerometer = SDL_SensorOpen(i);
}

MotionSensor::~MotionSensor() {
    if (m_impl->accelerometer)
        SDL_SensorClose(m_impl->accelerometer);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void MotionSensor::Feed(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Other sensors' events can arrive too, so the instance id must match.
    if (e.type == SDL_SENSORUPDATE && m_impl->accelerometer &&
        e.sensor.which == SDL_SensorGetInstanceID(m_impl->accelerometer))
        Report(Vector3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]), DisplayAngleDegrees());
}

} // namespace bg
