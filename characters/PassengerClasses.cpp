/*
 * Registers the two concrete walkers by name; their abstract base gets no entry here.
 */
#include "characters/PassengerClasses.h"

#include "characters/PassengerDrop.h"
#include "characters/PassengerPick.h"
#include "platform/core/Registry.h"

void RegisterPassengerClasses(bg::Registry& registry) {
    registry.Add<PassengerPick>("PassengerPick");
    registry.Add<PassengerDrop>("PassengerDrop");
}
