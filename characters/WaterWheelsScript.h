#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

/// Swaps a wheel for its water variant while it is in water, one frame after it enters or leaves a
/// volume tagged "Water". Overlapping volumes are not counted: leaving any of them dries the wheel.
class WaterWheelsScript : public bg::Behaviour {
public:
    bg::Ref<bg::SceneObject> WaterTyre; ///< inactive while the wheel is dry

    static void Describe(bg::ClassBuilder<WaterWheelsScript>& c);

protected:
    void OnTriggerEnter(bg::Collider& other) override;
    void OnTriggerExit(bg::Collider& other) override;

private:
    bg::Sequence Swap(bg::Ref<bg::SceneObject> other, bool wet);
    /// Wet or dry, when `other` is a water volume.
    void Apply(const bg::SceneObject& other, bool wet);
};
