#pragma once

#include "characters/HitBox.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

/// A pedestrian's reaction to being run over by the bus: death sound and animation, stop, its hit
/// box off, and removal 10 seconds later without lowering the manager's count.
class CharacterScript : public bg::Behaviour, public RunOverReaction {
public:
    /// True once the bus has run this pedestrian over.
    bool WasHit() const { return m_hit; }

    void OnRunOver() override;

private:
    bg::Sequence Hit();

    bool m_hit = false;
};
