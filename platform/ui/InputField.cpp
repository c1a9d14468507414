#include "platform/ui/InputField.h"

namespace bg {

void InputField::SetText(std::string value) {
    if (characterLimit > 0 && static_cast<int>(value.size()) > characterLimit)
        value.resize(static_cast<std::size_t>(characterLimit));
    text = std::move(value);
    if (Text* label = textComponent.Get())
        label->text = text;
}

} // namespace bg
