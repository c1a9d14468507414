#pragma once

namespace bg {
class Registry;
}

/// Registers the route classes (BusCollision and the HUD's RouteArrow and Speedometer).
void RegisterRouteClasses(bg::Registry& registry);
