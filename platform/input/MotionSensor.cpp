#include "platform/input/MotionSensor.h"

#include "platform/input/Input.h"

#include <cmath>

namespace bg {
namespace {
constexpr float kStandardGravity = 9.80665f;
} // namespace

Vector3 MotionSensor::GameAcceleration(const Vector3& reading, float screenAngleDegrees) {
    // Turned anticlockwise by 90 degrees, the screen's right is the device's bottom edge.
    const float radians = glm::radians(screenAngleDegrees);
    const float c = std::cos(radians), s = std::sin(radians);
    const Vector3 screen(reading.x * c - reading.y * s, reading.x * s + reading.y * c, reading.z);
    return -screen / kStandardGravity;
}

void MotionSensor::Report(const Vector3& reading, float screenAngleDegrees) {
    Input::SetAcceleration(GameAcceleration(reading, screenAngleDegrees));
}

} // namespace bg
