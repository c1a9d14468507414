#include "route/RouteClasses.h"

#include "platform/core/Registry.h"
#include "route/BusCollision.h"

void RegisterRouteClasses(bg::Registry& registry) {
    registry.Add<BusCollision>("BusCollision");
}
