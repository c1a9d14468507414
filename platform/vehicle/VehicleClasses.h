#pragma once

namespace bg {
class Registry;
/// Registers VehicleController.
void RegisterVehicleClasses(Registry& registry);
} // namespace bg
