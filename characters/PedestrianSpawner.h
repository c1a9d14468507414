#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

#include <optional>
#include <vector>

class Pedestrian;
class PedestrianSystemManager;
class Waypoint;
struct ZoneBox;

/// A zone that spawns pedestrians at the waypoints it passes over and removes those that walk out
/// of it, so that pedestrians exist only around it. The box collider on its object is the zone; a
/// few times a second the zone looks up the waypoints under it in the waypoint grid and tests where
/// the live pedestrians stand, so the volume hears nothing in the world and should meet no
/// triggers. It should sit on a kinematic body of its own when the bus carries it, or the bus's
/// handlers hear the solids it meets.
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

private:
    /// The zone's box in the world, or nothing while its collider is off or missing.
    std::optional<ZoneBox> Box() const;
    /// The tagged waypoints inside `box` now, in the order they became live.
    std::vector<Waypoint*> Covered(const std::optional<ZoneBox>& box) const;
    /// Compares what the zone covers with what it covered at the last look: the waypoints that
    /// came in enter, those gone leave; then the pedestrians seen inside before and outside now
    /// are removed.
    void Look();
    void LookAtWaypoints(const std::optional<ZoneBox>& box);
    void LookAtPedestrians(const std::optional<ZoneBox>& box);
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
