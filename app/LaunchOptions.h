#pragma once

#include "platform/core/Log.h"
#include "platform/sdk/SdkSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bg {

/// How the game was asked to run (see docs/automation.md for the flags).
struct LaunchOptions {
    bool headless = false;
    int width = 1280; ///< the window's size, or headless the screen's
    int height = 720;
    bool fullscreen = false;
    /// --size or --fullscreen was given: the window opens so, not as the last run left it.
    bool windowGiven = false;
    std::string script;             ///< "" for none, "-" for standard input
    float frameSeconds = 1.0f / 60; ///< headless frame length
    std::optional<std::uint64_t> frames;
    std::string prefsPath;
    std::optional<std::uint64_t> seed;
    std::string scene; ///< "" for build index 0
    std::optional<int> level;
    std::optional<int> bus;
    std::optional<int> weather;
    std::optional<int> mode;
    LogLevel logLevel = LogLevel::Info;
    std::optional<int> benchFrames; ///< render this many frames, print their times, quit
    /// Ad network and consent behaviour (--ads, --consent) and the analytics file (--analytics).
    SdkConfig sdk;
    std::string analyticsPath; ///< "" for the user's data folder
};

} // namespace bg
