#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace bg {

/// A single-line text entry. Its text is shown through `textComponent` when one is set; the
/// placeholder label shows only while the text is empty. Typing reaches it while it has focus
/// (a pointer down on it gives focus; see UiLayer).
class InputField : public Component {
public:
    std::string text;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0; ///< 0: unlimited, in characters (code points)
    bool interactable = true;
    std::vector<ButtonBinding> onEndEdit;

    /// Replaces the text (clipped to the limit) and mirrors it into the label.
    void SetText(std::string value);
    /// Typed text arrives (UTF-8); characters past the limit are dropped.
    void Append(std::string_view typed);
    /// Removes the last character.
    void Backspace();
    /// Editing ended (Enter or focus moved away): runs onEndEdit.
    void EndEdit();
    /// Interactable, enabled and on an active object.
    bool CanEdit() const;

    static void Describe(ClassBuilder<InputField>& c);

protected:
    void OnEnabled() override { SetText(text); }
};

} // namespace bg
