#include "route/Speedometer.h"

#include "platform/vehicle/VehicleController.h"
#include "route/BusCollision.h"

#include <algorithm>
#include <cmath>
#include <string>

float Speedometer::NeedleAngle(float kmh) const {
    const float share = fullScaleKmh > 0 ? std::clamp(kmh / fullScaleKmh, 0.0f, 1.0f) : 0;
    return sweepDegrees * (0.5f - share);
}

void Speedometer::OnLateFrame() {
    const BusCollision* bus = BusCollision::Instance.Get();
    const bg::VehicleController* vehicle =
        bus && bus->Player ? bus->Player->GetComponent<bg::VehicleController>() : nullptr;
    const float kmh = vehicle ? vehicle->SpeedKmh() : 0;
    readout->text = std::to_string(std::lround(kmh));
    needle->GetTransform().SetLocalEulerAngles(bg::Vector3(0, 0, NeedleAngle(kmh)));
}
