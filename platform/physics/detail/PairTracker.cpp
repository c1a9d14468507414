/*
 * Turns the contact manifolds left by a physics step into enter, exit and contact events, by
 * merging two lists sorted by pair key: the pairs sighted now and the pairs already known. Idle
 * pairs are marked before the step, Diff compares after it, and Dispatch then commits and sends
 * one event at a time. Diff leaves the known pairs as they are; Commit updates them just before an
 * event's handlers run. Handlers may change the world, so each commit and each call checks again
 * that the pair still stands.
 */
#include "platform/physics/detail/PairTracker.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BodyProxy.h"
#include "platform/physics/detail/Bullet.h"
#include "platform/physics/detail/ColliderProxy.h"
#include "platform/physics/detail/PhysicsWorld.h"

#include <algorithm>

namespace bg::detail {
namespace {

using Kind = PairEvent::Kind;

// Null when the collider sits on the body's own object: Send notifies the owner and then the
// body's object, and would otherwise call the same behaviours twice.
SceneObject* BodyObjectOf(const ColliderProxy& proxy) {
    if (!proxy.body)
        return nullptr;
    SceneObject& object = proxy.body->component->Owner();
    return &object == &proxy.collider->Owner() ? nullptr : &object;
}

PairEvent MakeEvent(Kind kind, const PairKey& key, const ColliderProxy& low, const ColliderProxy& high) {
    PairEvent event;
    event.kind = kind;
    event.key = key;
    event.low = low.collider;
    event.high = high.collider;
    event.lowBody = BodyObjectOf(low);
    event.highBody = BodyObjectOf(high);
    return event;
}

/// Velocity of a collider's body at a world point; dynamic bodies as they were before the step.
btVector3 VelocityAt(const ColliderProxy& proxy, const btVector3& point) {
    if (!proxy.body)
        return btVector3(0, 0, 0);
    const BodyProxy& body = *proxy.body;
    const bool before = !body.kinematic;
    // The solver has already changed a dynamic body's velocity by now, so the impact is read from
    // what Step saved. Bullet derives a kinematic body's velocity within the step, so that one is
    // read after it.
    const btVector3 linear = before ? body.linearBeforeStep : body.rigid->getLinearVelocity();
    const btVector3 angular = before ? body.angularBeforeStep : body.rigid->getAngularVelocity();
    // A spin of (0, 0, 2) seen 3 units along x from the centre adds (0, 6, 0) to the linear
    // velocity.
    return linear + angular.cross(point - body.rigid->getCenterOfMassPosition());
}

/// Calls `call` on each live behaviour of `object` while `stillOn` holds.
template <typename Call, typename Check>
void Notify(SceneObject* object, const Check& stillOn, const Call& call) {
    if (!object)
        return;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(&object->ComponentAt(i));
        if (!behaviour || !behaviour->IsLive())
            continue;
        // Asked before each call, not once per object: the previous behaviour may have ended the
        // pair.
        if (!stillOn())
            return;
        Lifecycle::Guarded(*behaviour, [&] { call(*behaviour); });
    }
}

} // namespace

void PairTracker::NoteIdlePairs() {
    for (Pair& pair : m_pairs) {
        const btCollisionObject* a = pair.low->CurrentObject();
        const btCollisionObject* b = pair.high->CurrentObject();
        // With one side awake, Bullet tests the pair and its manifold decides; a missing object
        // leaves the pair not idle.
        pair.idle = a && b && !a->isActive() && !b->isActive();
    }
}

void PairTracker::See(ColliderProxy& a, ColliderProxy& b, const btPersistentManifold& manifold, int point) {
    // Ids 7 and 3 give the key {3, 7} in either order, so a pair has one key. Whether the low side
    // was body 0 is kept, as it decides the normal's sign in Began.
    const bool aLow = a.id < b.id;
    ColliderProxy& low = aLow ? a : b;
    ColliderProxy& high = aLow ? b : a;
    m_seen.push_back({{low.id, high.id}, &low, &high, low.trigger || high.trigger, &manifold, point, aLow});
}

std::vector<PairEvent> PairTracker::Diff(btDispatcher& dispatcher) {
    m_seen.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold.getNumContacts();
        if (points == 0)
            continue;
        const WorldObject& a = WorldObjectOf(*manifold.getBody0());
        const WorldObject& b = WorldObjectOf(*manifold.getBody1());
        // A compound's points may come from different parts, hence different colliders.
        const int looked = a.HasParts() || b.HasParts() ? points : 1;
        for (int p = 0; p < looked; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            ColliderProxy* ca = a.ColliderAt(point.m_index0);
            ColliderProxy* cb = b.ColliderAt(point.m_index1);
            if (ca && cb)
                See(*ca, *cb, manifold, p);
        }
        const int flags = manifold.getBody0()->getCollisionFlags() | manifold.getBody1()->getCollisionFlags();
        // Cleared only after the sightings are taken. They keep a pointer to the manifold, but
        // Began reads no point of a trigger pair.
        if (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            manifold.clearManifold();
    }
    // Sleeping pairs get no new points, and a trigger's manifold was emptied after an earlier
    // step; without these entries they would look ended.
    for (const Pair& pair : m_pairs)
        if (pair.idle)
            m_seen.push_back({pair.key, pair.low, pair.high, pair.trigger, nullptr, 0, true});
    // Stable, so among equal keys the first point found stays in front and a carried-over entry
    // comes last. The front one survives, and four points of one pair make one event.
    std::stable_sort(m_seen.begin(), m_seen.end(),
                     [](const Sighting& x, const Sighting& y) { return x.key < y.key; });
    m_seen.erase(std::unique(m_seen.begin(), m_seen.end(),
                             [](const Sighting& x, const Sighting& y) { return x.key == y.key; }),
                 m_seen.end());

    std::vector<PairEvent> events;
    auto seen = m_seen.begin();
    auto known = m_pairs.begin();
    // Walks both sorted lists together. Seen {1,2}, {1,5} against known {1,2}, {3,4} passes over
    // {1,2}, begins {1,5} and ends {3,4}.
    while (seen != m_seen.end() || known != m_pairs.end()) {
        if (known == m_pairs.end() || (seen != m_seen.end() && seen->key < known->key)) {
            events.push_back(Began(*seen++));
        } else if (seen == m_seen.end() || known->key < seen->key) {
            events.push_back(MakeEvent(known->trigger ? Kind::TriggerExit : Kind::ContactEnded, known->key,
                                       *known->low, *known->high));
            ++known;
        } else {
            ++seen;
            ++known;
        }
    }
    return events;
}

