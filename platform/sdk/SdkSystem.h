#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/SdkEventQueue.h"

#include <string>

namespace bg {

/// How the simulated SDKs start: settings and where consent and analytics events are kept
/// (":memory:" keeps nothing; the game passes ConsentService::PathBeside(its preferences file)
/// and the --analytics path or AnalyticsService::DefaultPath()).
struct SdkConfig {
    AdSettings ads;
    ConsentSettings consent;
    std::string consentPath = ConsentService::kMemory;
    std::string analyticsPath = AnalyticsService::kMemory;
};

/// Owns the simulated advertising network, consent service and analytics service of one engine,
/// delivers their due events at the start of each frame (frame step 1) and turns the app's
/// foreground and background changes into app-state notifications.
class SdkSystem : public EngineSystem {
public:
    explicit SdkSystem(SdkConfig config = {});

    /// The SdkSystem of the running engine; throws std::logic_error when there is none.
    static SdkSystem& Current();
    /// The SdkSystem of the running engine, or null.
    static SdkSystem* Find();

    AdNetwork& Ads() { return m_ads; }
    ConsentService& Consent() { return m_consent; }
    AnalyticsService& Analytics() { return m_analytics; }
    SdkEventQueue& Events() { return m_events; }

    void BeginFrame() override;
    /// Notifies the ad network's listeners when the state changes; repeats (focus lost, then
    /// minimised) notify once.
    void OnAppState(bool foreground) override;

private:
    // Constructed first: the services post to it.
    SdkEventQueue m_events;
    AdNetwork m_ads;
    ConsentService m_consent;
    AnalyticsService m_analytics;
    bool m_foreground = true;
};

} // namespace bg
