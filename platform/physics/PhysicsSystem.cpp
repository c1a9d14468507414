/*
 * Runs the physics world in fixed steps and answers ray and overlap queries on it. Components
 * enter and leave through Join and Leave, which keep m_world and the pair tracker in agreement. A
 * step syncs, simulates, diffs the pairs, writes placements back and only then dispatches events,
 * so handlers see finished placements. Single rays go through CastAlong and bundles through
 * RaycastBundle; both flush the world before casting, and HitOf turns what was found into the
 * engine's terms.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/PairTracker.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/detail/RayCast.h"

#include <chrono>

namespace bg {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The dynamic_cast also matches derived classes, so asking for Collider gathers boxes, spheres and
// the other shapes alike.
template <typename T> void CollectLive(const Scene& scene, std::vector<T*>& out) {
    scene.Visit([&](SceneObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            if (auto* t = dynamic_cast<T*>(&object.ComponentAt(i)); t && t->IsLive())
                out.push_back(t);
        return true;
    });
}

// Solids can be hit whatever the filter says; hitTriggers adds the trigger groups, which takes the
// mask from 14 to 14 | 112 = 126.
int MaskOf(const RaycastFilter& filter) {
    return filter.hitTriggers ? detail::group::kSolid | detail::group::kTrigger : detail::group::kSolid;
}

const detail::WorldObject* IgnoredBy(const RaycastFilter& filter) {
    return filter.ignore ? detail::PhysicsWorld::ProxyOf(*filter.ignore) : nullptr;
}

std::optional<RaycastHit> HitOf(const detail::RayHit& found, float maxDistance) {
    if (!found.object)
        return std::nullopt;
    // A body maps the part to the collider that supplied it, falling back to its first solid for
    // an index out of range and to null when it has none. An object standing on its own ignores
    // the part.
    const detail::ColliderProxy* proxy = detail::WorldObjectOf(*found.object).ColliderAt(found.part);
    if (!proxy)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = proxy->collider;
    hit.body = proxy->collider->AttachedBody();
    hit.point = detail::FromBt(found.point);
    hit.normal = detail::FromBt(found.normal);
    // The fraction runs along a segment maxDistance long, so 0.25 of 80 is 20 whatever the length
    // of the caller's direction.
    hit.distance = found.fraction * maxDistance;
    return hit;
}

/// A ray from the engine's side turned into `cast`'s segment, mask and ignored carrier, and back.
template <typename Cast>
std::optional<RaycastHit> CastAlong(detail::PhysicsWorld& world, const Vector3& origin,
                                    const Vector3& direction, float maxDistance, const RaycastFilter& filter,
                                    Cast cast) {
    const float length = glm::length(direction);
    // This also guards the division below against a zero direction.
    if (length <= 0 || maxDistance <= 0)
        return std::nullopt;
    const btVector3 from = detail::ToBt(origin);
    // Scaling by maxDistance / length normalises and stretches at once: direction (0, 0, 2) with
    // maxDistance 10 is multiplied by 5 and ends 10 units from the origin.
    const btVector3 to = detail::ToBt(origin + direction * (maxDistance / length));
    // Colliders enabled since the last step may still wait to be built, so the flush has to come
    // before the cast.
    world.Flush();
    return HitOf(cast(from, to, MaskOf(filter), IgnoredBy(filter)), maxDistance);
}

} // namespace

PhysicsSystem::PhysicsSystem()
    : m_world(std::make_unique<detail::PhysicsWorld>()), m_pairs(std::make_unique<detail::PairTracker>()) {
    // Joining needs the world, which the initialisers above have already created.
    AdoptLiveComponents();
}

PhysicsSystem::~PhysicsSystem() {
    // Members are destroyed in reverse order, which would take m_pairs first; the reset takes the
    // world down while the tracker still exists.
    m_world.reset();
}

PhysicsSystem* PhysicsSystem::Current() {
    return Engine::FindRunningSystem<PhysicsSystem>();
}

void PhysicsSystem::AdoptLiveComponents() {
    Engine* engine = Engine::Current();
    if (!engine)
        return;
    for (const Scene* scene : {&engine->ActiveScene(), &engine->KeptScene()}) {
        // Bodies first, so that each collider finds the body it belongs to.
        std::vector<RigidBody*> bodies;
        CollectLive(*scene, bodies);
        for (RigidBody* body : bodies)
            Join(*body);
        std::vector<Collider*> colliders;
        CollectLive(*scene, colliders);
        for (Collider* collider : colliders)
            Join(*collider);
    }
}

void PhysicsSystem::FixedStep(float fixedDelta) {
    const auto start = Clock::now();
    m_world->Sync(fixedDelta);
    m_pairs->NoteIdlePairs();
    const auto synced = Clock::now();
    m_world->Step(fixedDelta);
    const auto stepped = Clock::now();
    // The changes are read from the manifolds this step has just left, and kept in a local list
    // until the world is up to date.
    const std::vector<detail::PairEvent> events = m_pairs->Diff(*m_world->Bullet().getDispatcher());
    const auto diffed = Clock::now();
    m_world->WriteBack();
    m_world->RestMoved();
    const auto written = Clock::now();
    // Sync is the time on both sides of the step: 1 ms before and 0.5 ms after are recorded as
    // 0.0015.
    m_profile = {Seconds(synced - start) + Seconds(written - diffed), Seconds(stepped - synced),
                 Seconds(diffed - stepped)};
    m_total.sync += m_profile.sync;
    m_total.bullet += m_profile.bullet;
    m_total.events += m_profile.events;
    ++m_steps;
    // Handlers may call back into this system, for example by disabling a collider, so they run
    // after the placements, profile and step count are complete.
    m_pairs->Dispatch(events, *m_world);
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, const RaycastFilter& filter) {
    return CastAlong(
        *m_world, origin, direction, maxDistance, filter,
        [&](const btVector3& from, const btVector3& to, int mask, const detail::WorldObject* ignore) {
            return detail::CastRay(m_world->Bullet(), from, to, mask, ignore);
        });
}

std::optional<RaycastHit> PhysicsSystem::RaycastBodies(const Vector3& origin, const Vector3& direction,
                                                       float maxDistance, const RaycastFilter& filter) {
    return CastAlong(
        *m_world, origin, direction, maxDistance, filter,
        [&](const btVector3& from, const btVector3& to, int mask, const detail::WorldObject* ignore) {
            return detail::CastRayAmong(m_world->BodyTargets(), from, to, mask, ignore);
        });
}

std::vector<std::optional<RaycastHit>> PhysicsSystem::RaycastBundle(std::span<const Vector3> origins,
                                                                    const Vector3& direction,
                                                                    float maxDistance,
                                                                    const RaycastFilter& filter) {
    // There is one slot for each origin, empty until a hit fills it, so the early return still
    // matches the input: three origins and a zero direction give three empty results.
    std::vector<std::optional<RaycastHit>> hits(origins.size());
    const float length = glm::length(direction);
    if (origins.empty() || length <= 0 || maxDistance <= 0)
        return hits;
    // The rays share one offset, so they are parallel and equally long, and one maxDistance
    // converts every fraction back to a distance.
    const Vector3 reach = direction * (maxDistance / length);
    detail::RayBundle& bundle = m_world->Bundle();
    // The bundle is kept by the world and reused, so segments from an earlier call must go before
    // new ones are added.
    bundle.segments.clear();
    for (const Vector3& origin : origins)
        bundle.segments.push_back({detail::ToBt(origin), detail::ToBt(origin + reach)});
    m_world->Flush();
    detail::CastRays(m_world->Broadphase(), bundle, MaskOf(filter), IgnoredBy(filter));
    // Hit i is stored for origin i, so CastRays must keep the order of the segments and leave no
    // more hits than there are origins.
    for (std::size_t i = 0; i < bundle.hits.size(); ++i)
        hits[i] = HitOf(bundle.hits[i], maxDistance);
    return hits;
}

RigidBody* PhysicsSystem::FindBodyWithTag(std::string_view tag) const {
    return m_world->FindBody([&](const RigidBody& body) { return body.Owner().CompareTag(tag); });
}

bool PhysicsSystem::BodyNear(const RigidBody& body, const Vector3& point, float reach) const {
    // The reach is passed squared, 3 as 9. A body outside the world has no proxy and is near
    // nothing.
    return body.m_proxy &&
           detail::PhysicsWorld::BoundsWithin(*body.m_proxy, detail::ToBt(point), reach * reach);
}

bool PhysicsSystem::SphereTouches(const RigidBody& body, const Vector3& center, float radius) {
    return body.m_proxy && m_world->SphereTouches(*body.m_proxy, detail::ToBt(center), radius);
}

bool PhysicsSystem::BoxTouches(const RigidBody& body, const Vector3& center, const Quaternion& rotation,
                               const Vector3& half) {
    return body.m_proxy && m_world->BoxTouches(*body.m_proxy, detail::ToBt(center), detail::ToBt(rotation),
                                               detail::ToBt(half));
}

Vector3 PhysicsSystem::Gravity() const {
    return detail::FromBt(m_world->Gravity());
}

void PhysicsSystem::SetGravity(const Vector3& gravity) {
    m_world->SetGravity(detail::ToBt(gravity));
}

void PhysicsSystem::Join(Collider& collider) {
    m_world->AddCollider(collider);
}

void PhysicsSystem::Leave(Collider& collider) {
    // Forget needs the proxy, so the exits are gathered before the collider is removed; they are
    // sent last, when handlers can no longer find it in the world.
    const std::vector<detail::PairEvent> exits = m_pairs->Forget(*collider.m_proxy);
    m_world->RemoveCollider(*collider.m_proxy);
    m_pairs->Send(exits);
}

void PhysicsSystem::Rebuild(Collider& collider) {
    // A pending collider has not had its fields read yet, so the coming build picks up the new
    // values by itself.
    if (collider.m_proxy->pending)
        return;
    // With the trigger flag unchanged, the shape can be replaced without a leave and join, and so
    // without the exits that Leave would send.
    if (collider.m_proxy->trigger == collider.isTrigger) {
        m_world->RebuildCollider(*collider.m_proxy);
        return;
    }
    // Turning into a trigger or out of one changes every pair it has: leave and join again.
    Leave(collider);
    Join(collider);
}

void PhysicsSystem::Join(RigidBody& body) {
    m_world->AddBody(body);
}

// The proxy is used unchecked here and in ApplyKinematic: RigidBody tests it before either call.
void PhysicsSystem::Leave(RigidBody& body) {
    m_world->RemoveBody(*body.m_proxy);
}

void PhysicsSystem::ApplyKinematic(RigidBody& body) {
    m_world->SetKinematic(*body.m_proxy, body.isKinematic);
}

} // namespace bg
