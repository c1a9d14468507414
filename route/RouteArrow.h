#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <vector>

/// The HUD's pointer to the next route target of the bus being driven: the nearest checkpoint,
/// stop or fuel pump still to be reached in the level being played, with its distance. Each
/// stretch of a route appears as the stop before it opens, so "nearest still to be reached" is
/// the next one along the road. Pointer, distance and the panel image on this object hide while
/// nothing is left to reach.
class RouteArrow : public bg::Behaviour {
public:
    std::vector<bg::Ref<bg::SceneObject>> routes; ///< every level's route; the active one counts
    bg::Ref<bg::SceneObject> viewer;  ///< straight up on the HUD is where this faces: the driving camera
    bg::Ref<bg::SceneObject> pointer; ///< turned about Z to the target's bearing
    bg::Ref<bg::Text> distance;       ///< whole metres to the target

    /// Degrees, seen from above, from `forward` to the way from `from` to `to`: positive to the
    /// right, in (-180, 180]; 0 when either has no horizontal extent.
    static float Bearing(const bg::Vector3& from, const bg::Vector3& forward, const bg::Vector3& to);
    /// The target under `route` nearest to `from` on the ground plane, or null when none is left:
    /// an active trigger volume the bus still reacts to (a checkpoint by tag or capsule shape, a
    /// stop or a pump whose volume is armed).
    static bg::SceneObject* NextTarget(const bg::SceneObject& route, const bg::Vector3& from);

    static void Describe(bg::ClassBuilder<RouteArrow>& c);

protected:
    // After the frame's movement, so the pointer matches what is drawn.
    void OnLateFrame() override;

private:
    bg::SceneObject* ActiveRoute() const;
    void Show(bool shown);
};
