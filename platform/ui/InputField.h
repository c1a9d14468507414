#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

#include <string>

namespace bg {

/// A single-line text entry. Its text is shown through `textComponent` when one is set.
class InputField : public Component {
public:
    std::string text;
    Ref<Text> textComponent;
    int characterLimit = 0; ///< 0: unlimited

    /// Replaces the text (clipped to the limit) and mirrors it into the label.
    void SetText(std::string value);

    static void Describe(ClassBuilder<InputField>& c) {
        c.Field("text", &InputField::text)
            .Field("textComponent", &InputField::textComponent)
            .Field("characterLimit", &InputField::characterLimit);
    }
};

} // namespace bg
