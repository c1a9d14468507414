#include "platform/input/MotionSensor.h"

#include "platform/core/Math.h"
#include "platform/input/Input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace bg {
namespace {

constexpr double kStandardGravity = 9.80665;

// The page reports the device's own axes (x right, y up in portrait) with the reaction to gravity
// (+z face up); the game wants the screen's axes and gravity itself, as its phones report them.
EM_BOOL OnDeviceMotion(int, const EmscriptenDeviceMotionEvent* motion, void*) {
    const double angle = EM_ASM_DOUBLE({
        if (typeof screen != 'undefined' && screen.orientation)
            return screen.orientation.angle;
        return typeof window != 'undefined' && window.orientation ? window.orientation : 0;
    });
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double x = motion->accelerationIncludingGravityX;
    const double y = motion->accelerationIncludingGravityY;
    const double screenX = x * std::cos(radians) + y * std::sin(radians);
    const double screenY = -x * std::sin(radians) + y * std::cos(radians);
    Input::SetAcceleration(Vector3(
        static_cast<float>(-screenX / kStandardGravity), static_cast<float>(-screenY / kStandardGravity),
        static_cast<float>(-motion->accelerationIncludingGravityZ / kStandardGravity)));
    return EM_FALSE;
}

} // namespace

struct MotionSensor::Impl {};

MotionSensor::MotionSensor() : m_impl(std::make_unique<Impl>()) {
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, &OnDeviceMotion);
}

MotionSensor::~MotionSensor() {
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
}

void MotionSensor::Feed(const void*) {}

} // namespace bg
