#pragma once

#include "platform/automation/ScriptTokenizer.h"
#include "platform/core/FieldType.h"

namespace bg {

/// The JSON a script word stands for: for a string target the word itself, else the word read as
/// JSON when it parses (42, 1.5, true, [1,2,3], {"ref": "Canvas/Play"}), else the word as a string.
Json ScriptValue(const ScriptToken& word, bool forString);
/// True when `actual` (a field or preference as JSON) equals the script word: numbers numerically
/// (within 1e-4 when either is fractional), a string by its text, lists and records part by part.
bool MatchesScriptValue(const Json& actual, const ScriptToken& word);
/// `value` as JSON text for messages and dumps (`indent` < 0: one line); game text that is not
/// valid UTF-8 shows with replacement characters instead of failing.
std::string JsonText(const Json& value, int indent = -1);

} // namespace bg
