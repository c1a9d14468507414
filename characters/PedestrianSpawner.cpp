#include "characters/PedestrianSpawner.h"

#include "characters/BusTouch.h"
#include "characters/Pedestrian.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/Waypoint.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace {

constexpr float kReplacementDelay = 1;

} // namespace

void PedestrianSpawner::Describe(bg::ClassBuilder<PedestrianSpawner>& c) {
    c.Field("instantiatePediOnEnter", &PedestrianSpawner::instantiatePediOnEnter)
        .Field("destroyPediOnExit", &PedestrianSpawner::destroyPediOnExit)
        .Field("afterKillSpawnPedi", &PedestrianSpawner::afterKillSpawnPedi)
        .Field("pediSystemManager", &PedestrianSpawner::pediSystemManager)
        .Field("inTriggerWaypoints", &PedestrianSpawner::inTriggerWaypoints);
}

void PedestrianSpawner::OnEnabled() {
    m_stepsSinceEnabled = 0;
}

void PedestrianSpawner::OnPhysicsStep() {
    // Switched on again, the zone hears every waypoint under it enter in its first step; those it
    // covered at the switch-off that did not come back are no longer under it.
    if (m_stepsSinceEnabled < 2 && ++m_stepsSinceEnabled == 2)
        m_coveredAtSwitchOff.clear();
}

void PedestrianSpawner::OnTriggerEnter(bg::Collider& other) {
    if (!other.Owner().CompareTag("Waypoint"))
        return;
    auto* waypoint = other.Owner().GetComponent<Waypoint>();
    if (!waypoint)
        return;
    const bool covered = std::erase(m_coveredAtSwitchOff, bg::Ref<Waypoint>(waypoint)) > 0;
    if (instantiatePediOnEnter && !covered)
        waypoint->Instatiate_Pedestrian();
    inTriggerWaypoints.push_back(waypoint);
}

void PedestrianSpawner::OnTriggerExit(bg::Collider& other) {
    bg::SceneObject& object = other.Owner();
    if (object.CompareTag("Waypoint")) {
        const auto at = std::find(inTriggerWaypoints.begin(), inTriggerWaypoints.end(),
                                  bg::Ref<Waypoint>(object.GetComponent<Waypoint>()));
        if (at != inTriggerWaypoints.end()) {
            if (EndedBySwitchOff(*this, other))
                m_coveredAtSwitchOff.push_back(*at);
            inTriggerWaypoints.erase(at);
        }
    }
    if (!object.CompareTag("Pedestrian") || !destroyPediOnExit || EndedBySwitchOff(*this, other))
        return;
    if (auto* pedestrian = object.GetComponent<Pedestrian>())
        pedestrian->DestroyPedestrian(pediSystemManager);
    if (afterKillSpawnPedi)
        InvokeLater("InstantiatePediOnRandomInTriggerWaypoint", kReplacementDelay,
                    [this] { InstantiatePediOnRandomInTriggerWaypoint(); });
}

void PedestrianSpawner::InstantiatePediOnRandomInTriggerWaypoint() {
    const int n = static_cast<int>(inTriggerWaypoints.size());
    if (n == 0)
        return;
    // Drawn below n - 1: the waypoint that entered last is never picked when there are two or more.
    inTriggerWaypoints[bg::Random::Range(0, n - 1)]->Instatiate_Pedestrian();
}
