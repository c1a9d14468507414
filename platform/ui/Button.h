#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/input/Key.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/Image.h"

#include <vector>

namespace bg {

/// A pressable UI control. Fires only while interactable, enabled and on an active object. Its
/// target image (the Image on the same object when none is set) is tinted by its state.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    std::vector<ButtonBinding> onPress;
    std::vector<ButtonBinding> onRelease;
    Ref<Image> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Keys and pad buttons that work it as a finger on its centre would (see UiLayer).
    std::vector<Key> shortcuts;
    /// Keyboard or pad navigation starts here when nothing is selected (a panel's main choice).
    bool selectFirst = false;

    /// True when a press or release would fire now.
    bool CanFire() const;
    /// The pointer went down on the button: runs onPress.
    void Press();
    /// The pointer came up: runs onRelease, and onClick when the press began on this button.
    void Release();
    /// The pointer came up away from the button: runs onRelease only.
    void ReleaseOutside();
    /// Press then release.
    void Click();
    /// Between a Press and its Release.
    bool IsPressed() const { return m_pressed; }
    /// Shows the button held, or let go, without acting: for an input that does the button's work
    /// by itself, such as a controller's trigger beside a pedal. The tint follows, and so do the
    /// press and release bindings aimed at the graphic's object (its look, e.g. a press
    /// animation); none other runs. A finger's press and this one each show until both let go.
    void ShowHeld(bool held);
    /// Pressed, or shown held.
    bool LooksHeld() const { return m_pressed || m_shownHeld; }
    /// Marked by the UI layer's navigation; the painter rings it.
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }

    /// The tint for the current state (disabled, pressed or normal).
    Color CurrentTint() const;
    /// The image the tint applies to.
    Image* Graphic() const;

    static void Describe(ClassBuilder<Button>& c);

private:
    /// Runs those of `bindings` aimed at the graphic's object.
    void FireLookBindings(const std::vector<ButtonBinding>& bindings);
    /// After a finger lets go: the look goes down again while it is still shown held.
    void KeepShownHeld();

    bool m_pressed = false;
    bool m_shownHeld = false;
    bool m_selected = false;
};

} // namespace bg
