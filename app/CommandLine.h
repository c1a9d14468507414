#pragma once

#include "app/LaunchOptions.h"

#include <optional>

namespace bg {

/// The busgame command line.
class CommandLine {
public:
    /// The options, or nullopt with `exitCode` set (0 after --help, 2 for a bad command line)
    /// once the help or the fault has been printed.
    static std::optional<LaunchOptions> Parse(int argc, const char* const* argv, int& exitCode);
};

} // namespace bg
