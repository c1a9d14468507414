#pragma once

#include "characters/EditorPath.h"
#include "characters/HitBox.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/Sequence.h"

/// Walks a figure round the points of an EditorPath, turning smoothly toward the point ahead and
/// starting again at the first point after the last. Run over by the bus, it plays "Death", stops,
/// and is deactivated 5 seconds later.
class MovePathScript : public bg::Behaviour, public RunOverReaction {
public:
    bg::Ref<EditorPath> PathFollow;
    int currentWayPointID = 0; ///< index in PathFollow's path_objs of the point headed for
    float speed = 0;           ///< units per second of scaled time
    float rotationSpeed = 5;   ///< each frame the figure turns by this × frame time of its remaining turn

    void OnRunOver() override;

    static void Describe(bg::ClassBuilder<MovePathScript>& c);

protected:
    void OnFrame() override;

private:
    bg::Sequence Hit();

    float m_reachDisance = 1; ///< a point counts as reached within this distance
};
