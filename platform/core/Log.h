#pragma once
// The game's log: information, warning and error lines, written to standard error and kept in a
// capture buffer that tests and the automation console read. The capture is bounded: it keeps the
// latest lines in order, and for the console's "was this logged" question every distinct text once
// with where it was last seen, so a line repeated every frame costs no memory.

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

enum class LogLevel { Debug, Info, Warning, Error, Off };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Writes an information line.
    template <typename... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    /// Writes a warning line.
    template <typename... Args> static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    /// Writes an error line.
    template <typename... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
    /// Writes one line as it stands.
    static void Write(LogLevel level, std::string text);

    /// Lines below this level go neither to standard error nor to the capture buffer.
    static void SetLevel(LogLevel level);
    /// Parses "debug", "info", "warning", "error" or "off"; false for anything else.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    /// The latest captured lines since start or the last ClearCaptured, oldest first: all of them
    /// until kRecentLines have been written, then between kRecentLines / 2 and kRecentLines.
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    /// How many lines were captured since start or the last ClearCaptured, kept or not.
    static std::size_t Written();
    /// True when an information, warning or error line with exactly this text was captured as line
    /// `from` (counted as Written counts) or later. Texts are remembered until kDistinctTexts others
    /// have been seen since.
    static bool Contains(std::string_view text, std::size_t from = 0);

    static constexpr std::size_t kRecentLines = 4096;
    static constexpr std::size_t kDistinctTexts = 4096;
};

} // namespace bg
