// The console's script parser on arbitrary bytes: every line is split into words and checked
// against the command table (names, argument counts, conditions, values) as a script is read
// before it runs. Nothing is run, so no input can write files or drive the game.
#include "platform/automation/ScriptCommands.h"
#include "platform/automation/ScriptFailure.h"
#include "platform/automation/ScriptTable.h"
#include "platform/automation/ScriptTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        try {
            const std::vector<bg::ScriptToken> tokens = bg::TokenizeScriptLine(line);
            if (!tokens.empty())
                bg::LookUp(bg::ScriptCommands(), bg::ScriptArgs(tokens, static_cast<int>(line.size()) + 1),
                           "command");
        } catch (const bg::ScriptFailure& failure) {
            (void)failure.Column(); // a fault the reader reports: what the parser is for
        }
    }
    return 0;
}
