/*
 * Gives a registry the level behaviours by name.
 */
#include "level/LevelClasses.h"

#include "level/Bus_Load.h"
#include "level/GameManagr_ForBus.h"
#include "level/LevelSeletion.h"
#include "level/Objective.h"
#include "level/SteeringController.h"
#include "level/TextTypeWritter.h"
#include "level/TimerTest.h"
#include "platform/core/Registry.h"

// Each string equals its class name letter for letter, odd spellings included; changing one alone
// changes the name the registry knows that class by.
void RegisterLevelClasses(bg::Registry& registry) {
    registry.Add<GameManagr_ForBus>("GameManagr_ForBus");
    registry.Add<Bus_Load>("Bus_Load");
    registry.Add<LevelSeletion>("LevelSeletion");
    registry.Add<Objective>("Objective");
    registry.Add<TextTypeWritter>("TextTypeWritter");
    registry.Add<TimerTest>("TimerTest");
    registry.Add<SteeringController>("SteeringController");
}
