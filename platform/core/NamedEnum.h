#pragma once
// Enums written by name in scene data ("alignment": "Left"); integers are accepted as well.
//
//   template <> struct FieldCodec<TextAlignment> : NamedEnum<FieldCodec<TextAlignment>, TextAlignment> {
//       static constexpr std::array kValues{"Left", "Center", "Right"};
//   };

#include "platform/core/FieldType.h"

#include <span>
#include <string>

namespace bg {

namespace detail {
using EnumNames = std::span<const char* const>;
/// The index of the value named in `v` (or given as an index); throws FieldError listing the names.
int ReadNamedEnum(const Json& v, EnumNames names);
void WriteNamedEnum(int value, EnumNames names, Json& out);
std::string NamedEnumText(int value, EnumNames names);
} // namespace detail

template <typename Codec, typename E> struct NamedEnum {
    static constexpr const char* kName = "enum";
    static void Read(E& f, const Json& v, FieldReadContext&) {
        f = static_cast<E>(detail::ReadNamedEnum(v, Codec::kValues));
    }
    static void Write(const E& f, Json& out) {
        detail::WriteNamedEnum(static_cast<int>(f), Codec::kValues, out);
    }
    /// The name of a value, for logs and tools.
    static std::string NameOf(E value) {
        return detail::NamedEnumText(static_cast<int>(value), Codec::kValues);
    }
};

} // namespace bg
