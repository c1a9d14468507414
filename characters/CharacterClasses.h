#pragma once

namespace bg {
class Registry;
}

/// Registers the path followers', pedestrians', traffic's and props' classes (EditorPath,
/// MovePathScript, Waypoint, PedestrianSpawner, TriggerController, CharacterScript, Pedestrian,
/// PedestrianSystemManager, WaterWheelsScript, ObjectRotation, Animationtexture, ButtonAnimation,
/// ButtonScale, TrafficData, TrafficCar).
void RegisterCharacterClasses(bg::Registry& registry);
