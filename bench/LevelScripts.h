#pragma once
// A level's end-to-end script cut at its complete panel, and the command line that plays it
// headless: how benchmarks play whole levels as the e2e tests do.

#include "app/LaunchOptions.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bg::bench {

struct PlayThrough {
    std::filesystem::path script;  ///< empty when the level's script never reaches the complete panel
    std::vector<std::string> args; ///< the script's own flags, from its "# args:" line
};

/// Writes tests/e2e/level<N>.txt up to the complete panel, then "quit", to a temporary file.
PlayThrough PrepareLevel(int level);
/// The launch options that play `play` headless, with nothing stored, logging from `logLevel` up.
std::optional<LaunchOptions> LevelOptions(const PlayThrough& play, const std::string& logLevel = "warning");

} // namespace bg::bench
