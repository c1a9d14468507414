/*
 * Animates the wheel between its rest rotation and a full turn to either side. A press sets the
 * direction and OnFrame turns the wheel towards it; a release hands over to a sequence that turns
 * it back. Only one of the two may drive the wheel at a time, so a press stops a running return.
 */
#include "level/SteeringController.h"

#include "level/Bus_Load.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// Compared with a quaternion dot product, which is the cosine of half the angle: 2 *
// acos(0.999999) is about 0.0028 radians, or 0.16 degrees.
constexpr float kSameRotation = 0.999999f;
constexpr float kAtRest = 0.01f; // degrees

bool DriverView() {
    return Bus_Load::Instance->Cam->Interior;
}

// Every bus carries a wheel and the arrow buttons call them all; only the bus in play answers.
bool Answers(const SteeringController& wheel) {
    return wheel.Owner().ActiveInHierarchy() && DriverView();
}

} // namespace

float SteeringController::AngleBetween(const bg::Quaternion& a, const bg::Quaternion& b) {
    // The absolute value treats q and -q as the same rotation, which they are; the cap at 1 keeps
    // rounding from giving acos an argument outside its range.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > kSameRotation ? 0 : 2 * std::acos(d) * kDegreesPerRadian;
}

// The wheel sits inside the moving bus, so its rest is kept in the bus's frame.
void SteeringController::OnFirstActive() {
    originalRotation = GetTransform().LocalRotation();
}

void SteeringController::StartRotateLeft() {
    StartRotate(true);
}

void SteeringController::StartRotateRight() {
    StartRotate(false);
}

void SteeringController::StartRotate(bool left) {
    if (!Answers(*this))
        return;
    isRotating = true;
    isRotatingLeft = left;
    StopReturn();
}

void SteeringController::StopRotation() {
    if (!Answers(*this))
        return;
    isRotating = false;
    StartReturn();
}

void SteeringController::OnFrame() {
    if (!isRotating)
        return;
    // The target is rebuilt from the rest rotation each frame, so a held button stops at
    // rotationAngle and does not wind further. At 120 degrees per second, the default 60 degrees
    // take half a second.
    const float turn = isRotatingLeft ? -rotationAngle : rotationAngle;
    const bg::Quaternion target = originalRotation * glm::angleAxis(glm::radians(turn), bg::Vector3(0, 0, 1));
    TurnTowards(target, rotationSpeed * bg::Time::DeltaTime());
}

void SteeringController::TurnTowards(const bg::Quaternion& target, float maxDegrees) {
    bg::Transform& wheel = GetTransform();
    const float angle = AngleBetween(wheel.LocalRotation(), target);
    // Also keeps the division below from dividing by zero.
    if (angle == 0) {
        wheel.SetLocalRotation(target);
        return;
    }
    // With 60 degrees to go and 2 allowed, the wheel moves 2/60 of the way; the cap at 1 stops it
    // from overshooting the target.
    wheel.SetLocalRotation(glm::slerp(wheel.LocalRotation(), target, std::min(1.0f, maxDegrees / angle)));
}

bg::Sequence SteeringController::ReturnToOriginalPosition() {
    while (AngleBetween(GetTransform().LocalRotation(), originalRotation) > kAtRest) {
        TurnTowards(originalRotation, returnSpeed * bg::Time::DeltaTime());
        co_await bg::NextFrame();
    }
    // The loop can end slightly off rest, so the exact rotation is set to keep small errors from
    // adding up.
    GetTransform().SetLocalRotation(originalRotation);
    m_return = {};
}

// A handle counts as held only while its sequence runs: one that ended on its first step, or
// with the wheel's object deactivated, must not block the next return.
void SteeringController::StartReturn() {
    if (m_return.Running())
        return;
    m_return = StartSequence("ReturnToOriginalPosition", ReturnToOriginalPosition());
}

void SteeringController::StopReturn() {
    if (!m_return.Running())
        return;
    StopSequence(m_return);
    m_return = {};
}

void SteeringController::Describe(bg::ClassBuilder<SteeringController>& c) {
    c.Field("rotationAngle", &SteeringController::rotationAngle)
        .Field("rotationSpeed", &SteeringController::rotationSpeed)
        .Field("returnSpeed", &SteeringController::returnSpeed)
        .Field("originalRotation", &SteeringController::originalRotation)
        .Field("isRotating", &SteeringController::isRotating)
        .Field("isRotatingLeft", &SteeringController::isRotatingLeft)
        .Operation("StartRotateLeft", &SteeringController::StartRotateLeft)
        .Operation("StartRotateRight", &SteeringController::StartRotateRight)
        .Operation("StopRotation", &SteeringController::StopRotation);
}
