/*
 * Points the HUD arrow at the nearest route volume the bus can still trigger and writes its
 * distance. Each late frame takes the bus from BusCollision::Instance, picks the first active
 * route, asks NextTarget for a volume and turns its direction, relative to the viewer, into a HUD
 * angle. The colliders of a route are cached between frames, while their state is checked anew on
 * each search. Without a bus, route or target, the display is hidden.
 */
#include "route/RouteArrow.h"

#include "platform/core/Registry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "route/BusCollision.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// What BusCollision reacts to on entry; anything else in a route is scenery.
bool IsTarget(const bg::Collider& volume) {
    const bg::SceneObject& o = volume.Owner();
    // The Enabled test drops a stop already reached: its box is off although its object is still
    // active.
    return volume.isTrigger && volume.Enabled() &&
           (o.CompareTag("CheckPoint") || o.CompareTag("PickPoint") || o.CompareTag("DropPoint") ||
            o.CompareTag("Fuel_Pump") || dynamic_cast<const bg::CapsuleCollider*>(&volume));
}

// Height is left out, so a volume on a slope is not pushed back in the order. The square is enough
// for comparing; OnLateFrame takes the root for display.
float GroundDistanceSquared(const bg::Vector3& a, const bg::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// Every collider under `route`, inactive ones included, depth first. The arrow and each stop ask
/// every frame, so what was gathered is kept until an object or component joins or leaves a scene.
const std::vector<bg::Ref<bg::Collider>>& VolumesUnder(const bg::SceneObject& route) {
    struct Gathered {
        bg::Ref<const bg::SceneObject> route;
        std::vector<bg::Ref<bg::Collider>> volumes;
    };
    static std::vector<Gathered> gathered;
    static std::uint64_t gatheredAt = 0;
    // One version covers all the lists: a change clears every one, and each route is gathered
    // again when next asked for.
    if (gatheredAt != bg::SceneObject::StructureVersion()) {
        gathered.clear();
        gatheredAt = bg::SceneObject::StructureVersion();
    }
    for (const Gathered& g : gathered)
        if (g.route == &route)
            return g.volumes;
    std::vector<bg::Collider*> volumes;
    route.GetComponentsInChildren(volumes, true);
    // The reference points into `gathered`, so use it before the next call, which may clear or
    // grow that vector.
    return gathered.emplace_back(Gathered{&route, {volumes.begin(), volumes.end()}}).volumes;
}

} // namespace

float RouteArrow::Bearing(const bg::Vector3& from, const bg::Vector3& forward, const bg::Vector3& to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    if ((dx == 0 && dz == 0) || (forward.x == 0 && forward.z == 0))
        return 0;
    // +X is right of +Z: the right of (fx, fz) is (fz, -fx).
    const float ahead = dx * forward.x + dz * forward.z;
    // Facing +Z (0, 1) with the target 10 m along +X, ahead is 0 and toRight is 10, which gives 90
    // degrees. Only the ratio counts, so `forward` need not have unit length.
    const float toRight = dx * forward.z - dz * forward.x;
    const float degrees = std::atan2(toRight, ahead) * kDegreesPerRadian;
    // For a target straight behind, atan2 gives -180 when toRight is a negative zero; this folds
    // it into the promised range.
    return degrees == -180 ? 180 : degrees;
}

bg::SceneObject* RouteArrow::NextTarget(const bg::SceneObject& route, const bg::Vector3& from) {
    bg::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const bg::Ref<bg::Collider>& ref : VolumesUnder(route)) {
        bg::Collider* volume = ref.Get();
        // The cached list holds inactive colliders too, and volumes are switched off along the
        // way, so state is tested here and not when gathering.
        if (!volume || !volume->Owner().ActiveInHierarchy() || !IsTarget(*volume))
            continue;
        const float d = GroundDistanceSquared(volume->GetTransform().Position(), from);
        // Strictly less, so of two equally near volumes the first in depth-first order wins.
        if (d < best) {
            best = d;
            nearest = &volume->Owner();
        }
    }
    return nearest;
}

bg::SceneObject* RouteArrow::ActiveRoute() const {
    // List order decides if more than one route is active; empty entries are skipped.
    for (const bg::Ref<bg::SceneObject>& route : routes)
        if (route && route->ActiveInHierarchy())
            return route.Get();
    return nullptr;
}

void RouteArrow::OnLateFrame() {
    const BusCollision* bus = BusCollision::Instance.Get();
    const bg::SceneObject* route = ActiveRoute();
    if (!bus || !bus->Player || !route) {
        Show(false);
        return;
    }
    const bg::Vector3 from = bus->Player->GetTransform().Position();
    const bg::SceneObject* target = NextTarget(*route, from);
    Show(target != nullptr);
    if (!target)
        return;
    const bg::Vector3 to = target->GetTransform().Position();
    // The HUD turns counter-clockwise for positive angles; a bearing to the right turns it clockwise.
    pointer->GetTransform().SetLocalEulerAngles(
        bg::Vector3(0, 0, -Bearing(from, viewer->GetTransform().Forward(), to)));
    // A target 30 m along X and 40 m along Z reads "50 m", whatever its height.
    distance->text = fmt::format("{} m", std::lround(std::sqrt(GroundDistanceSquared(from, to))));
}

// Runs every frame, so each part is touched only when its state differs. The panel loses just its
// image, because this behaviour sits on the same object and has to keep running to bring the arrow
// back.
void RouteArrow::Show(bool shown) {
    if (pointer->ActiveSelf() != shown)
        pointer->SetActive(shown);
    if (distance->Owner().ActiveSelf() != shown)
        distance->Owner().SetActive(shown);
    if (auto* panel = Owner().GetComponent<bg::Image>(); panel && panel->Enabled() != shown)
        panel->SetEnabled(shown);
}

void RouteArrow::Describe(bg::ClassBuilder<RouteArrow>& c) {
    c.Field("routes", &RouteArrow::routes)
        .Field("viewer", &RouteArrow::viewer)
        .Field("pointer", &RouteArrow::pointer)
        .Field("distance", &RouteArrow::distance);
}
