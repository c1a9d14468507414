#pragma once
// Keys of the stored progress. Every key is a fixed literal; none is assembled at run time.

namespace prefs {
inline constexpr const char* kCoins = "coins";               ///< int: coin balance
inline constexpr const char* kLevels = "levels";             ///< int: one more than the highest level completed
inline constexpr const char* kControl = "control";           ///< int: 0 tilt, 1 steering wheel, 2 arrow buttons
inline constexpr const char* kBus2Owned = "Bus_1";           ///< int: 1 = bus 2 owned
inline constexpr const char* kBus3Owned = "Truck2";          ///< int: 1 = bus 3 owned
inline constexpr const char* kName = "name";                 ///< string: the player's name
inline constexpr const char* kDay = "Day";                   ///< int: index 0..6 of the next daily reward
inline constexpr const char* kLastRewarded = "LastRewarded"; ///< string: ticks of the last daily claim
inline constexpr const char* kFirstDay = "FirstDay";         ///< int: 1 once the daily reward is set up
} // namespace prefs
