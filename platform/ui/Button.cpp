#include "platform/ui/Button.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"

namespace bg {

bool Button::CanFire() const {
    return interactable && Enabled() && Owner().ActiveInHierarchy();
}

void Button::Press() {
    if (!CanFire())
        return;
    m_pressed = true;
    Fire(onPress);
}

void Button::Release() {
    const bool wasPressed = std::exchange(m_pressed, false);
    if (!CanFire())
        return;
    Fire(onRelease);
    if (wasPressed)
        Fire(onClick);
}

void Button::Click() {
    Press();
    Release();
}

void Button::Fire(const std::vector<ButtonBinding>& bindings) {
    // A handler may change the list (or destroy this button's object): work on a copy.
    const std::vector<ButtonBinding> calls = bindings;
    for (const ButtonBinding& b : calls) {
        SceneObject* target = b.target.Get();
        if (!target) {
            Log::Error("Button '{}': the target of {}.{} no longer exists", Owner().Path(), b.component,
                       b.operation);
            continue;
        }
        const ClassInfo* info = Registry::Global().Find(b.component);
        const OperationInfo* op = info ? info->FindOperation(b.operation) : nullptr;
        Component* receiver = nullptr;
        for (std::size_t i = 0; op && i < target->ComponentCount() && !receiver; ++i)
            if (target->ComponentAt(i).Class() == info)
                receiver = &target->ComponentAt(i);
        if (!receiver) {
            Log::Error("Button '{}': no {}.{} on '{}'", Owner().Path(), b.component, b.operation,
                       target->Path());
            continue;
        }
        Lifecycle::Guarded(*receiver, [&] { op->call(info->self(receiver), b.argument); });
    }
}

} // namespace bg
