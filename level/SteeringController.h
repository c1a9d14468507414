#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/Sequence.h"

/// Turns the steering wheel of the driver's view while an arrow button is held and turns it
/// back to rest when released. Buttons outside the driver's view, or reaching the wheel of a bus
/// that is not in play (its object inactive), leave the wheel alone.
class SteeringController : public bg::Behaviour {
public:
    float rotationAngle = 60;                    ///< degrees from rest at full turn
    float rotationSpeed = 120;                   ///< degrees per second while a button is held
    float returnSpeed = 180;                     ///< degrees per second back to rest
    bg::Quaternion originalRotation{1, 0, 0, 0}; ///< rest rotation, taken when first active
    bool isRotating = false;
    bool isRotatingLeft = false;

    // Press and release of the arrow buttons.
    void StartRotateLeft();
    void StartRotateRight();
    void StopRotation();

    /// Angle between two rotations in degrees; 0 for rotations closer than about 0.16 degrees.
    static float AngleBetween(const bg::Quaternion& a, const bg::Quaternion& b);

    static void Describe(bg::ClassBuilder<SteeringController>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    void StartRotate(bool left);
    bg::Sequence ReturnToOriginalPosition();
    void StartReturn();
    void StopReturn();
    /// Turns the wheel toward `target` by at most `maxDegrees`.
    void TurnTowards(const bg::Quaternion& target, float maxDegrees);

    bg::SequenceHandle m_return;
};
