/*
 * Compares live game values, given as JSON, with words typed in a script. The type of the actual
 * value decides how the word is read, and Same then walks both values together.
 */
#include "platform/automation/ScriptValue.h"

#include "platform/core/detail/FieldJson.h"

#include <cmath>

namespace bg {
namespace {

constexpr double kFloatTolerance = 1e-4;

bool Same(const Json& actual, const Json& wanted) {
    // Numbers come before the type test because JSON keeps signed, unsigned and fractional numbers
    // as different types, so an int 5 and a parsed 5 would otherwise count as unequal.
    if (actual.is_number() && wanted.is_number()) {
        if (actual.is_number_float() || wanted.is_number_float())
            return std::abs(actual.get<double>() - wanted.get<double>()) <= kFloatTolerance;
        return actual == wanted;
    }
    if (actual.type() != wanted.type() || actual.size() != wanted.size())
        return false;
    if (actual.is_array()) {
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!Same(actual[i], wanted[i]))
                return false;
        return true;
    }
    // Sizes are already equal, so finding each actual key in wanted proves the key sets match. The
    // contains test must come first, since wanted is const and cannot be indexed by an absent key.
    if (actual.is_object()) {
        for (const auto& [key, value] : actual.items())
            if (!wanted.contains(key) || !Same(value, wanted[key]))
                return false;
        return true;
    }
    return actual == wanted;
}

} // namespace

Json ScriptValue(const ScriptToken& word, bool forString) {
    if (forString)
        return word.text;
    // The false argument turns a parse error into a discarded value instead of an exception, so a
    // word like Easy falls back to a string.
    Json parsed = Json::parse(word.text, nullptr, false);
    return parsed.is_discarded() ? Json(word.text) : parsed;
}

bool MatchesScriptValue(const Json& actual, const ScriptToken& word) {
    return Same(actual, ScriptValue(word, actual.is_string()));
}

std::string JsonText(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace bg
