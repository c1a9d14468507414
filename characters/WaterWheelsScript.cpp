#include "characters/WaterWheelsScript.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

void WaterWheelsScript::OnTriggerEnter(bg::Collider& other) {
    StartSequence("WaterEnter", Swap(&other.Owner(), true));
}

void WaterWheelsScript::OnTriggerExit(bg::Collider& other) {
    // Switched off in the water (its bus paused or parked away): no frame passes for it, so it
    // dries at once, and gets wet again once it is back on inside the volume.
    if (!Owner().ActiveInHierarchy()) {
        Apply(other.Owner(), false);
        return;
    }
    StartSequence("WaterExit", Swap(&other.Owner(), false));
}

bg::Sequence WaterWheelsScript::Swap(bg::Ref<bg::SceneObject> other, bool wet) {
    co_await bg::NextFrame();
    if (other)
        Apply(*other, wet);
}

void WaterWheelsScript::Apply(const bg::SceneObject& other, bool wet) {
    if (!other.CompareTag("Water"))
        return;
    if (auto* wheel = Owner().GetComponent<bg::MeshRenderer>())
        wheel->SetEnabled(!wet);
    WaterTyre->SetActive(wet);
}

void WaterWheelsScript::Describe(bg::ClassBuilder<WaterWheelsScript>& c) {
    c.Field("WaterTyre", &WaterWheelsScript::WaterTyre);
}
