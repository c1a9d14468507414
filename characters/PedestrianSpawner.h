#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

#include <vector>

class Pedestrian;
class PedestrianSystemManager;
class Waypoint;
struct ZoneBox;

/// A zone that spawns pedestrians at the waypoints it passes over and removes those that walk out
/// of it, so that pedestrians exist only around it. The zone is the box `size` around `center` in
/// its object's space, kept out of the physics world: a few times a second it looks up the
/// waypoints under it in the waypoint grid and tests where the live pedestrians stand.
class PedestrianSpawner : public bg::Behaviour {
public:
    bool instantiatePediOnEnter = true;
    bool destroyPediOnExit = true;
    bool afterKillSpawnPedi = true; ///< a replacement 1 second after each removal
    bg::Vector3 size{0};
    bg::Vector3 center{0};
    bg::Ref<PedestrianSystemManager> pediSystemManager;
    std::vector<bg::Ref<Waypoint>> inTriggerWaypoints; ///< in order of entry

    static void Describe(bg::ClassBuilder<PedestrianSpawner>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

private:
    /// The zone's box in the world.
    ZoneBox Box() const;
    /// The tagged waypoints inside `box` now, in the order they became live.
    std::vector<Waypoint*> Covered(const ZoneBox& box) const;
    /// Compares what the zone covers with what it covered at the last look: the waypoints that
    /// came in enter, those gone leave; then the pedestrians seen inside before and outside now
    /// are removed.
    void Look();
    void LookAtWaypoints(const ZoneBox& box);
    void LookAtPedestrians(const ZoneBox& box);
    void Enter(Waypoint& waypoint);
    void Leave(const bg::Ref<Waypoint>& waypoint);
    /// A pedestrian seen inside that walked out.
    void WalkedOut(Pedestrian& pedestrian);
    void InstantiatePediOnRandomInTriggerWaypoint();

    std::vector<bg::Ref<Waypoint>> m_under; ///< what the last look found, in its order
    /// The pedestrians inside at the last look: only those are removed when seen outside, as a
    /// pedestrian never inside never walked out of the zone.
    std::vector<bg::Ref<Pedestrian>> m_walkersInside;
    /// Waypoints that left only because the zone or they were switched off: coming back in when
    /// switched on again is no passing over them, so they spawn nobody then.
    std::vector<bg::Ref<Waypoint>> m_coveredAtSwitchOff;
    float m_sinceLook = 0;
    bool m_firstLook = true;
};
