#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"

#include <string>

/// The shared way into the analytics service: switched on by the analytics initialiser, then
/// records the ad code's events.
class AnalyticsHandler : public bg::Behaviour {
public:
    static inline bg::Ref<AnalyticsHandler> Instance;
    bool isInitialized = false;

    /// Switches collection on and sets the user property and the session timeout.
    void InitializeAnalytics();
    /// Records one event with one text parameter once analytics are initialised; before that,
    /// or without a shared handler, does nothing.
    static void LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                                  const std::string& parameterValue);

    static void Describe(bg::ClassBuilder<AnalyticsHandler>& c);

protected:
    void OnCreated() override;
};
