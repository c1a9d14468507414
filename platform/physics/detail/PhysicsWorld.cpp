/*
 * Keeps a Bullet world in line with the scene's colliders and bodies, and writes simulated poses
 * back to the scene. A solid collider below a body becomes part of that body's compound shape;
 * triggers and bodiless colliders get a collision object of their own. Sync builds pending
 * colliders and pushes changed settings and poses, which it finds by comparing stored copies and
 * version counters; Step simulates; WriteBack then copies the results out. Adding, removing and
 * rebuilding are refused while the world steps, and a body is out of the world while its compound
 * is replaced.
 */
#include "platform/physics/detail/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bg::detail {
namespace {

// Bullet takes a mass of 0 to mean an immovable body, so a dynamic body's mass is raised to at
// least this.
constexpr float kMinMass = 1e-3f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would stop slowly rolling bodies dead; these catch only rest.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
// Inertia factor for a body without solid colliders (a point mass would spin without limit).
constexpr float kBareInertia = 0.1f;

std::uint64_t VersionOf(const SceneObject& object) {
    return object.GetTransform().Version();
}

/// Bullet scales velocity by (1 - b)^dt each step; this b takes away drag * dt per step.
float BulletDamping(float drag, float dt) {
    // With drag 2 and dt 0.02 a step should keep 0.96 of the velocity: b = 1 - 0.96^50, about
    // 0.87, and (1 - 0.87)^0.02 gives 0.96 again.
    if (drag <= 0 || dt <= 0)
        return 0;
    const float kept = 1 - drag * dt;
    // Drag that would take everything within one step means full damping; a negative base would
    // also turn the power below into NaN.
    if (kept <= 0)
        return 1;
    return std::clamp(1 - std::pow(kept, 1 / dt), 0.0f, 1.0f);
}

// The last item fills the gap and takes over its index, so removal is quick but the order changes.
// The item is destroyed here, so callers do this after their last use of it.
template <typename T> void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    const std::size_t at = item.index;
    std::swap(list[at], list.back());
    list[at]->index = at;
    list.pop_back();
}

// The sphere is in the body's own space, so it holds while the body moves and is fitted again only
// when parts change.
void FitBounds(BodyProxy& body) {
    body.compound->getBoundingSphere(body.boundsCenter, body.boundsRadius);
}

void AddUnique(std::vector<BodyProxy*>& list, BodyProxy* body) {
    if (body && std::find(list.begin(), list.end(), body) == list.end())
        list.push_back(body);
}

} // namespace

PhysicsWorld::PhysicsWorld() {
    m_world.setGravity(m_gravity);
    // Standing objects get their bounds updated by hand when they move, so sleeping ones cost nothing.
    m_world.setForceUpdateAllAabbs(false);
    m_world.getPairCache()->setOverlapFilterCallback(&m_filter);
    // Bounds of moving things stretch ahead of them, so that the tree is rebuilt less often.
    m_broadphase.m_prediction = 0.5f;
}

PhysicsWorld::~PhysicsWorld() {
    // Components can outlive the world (a system removed first): they must forget it.
    for (auto& proxy : m_colliders) {
        // Bullet's world holds plain pointers, so objects leave it before their proxies free them.
        if (proxy->object)
            m_world.removeCollisionObject(proxy->object.get());
        proxy->collider->m_proxy = nullptr;
    }
    for (auto& body : m_bodies) {
        TakeOut(*body);
        body->component->m_proxy = nullptr;
    }
}

// Stops the program instead of returning, since callers go on to change lists that Bullet is
// walking. The flag is up only during stepSimulation, so handlers that run after Step may add and
// remove freely.
void PhysicsWorld::RequireIdle(const char* what) const {
    if (!m_stepping)
        return;
    Log::Error("Physics: {} while the world was stepping", what);
    std::abort();
}

