/*
 * Records analytics events in memory and, unless the path is kMemory, appends each one to a file
 * as a line of JSON. LogEvent stamps an event with the device's time, passes it to Append and then
 * keeps it in m_recorded, so events stay readable when the file cannot be opened. The dependency
 * check answers with a preset status through the SDK event queue.
 */
#include "platform/sdk/AnalyticsService.h"

#include "platform/core/Log.h"
#include "platform/core/UserDataPath.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkEventQueue.h"
#include "platform/sdk/SdkSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>

namespace bg {
namespace {
// Indexed by the value of DependencyStatus, so the order must follow the enum.
constexpr std::array<std::string_view, 8> kDependencyNames = {"Available",
                                                              "UnavailableDisabled",
                                                              "UnavailableInvalid",
                                                              "UnavailableMissing",
                                                              "UnavailablePermission",
                                                              "UnavailableUpdating",
                                                              "UnavailableUpdaterequired",
                                                              "UnavailableOther"};
}

std::string_view DependencyStatusName(DependencyStatus status) {
    return kDependencyNames[static_cast<std::size_t>(status)];
}

AnalyticsService::AnalyticsService(SdkEventQueue& events, std::string eventsPath)
    : m_events(events), m_path(std::move(eventsPath)) {}

std::string AnalyticsService::DefaultPath() {
    return UserDataPath("analytics.jsonl");
}

AnalyticsService& AnalyticsService::Current() {
    return SdkSystem::Current().Analytics();
}

void AnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) {
    // The status is copied now; setting another one before delivery does not change this answer.
    m_events.Post(0, [status = m_dependencies, onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete(status);
    });
}

std::string AnalyticsService::UserProperty(const std::string& name) const {
    // A lookup with find adds no empty entry, which would otherwise show up in the properties
    // written with each event.
    const auto it = m_userProperties.find(name);
    return it == m_userProperties.end() ? std::string() : it->second;
}

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue) {
    // Collection starts switched off, so events logged before it is enabled are lost, not held
    // back.
    if (!m_collecting)
        return;
    AnalyticsEvent event{name, {{parameterName, parameterValue}}, Device::Current().NowTicks()};
    Append(event);
    m_recorded.push_back(std::move(event));
}

bool AnalyticsService::HasEvent(std::string_view name) const {
    return std::any_of(m_recorded.begin(), m_recorded.end(),
                       [name](const AnalyticsEvent& e) { return e.name == name; });
}

void AnalyticsService::Append(const AnalyticsEvent& event) {
    if (m_path == kMemory || m_fileFailed)
        return;
    // Opened at the first event, so a run that records none creates no file. One failed open sets
    // m_fileFailed and ends all further attempts.
    if (!m_file.is_open()) {
        std::error_code ec;
        const std::filesystem::path path(m_path);
        // A bare file name has no parent to create. An error in creating folders is not reported
        // here but shows when the open fails.
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ec);
        m_file.open(path, std::ios::app);
        if (!m_file) {
            m_fileFailed = true;
            Log::Warning("Could not open analytics file {}; events are kept in memory only", m_path);
            return;
        }
    }
    // Starts as an object so that an event without parameters is written with {} rather than null.
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& [key, value] : event.parameters)
        parameters[key] = value;
    // Each line carries the user properties and timeout as they stand at that moment, so it can be
    // read without the lines before it.
    const nlohmann::json line = {{"ticks", event.ticks},
                                 {"name", event.name},
                                 {"parameters", parameters},
                                 {"userProperties", m_userProperties},
                                 {"sessionTimeoutSeconds", m_sessionTimeoutSeconds}};
    // Invalid UTF-8 in a text is replaced rather than throwing mid-game.
    m_file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per event, so lines already logged do not sit in the stream's buffer if the game
    // ends abruptly.
    m_file.flush();
}

} // namespace bg
