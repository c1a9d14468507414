#pragma once

namespace bg {
class Registry;
}

/// Registers the route classes (BusCollision).
void RegisterRouteClasses(bg::Registry& registry);
