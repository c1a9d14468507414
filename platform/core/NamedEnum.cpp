/*
 * Translates between enum values and the names at the same index in a list.
 */
#include "platform/core/NamedEnum.h"

#include "platform/core/detail/FieldJson.h"

namespace bg::detail {

int ReadNamedEnum(const Json& v, EnumNames names) {
    // With Left, Center and Right, both 1 and "Center" give 1, while 3 falls through to the error.
    if (v.is_number_integer() && v.get<long>() >= 0 && v.get<long>() < static_cast<long>(names.size()))
        return v.get<int>();
    if (v.is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (v.get<std::string>() == names[i])
                return static_cast<int>(i);
    std::string list;
    for (const char* n : names)
        list += (list.empty() ? "" : ", ") + std::string(n);
    throw FieldError("one of " + list + ", got " +
                     (v.is_string() ? "'" + v.get<std::string>() + "'" : JsonKind(v)));
}

void WriteNamedEnum(int value, EnumNames names, Json& out) {
    // A negative value turns into a huge index, so it is written as a plain number like others out
    // of range.
    const auto i = static_cast<std::size_t>(value);
    if (i < names.size())
        out = names[i];
    else
        out = value;
}

std::string NamedEnumText(int value, EnumNames names) {
    Json out;
    WriteNamedEnum(value, names, out);
    // This is JSON text, so a name comes in double quotes.
    return out.dump();
}

} // namespace bg::detail
