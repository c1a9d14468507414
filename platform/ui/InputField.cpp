/*
 * Edits UTF-8 text by whole code points and pushes the result to the label and the placeholder.
 * Append and Backspace build a new string and hand it to SetText, which applies the limit and
 * refreshes both labels; enabling the component goes through it as well.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Registry.h"

namespace bg {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte length of the first `limit` code points of `s`.
std::size_t PrefixOf(const std::string& s, int limit) {
    std::size_t i = 0;
    for (int n = 0; i < s.size(); ++n) {
        if (n == limit)
            return i;
        // Steps over the lead byte, then its continuation bytes: for "éa" (3 bytes) and a limit of
        // 1 the result is 2.
        ++i;
        while (i < s.size() && IsContinuation(s[i]))
            ++i;
    }
    return i;
}

} // namespace

void InputField::SetText(std::string value) {
    if (characterLimit > 0)
        value.resize(PrefixOf(value, characterLimit));
    text = std::move(value);
    if (Text* label = textComponent.Get())
        label->text = text;
    if (Text* hint = placeholder.Get())
        hint->Owner().SetActive(text.empty());
}

void InputField::Append(std::string_view typed) {
    SetText(text + std::string(typed));
}

void InputField::Backspace() {
    if (text.empty())
        return;
    // Walks back from the last byte to a lead byte: "aé" (3 bytes) is cut at 1, leaving "a".
    std::size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(text[end]))
        --end;
    SetText(text.substr(0, end));
}

void InputField::EndEdit() {
    FireBindings(*this, onEndEdit);
}

bool InputField::CanEdit() const {
    return interactable && Enabled() && Owner().ActiveInHierarchy();
}

void InputField::Describe(ClassBuilder<InputField>& c) {
    c.Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("onEndEdit", &InputField::onEndEdit);
}

} // namespace bg
