#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

#include <vector>

class PedestrianSystemManager;
class Waypoint;

/// A zone that spawns pedestrians at the waypoints it passes over and removes those that walk out
/// of it, so that pedestrians exist only around it. Its trigger volume should sit on a kinematic
/// body of its own when the bus carries it, or the bus's handlers hear the zone's events.
class PedestrianSpawner : public bg::Behaviour {
public:
    bool instantiatePediOnEnter = true;
    bool destroyPediOnExit = true;
    bool afterKillSpawnPedi = true; ///< a replacement 1 second after each removal
    bg::Ref<PedestrianSystemManager> pediSystemManager;
    std::vector<bg::Ref<Waypoint>> inTriggerWaypoints; ///< in order of entry

    static void Describe(bg::ClassBuilder<PedestrianSpawner>& c);

protected:
    void OnTriggerEnter(bg::Collider& other) override;
    void OnTriggerExit(bg::Collider& other) override;

private:
    void InstantiatePediOnRandomInTriggerWaypoint();
    /// False for an exit that only a switch-off caused: a volume disabled (a pedestrian run over),
    /// or an object deactivated (the zone's own included).
    bool WalkedOut(const bg::Collider& other) const;
};
