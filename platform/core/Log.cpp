#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace bg {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger = spdlog::stderr_logger_st("busgame");
    std::vector<LogLine> captured;
    LogLevel level = LogLevel::Info;

    LogState() {
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::trace);
    }
};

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

} // namespace

void Log::Write(LogLevel level, std::string text) {
    LogState& s = State();
    if (level < s.level)
        return;
    s.logger->log(ToSpd(level), "{}", text);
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
void Log::ClearCaptured() {
    State().captured.clear();
}

bool Log::Contains(std::string_view text, std::size_t from) {
    const auto& lines = State().captured;
    return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end(),
                       [&](const LogLine& l) { return l.level >= LogLevel::Info && l.text == text; });
}

} // namespace bg
