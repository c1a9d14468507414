#pragma once
// Keys of the stored progress. Every key is a fixed literal; none is assembled at run time. Integer
// keys carry the range the game reads them in: a damaged or edited store is read clamped to it.

#include "platform/store/IntPreference.h"

namespace prefs {
/// Coins saturate here: every read and write of "coins" is clamped to 0..kMaxCoins, so a balance
/// plus any single pay-out still fits an int.
inline constexpr int kMaxCoins = 999'999'999;

inline constexpr bg::IntPreference kCoins{"coins", 0, kMaxCoins}; ///< coin balance
inline constexpr bg::IntPreference kLevels{"levels", 0, 5}; ///< one more than the highest level completed
inline constexpr const char* kControl =
    "control"; ///< int: 0 tilt, 1 steering wheel, 2 arrow buttons; others are ignored
inline constexpr const char* kBus2Owned = "Bus_1";              ///< int: 1 = bus 2 owned, anything else not
inline constexpr const char* kBus3Owned = "Truck2";             ///< int: 1 = bus 3 owned, anything else not
inline constexpr const char* kName = "name";                    ///< string: the player's name
inline constexpr bg::IntPreference kDay{"Day", 0, 6};           ///< index of the next daily reward
inline constexpr const char* kLastRewarded = "LastRewarded";    ///< string: ticks of the last daily claim
inline constexpr bg::IntPreference kFirstDay{"FirstDay", 0, 1}; ///< 1 once the daily reward is set up
} // namespace prefs
