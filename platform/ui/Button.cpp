#include "platform/ui/Button.h"

#include "platform/ui/Image.h"

#include <utility>

namespace bg {

bool Button::CanFire() const {
    return interactable && Enabled() && Owner().ActiveInHierarchy();
}

void Button::Press() {
    if (!CanFire())
        return;
    m_pressed = true;
    FireBindings(*this, onPress);
}

void Button::Release() {
    const bool wasPressed = std::exchange(m_pressed, false);
    if (!CanFire())
        return;
    FireBindings(*this, onRelease);
    if (wasPressed)
        FireBindings(*this, onClick);
}

void Button::ReleaseOutside() {
    m_pressed = false;
    if (CanFire())
        FireBindings(*this, onRelease);
}

void Button::Click() {
    Press();
    Release();
}

Color Button::CurrentTint() const {
    if (!interactable)
        return disabledColor;
    return m_pressed ? pressedColor : normalColor;
}

Image* Button::Graphic() const {
    if (Image* set = targetGraphic.Get())
        return set;
    return Owner().GetComponent<Image>();
}

} // namespace bg
