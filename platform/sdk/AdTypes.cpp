/*
 * Maps ad formats to names and back through one table, and gives app states and errors their text
 * form.
 */
#include "platform/sdk/AdTypes.h"

#include <fmt/format.h>

#include <array>

namespace bg {
namespace {
// Indexed by the value of AdFormat, so both must keep the same order and length: "rewarded" at 2
// is AdFormat::Rewarded.
constexpr std::array<std::string_view, 5> kFormatNames = {"banner", "interstitial", "rewarded",
                                                          "rewarded-interstitial", "app-open"};
}

std::string_view AdFormatName(AdFormat format) {
    return kFormatNames[static_cast<std::size_t>(format)];
}

// `out` keeps its value when no name matches.
bool ParseAdFormat(std::string_view name, AdFormat& out) {
    for (std::size_t i = 0; i < kFormatNames.size(); ++i)
        if (kFormatNames[i] == name) {
            out = static_cast<AdFormat>(i);
            return true;
        }
    return false;
}

std::string_view AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

std::string AdError::FullText() const {
    return fmt::format("Code: {}, Message: {}, Domain: {}", code, message, domain);
}

} // namespace bg
