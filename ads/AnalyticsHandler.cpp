/*
 * Keeps one shared handler through which events reach the analytics service. The first handler
 * created takes `Instance`, and events are dropped until InitializeAnalytics has run on it.
 * LogAnalyticsEvent is static, so callers need no handler of their own.
 */
#include "ads/AnalyticsHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/sdk/AnalyticsService.h"

namespace {
constexpr std::int64_t kSessionTimeoutSeconds = 30 * 60;
}

void AnalyticsHandler::OnCreated() {
    // A second handler destroys itself and leaves `Instance` alone, so the initialised state of
    // the first is kept.
    if (Instance && Instance.Get() != this) {
        bg::Destroy(*this);
        return;
    }
    Instance = this;
}

void AnalyticsHandler::InitializeAnalytics() {
    bg::AnalyticsService& analytics = bg::AnalyticsService::Current();
    bg::Log::Info("Enabling data collection.");
    analytics.SetAnalyticsCollectionEnabled(true);
    bg::Log::Info("Set user properties.");
    analytics.SetUserProperty(bg::AnalyticsService::kUserPropertySignUpMethod, "Google");
    analytics.SetSessionTimeoutDuration(kSessionTimeoutSeconds);
    // Set last, as LogAnalyticsEvent takes this flag as its leave to send.
    isInitialized = true;
}

void AnalyticsHandler::LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                                         const std::string& parameterValue) {
    if (!Instance || !Instance->isInitialized)
        return;
    bg::AnalyticsService::Current().LogEvent(eventName, parameterName, parameterValue);
}

void AnalyticsHandler::Describe(bg::ClassBuilder<AnalyticsHandler>& c) {
    c.Static("Instance", &Instance).Field("isInitialized", &AnalyticsHandler::isInitialized);
}
