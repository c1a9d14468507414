#pragma once

#include "platform/sdk/AdTypes.h"

#include <string>
#include <string_view>

namespace bg {

/// Which step of the simulated network fails on purpose.
enum class AdFailure {
    None,
    Load,  ///< every load completes with an error
    Show,  ///< every full-screen show fails to open
    Init,  ///< initialisation completes without a status
    Empty, ///< full-screen loads complete with neither an ad nor an error
};

/// How the simulated advertising network behaves.
struct AdSettings {
    double fillRate = 1;         ///< share of loads that bring an ad, 0..1
    double latencySeconds = 0.5; ///< real time from a load (or initialisation) to its completion
    double latencyJitter = 0;    ///< each latency varies by up to this share either way, 0..1
    AdFailure fail = AdFailure::None;
    double closeDelaySeconds = 3;           ///< real time before a full-screen ad offers its close control
                                            ///< (and a rewarded one grants its reward)
    AdValue paidPerImpression{"USD", 1500}; ///< the paid event that follows each impression
};

/// Sets one setting by its command-line key: fill (0..1), latency (seconds), jitter (0..1),
/// fail (a failure name) or close-after (seconds). Returns "" when set, else what is wrong; on error
/// `settings` is unchanged.
std::string SetAdSetting(AdSettings& settings, std::string_view key, std::string_view value);
/// Reads a comma-separated list of key=value pairs ("fill=0.5,latency=1,fail=show") into
/// `settings`. Returns "" when every pair was valid, else what is wrong; on error `settings` is
/// unchanged.
std::string ParseAdSettings(std::string_view text, AdSettings& settings);

} // namespace bg
