#pragma once

namespace bg {
class Registry;
}

/// Registers the path followers', pedestrians', passengers', traffic's and props' classes
/// (EditorPath, MovePathScript, Waypoint, PedestrianSpawner, TriggerController, CharacterScript,
/// Pedestrian, PedestrianSystemManager, WaterWheelsScript, ObjectRotation, Animationtexture,
/// ButtonAnimation, ButtonScale, TrafficData, TrafficCar, PassengerPick, PassengerDrop).
void RegisterCharacterClasses(bg::Registry& registry);
