#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

/// The HUD's speed of the bus being driven: whole km/h as text and a needle sweeping a dial.
class Speedometer : public bg::Behaviour {
public:
    bg::Ref<bg::Text> readout;
    bg::Ref<bg::SceneObject> needle; ///< points straight up at half of full scale
    /// The gear beside the dial: "N" with the engine off, "D", or "R" in the reverse colour.
    bg::Ref<bg::Text> gear;
    bg::Color driveColor{1, 1, 1, 1};
    bg::Color reverseColor{1, 0.81f, 0.29f, 1};
    float fullScaleKmh = 100;
    float sweepDegrees = 240; ///< needle travel from standstill to full scale, clockwise

    /// The needle's Z rotation for `kmh`: half the sweep counter-clockwise at a standstill, half
    /// clockwise at full scale and beyond.
    float NeedleAngle(float kmh) const;

    static void Describe(bg::ClassBuilder<Speedometer>& c);

protected:
    // After the frame's physics, like everything else the HUD shows.
    void OnLateFrame() override;

private:
    void ShowGear(bg::Gear now);
};