// Ids count up and are not reused, so the id of a collider that has left gives null, not a newer
// collider.
ColliderProxy* PhysicsWorld::Find(std::uint64_t id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

BodyProxy* PhysicsWorld::ProxyOf(const RigidBody& body) {
    return body.m_proxy;
}

// If several bodies match, the result depends on list order, which SwapRemove changes.
RigidBody* PhysicsWorld::FindBody(const std::function<bool(const RigidBody&)>& match) const {
    for (const auto& body : m_bodies)
        if (match(*body->component))
            return body->component;
    return nullptr;
}

bool PhysicsWorld::SphereTouches(BodyProxy& body, const btVector3& center, btScalar radius) {
    if (!BoundsWithin(body, center, radius * radius))
        return false;
    btSphereShape sphere(radius);
    return ShapeTouches(body, sphere, btTransform(btQuaternion::getIdentity(), center));
}

bool PhysicsWorld::BoxTouches(BodyProxy& body, const btVector3& center, const btQuaternion& rotation,
                              const btVector3& half) {
    // No corner lies farther from the centre than the half diagonal: far boxes go before any turning.
    if (!BoundsWithin(body, center, half.length2()))
        return false;
    const btTransform pose(rotation, center);
    // Absolute rotation entries give the half size of the upright box around the turned one: a
    // half size of (1, 1, 1) turned 45 degrees about y reaches 1.41 along x and z, and 1 along y.
    const btMatrix3x3 reach = pose.getBasis().absolute();
    const btVector3 extent(reach[0].dot(half), reach[1].dot(half), reach[2].dot(half));
    // Not null here: BoundsWithin has already turned away bodies without a handle.
    const btBroadphaseProxy* bounds = body.rigid->getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(center - extent, center + extent, bounds->m_aabbMin, bounds->m_aabbMax))
        return false;
    btBoxShape box(half);
    return ShapeTouches(body, box, pose);
}

bool PhysicsWorld::BoundsWithin(const BodyProxy& body, const btVector3& center, btScalar reach2) {
    // The body's bounds turn away nearly every asker cheaply; only those near it meet its shape.
    const btBroadphaseProxy* bounds = body.solids.empty() ? nullptr : body.rigid->getBroadphaseHandle();
    // A body without solids, or one outside Bullet's world, counts as out of reach.
    if (!bounds)
        return false;
    // Clamping the centre into the bounds gives their nearest point, or the centre itself when
    // inside. For bounds from 0 to 2 and a centre at (5, 1, 1) that is (2, 1, 1), squared distance
    // 9, just within a radius of 3.
    btVector3 nearest = center;
    nearest.setMax(bounds->m_aabbMin);
    nearest.setMin(bounds->m_aabbMax);
    return (nearest - center).length2() <= reach2;
}

bool PhysicsWorld::ShapeTouches(BodyProxy& body, btCollisionShape& shape, const btTransform& pose) {
    // Bodies are mostly boxes: their parts are met by exact overlap, GJK left to other shapes.
    const btCompoundShape& parts = *body.compound;
    const btTransform& placed = body.rigid->getWorldTransform();
    bool allSimple = true;
    for (int i = 0; i < parts.getNumChildShapes(); ++i) {
        // An empty result means that SimpleOverlap has no answer for this kind of shape, which is
        // not the same as no overlap.
        const std::optional<bool> overlap =
            SimpleOverlap(shape, pose, *parts.getChildShape(i), placed * parts.getChildTransform(i));
        if (overlap.value_or(false))
            return true;
        allSimple = allSimple && overlap.has_value();
    }
    // Bullet's slower test is needed only if some part was left undecided. A compound without
    // parts ends here too.
    if (allSimple)
        return false;
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    struct Touch final : btCollisionWorld::ContactResultCallback {
        bool touched = false;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touched = true;
            return 0;
        }
    } touch;
    m_world.contactPairTest(&probe, body.rigid.get(), touch);
    return touch.touched;
}

// Two caches in one: the list is rebuilt when bodies or their parts change, the world centres are
// worked out again when poses have been placed. The span points into the member list, so it does
// not outlive the next rebuild.
std::span<const RayTarget> PhysicsWorld::BodyTargets() {
    if (m_bodyTargetsStale) {
        m_bodyTargetsStale = false;
        m_bodyTargets.clear();
        for (const auto& body : m_bodies)
            if (body->compound->getNumChildShapes() > 0)
                m_bodyTargets.push_back({body->rigid.get(), body->boundsCenter, body->boundsRadius});
        // Made unequal on purpose, so that the check below fills in the centres of the new list.
        m_bodyTargetsPlaced = m_posesPlaced - 1;
    }
    if (m_bodyTargetsPlaced != m_posesPlaced) {
        m_bodyTargetsPlaced = m_posesPlaced;
        for (RayTarget& target : m_bodyTargets)
            target.worldCenter = target.object->getWorldTransform() * target.center;
    }
    return m_bodyTargets;
}

