/*
 * Keeps a list of waypoints and, in AUTO mode, counts down and asks one drawn at random to spawn.
 * The manager copies no pedestrian itself: a waypoint calls its own manager's Get_Pedestrian for a
 * template, tests the cap there and raises curPedestiansSpawned. The authoring operations edit the
 * same waypointObjects list and relink nextWaypoint at its end, so the chain follows the list.
 */
#include "characters/PedestrianSystemManager.h"

#include "characters/Waypoint.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <string>

void PedestrianSystemManager::Describe(bg::ClassBuilder<PedestrianSystemManager>& c) {
    c.Field("spawnType", &PedestrianSystemManager::spawnType)
        .Field("timeDelay", &PedestrianSystemManager::timeDelay)
        .Field("time", &PedestrianSystemManager::time)
        .Field("waypoint", &PedestrianSystemManager::waypoint)
        .Field("pedestrians", &PedestrianSystemManager::pedestrians)
        .Field("maxSpawnLimit", &PedestrianSystemManager::maxSpawnLimit)
        .Field("curPedestiansSpawned", &PedestrianSystemManager::curPedestiansSpawned)
        .Field("waypointObjects", &PedestrianSystemManager::waypointObjects)
        .Operation("GetWaypoints", &PedestrianSystemManager::GetWaypoints)
        .Operation("AddWaypoint", &PedestrianSystemManager::AddWaypoint)
        .Operation("RemoveLastWaypoint", &PedestrianSystemManager::RemoveLastWaypoint);
}

bg::Ref<bg::SceneObject> PedestrianSystemManager::Get_Pedestrian() const {
    if (pedestrians.empty())
        return {};
    return pedestrians[bg::Random::Range(0, static_cast<int>(pedestrians.size()))];
}

void PedestrianSystemManager::OnFirstActive() {
    // The first AUTO spawn waits a whole delay; from the field's initial 0 it would come on the
    // first frame.
    time = timeDelay;
}

void PedestrianSystemManager::OnFrame() {
    if (spawnType != SpawnType::AUTO)
        return;
    time -= bg::Time::DeltaTime();
    if (time > 0)
        return;
    // Restarts from the full delay and drops the overshoot: at -0.03 with a delay of 3 the next
    // wait is 3, not 2.97. Set before the empty check, so an empty list is looked at again only
    // after another delay.
    time = timeDelay;
    if (waypointObjects.empty())
        return;
    // The same exclusive bound as the spawner zone: the last waypoint is never drawn.
    const int n = static_cast<int>(waypointObjects.size());
    waypointObjects[bg::Random::Range(0, n - 1)]->Instatiate_Pedestrian();
}

void PedestrianSystemManager::GetWaypoints() {
    std::vector<Waypoint*> found;
    Owner().GetComponentsInChildren(found, true);
    waypointObjects.assign(found.begin(), found.end());
}

void PedestrianSystemManager::AddWaypoint() {
    if (!waypoint->GetComponent<Waypoint>())
        return;
    const bg::Transform& at =
        waypointObjects.empty() ? GetTransform() : waypointObjects.back()->GetTransform();
    bg::SceneObject& copy = bg::Instantiate(*waypoint, at.Position(), at.Rotation(), &Owner());
    // Numbered by the size before the push, so the first is "Waypoint 0" and a removed last
    // waypoint's number is used again.
    copy.SetName("Waypoint " + std::to_string(waypointObjects.size()));
    auto* added = copy.GetComponent<Waypoint>();
    added->manager = this;
    // The new waypoint ends the chain, whatever its template pointed to.
    added->nextWaypoint = nullptr;
    // Must come before the push, while back() is still the previous waypoint.
    if (!waypointObjects.empty())
        waypointObjects.back()->nextWaypoint = added;
    waypointObjects.push_back(added);
}

void PedestrianSystemManager::RemoveLastWaypoint() {
    if (waypointObjects.empty())
        return;
    // The waypoint may already be gone; its entry is dropped all the same.
    if (Waypoint* last = waypointObjects.back().Get())
        bg::Destroy(last->Owner());
    waypointObjects.pop_back();
    if (!waypointObjects.empty())
        waypointObjects.back()->nextWaypoint = nullptr;
}
