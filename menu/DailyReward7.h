#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <vector>

/// The seven-day coin reward: once `secondsToWait` have passed since the last claim, the current
/// day's button can be pressed for that day's coins (300 up to 2000, and 2000 for every claim
/// after the seventh). The wait can be skipped after a full-screen ad. Time is local ticks
/// (100 ns since 0001-01-01), stored as decimal digits.
class DailyReward7 : public bg::Behaviour {
public:
    static inline bg::Ref<DailyReward7> instance;

    int secondsToWait = 10;
    bool canGetReward = true;
    /// Day 0..6; each has an Animator, and its first child is the claimed mark.
    std::vector<bg::Ref<bg::Button>> rewardButton;
    bg::Ref<bg::Text> displayText; ///< may be unset
    // The tick counts are not scene data (the registry has no 64-bit fields).
    std::uint64_t lastRewarded = 0; ///< ticks of the last claim; 0: no waiting
    std::uint64_t difference = 0;
    std::uint64_t milisec = 0;
    float milisecToWait = 0;
    float secondsLeft = 0; ///< negative once a claim is possible
    bg::Ref<bg::SceneObject> ClaimNextBtn;
    /// The reward pop-up's template; its first child's first child holds the amount (child 0)
    /// and the day line (child 1).
    bg::Ref<bg::SceneObject> RewardPrefabs;

    /// Whether a claim is possible now; hides the skip button when it is.
    bool CanGetReward();
    /// Claims the current day.
    void GetReward();
    /// Skips the wait after the loading ad; needs the network.
    void WatchVideoToGetNext();
    /// Skips the wait without an ad.
    void HandleShowResult();

    static void Describe(bg::ClassBuilder<DailyReward7>& c);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    void ShowRewardMessage(int amount);
    void ClearWait();
};
