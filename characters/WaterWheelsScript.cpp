#include "characters/WaterWheelsScript.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

void WaterWheelsScript::OnTriggerEnter(bg::Collider& other) {
    StartSequence("WaterEnter", Swap(&other.Owner(), true));
}

void WaterWheelsScript::OnTriggerExit(bg::Collider& other) {
    StartSequence("WaterExit", Swap(&other.Owner(), false));
}

bg::Sequence WaterWheelsScript::Swap(bg::Ref<bg::SceneObject> other, bool wet) {
    co_await bg::NextFrame();
    if (!other || !other->CompareTag("Water"))
        co_return;
    if (auto* wheel = Owner().GetComponent<bg::MeshRenderer>())
        wheel->SetEnabled(!wet);
    WaterTyre->SetActive(wet);
}
