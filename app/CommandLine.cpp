/*
 * Turns the command line into LaunchOptions with CLI11. Most values are checked as text by the
 * validators above Parse, which return a message or "", while --size, --ads and --consent parse
 * theirs in callbacks that throw ValidationError. Either kind of refusal surfaces from app.parse
 * and ends in one handler, which prints it and gives no options. What is not given keeps its
 * default, and the log level and `windowGiven` are worked out only after the parse.
 */
#include "app/CommandLine.h"

#include "platform/automation/ScriptFailure.h"
#include "platform/store/PreferenceStore.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cmath>
#include <iostream>

namespace bg {
namespace {

// CLI11 validators return "" for a good value, else the message.
std::string CheckFrameSeconds(const std::string& text) {
    constexpr double kShortest = 1e-4; // below this a second of play takes ten thousand frames
    constexpr double kLongest = 1;     // above this physics steps apart
    double value = 0;
    // The conversion comes first, so text that is no number fails before `value` is compared. 0.02
    // passes; 0.00005 and 2 get the message.
    return CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value >= kShortest &&
                   value <= kLongest
               ? ""
               : fmt::format("expected seconds from {} to {}, got '{}'", kShortest, kLongest, text);
}

// A menu choice: a whole number from `lowest` to `highest`.
CLI::Validator Choice(int lowest, int highest) {
    // The bounds are captured by value because the validator outlives this call. The second
    // argument describes the range in the help: Choice(1, 5) gives "1..5".
    return CLI::Validator(
        [=](const std::string& text) {
            int value = 0;
            return CLI::detail::lexical_cast(text, value) && value >= lowest && value <= highest
                       ? ""
                       : fmt::format("expected a whole number from {} to {}, got '{}'", lowest, highest,
                                     text);
        },
        fmt::format("{}..{}", lowest, highest));
}

// The store file must be a file: a folder or a device is never opened, let alone moved aside.
std::string CheckPrefsPath(const std::string& path) {
    const std::string refused = PreferenceStore::RefusePath(path);
    return refused.empty() ? "" : fmt::format("cannot keep preferences in '{}': {}", path, refused);
}

std::string CheckWhole(const std::string& text) {
    std::uint64_t value = 0;
    // The sign is tested before converting, so "-1" is refused whatever an unsigned conversion
    // would make of it.
    return !text.starts_with('-') && CLI::detail::lexical_cast(text, value)
               ? ""
               : "expected a whole number of 0 or more";
}

// "1920x1080": a width and a height of 1 to 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1920x1080" has it at 4, giving characters 0 to 3 and 5 to 8. In
    // "1920x1080x2" the second part is "1080x2", which fails the digit test.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto part = [&](std::size_t from, std::size_t to, int& out) {
        const std::string digits = text.substr(from, to - from);
        // The order matters: with one to five digits and nothing else, std::stoi has at most 99999
        // to read and cannot throw. The range test follows, so "99999" is still refused, as is
        // "0". `out` is written before that test, so a refused size may leave a number behind; the
        // caller then throws and the options are dropped.
        return !digits.empty() && digits.size() <= 5 &&
               digits.find_first_not_of("0123456789") == std::string::npos &&
               (out = std::stoi(digits)) >= 1 && out <= 16384;
    };
    return part(0, x, width) && part(x + 1, text.size(), height);
}

std::string CheckLogLevel(const std::string& name) {
    LogLevel level;
    return Log::ParseLevel(name, level) ? "" : "expected debug, info, warning, error or off";
}

} // namespace

