#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/RegistryFwd.h"

namespace bg {

/// Walks its object over the NavSurface it stands on: straight towards its destination at
/// `speed`, turning about world Y towards where it goes at `angularSpeed`, until it is within
/// `stoppingDistance`. Moves in OnFrame by scaled time, in X and Z only; off every surface it
/// stands still.
class NavAgent : public Behaviour {
public:
    float speed = 3.5f;         ///< metres per second
    float angularSpeed = 120;   ///< degrees per second
    float stoppingDistance = 0; ///< metres

    /// Sets off towards the point of its surface nearest to `target`. False, and nothing
    /// changes, when the agent does not stand on a surface.
    bool SetDestination(const Vector3& target);
    /// Whether its object stands on an enabled NavSurface.
    bool IsOnNavMesh() const;
    /// True from SetDestination until it arrives.
    bool HasPath() const { return m_hasPath; }
    /// The latest destination set, on its surface.
    const Vector3& Destination() const { return m_destination; }
    /// Turns about world Y towards `direction` at `angularSpeed`, for this frame's time; the agent
    /// does so itself while it goes, and this lets it face a way while it stands.
    void TurnTowards(const Vector3& direction);

    static void Describe(ClassBuilder<NavAgent>& c);

protected:
    void OnFrame() override;

private:
    Vector3 m_destination{0};
    bool m_hasPath = false;
};

} // namespace bg
