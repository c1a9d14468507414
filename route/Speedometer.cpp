/*
 * Shows the speed of the bus as a number and a needle angle, with a letter for its gear. Each late
 * frame reads the vehicle controller through BusCollision::Instance; without one it shows 0 and
 * neutral.
 */
#include "route/Speedometer.h"

#include "platform/core/Registry.h"
#include "route/BusCollision.h"

#include <algorithm>
#include <cmath>
#include <string>

float Speedometer::NeedleAngle(float kmh) const {
    // A full scale of zero or less leaves the needle at its zero mark.
    const float share = fullScaleKmh > 0 ? std::clamp(kmh / fullScaleKmh, 0.0f, 1.0f) : 0;
    // With a sweep of 240 and a full scale of 120, 0 km/h gives 120 degrees, 60 gives 0, and 120
    // or more gives -120.
    return sweepDegrees * (0.5f - share);
}

void Speedometer::OnLateFrame() {
    const BusCollision* bus = BusCollision::Instance.Get();
    const bg::VehicleController* vehicle =
        bus && bus->Player ? bus->Player->GetComponent<bg::VehicleController>() : nullptr;
    const float kmh = vehicle ? vehicle->SpeedKmh() : 0;
    readout->text = std::to_string(std::lround(kmh));
    needle->GetTransform().SetLocalEulerAngles(bg::Vector3(0, 0, NeedleAngle(kmh)));
    ShowGear(vehicle ? vehicle->CurrentGear() : bg::Gear::Neutral);
}

void Speedometer::ShowGear(bg::Gear now) {
    bg::Text* label = gear.Get();
    if (!label)
        return;
    // Indexed by the gear's numeric value, so the letters have to follow the order of bg::Gear.
    static constexpr const char* kLetters[] = {"N", "D", "R"};
    label->text = kLetters[static_cast<int>(now)];
    label->color = now == bg::Gear::Reverse ? reverseColor : driveColor;
}

void Speedometer::Describe(bg::ClassBuilder<Speedometer>& c) {
    c.Field("readout", &Speedometer::readout)
        .Field("needle", &Speedometer::needle)
        .Field("gear", &Speedometer::gear)
        .Field("driveColor", &Speedometer::driveColor)
        .Field("reverseColor", &Speedometer::reverseColor)
        .Field("fullScaleKmh", &Speedometer::fullScaleKmh)
        .Field("sweepDegrees", &Speedometer::sweepDegrees);
}
