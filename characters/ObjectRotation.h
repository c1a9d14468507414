#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

/// Spins a prop about its own X, Y and/or Z axes.
class ObjectRotation : public bg::Behaviour {
public:
    static inline bg::Ref<ObjectRotation> Instance;

    float speed = 0; ///< degrees per second of scaled time
    bool x = false;
    bool y = false;
    bool z = false;

    static void Describe(bg::ClassBuilder<ObjectRotation>& c);

protected:
    void OnFirstActive() override;
    void OnFrame() override;
};