// Starts at the object itself and climbs. A RigidBody without a proxy is passed over, which is how
// a body being removed loses its colliders to the next one up.
BodyProxy* PhysicsWorld::NearestBody(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* body = dynamic_cast<RigidBody*>(&o->ComponentAt(i)); body && body->m_proxy)
                return body->m_proxy;
    return nullptr;
}

// Only registers the collider; its shape and body wait for Flush. The proxy lives behind a
// unique_ptr, so pointers to it hold when the list grows or is reordered.
ColliderProxy& PhysicsWorld::AddCollider(Collider& collider) {
    RequireIdle("a collider joined");
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& proxy = *owned;
    proxy.collider = &collider;
    proxy.id = m_nextId++;
    proxy.trigger = collider.isTrigger;
    proxy.index = m_colliders.size();
    m_colliders.push_back(std::move(owned));
    m_byId.emplace(proxy.id, &proxy);
    m_pending.push_back(&proxy);
    collider.m_proxy = &proxy;
    return proxy;
}

void PhysicsWorld::Flush() {
    if (m_pending.empty())
        return;
    // Checked only when there is work, so a call with nothing pending passes even during a step.
    RequireIdle("colliders were built");
    // Bodies are gathered and rebuilt once at the end: ten new colliders below one body cost one
    // new compound, not ten.
    std::vector<BodyProxy*> rebuild;
    for (ColliderProxy* proxy : m_pending) {
        proxy->pending = false;
        proxy->trigger = proxy->collider->isTrigger;
        Attach(*proxy, NearestBody(proxy->collider->Owner()), rebuild);
    }
    m_pending.clear();
    for (BodyProxy* body : rebuild)
        RebuildBody(*body);
}

void PhysicsWorld::RemoveCollider(ColliderProxy& proxy) {
    RequireIdle("a collider left");
    // The body is rebuilt before the proxy goes, because its old compound points at shapes the
    // proxy owns.
    std::vector<BodyProxy*> rebuild;
    Detach(proxy, rebuild);
    for (BodyProxy* body : rebuild)
        RebuildBody(*body);
    m_byId.erase(proxy.id);
    // Both lists hold plain pointers, which would dangle once SwapRemove destroys the proxy below.
    std::erase(m_awake, &proxy);
    std::erase(m_pending, &proxy);
    proxy.collider->m_proxy = nullptr;
    SwapRemove(m_colliders, proxy);
}

void PhysicsWorld::RebuildCollider(ColliderProxy& proxy) {
    RequireIdle("a collider was rebuilt");
    // Flush will build it from the collider's current values anyway.
    if (proxy.pending)
        return;
    std::vector<BodyProxy*> rebuild;
    // Detach comes first: Attach replaces the pieces and so frees the old shapes, which nothing in
    // Bullet's world may still use.
    Detach(proxy, rebuild);
    Attach(proxy, NearestBody(proxy.collider->Owner()), rebuild);
    for (BodyProxy* body : rebuild)
        RebuildBody(*body);
}

void PhysicsWorld::Attach(ColliderProxy& proxy, BodyProxy* body, std::vector<BodyProxy*>& rebuild) {
    proxy.body = body;
    proxy.carrier = body;
    ShapeBuilder builder(proxy.collider->Owner().GetTransform().LossyScale(), body || proxy.trigger);
    proxy.collider->BuildShape(builder);
    proxy.pieces = builder.Take();
    if (proxy.pieces.empty())
        Log::Warning("{} on '{}' has no shape and takes no part in physics", proxy.collider->ClassName(),
                     proxy.collider->Owner().Path());
    // A solid joins the body's compound. A trigger below a body keeps an object of its own, since
    // it must not push, and only remembers the body that carries it.
    if (body && !proxy.trigger) {
        body->solids.push_back(&proxy);
        AddUnique(rebuild, body);
    } else {
        PlaceAlone(proxy);
    }
}

void PhysicsWorld::Detach(ColliderProxy& proxy, std::vector<BodyProxy*>& rebuild) {
    // The object leaves the world first and is then freed before the compound it points to.
    if (proxy.object) {
        m_world.removeCollisionObject(proxy.object.get());
        proxy.object.reset();
        proxy.compound.reset();
    } else if (proxy.body && !proxy.trigger) {
        // The body's compound still points at this collider's shapes: out of the world until rebuilt.
        TakeOut(*proxy.body);
        std::erase(proxy.body->solids, &proxy);
        AddUnique(rebuild, proxy.body);
    }
    proxy.body = nullptr;
    proxy.carrier = nullptr;
}

