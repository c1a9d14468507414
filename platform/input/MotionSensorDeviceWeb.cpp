/*
 * Listens to the page's devicemotion events from construction to destruction and passes each
 * reading, with the screen's angle, to Report.
 */
#include "platform/input/MotionSensor.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace bg {
namespace {

EM_BOOL OnDeviceMotion(int, const EmscriptenDeviceMotionEvent* motion, void*) {
    // Asked anew for each event, so a turned screen counts at once; without either orientation
    // source the angle is 0.
    const double angle = EM_ASM_DOUBLE({
        if (typeof screen != 'undefined' && screen.orientation)
            return screen.orientation.angle;
        return typeof window != 'undefined' && window.orientation ? window.orientation : 0;
    });
    MotionSensor::Report(Vector3(static_cast<float>(motion->accelerationIncludingGravityX),
                                 static_cast<float>(motion->accelerationIncludingGravityY),
                                 static_cast<float>(motion->accelerationIncludingGravityZ)),
                         static_cast<float>(angle));
    return EM_FALSE;
}

} // namespace

// Empty because the callback reaches Input through the static Report.
struct MotionSensor::Impl {};

MotionSensor::MotionSensor() : m_impl(std::make_unique<Impl>()) {
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, &OnDeviceMotion);
}

MotionSensor::~MotionSensor() {
    // A null callback removes the listener.
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
}

// Readings arrive through the callback, not as SDL events.
void MotionSensor::Feed(const void*) {}

} // namespace bg
