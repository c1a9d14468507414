/*
 * Sends each accepted line to standard error through spdlog and records it in one shared state.
 * Lines get consecutive numbers, and the recent lines and the last number of each distinct text
 * are kept separately, so a text can still be found after its line was dropped. Both stores are
 * cut to half when they reach their limit, which keeps trimming rare.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <unordered_map>

namespace bg {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger = spdlog::stderr_logger_st("busgame");
    std::vector<LogLine> captured;
    // Text of each information line and above -> the number (as Written counts) it last had.
    std::unordered_map<std::string, std::size_t> lastSeen;
    std::size_t written = 0;
    LogLevel level = LogLevel::Info;

    LogState() {
        logger->set_pattern("[%l] %v");
        // Opens spdlog's own filter completely, leaving LogState::level as the only one.
        logger->set_level(spdlog::level::trace);
    }
};

// Built on first use, so logging works even during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    case LogLevel::Off:
        break;
    }
    return spdlog::level::off;
}

// Keeps the newest half of the recent lines.
void TrimRecent(std::vector<LogLine>& lines) {
    // At 4096 lines this drops the oldest 2048 in one go, rather than shifting the vector for
    // every new line.
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(Log::kRecentLines / 2));
}

// Forgets the texts seen longest ago, down to half the limit.
void TrimDistinct(std::unordered_map<std::string, std::size_t>& lastSeen) {
    std::vector<std::size_t> seen;
    seen.reserve(lastSeen.size());
    for (const auto& entry : lastSeen)
        seen.push_back(entry.second);
    const auto keep = seen.end() - static_cast<std::ptrdiff_t>(Log::kDistinctTexts / 2);
    // Finds the cut-off number without a full sort. With 4097 texts, keep points at index 2049;
    // line numbers are unique, so exactly 2048 texts survive.
    std::nth_element(seen.begin(), keep, seen.end());
    std::erase_if(lastSeen, [oldestKept = *keep](const auto& entry) { return entry.second < oldestKept; });
}

} // namespace

void Log::Write(LogLevel level, std::string text) {
    LogState& s = State();
    // Relies on the order of the enum, where Off is above Error.
    if (level < s.level)
        return;
    // The text is passed as an argument so that braces in it are not read as format fields.
    s.logger->log(ToSpd(level), "{}", text);
    // Debug lines use up a number too, although their text is not remembered.
    const std::size_t number = s.written++;
    if (level >= LogLevel::Info) {
        if (auto it = s.lastSeen.find(text); it != s.lastSeen.end())
            it->second = number;
        else if (s.lastSeen.emplace(text, number); s.lastSeen.size() > kDistinctTexts)
            TrimDistinct(s.lastSeen);
    }
    if (s.captured.size() == kRecentLines)
        TrimRecent(s.captured);
    // The text is moved last because the steps above still read it.
    s.captured.push_back({level, std::move(text)});
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {{"debug", LogLevel::Debug},
                                                                       {"info", LogLevel::Info},
                                                                       {"warning", LogLevel::Warning},
                                                                       {"error", LogLevel::Error},
                                                                       {"off", LogLevel::Off}};
    // Names must match exactly, including case; on failure out keeps its value.
    for (auto [n, l] : kNames)
        if (n == name) {
            out = l;
            return true;
        }
    return false;
}

const std::vector<LogLine>& Log::Captured() {
    return State().captured;
}
// The numbers restart at zero, so the remembered texts have to go as well or their old numbers
// would satisfy later queries.
void Log::ClearCaptured() {
    LogState& s = State();
    s.captured.clear();
    s.lastSeen.clear();
    s.written = 0;
}

std::size_t Log::Written() {
    return State().written;
}

bool Log::Contains(std::string_view text, std::size_t from) {
    const auto& lastSeen = State().lastSeen;
    const auto it = lastSeen.find(std::string(text));
    return it != lastSeen.end() && it->second >= from;
}

} // namespace bg