void PhysicsWorld::PlaceAlone(ColliderProxy& proxy) {
    if (proxy.pieces.empty())
        return;
    // A single piece is used as it is, with its local pose kept in the offset. Several go into a
    // compound that holds their poses, so the offset becomes identity. SyncAlone applies the same
    // offset on later moves.
    btCollisionShape* shape = proxy.pieces.front().shape.get();
    proxy.offset = proxy.pieces.front().local;
    if (proxy.pieces.size() > 1) {
        proxy.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(proxy.pieces.size()));
        for (const ShapePiece& piece : proxy.pieces)
            proxy.compound->addChildShape(piece.local, piece.shape.get());
        shape = proxy.compound.get();
        proxy.offset = btTransform::getIdentity();
    }
    proxy.object = std::make_unique<btCollisionObject>();
    proxy.object->setCollisionShape(shape);
    // The user pointer is untyped, so it must hold the very base type it is read back as; the cast
    // may shift the address.
    proxy.object->setUserPointer(static_cast<WorldObject*>(&proxy));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (proxy.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    proxy.object->setCollisionFlags(flags);
    const SceneObject& owner = proxy.collider->Owner();
    proxy.object->setWorldTransform(WorldPose(owner) * proxy.offset);
    proxy.placedVersion = VersionOf(owner);
    AddAlone(proxy);
    // Awake for one step, so that pairs with bodies already asleep form too.
    Wake(proxy);
}

void PhysicsWorld::AddAlone(ColliderProxy& proxy) {
    // Bullet takes group and mask when the object is added, so a change of either needs a removal
    // and a new add, as in SyncAlone.
    int g = group::kStatic;
    if (proxy.trigger)
        g = proxy.carrier  ? group::kMovingTrigger
            : proxy.moving ? group::kMovedTrigger
                           : group::kStaticTrigger;
    int mask = group::MaskOf(g);
    if (proxy.trigger && !proxy.collider->meetsTriggers)
        mask &= ~group::kTrigger;
    m_world.addCollisionObject(proxy.object.get(), g, mask);
}

void PhysicsWorld::Wake(ColliderProxy& proxy) {
    proxy.object->forceActivationState(ACTIVE_TAG);
    // The flag keeps a collider from being listed twice when it is woken again before RestMoved.
    if (!proxy.awake) {
        proxy.awake = true;
        m_awake.push_back(&proxy);
    }
}

void PhysicsWorld::RestMoved() {
    // Two sleeping objects are never tested against each other, so resting standing objects are free.
    for (ColliderProxy* proxy : m_awake) {
        // Cleared even when Detach has dropped the object, so that a later Wake can list the proxy
        // again.
        proxy->awake = false;
        if (proxy->object)
            proxy->object->forceActivationState(ISLAND_SLEEPING);
    }
    m_awake.clear();
}

BodyProxy& PhysicsWorld::AddBody(RigidBody& component) {
    RequireIdle("a body joined");
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& body = *owned;
    body.component = &component;
    body.world = &m_world;
    body.carrier = &body;
    body.index = m_bodies.size();
    body.compound = std::make_unique<btCompoundShape>();
    // The mass of 1 is a placeholder until RebuildBody applies the real one. There is no motion
    // state: poses go in through SyncBody and come out through WriteBack.
    body.rigid = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, body.compound.get()));
    body.rigid->setUserPointer(static_cast<WorldObject*>(&body));
    body.rigid->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.kinematic = component.isKinematic;
    body.rigid->setCollisionFlags(body.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    const btTransform pose = WorldPose(component.Owner());
    body.rigid->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the difference between these two poses, so
    // equal ones mean a start without a jump.
    body.rigid->setInterpolationWorldTransform(pose);
    body.placedVersion = VersionOf(component.Owner());
    m_bodies.push_back(std::move(owned));
    // Must be set before the search below, as NearestBody passes over bodies without a proxy.
    component.m_proxy = &body;

    // Colliders already below now belong to this body, unless a nearer body holds them.
    std::vector<BodyProxy*> rebuild{&body};
    std::vector<Collider*> below;
    component.Owner().GetComponentsInChildren(below);
    for (Collider* collider : below) {
        ColliderProxy* proxy = collider->m_proxy;
        // Pending colliders are left to Flush, which looks for the nearest body itself.
        if (proxy && !proxy->pending && proxy->body != &body && NearestBody(collider->Owner()) == &body) {
            Detach(*proxy, rebuild);
            Attach(*proxy, &body, rebuild);
        }
    }
    // The new body is in the list from the start, so even one without colliders gets its mass and
    // goes through PutIn.
    for (BodyProxy* b : rebuild)
        RebuildBody(*b);
    return body;
}

