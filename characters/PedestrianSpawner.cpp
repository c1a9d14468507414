#include "characters/PedestrianSpawner.h"

#include "characters/BusTouch.h"
#include "characters/Pedestrian.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/Waypoint.h"
#include "characters/WaypointGrid.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>

namespace {

constexpr float kReplacementDelay = 1;
// Ten looks a second: a bus at town speed drives a metre or two between them, while the zone
// reaches tens of metres ahead, so waypoints still spawn well out of the driver's way.
constexpr float kLookInterval = 0.1f;

bool Holds(const std::vector<Waypoint*>& sorted, const Waypoint* waypoint) {
    return std::binary_search(sorted.begin(), sorted.end(), waypoint);
}

} // namespace

void PedestrianSpawner::Describe(bg::ClassBuilder<PedestrianSpawner>& c) {
    c.Field("instantiatePediOnEnter", &PedestrianSpawner::instantiatePediOnEnter)
        .Field("destroyPediOnExit", &PedestrianSpawner::destroyPediOnExit)
        .Field("afterKillSpawnPedi", &PedestrianSpawner::afterKillSpawnPedi)
        .Field("pediSystemManager", &PedestrianSpawner::pediSystemManager)
        .Field("inTriggerWaypoints", &PedestrianSpawner::inTriggerWaypoints);
}

void PedestrianSpawner::OnEnabled() {
    m_sinceLook = kLookInterval; // looks in its first step
    m_firstLook = true;
}

void PedestrianSpawner::OnDisabled() {
    // Switched off, the zone covers nothing; what it covered is no passing over when it is back.
    for (const bg::Ref<Waypoint>& waypoint : m_under) {
        m_coveredAtSwitchOff.push_back(waypoint);
        std::erase(inTriggerWaypoints, waypoint);
    }
    m_under.clear();
}

void PedestrianSpawner::OnPhysicsStep() {
    // Half a step's slack, so that the sum of steps meets the interval despite rounding.
    m_sinceLook += bg::Time::FixedDelta();
    if (m_sinceLook < kLookInterval - bg::Time::FixedDelta() / 2)
        return;
    m_sinceLook = 0;
    Look();
}

std::vector<Waypoint*> PedestrianSpawner::Covered() const {
    const auto* volume = Owner().GetComponent<bg::BoxCollider>();
    if (!volume || !volume->Enabled())
        return {};
    const bg::Transform& t = GetTransform();
    std::vector<Waypoint*> found = WaypointGrid::Live().Inside(t.TransformPoint(volume->center), t.Rotation(),
                                                               volume->size * t.LossyScale() * 0.5f);
    std::erase_if(found, [](const Waypoint* w) { return !w->Owner().CompareTag("Waypoint"); });
    return found;
}

void PedestrianSpawner::Look() {
    const std::vector<Waypoint*> now = Covered();
    std::vector<Waypoint*> before;
    for (const bg::Ref<Waypoint>& waypoint : m_under)
        if (Waypoint* w = waypoint.Get())
            before.push_back(w);
    std::sort(before.begin(), before.end());
    std::vector<Waypoint*> nowSorted = now;
    std::sort(nowSorted.begin(), nowSorted.end());

    const std::vector<bg::Ref<Waypoint>> previous = std::move(m_under);
    m_under.assign(now.begin(), now.end());
    for (Waypoint* waypoint : now)
        if (!Holds(before, waypoint))
            Enter(*waypoint);
    // Switched on again, the zone has now seen every waypoint under it; those it covered at the
    // switch-off that did not come back are no longer under it.
    if (m_firstLook) {
        m_firstLook = false;
        m_coveredAtSwitchOff.clear();
    }
    for (const bg::Ref<Waypoint>& waypoint : previous)
        if (!Holds(nowSorted, waypoint.Get()))
            Leave(waypoint);
}

void PedestrianSpawner::Enter(Waypoint& waypoint) {
    const bool covered = std::erase(m_coveredAtSwitchOff, bg::Ref<Waypoint>(&waypoint)) > 0;
    if (instantiatePediOnEnter && !covered)
        waypoint.Instatiate_Pedestrian();
    inTriggerWaypoints.push_back(&waypoint);
}

void PedestrianSpawner::Leave(const bg::Ref<Waypoint>& waypoint) {
    const auto at = std::find(inTriggerWaypoints.begin(), inTriggerWaypoints.end(), waypoint);
    if (at == inTriggerWaypoints.end())
        return;
    const Waypoint* w = waypoint.Get();
    if (w && !w->IsLive())
        m_coveredAtSwitchOff.push_back(waypoint);
    inTriggerWaypoints.erase(at);
}

void PedestrianSpawner::OnTriggerExit(bg::Collider& other) {
    bg::SceneObject& object = other.Owner();
    if (!object.CompareTag("Pedestrian") || !destroyPediOnExit || EndedBySwitchOff(*this, other))
        return;
    if (auto* pedestrian = object.GetComponent<Pedestrian>())
        pedestrian->DestroyPedestrian(pediSystemManager);
    if (afterKillSpawnPedi)
        InvokeLater("InstantiatePediOnRandomInTriggerWaypoint", kReplacementDelay,
                    [this] { InstantiatePediOnRandomInTriggerWaypoint(); });
}

void PedestrianSpawner::InstantiatePediOnRandomInTriggerWaypoint() {
    // Up to date first: a waypoint the zone has just left would put the replacement outside it,
    // where it would never be seen to walk out.
    Look();
    const int n = static_cast<int>(inTriggerWaypoints.size());
    if (n == 0)
        return;
    // Drawn below n - 1: the waypoint that entered last is never picked when there are two or more.
    inTriggerWaypoints[bg::Random::Range(0, n - 1)]->Instatiate_Pedestrian();
}
