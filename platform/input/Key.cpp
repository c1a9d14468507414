/*
 * Converts between Key values and their names, using each name's position in kValues as the enum
 * value.
 */
#include "platform/input/Key.h"

#include <cctype>

namespace bg {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Unequal lengths end here, so the loop can index both strings.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

std::string_view KeyName(Key key) {
    // Key::Count is one past the last name, so at throws for it.
    return FieldCodec<Key>::kValues.at(static_cast<std::size_t>(key));
}

std::optional<Key> ParseKey(std::string_view name) {
    for (std::size_t i = 0; i < FieldCodec<Key>::kValues.size(); ++i)
        if (SameIgnoringCase(FieldCodec<Key>::kValues[i], name))
            return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace bg
