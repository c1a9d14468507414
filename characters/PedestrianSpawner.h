#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

#include <vector>

class PedestrianSystemManager;
class Waypoint;

/// A zone that spawns pedestrians at the waypoints it passes over and removes those that walk out
/// of it, so that pedestrians exist only around it. The box collider on its object is the zone:
/// pedestrians are heard leaving it as a trigger volume, while the waypoints under it are looked up
/// a few times a second in the waypoint grid. The volume should sit on a kinematic body of its own
/// when the bus carries it, or the bus's handlers hear the zone's events.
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
    void OnDisabled() override;
    void OnPhysicsStep() override;
    void OnTriggerExit(bg::Collider& other) override;

private:
    /// The tagged waypoints inside the zone now, in the order they became live.
    std::vector<Waypoint*> Covered() const;
    /// Compares what the zone covers with what it covered at the last look: the waypoints that
    /// came in enter, those gone leave.
    void Look();
    void Enter(Waypoint& waypoint);
    void Leave(const bg::Ref<Waypoint>& waypoint);
    void InstantiatePediOnRandomInTriggerWaypoint();

    std::vector<bg::Ref<Waypoint>> m_under; ///< what the last look found, in its order
    /// Waypoints that left only because the zone or they were switched off: coming back in when
    /// switched on again is no passing over them, so they spawn nobody then.
    std::vector<bg::Ref<Waypoint>> m_coveredAtSwitchOff;
    float m_sinceLook = 0;
    bool m_firstLook = true;
};
