#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

/// A pedestrian's reaction to being run over by the bus: death sound and animation, stop, its hit
/// volume off, and removal 10 seconds later without lowering the manager's count.
class CharacterScript : public bg::Behaviour {
public:
    /// True once the bus has run this pedestrian over.
    bool WasHit() const { return m_hit; }

protected:
    void OnTriggerEnter(bg::Collider& other) override;

private:
    bg::Sequence Hit();

    bool m_hit = false;
};
