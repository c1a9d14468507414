#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <vector>

/// What the boarding and alighting walkers share: off in the scene until the door operation
/// enables them, they then walk their figure along `points` and, within reach of the last one,
/// put it at `Passenger_Point` and call Arrived.
class PassengerWalker : public bg::Behaviour {
public:
    std::vector<bg::Ref<bg::SceneObject>> points; ///< the path in walking order; at least one
    float speed = 0;                              ///< scene units per second of scaled time
    bg::Ref<bg::SceneObject> Passenger_Point;     ///< where the figure ends: its seat or its place

    static void Describe(bg::ClassBuilder<PassengerWalker>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;
    /// The figure has just been put at `Passenger_Point`.
    virtual void Arrived() = 0;

private:
    void pick();
    void Walk(float step);

    int m_counter = 0;
    bool m_iswalk = false;
    bg::Ref<bg::SceneObject> m_destination;
};
