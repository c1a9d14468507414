#include "characters/PedestrianSpawner.h"

#include "characters/HitBox.h"
#include "characters/Pedestrian.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/Waypoint.h"
#include "characters/WaypointGrid.h"
#include "characters/ZoneBox.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {

constexpr float kReplacementDelay = 1;
// Ten looks a second: a bus at town speed drives a metre or two between them, while the zone
// reaches tens of metres ahead, so waypoints still spawn well out of the driver's way.
constexpr float kLookInterval = 0.1f;

template <typename T> bool Holds(const std::vector<T*>& sorted, const T* item) {
    return std::binary_search(sorted.begin(), sorted.end(), item);
}

} // namespace

void PedestrianSpawner::Describe(bg::ClassBuilder<PedestrianSpawner>& c) {
    c.Field("instantiatePediOnEnter", &PedestrianSpawner::instantiatePediOnEnter)
        .Field("destroyPediOnExit", &PedestrianSpawner::destroyPediOnExit)
        .Field("afterKillSpawnPedi", &PedestrianSpawner::afterKillSpawnPedi)
        .Field("size", &PedestrianSpawner::size)
        .Field("center", &PedestrianSpawner::center)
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
    m_walkersInside.clear();
}

void PedestrianSpawner::OnPhysicsStep() {
    // Half a step's slack, so that the sum of steps meets the interval despite rounding.
    m_sinceLook += bg::Time::FixedDelta();
    if (m_sinceLook < kLookInterval - bg::Time::FixedDelta() / 2)
        return;
    m_sinceLook = 0;
    Look();
}

ZoneBox PedestrianSpawner::Box() const {
    const bg::Transform& t = GetTransform();
    return ZoneBox(t.TransformPoint(center), t.Rotation(), size * t.LossyScale() * 0.5f);
}

std::vector<Waypoint*> PedestrianSpawner::Covered(const ZoneBox& box) const {
    std::vector<Waypoint*> found = WaypointGrid::Live().Inside(box);
    std::erase_if(found, [](const Waypoint* w) { return !w->Owner().CompareTag("Waypoint"); });
    return found;
}

void PedestrianSpawner::Look() {
    const ZoneBox box = Box();
    LookAtWaypoints(box);
    // After the waypoints: those that spawned just now count as inside from this look on.
    LookAtPedestrians(box);
}

void PedestrianSpawner::LookAtWaypoints(const ZoneBox& box) {
    const std::vector<Waypoint*> now = Covered(box);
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

void PedestrianSpawner::LookAtPedestrians(const ZoneBox& box) {
    std::vector<Pedestrian*> before;
    for (const bg::Ref<Pedestrian>& pedestrian : m_walkersInside)
        if (Pedestrian* p = pedestrian.Get())
            before.push_back(p);
    std::sort(before.begin(), before.end());
    m_walkersInside.clear();
    std::vector<Pedestrian*> left;
    for (Pedestrian* pedestrian : Pedestrian::Live()) {
        // A pedestrian whose hit box is off (run over) is out of the zone's sight, not out of it.
        const HitBox* body = pedestrian->Body();
        if (!pedestrian->Owner().CompareTag("Pedestrian") || !body || !body->Enabled())
            continue;
        if (box.Holds(pedestrian->GetTransform().Position()))
            m_walkersInside.emplace_back(pedestrian);
        else if (Holds(before, pedestrian))
            left.push_back(pedestrian);
    }
    // Removing changes the live list: the leavers are gathered first.
    for (Pedestrian* pedestrian : left)
        WalkedOut(*pedestrian);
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

void PedestrianSpawner::WalkedOut(Pedestrian& pedestrian) {
    if (!destroyPediOnExit)
        return;
    pedestrian.DestroyPedestrian(pediSystemManager);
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
