#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"
#include "platform/ui/UiLayout.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace bg {

class Button;
class Component;
class Engine;
class InputField;
class Slider;
struct UiNode;

/// Routes pointers and typed text to the UI. Pointer positions are screen pixels with the origin
/// at the top-left (as windows report them); `pointerId` tells fingers apart (0 for the mouse),
/// so several controls can be held at once.
///
/// A pointer goes to the top-most control (Button, Slider, InputField) under it that can act now:
/// anything inside a control's object tree counts as that control, a control that cannot act
/// (not interactable, disabled, inactive) is passed through, and an Image with raycastTarget that
/// belongs to no control stops the search. Controls smaller than 48 dp take pointers within 48 dp
/// around their centre.
///
/// A button's shortcut keys (Button::shortcuts) act as a finger on its centre: going down they
/// press it, coming up they release (and so click) it; whatever covers the centre takes the key
/// instead, as it would a tap. One key works one button at a time (the top-most of those it
/// reaches), and none while an input field has the typing.
///
/// On canvases with `navigation` on, the arrow keys (a pad's D-pad reads as them) select among the
/// buttons a finger could reach: the first press selects the one marked `selectFirst` (else the
/// top-left one), later ones the nearest in their direction. Enter or the pad's A then works the selected
/// button as a shortcut would. A pointer going down ends the selection.
///
/// Add the layer after the window's system, so that it sees the keys of the frame.
class UiLayer : public EngineSystem {
public:
    /// Serves the UI of `engine`'s active and kept scenes; add it to the engine as a system.
    explicit UiLayer(Engine& engine);

    /// The UI layer of the running engine, or null when none was added.
    static UiLayer* Current();

    /// Presses the button, starts dragging the slider or focuses the input field under the
    /// pointer. True when the UI took the pointer (a control or a blocking image was hit).
    bool PointerDown(Vector2 screenPos, int pointerId = 0);
    /// Drags the slider this pointer holds.
    void PointerMove(Vector2 screenPos, int pointerId = 0);
    /// Releases what this pointer holds: a button released over itself also clicks.
    void PointerUp(Vector2 screenPos, int pointerId = 0);

    /// Typed text (UTF-8) for the focused input field.
    void TextInput(std::string_view utf8);
    /// Removes the focused field's last character.
    void Backspace();
    /// Enter: ends editing of the focused field.
    void Submit();
    /// The input field typing goes to, or null.
    InputField* Focused() const;

    /// The control that a pointer down at `screenPos` would reach, or null.
    Component* HitTest(Vector2 screenPos) const;

    /// Another layer drawn over the UI (the ads' overlay) that takes the pointers `covers` says
    /// it would: a shortcut whose button centre it covers works nothing, as a tap there would not
    /// reach the UI either.
    void SetCover(std::function<bool(Vector2 screenPos)> covers) { m_cover = std::move(covers); }
    /// Follows the shortcut keys.
    void BeginFrame() override;
    /// Going to the background lets go of every held control.
    void OnAppState(bool foreground) override;

private:
    struct Held {
        int id;
        Ref<Button> button;
        Ref<Slider> slider;
        /// Where the button was laid out when pressed: a press may shrink it (ButtonAnimation),
        /// and a finger let go where it pressed still clicks.
        std::optional<UiNode> pressedAt;
    };
    struct Hit {
        Component* control = nullptr;
        bool blocked = false;
    };
    /// A shortcut key holding a button down, with the point it pressed.
    struct ShortcutHeld {
        Key key;
        Vector2 at;
    };
    void ReleaseShortcuts();
    void PressShortcuts(const std::vector<UiNode>& nodes);
    /// The object's placement as laid out now, if it is on a live canvas.
    std::optional<UiNode> NodeOf(const SceneObject& object) const;
    /// A finger going down at `at` (pixels from the top-left) would press `button`.
    bool TapReaches(const Button& button, Vector2 at) const;
    /// Presses what is at `at` for as long as `key` is held.
    void PressWithKey(Key key, Vector2 at);
    void Navigate(const std::vector<UiNode>& nodes);
    void Select(Button* button);
    Hit Find(Vector2 screenPos) const;
    void Drag(Slider& slider, Vector2 screenPos) const;
    void ReleaseAll();
    Held* HeldBy(int pointerId);
    void Unfocus();

    Engine& m_engine;
    std::vector<Held> m_held;
    std::vector<ShortcutHeld> m_shortcutsHeld;
    std::function<bool(Vector2)> m_cover;
    Ref<Button> m_selected;
    Ref<InputField> m_focus;
};

} // namespace bg
