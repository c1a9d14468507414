#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bg {

class SdkEventQueue;

/// The answer of the dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
/// The status's name as written ("Available", "UnavailableOther", ...).
std::string_view DependencyStatusName(DependencyStatus status);

/// One recorded event.
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::int64_t ticks = 0; ///< local time, Device::NowTicks
};

/// The simulated analytics service: a dependency check, a collection switch, user properties, a
/// session timeout, and events appended as JSON lines to a file. Main thread only.
class AnalyticsService {
public:
    static constexpr const char* kMemory = ":memory:";
    /// The user property naming how the player signed up.
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

    /// Events go to `eventsPath` (":memory:": kept in memory only).
    AnalyticsService(SdkEventQueue& events, std::string eventsPath = kMemory);
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    /// `$XDG_DATA_HOME/busgame/analytics.jsonl`, else under `$HOME/.local/share/busgame/`.
    static std::string DefaultPath();
    /// The analytics service of the running engine's SdkSystem; throws std::logic_error when there is none.
    static AnalyticsService& Current();

    /// What the dependency check answers (Available unless set otherwise).
    void SetDependencyStatus(DependencyStatus status) { m_dependencies = status; }
    /// Checks the dependencies; `onComplete` gets the answer at the next delivery.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete);

    void SetAnalyticsCollectionEnabled(bool enabled) { m_collecting = enabled; }
    bool CollectionEnabled() const { return m_collecting; }
    void SetUserProperty(const std::string& name, const std::string& value) {
        m_userProperties[name] = value;
    }
    /// "" when not set.
    std::string UserProperty(const std::string& name) const;
    void SetSessionTimeoutDuration(std::int64_t seconds) { m_sessionTimeoutSeconds = seconds; }
    std::int64_t SessionTimeoutSeconds() const { return m_sessionTimeoutSeconds; }

    /// Records an event with one text parameter while collection is on; otherwise drops it.
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue);
    /// Events recorded this run, oldest first.
    const std::vector<AnalyticsEvent>& Events() const { return m_recorded; }
    bool HasEvent(std::string_view name) const;

private:
    void Append(const AnalyticsEvent& event);

    SdkEventQueue& m_events;
    std::string m_path;
    std::ofstream m_file;
    bool m_fileFailed = false;
    DependencyStatus m_dependencies = DependencyStatus::Available;
    bool m_collecting = false;
    std::map<std::string, std::string> m_userProperties;
    std::int64_t m_sessionTimeoutSeconds = 1800;
    std::vector<AnalyticsEvent> m_recorded;
};

} // namespace bg