void PhysicsWorld::RemoveBody(BodyProxy& body) {
    RequireIdle("a body left");
    TakeOut(body);
    // From here NearestBody no longer finds this body, so the orphans below go to the next one up
    // or stand alone.
    body.component->m_proxy = nullptr;
    std::vector<ColliderProxy*> orphans;
    for (ColliderProxy* solid : body.solids) {
        // With no body set, Detach leaves this solid alone and does not put the dying body on the
        // rebuild list.
        solid->body = nullptr;
        orphans.push_back(solid);
    }
    body.solids.clear();
    // Carried triggers are not among the solids, so they are looked up in the full list.
    for (auto& proxy : m_colliders)
        if (proxy->trigger && proxy->body == &body)
            orphans.push_back(proxy.get());
    std::vector<BodyProxy*> rebuild;
    for (ColliderProxy* orphan : orphans) {
        Detach(*orphan, rebuild);
        Attach(*orphan, NearestBody(orphan->collider->Owner()), rebuild);
    }
    for (BodyProxy* b : rebuild)
        RebuildBody(*b);
    SwapRemove(m_bodies, body);
    m_bodyTargetsStale = true;
}

void PhysicsWorld::RebuildBody(BodyProxy& body) {
    TakeOut(body);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
    body.partOwners.clear();
    const SceneObject& owner = body.component->Owner();
    const btTransform toBody = WorldPose(owner).inverse();
    for (ColliderProxy* solid : body.solids) {
        const SceneObject& part = solid->collider->Owner();
        const btTransform relative = toBody * WorldPose(part);
        // If the part is at version 12 and the body at 9, 3 is stored, and moving the body as a
        // whole leaves it at 3. The numbers are unsigned, so a difference that wraps still
        // compares correctly.
        solid->placedVersion = VersionOf(part) - VersionOf(owner);
        // A collider's pieces sit side by side in the compound, and partOwners has one entry per
        // child. Solids of 2 and 3 pieces start at 0 and 2, with owners A, A, B, B, B.
        solid->firstPart = compound->getNumChildShapes();
        for (const ShapePiece& piece : solid->pieces) {
            compound->addChildShape(relative * piece.local, piece.shape.get());
            body.partOwners.push_back(solid);
        }
    }
    // The rigid body gets the new shape before the old compound is freed by the next line.
    body.rigid->setCollisionShape(compound.get());
    body.compound = std::move(compound);
    FitBounds(body);
    m_bodyTargetsStale = true;
    // After the shape, since inertia is worked out from it, and before PutIn, since Bullet turns
    // gravity into a force using the mass as it adds the body.
    ApplyMass(body);
    PutIn(body);
}

void PhysicsWorld::TakeOut(BodyProxy& body) {
    // The check allows repeated calls, and covers shapeless kinematic bodies that were not added
    // at all.
    if (body.rigid->isInWorld())
        m_world.removeRigidBody(body.rigid.get());
}

void PhysicsWorld::PutIn(BodyProxy& body) {
    const int g = body.kinematic ? group::kKinematic : group::kDynamic;
    const bool shapeless = body.compound->getNumChildShapes() == 0;
    // A body without a shape (one that only carries triggers) can touch nothing. Kinematic, it
    // stays out of Bullet's world altogether (Step works out its velocity): its point-sized bounds
    // would be re-placed in the broadphase at every step. Dynamic, it falls in the world but pairs
    // with nothing.
    if (!(body.kinematic && shapeless))
        m_world.addRigidBody(body.rigid.get(), g, shapeless ? 0 : group::MaskOf(g));
    // After adding: Bullet puts massless (kinematic) bodies to sleep as it adds them.
    if (body.kinematic) {
        // Bullet skips sleeping bodies when it derives kinematic velocities, so these are kept
        // awake.
        body.rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.rigid->forceActivationState(ACTIVE_TAG);
        body.rigid->setDeactivationTime(0);
    }
}

