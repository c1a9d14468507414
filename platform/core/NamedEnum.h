#pragma once
// Enums written by name in scene data ("alignment": "Left"); integers are accepted as well.
//
//   template <> struct FieldCodec<TextAlignment> : NamedEnum<FieldCodec<TextAlignment>, TextAlignment> {
//       static constexpr std::array kValues{"Left", "Center", "Right"};
//   };

#include "platform/core/FieldType.h"

#include <string>

namespace bg {

template <typename Codec, typename E> struct NamedEnum {
    static constexpr const char* kName = "enum";
    static void Read(E& f, const Json& v, FieldReadContext&) {
        const auto& values = Codec::kValues;
        if (v.is_number_integer() && v.get<long>() >= 0 && v.get<long>() < static_cast<long>(values.size())) {
            f = static_cast<E>(v.get<int>());
            return;
        }
        if (v.is_string())
            for (std::size_t i = 0; i < values.size(); ++i)
                if (v.get<std::string>() == values[i]) {
                    f = static_cast<E>(i);
                    return;
                }
        std::string names;
        for (const char* n : values)
            names += (names.empty() ? "" : ", ") + std::string(n);
        throw FieldError("one of " + names + ", got " +
                         (v.is_string() ? "'" + v.get<std::string>() + "'" : JsonKind(v)));
    }
    static Json Write(const E& f) {
        const auto i = static_cast<std::size_t>(f);
        return i < Codec::kValues.size() ? Json(Codec::kValues[i]) : Json(static_cast<int>(f));
    }
    /// The name of a value, for logs and tools.
    static std::string NameOf(E value) { return Write(value).dump(); }
};

} // namespace bg
