#pragma once

#include "platform/core/Behaviour.h"

class Pedestrian;

/// A pedestrian's reaction to the bus coming close, on a child of the pedestrian that carries the
/// larger proximity volume: it stops, raises a hand and faces the bus, and walks on once it passed.
class TriggerController : public bg::Behaviour {
protected:
    void OnTriggerEnter(bg::Collider& other) override;
    void OnTriggerExit(bg::Collider& other) override;

private:
    /// The parent's walker, or null when there is none or it has been run over.
    Pedestrian* LivePedestrian() const;
    void Play(const char* state) const;
};
