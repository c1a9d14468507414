/*
 * Makes this folder's component classes known to a registry by name.
 */
#include "characters/CharacterClasses.h"

#include "characters/Animationtexture.h"
#include "characters/ButtonAnimation.h"
#include "characters/ButtonScale.h"
#include "characters/CharacterScript.h"
#include "characters/EditorPath.h"
#include "characters/HitBox.h"
#include "characters/MovePathScript.h"
#include "characters/ObjectRotation.h"
#include "characters/PassengerDrop.h"
#include "characters/PassengerPick.h"
#include "characters/Pedestrian.h"
#include "characters/PedestrianSpawner.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/TrafficCar.h"
#include "characters/TrafficData.h"
#include "characters/TriggerController.h"
#include "characters/WaterWheelsScript.h"
#include "characters/Waypoint.h"
#include "platform/core/Registry.h"

// Each string equals its C++ class name. The registry receives the string separately from the
// type, so renaming a class does not change the name it is registered under, and changing a string
// breaks whatever looks the class up by the old one. A new component class needs both its include
// above and a line here.
void RegisterCharacterClasses(bg::Registry& registry) {
    registry.Add<EditorPath>("EditorPath");
    registry.Add<MovePathScript>("MovePathScript");
    registry.Add<Waypoint>("Waypoint");
    registry.Add<PedestrianSpawner>("PedestrianSpawner");
    registry.Add<TriggerController>("TriggerController");
    registry.Add<CharacterScript>("CharacterScript");
    // CharacterScript looks for this component on its own object and disables it once the
    // pedestrian is hit.
    registry.Add<HitBox>("HitBox");
    registry.Add<Pedestrian>("Pedestrian");
    registry.Add<PedestrianSystemManager>("PedestrianSystemManager");
    registry.Add<WaterWheelsScript>("WaterWheelsScript");
    registry.Add<ObjectRotation>("ObjectRotation");
    registry.Add<Animationtexture>("Animationtexture");
    registry.Add<ButtonAnimation>("ButtonAnimation");
    registry.Add<ButtonScale>("ButtonScale");
    registry.Add<TrafficData>("TrafficData");
    registry.Add<TrafficCar>("TrafficCar");
    registry.Add<PassengerPick>("PassengerPick");
    registry.Add<PassengerDrop>("PassengerDrop");
}
