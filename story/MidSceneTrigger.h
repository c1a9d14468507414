#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/Sequence.h"

/// Plays a mid-level cutscene, held in the first child, once, when the bus drives into this
/// object's box trigger; the bus stands frozen for `Delay` seconds.
class MidSceneTrigger : public bg::Behaviour {
public:
    float Delay = 0; ///< seconds of scaled time

    void OnTriggerEnter(bg::Collider& other) override;

    static void Describe(bg::ClassBuilder<MidSceneTrigger>& c);

private:
    bg::Sequence PlayCutScene();
};
