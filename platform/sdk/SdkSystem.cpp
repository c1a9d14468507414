/*
 * Hands one event queue to the ad, consent and analytics services, so what they post there runs
 * from BeginFrame, while foreground changes go to the ad network alone.
 */
#include "platform/sdk/SdkSystem.h"

#include "platform/core/Engine.h"

#include <stdexcept>

namespace bg {

SdkSystem::SdkSystem(SdkConfig config)
    : m_ads(m_events, config.ads), m_consent(m_events, config.consent, std::move(config.consentPath)),
      m_analytics(m_events, std::move(config.analyticsPath)) {}

SdkSystem* SdkSystem::Find() {
    return Engine::FindRunningSystem<SdkSystem>();
}

SdkSystem& SdkSystem::Current() {
    return Engine::Get().System<SdkSystem>();
}

void SdkSystem::BeginFrame() {
    m_events.DeliverDue();
}

void SdkSystem::OnAppState(bool foreground) {
    if (foreground == m_foreground)
        return;
    // Stored before notifying, so a nested call with the same state returns early instead of
    // notifying again.
    m_foreground = foreground;
    m_ads.NotifyAppState(foreground ? AppState::Foreground : AppState::Background);
}

} // namespace bg
