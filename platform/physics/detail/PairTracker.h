#pragma once

#include "platform/core/Math.h"

#include <compare>
#include <cstdint>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace bg {
class Collider;
class SceneObject;
} // namespace bg

namespace bg::detail {

struct ColliderProxy;
class PhysicsWorld;

/// Two colliders by their ids, lower first: the order events are sent in.
struct PairKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    auto operator<=>(const PairKey&) const = default;
};

/// A change of one pair, with what its handlers need captured when it was found.
struct PairEvent {
    enum class Kind { TriggerEnter, TriggerExit, ContactBegan, ContactEnded };
    Kind kind = Kind::TriggerEnter;
    PairKey key;
    Collider* low = nullptr;
    Collider* high = nullptr;
    /// The body's object, when a collider sits below it; its behaviours hear the event too.
    SceneObject* lowBody = nullptr;
    SceneObject* highBody = nullptr;
    // Contacts only.
    Vector3 point{0};
    Vector3 normal{0};   // toward the low collider
    Vector3 velocity{0}; // low's velocity minus high's, before the step
};

/// Knows which collider pairs touch and turns the dispatcher's manifolds into enter, exit and
/// contact events: a pair touches while one of its manifolds has a contact point.
class PairTracker {
public:
    /// Before a step: marks known pairs whose objects both sleep. Bullet skips those, so they stand.
    void NoteIdlePairs();
    /// After a step: the changes since the last one, in pair order. Clears trigger manifolds, whose
    /// stale points would otherwise delay exits by several steps.
    std::vector<PairEvent> Diff(btDispatcher& dispatcher);
    /// Sends the events in order, each committed first; a pair whose collider has left in the meantime
    /// is skipped.
    void Dispatch(const std::vector<PairEvent>& events, const PhysicsWorld& world);
    /// Forgets the pairs of a collider leaving the world and returns its trigger exits, to Send.
    std::vector<PairEvent> Forget(const ColliderProxy& proxy);
    /// Sends events already committed (the exits from Forget).
    void Send(const std::vector<PairEvent>& events) const;

private:
    struct Pair {
        PairKey key;
        ColliderProxy* low;
        ColliderProxy* high;
        bool trigger;
        bool idle;
    };
    struct Sighting {
        PairKey key;
        ColliderProxy* low;
        ColliderProxy* high;
        bool trigger;
        const btPersistentManifold* manifold; // null for an idle pair carried over
        int point;
        bool lowIsBody0;
    };

    void See(ColliderProxy& a, ColliderProxy& b, const btPersistentManifold& manifold, int point);
    PairEvent Began(const Sighting& sighting) const;
    bool Commit(const PairEvent& event, const PhysicsWorld& world);
    bool Holds(const PairKey& key) const;
    void Send(const PairEvent& event) const;

    std::vector<Pair> m_pairs; // sorted by key
    std::vector<Sighting> m_seen;
};

} // namespace bg::detail
