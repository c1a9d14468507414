#pragma once

#include "platform/automation/ScriptArgs.h"
#include "platform/automation/ScriptTable.h"

#include <vector>

namespace bg {

class Console;

using CommandRun = void (*)(Console& console, const ScriptArgs& args);

/// Every console command, in the order docs/automation.md lists them.
const std::vector<ScriptEntry<CommandRun>>& ScriptCommands();

} // namespace bg
