/*
 * Adds the vehicle controller, its camera, the driving controls and the autopilot to the registry
 * it is given, each under a string equal to its class name.
 */
#include "platform/vehicle/VehicleClasses.h"

#include "platform/core/Registry.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace bg {

void RegisterVehicleClasses(Registry& registry) {
    registry.Add<VehicleController>("VehicleController");
    registry.Add<VehicleCamera>("VehicleCamera");
    registry.Add<DrivingControls>("DrivingControls");
    registry.Add<Autopilot>("Autopilot");
}

} // namespace bg
