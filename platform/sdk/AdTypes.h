#pragma once
// Value types of the simulated advertising network.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

/// "banner", "interstitial", "rewarded", "rewarded-interstitial" or "app-open".
std::string_view AdFormatName(AdFormat format);
/// Reads a name AdFormatName gives; false for anything else.
bool ParseAdFormat(std::string_view name, AdFormat& out);

/// Where a banner sits on the screen; stored as these integers in scene data.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

/// What the app-state notifications report.
enum class AppState { Background, Foreground };
/// "Background" or "Foreground".
std::string_view AppStateName(AppState state);

/// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
    std::string domain = "bg.ads";
    /// Code, message and domain in one line, for logs.
    std::string FullText() const;
};

/// Revenue of one paid event: `value` in millionths of a unit of `currencyCode`.
struct AdValue {
    std::string currencyCode = "USD";
    std::int64_t value = 0;
};

/// What a rewarded ad grants.
struct Reward {
    std::string type = "coins";
    double amount = 1;
};

/// A rectangle in screen-independent units, from the top-left corner of the screen.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

enum class RequestTag { Unspecified, False, True };

/// Settings applied to every later ad request.
struct RequestConfiguration {
    RequestTag tagForChildDirectedTreatment = RequestTag::Unspecified;
    RequestTag tagForUnderAgeOfConsent = RequestTag::Unspecified;
    bool sameAppKeyEnabled = false;
    bool operator==(const RequestConfiguration&) const = default;
};

/// What a completed initialisation reports: the adapters ready to serve.
struct InitializationStatus {
    std::vector<std::string> readyAdapters;
};

} // namespace bg
