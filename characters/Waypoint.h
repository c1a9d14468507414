#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

class PedestrianSystemManager;

/// One point of a pedestrians' walking chain, on an object tagged "Waypoint". It needs no volume:
/// spawner zones find it in the waypoint grid, and pedestrians reach it by distance.
class Waypoint : public bg::Behaviour {
public:
    bg::Ref<PedestrianSystemManager> manager;
    bg::Ref<Waypoint> nextWaypoint; ///< empty at the end of a chain

    /// The next waypoint's object, or empty at the end of the chain.
    bg::Ref<bg::SceneObject> GetNextWaypoint() const;
    /// Copies one of the manager's templates here, heading for the next waypoint, unless the
    /// manager's cap is reached (then logs "FULL").
    void Instatiate_Pedestrian();

    static void Describe(bg::ClassBuilder<Waypoint>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
