/*
 * Turns pointer presses into runs of the binding lists and derives the tint from the resulting
 * state. Press, the two releases and ShowHeld consult CanFire before firing. m_pressed and
 * m_shownHeld are kept apart, so a finger and another input can hold the look down independently,
 * and KeepShownHeld restores it when the finger leaves first.
 */
#include "platform/ui/Button.h"

#include "platform/core/Registry.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <iterator>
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
    // Cleared before the CanFire test, so a button disabled in mid-press does not stay pressed.
    const bool wasPressed = std::exchange(m_pressed, false);
    if (!CanFire())
        return;
    FireBindings(*this, onRelease);
    KeepShownHeld();
    // A release without an accepted Press stops short of onClick, for example when the button was
    // disabled as the finger went down.
    if (wasPressed)
        FireBindings(*this, onClick);
}

void Button::ReleaseOutside() {
    m_pressed = false;
    if (!CanFire())
        return;
    FireBindings(*this, onRelease);
    KeepShownHeld();
}

void Button::ShowHeld(bool held) {
    // Unfireable, the change waits: the caller says again, and the look catches up then.
    if (held == m_shownHeld || !CanFire())
        return;
    m_shownHeld = held;
    // Under a finger the look is already down, so only the flag changes; the finger's release then
    // settles the look.
    if (!m_pressed)
        FireLookBindings(held ? onPress : onRelease);
}

void Button::KeepShownHeld() {
    if (m_shownHeld)
        FireLookBindings(onPress);
}

void Button::FireLookBindings(const std::vector<ButtonBinding>& bindings) {
    const Image* graphic = Graphic();
    if (!graphic)
        return;
    std::vector<ButtonBinding> look;
    // Not std::ranges::copy_if: the browser build's C++ library lacks it.
    std::copy_if(bindings.begin(), bindings.end(), std::back_inserter(look),
                 [&](const ButtonBinding& b) { return b.target.Get() == &graphic->Owner(); });
    FireBindings(*this, look);
}

void Button::Click() {
    Press();
    Release();
}

Color Button::CurrentTint() const {
    if (!interactable)
        return disabledColor;
    return LooksHeld() ? pressedColor : normalColor;
}

Image* Button::Graphic() const {
    if (Image* set = targetGraphic.Get())
        return set;
    return Owner().GetComponent<Image>();
}

void Button::Describe(ClassBuilder<Button>& c) {
    c.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("shortcuts", &Button::shortcuts)
        .Field("selectFirst", &Button::selectFirst);
}

} // namespace bg
