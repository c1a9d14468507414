#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bg {

/// One word of a script line.
struct ScriptToken {
    std::string text; ///< with quotes removed and escapes resolved
    int column = 0;   ///< 1-based column of its first character
    bool quoted = false;
};

/// Splits a script line on spaces and tabs; "double-quoted" words may hold spaces and the escapes
/// \" and \\, and quotes inside an unquoted word are plain characters. Blank lines and lines starting with #
/// give no tokens. Throws ScriptFailure (bad input) at the column of the fault.
std::vector<ScriptToken> TokenizeScriptLine(std::string_view line);

} // namespace bg