void PhysicsWorld::ApplyMass(BodyProxy& body) {
    // Keeps the component's own value, not the raised one: SyncBody compares against it, and a
    // mass of 0 would otherwise look changed and wake the body at every step.
    body.mass = body.component->mass;
    if (body.kinematic) {
        body.rigid->setMassProps(0, btVector3(0, 0, 0));
    } else {
        const float mass = std::max(body.mass, kMinMass);
        // Used as it stands only by a shapeless body: mass 2 gives 0.2 on each axis. With parts,
        // the compound overwrites it.
        btVector3 inertia(mass * kBareInertia, mass * kBareInertia, mass * kBareInertia);
        if (body.compound->getNumChildShapes() > 0)
            body.compound->calculateLocalInertia(mass, inertia);
        body.rigid->setMassProps(mass, inertia);
    }
    // setMassProps changes only the local inertia; this brings the world-space tensor in line with
    // it.
    body.rigid->updateInertiaTensor();
}

void PhysicsWorld::ApplyGravity(BodyProxy& body) {
    body.gravity = body.component->useGravity;
    const int flags = body.rigid->getFlags();
    if (body.gravity) {
        body.rigid->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body.rigid->setGravity(m_gravity);
    } else {
        // Without this flag Bullet would give the body the world's gravity again the next time it
        // is added.
        body.rigid->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body.rigid->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyDamping(BodyProxy& body, float dt) {
    body.drag = body.component->drag;
    body.angularDrag = body.component->angularDrag;
    // The coefficients hold for one step length only, so SyncBody works them out again when dt
    // changes.
    body.dampingStep = dt;
    body.rigid->setDamping(BulletDamping(body.drag, dt), BulletDamping(body.angularDrag, dt));
}

void PhysicsWorld::SetKinematic(BodyProxy& body, bool kinematic) {
    RequireIdle("a body switched between kinematic and dynamic");
    if (body.kinematic == kinematic)
        return;
    // Flipping the flag alone leaves a sleeping body with stale velocity, and without the re-add a
    // body that was kinematic when added never gets gravity.
    TakeOut(body);
    // Changed before ApplyMass and PutIn, which read it to choose the mass and the collision
    // group.
    body.kinematic = kinematic;
    const int flags = body.rigid->getCollisionFlags() &
                      ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    body.rigid->setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    ApplyMass(body);
    const btVector3 zero(0, 0, 0);
    body.rigid->setLinearVelocity(zero);
    body.rigid->setAngularVelocity(zero);
    body.rigid->setInterpolationLinearVelocity(zero);
    body.rigid->setInterpolationAngularVelocity(zero);
    body.rigid->clearForces();
    const SceneObject& owner = body.component->Owner();
    const btTransform pose = WorldPose(owner);
    body.rigid->setWorldTransform(pose);
    // Tells BodyTargets that its world centres are out of date.
    ++m_posesPlaced;
    body.rigid->setInterpolationWorldTransform(pose);
    body.placedVersion = VersionOf(owner);
    PutIn(body);
}

void PhysicsWorld::SetGravity(const btVector3& gravity) {
    m_gravity = gravity;
    m_world.setGravity(gravity);
    for (auto& body : m_bodies)
        if (body->gravity) {
            // Bullet's own setGravity passes over sleeping bodies, so each one is set here and
            // woken to react.
            body->rigid->setGravity(gravity);
            body->rigid->activate(true);
        }
}

void PhysicsWorld::Sync(float dt) {
    RequireIdle("the world was synchronised");
    // Flush goes first, so that the loops below meet colliders already built and attached.
    Flush();
    for (auto& body : m_bodies)
        SyncBody(*body, dt);
    for (auto& proxy : m_colliders) {
        if (proxy->object) {
            // Most stand still: only the check is made here, for each of them every step.
            const std::uint64_t version = VersionOf(proxy->collider->Owner());
            if (version != proxy->placedVersion)
                SyncAlone(*proxy, version);
        } else if (proxy->body) {
            SyncParts(*proxy);
        }
    }
}

void PhysicsWorld::SyncBody(BodyProxy& body, float dt) {
    const RigidBody& component = *body.component;
    // Settled first, because the mass check and the handling of a moved pose depend on it.
    if (component.isKinematic != body.kinematic)
        SetKinematic(body, component.isKinematic);
    if (!body.kinematic && component.mass != body.mass) {
        ApplyMass(body);
        body.rigid->activate(true);
    }
    // No wake here, unlike for mass and gravity: a body at rest has no motion to damp.
    if (component.drag != body.drag || component.angularDrag != body.angularDrag || dt != body.dampingStep)
        ApplyDamping(body, dt);
    if (component.useGravity != body.gravity) {
        ApplyGravity(body);
        body.rigid->activate(true);
    }
    const SceneObject& owner = component.Owner();
    const std::uint64_t version = VersionOf(owner);
    // Equal also after a simulated move, as WriteBack stores the version its own write produced;
    // only moves made elsewhere go further.
    if (version == body.placedVersion)
        return;
    body.placedVersion = version;
    const btTransform pose = WorldPose(owner);
    body.rigid->setWorldTransform(pose);
    ++m_posesPlaced;
    if (body.kinematic)
        return; // Bullet derives its velocity from the move
    // Code moved a dynamic body: a teleport, velocity kept.
    body.rigid->setInterpolationWorldTransform(pose);
    body.rigid->activate(true);
}

void PhysicsWorld::SyncAlone(ColliderProxy& proxy, std::uint64_t version) {
    const SceneObject& owner = proxy.collider->Owner();
    proxy.placedVersion = version;
    proxy.object->setWorldTransform(WorldPose(owner) * proxy.offset);
    if (proxy.trigger && !proxy.carrier && !proxy.moving) {
        // A static trigger moved by code: from now on it meets static triggers as a carried one does.
        proxy.moving = true;
        m_world.removeCollisionObject(proxy.object.get());
        AddAlone(proxy);
    }
    // Awake, its bounds follow in the step itself, before any pair is looked at.
    Wake(proxy);
}

void PhysicsWorld::SyncParts(ColliderProxy& proxy) {
    const SceneObject& part = proxy.collider->Owner();
    const SceneObject& owner = proxy.body->component->Owner();
    // A collider on the body's own object cannot move relative to it.
    if (&part == &owner)
        return;
    // A part's version minus its body's changes only when something between them moved.
    const std::uint64_t version = VersionOf(part) - VersionOf(owner);
    if (version == proxy.placedVersion)
        return;
    proxy.placedVersion = version;
    const btTransform relative = WorldPose(owner).inverse() * WorldPose(part);
    // The last argument is true for the final piece only, so the compound's bounds are worked out
    // once and not per piece.
    for (std::size_t i = 0; i < proxy.pieces.size(); ++i)
        proxy.body->compound->updateChildTransform(proxy.firstPart + static_cast<int>(i),
                                                   relative * proxy.pieces[i].local,
                                                   i + 1 == proxy.pieces.size());
    FitBounds(*proxy.body);
    m_bodyTargetsStale = true;
    // A sleeping body would not be tested with its new shape against other sleeping ones.
    proxy.body->rigid->activate(true);
}

void PhysicsWorld::Step(float dt) {
    for (auto& body : m_bodies) {
        // WriteBack needs this for a body that moves and falls asleep within the same step: its
        // last pose must still be written.
        body->wasActive = body->rigid->isActive();
        // PairTracker reads these for contact velocities, as the solver overwrites the current
        // ones.
        body->linearBeforeStep = body->rigid->getLinearVelocity();
        body->angularBeforeStep = body->rigid->getAngularVelocity();
        // What Bullet's step does for the kinematic bodies in its world.
        if (body->kinematic && !body->rigid->isInWorld())
            body->rigid->saveKinematicState(dt);
    }
    m_stepping = true;
    m_world.stepSimulation(dt, 0); // no substeps: exactly one step of dt
    m_stepping = false;
    ++m_posesPlaced;
}

void PhysicsWorld::WriteBack() {
    for (auto& body : m_bodies) {
        // The scene drives kinematic bodies, so nothing is copied back for them. A body asleep
        // both before and after the step has not moved.
        if (body->kinematic || (!body->wasActive && !body->rigid->isActive()))
            continue;
        const btTransform& pose = body->rigid->getWorldTransform();
        Transform& transform = body->component->Owner().GetTransform();
        transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read after the write, which may itself raise the version; otherwise the next Sync would
        // take the simulated move for a teleport and wake the body.
        body->placedVersion = transform.Version();
    }
}

} // namespace bg::detail
