/*
 * Links waypoints into a chain and spawns pedestrians at them. While enabled, a waypoint is filed
 * in the shared WaypointGrid; spawning goes through its manager, which holds the templates, the
 * cap and the count.
 */
#include "characters/Waypoint.h"

#include "characters/Pedestrian.h"
#include "characters/PedestrianSystemManager.h"
#include "characters/WaypointGrid.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

void Waypoint::Describe(bg::ClassBuilder<Waypoint>& c) {
    c.Field("manager", &Waypoint::manager)
        .Field("nextWaypoint", &Waypoint::nextWaypoint)
        .Operation("Instatiate_Pedestrian", &Waypoint::Instatiate_Pedestrian);
}

void Waypoint::OnEnabled() {
    WaypointGrid::Live().Add(*this);
}

void Waypoint::OnDisabled() {
    // The grid keeps plain pointers, so each Add needs this Remove before the waypoint goes away.
    WaypointGrid::Live().Remove(*this);
}

bg::Ref<bg::SceneObject> Waypoint::GetNextWaypoint() const {
    if (const Waypoint* next = nextWaypoint.Get())
        return &next->Owner();
    return {};
}

void Waypoint::Instatiate_Pedestrian() {
    if (manager->curPedestiansSpawned >= manager->maxSpawnLimit) {
        bg::Log::Info("FULL");
        return;
    }
    // A manager without templates has nothing to copy.
    const bg::SceneObject* original = manager->Get_Pedestrian().Get();
    if (!original)
        return;
    const bg::Transform& here = GetTransform();
    bg::SceneObject& copy = bg::Instantiate(*original, here.Position(), here.Rotation());
    if (auto* pedestrian = copy.GetComponent<Pedestrian>())
        pedestrian->target = GetNextWaypoint();
    // Counts each copy, even one without a Pedestrian component. A full manager or a missing
    // template returns earlier and leaves the count alone.
    ++manager->curPedestiansSpawned;
}
