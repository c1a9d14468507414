#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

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
    void OnEnabled() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(bg::Collider& other) override;
    void OnTriggerExit(bg::Collider& other) override;

private:
    void InstantiatePediOnRandomInTriggerWaypoint();

    /// Waypoints that left only because the zone or they were switched off: coming back in when
    /// switched on again is no passing over them, so they spawn nobody then.
    std::vector<bg::Ref<Waypoint>> m_coveredAtSwitchOff;
    int m_stepsSinceEnabled = 0;
};