PairEvent PairTracker::Began(const Sighting& sighting) const {
    PairEvent event = MakeEvent(sighting.trigger ? Kind::TriggerEnter : Kind::ContactBegan, sighting.key,
                                *sighting.low, *sighting.high);
    if (sighting.trigger || !sighting.manifold)
        return event;
    const btManifoldPoint& point = sighting.manifold->getContactPoint(sighting.point);
    const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    // Bullet's normal points from body 1 toward body 0.
    const btVector3 normal = sighting.lowIsBody0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    event.point = FromBt(at);
    event.normal = FromBt(normal);
    event.velocity = FromBt(VelocityAt(*sighting.low, at) - VelocityAt(*sighting.high, at));
    return event;
}

bool PairTracker::Holds(const PairKey& key) const {
    const auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                                     [](const Pair& p, const PairKey& k) { return p.key < k; });
    return at != m_pairs.end() && at->key == key;
}

bool PairTracker::Commit(const PairEvent& event, const PhysicsWorld& world) {
    const auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), event.key,
                                     [](const Pair& p, const PairKey& k) { return p.key < k; });
    const bool held = at != m_pairs.end() && at->key == event.key;
    if (event.kind == Kind::TriggerExit || event.kind == Kind::ContactEnded) {
        // The pair was forgotten in the meantime, and Forget has already returned its trigger
        // exit; a second one must not go out.
        if (!held)
            return false;
        m_pairs.erase(at);
        return true;
    }
    // An earlier handler may have taken either collider out of the world since the step.
    ColliderProxy* low = world.Find(event.key.low);
    ColliderProxy* high = world.Find(event.key.high);
    if (held || !low || !high)
        return false;
    // Inserting at the lower bound keeps m_pairs sorted, which Diff's merge and both binary
    // searches rely on.
    m_pairs.insert(at, {event.key, low, high, event.kind == Kind::TriggerEnter, false});
    return true;
}

// Committing one by one, not all up front, means that a collider leaving during an early handler
// finds no pair whose enter has yet to be sent, so Forget returns no exit for it.
void PairTracker::Dispatch(const std::vector<PairEvent>& events, const PhysicsWorld& world) {
    for (const PairEvent& event : events)
        if (Commit(event, world))
            Send(event);
}

std::vector<PairEvent> PairTracker::Forget(const ColliderProxy& proxy) {
    std::vector<PairEvent> exits;
    // Exits are gathered here and sent by the caller: a handler run inside this loop could change
    // m_pairs while it is being walked.
    std::erase_if(m_pairs, [&](const Pair& pair) {
        if (pair.low != &proxy && pair.high != &proxy)
            return false;
        if (pair.trigger)
            exits.push_back(MakeEvent(Kind::TriggerExit, pair.key, *pair.low, *pair.high));
        return true;
    });
    return exits;
}

void PairTracker::Send(const std::vector<PairEvent>& events) const {
    for (const PairEvent& event : events)
        Send(event);
}

void PairTracker::Send(const PairEvent& event) const {
    // This kind serves Commit alone: once the pair is dropped, the next touch counts as new.
    if (event.kind == Kind::ContactEnded)
        return;
    // Enters and contacts stop once a handler has ended the pair (say, by deactivating an object).
    const bool ends = event.kind == Kind::TriggerExit;
    // An exit's pair is already erased, so Holds would stop it.
    const auto stillOn = [&] { return ends || Holds(event.key); };
    const auto side = [&](Collider& self, Collider& other, SceneObject* body, float sign) {
        const auto call = [&](Behaviour& behaviour) {
            if (event.kind == Kind::TriggerEnter) {
                behaviour.OnTriggerEnter(other);
            } else if (ends) {
                behaviour.OnTriggerExit(other);
            } else {
                Contact contact;
                contact.other = &other;
                contact.point = event.point;
                // Each side gets the normal pointing toward itself and its own velocity minus the
                // other's. A low collider resting on top of a high one gets (0, 1, 0), the high
                // one (0, -1, 0).
                contact.normal = event.normal * sign;
                contact.relativeVelocity = event.velocity * sign;
                contact.relativeSpeed = glm::length(event.velocity);
                behaviour.OnContact(contact);
            }
        };
        Notify(&self.Owner(), stillOn, call);
        Notify(body, stillOn, call);
    };
    side(*event.low, *event.high, event.lowBody, 1);
    side(*event.high, *event.low, event.highBody, -1);
}

} // namespace bg::detail
