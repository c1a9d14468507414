#pragma once

namespace bg {
class Registry;
}

/// Registers the passenger walkers (PassengerPick, PassengerDrop).
void RegisterPassengerClasses(bg::Registry& registry);
