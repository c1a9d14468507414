#pragma once

#include "platform/automation/ScriptArgs.h"
#include "platform/automation/ScriptFailure.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

inline constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

/// One named entry of a console table (commands, device commands, conditions): adding a command
/// is adding one entry.
template <typename Run> struct ScriptEntry {
    std::string_view name;
    std::string_view usage; ///< "frames N": shown when the words do not fit
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    Run run; ///< null: a later feature provides it; naming it fails as "not available yet"
    /// Checks the words further before the line runs (a condition inside, a sub-command), or null.
    void (*check)(const ScriptArgs& args) = nullptr;
};

/// The entry named by call[0], its argument count and check passed. Throws ScriptFailure (bad
/// input) for an unknown name or words that do not fit; `kind` names the table in messages.
template <typename Run>
const ScriptEntry<Run>& LookUp(const std::vector<ScriptEntry<Run>>& table, const ScriptArgs& call,
                               std::string_view kind) {
    if (call.Size() == 0)
        throw ScriptFailure::BadInput(call.EndColumn(), "missing " + std::string(kind));
    for (const ScriptEntry<Run>& entry : table) {
        if (entry.name != call[0].text)
            continue;
        if (!entry.run)
            throw ScriptFailure::BadInput(call[0].column, call[0].text + ": not available yet");
        const ScriptArgs args = call.From(1);
        const std::string usage = "; usage: " + std::string(entry.usage);
        if (args.Size() < entry.minArgs)
            throw ScriptFailure::BadInput(call.EndColumn(), "missing argument" + usage);
        if (args.Size() > entry.maxArgs)
            throw ScriptFailure::BadInput(args.ColumnOf(entry.maxArgs), "too many arguments" + usage);
        if (entry.check)
            entry.check(args);
        return entry;
    }
    throw ScriptFailure::BadInput(call[0].column, "unknown " + std::string(kind) + " '" + call[0].text + "'");
}

} // namespace bg