std::optional<LaunchOptions> CommandLine::Parse(int argc, const char* const* argv, int& exitCode) {
    LaunchOptions options;
    // Set before --prefs is added, since capture_default_str copies the value held at that moment
    // into the help.
    options.prefsPath = PreferenceStore::DefaultPath();
    // Held as text during the parse so that CheckLogLevel can judge the name; converted at the
    // end.
    std::string logLevel = "info";

    CLI::App app{"busgame: drive the bus", "busgame"};
    app.add_flag("--headless", options.headless, "Run without a window, with frames of fixed length");
    app.add_option_function<std::string>(
           "--size",
           [&](const std::string& text) {
               if (!ParseSize(text, options.width, options.height))
                   throw CLI::ValidationError(
                       "--size", "expected WIDTHxHEIGHT in pixels, e.g. 2340x1080, got '" + text + "'");
           },
           "Window size, or the screen headless runs lay the UI out on (default 1280x720)")
        ->type_name("WxH");
    // Kept so that its count can be read after the parse.
    const CLI::Option* fullscreen =
        app.add_flag("--fullscreen", options.fullscreen, "Fill the screen (F11 switches)");
    app.add_option("--script", options.script, "Run the console script in FILE ('-': standard input)")
        ->type_name("FILE");
    app.add_option("--dt", options.frameSeconds,
                   "Headless frame length in seconds, 0.0001 to 1 (default 1/60)")
        ->check(CheckFrameSeconds);
    app.add_option("--frames", options.frames, "Quit after N frames")->check(CheckWhole);
    app.add_option("--prefs", options.prefsPath, "Preference store file (':memory:' keeps nothing)")
        ->capture_default_str()
        ->check(CheckPrefsPath);
    app.add_option("--seed", options.seed, "Seed for the game's random numbers")->check(CheckWhole);
    app.add_option("--scene", options.scene, "Start in this scene instead of build index 0");
    app.add_option("--level", options.level, "Level to play, 1 to 5 (sets MM_.levelNo)")->check(Choice(1, 5));
    app.add_option("--bus", options.bus, "Bus to drive, 1 to 3 (sets MM_.carNumber)")->check(Choice(1, 3));
    app.add_option("--weather", options.weather, "Weather: 1 day, 2 rain, 3 cloudy (sets MM_.weather)")
        ->check(Choice(1, 3));
    app.add_option("--mode", options.mode, "Game mode: 0 none chosen, 1 the menu's mode (sets MM_.mode)")
        ->check(Choice(0, 1));
    app.add_option("--bench-frames", options.benchFrames,
                   "Render N frames of the first scene, print mean, median and 99th-percentile times, quit")
        ->check(CheckWhole);
    app.add_option("--log-level", logLevel, "debug, info, warning, error or off")->check(CheckLogLevel);
    app.add_option_function<std::string>(
           "--ads",
           [&](const std::string& text) {
               // An empty string means the settings were taken; anything else is the message to
               // show.
               if (std::string error = ParseAdSettings(text, options.sdk.ads); !error.empty())
                   throw CLI::ValidationError("--ads", error);
           },
           "Simulated ad network: fill=RATE,latency=SECONDS,fail=load|show|none")
        ->type_name("SETTINGS");
    app.add_option_function<std::string>(
           "--consent",
           [&](const std::string& text) {
               if (std::string error = ParseConsentSetting(text, options.sdk.consent); !error.empty())
                   throw CLI::ValidationError("--consent", error);
           },
           "Simulated consent service: required, not-required or error")
        ->type_name("STATE");
    app.add_option("--analytics", options.analyticsPath, "File the analytics events are appended to")
        ->type_name("PATH");

    // CallForHelp derives from ParseError, so its handler has to come first, or --help would end
    // as bad input. `exitCode` is written only in these two handlers.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        exitCode = kExitOk;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "busgame: " << e.what() << "\nRun with --help for the options.\n";
        exitCode = kExitBadInput;
        return std::nullopt;
    }
    // The result needs no test: a name given by the user has already passed CheckLogLevel.
    Log::ParseLevel(logLevel, options.logLevel);
    // Counts uses of the flags rather than comparing values: "--size 1280x720" equals the default
    // but still overrides the remembered window.
    options.windowGiven = app.count("--size") > 0 || fullscreen->count() > 0;
    return options;
}

} // namespace bg
