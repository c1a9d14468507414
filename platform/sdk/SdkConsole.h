#pragma once
// The console's words for the simulated SDKs. Each function takes the words after its command
// or condition name, acts on the running engine's SdkSystem, and returns false with `error` set
// when the words do not fit or nothing can take the action.

#include <string>
#include <vector>

namespace bg {

/// `ads fill RATE`, `ads latency SECONDS`, `ads jitter FRACTION`, `ads fail MODE`,
/// `ads close-after SECONDS`, `ads close`, `ads click`, `ads reward`, `ads paid CURRENCY VALUE`.
bool RunAdsCommand(const std::vector<std::string>& args, std::string& error);
/// `consent accept`, `consent decline`, `consent status STATE`.
bool RunConsentCommand(const std::vector<std::string>& args, std::string& error);

/// A condition's verdict, and what is on screen for a failure message ("an interstitial is
/// showing", "banners: 2").
struct SdkConditionResult {
    bool holds = false;
    std::string seen;
};

/// `ad showing KIND`, `ad none` (no full-screen ad on screen), `ad loaded KIND` (an ad of that
/// kind has loaded and can be shown), `ad banners COUNT` (banners on screen). KIND is
/// interstitial, rewarded, rewarded-interstitial or app-open.
bool CheckAdCondition(const std::vector<std::string>& args, SdkConditionResult& result, std::string& error);
/// `consent dialog` (a consent dialog waits for an answer), `consent status STATE`.
bool CheckConsentCondition(const std::vector<std::string>& args, SdkConditionResult& result,
                           std::string& error);
/// `analytics "EVENT NAME"`: an event of that name was recorded this run.
bool CheckAnalyticsCondition(const std::vector<std::string>& args, SdkConditionResult& result,
                             std::string& error);

} // namespace bg
