#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentCache.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <span>

class HitBox;
class PedestrianSystemManager;

/// A pedestrian walking a waypoint chain: it walks forward along its own facing and turns about
/// the vertical toward its target waypoint, taking the next one when it comes within reach of it.
class Pedestrian : public bg::Behaviour {
public:
    int movementType = 0;            ///< 0 walking, 1 running; fixed per template
    bg::Ref<bg::SceneObject> target; ///< the waypoint walked to; empty: straight on
    float walkSpeed = 0.2f;          ///< units per second of a walking pedestrian
    float runSpeed = 0.2f;           ///< units per second of a running pedestrian
    float rotationSpeed = 1;

    bool IsRunning() const { return movementType == 1; }
    /// Removes the pedestrian once: the first call lowers `manager`'s live count by one and
    /// destroys this object; later calls do nothing.
    void DestroyPedestrian(const bg::Ref<PedestrianSystemManager>& manager);

    /// The hit box on its object, by which the bus meets it and spawner zones see it; null when
    /// there is none.
    HitBox* Body();

    /// Every live pedestrian, in the order they became live: spawner zones look over them to find
    /// those that walked out.
    static std::span<Pedestrian* const> Live();

    static void Describe(bg::ClassBuilder<Pedestrian>& c);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    /// At its target: heads for the waypoint after it, if the target is a waypoint.
    void TakeNextTarget();

    bool m_isDestroyed = false;
    bg::ComponentCache<HitBox> m_body; ///< found once: zones ask for it of every pedestrian at each look
};
