#include "route/RouteClasses.h"

#include "platform/core/Registry.h"
#include "route/BusCollision.h"
#include "route/RouteArrow.h"
#include "route/Speedometer.h"
#include "route/StopBay.h"

// Adds each route behaviour to the registry under a string equal to its C++ class name.
void RegisterRouteClasses(bg::Registry& registry) {
    registry.Add<BusCollision>("BusCollision");
    registry.Add<RouteArrow>("RouteArrow");
    registry.Add<Speedometer>("Speedometer");
    registry.Add<StopBay>("StopBay");
}
