/*
 * Decides from the device clock whether a daily reward can be claimed, and pays it out. The stored
 * day selects both the button and the amount, and the time of the last claim is kept in memory and
 * in the preference store. Each frame works out the wait again and updates the current button and
 * the countdown text. A claim stores the present time, which starts the next wait, while the skip
 * paths set that time to zero, so the following frame finds the wait over.
 */
#include "menu/DailyReward7.h"

#include "ads/AdsController.h"
#include "menu/MM_.h"
#include "platform/anim/Animator.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"
#include "platform/store/PreferenceStore.h"
#include "state/PrefKeys.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// A tick is 100 ns, so this is 10,000.
constexpr std::uint64_t kTicksPerMillisecond = bg::Device::kTicksPerSecond / 1000;
// Indexed by the stored day, counted from 0.
constexpr std::array<int, 7> kCoinsByDay{300, 500, 700, 1000, 1200, 1500, 2000};
constexpr int kLastDay = static_cast<int>(kCoinsByDay.size()) - 1;

std::uint64_t NowTicks() {
    return static_cast<std::uint64_t>(bg::Device::Current().NowTicks());
}

std::uint64_t ParseTicks(const std::string& digits) {
    std::uint64_t ticks = 0;
    // Text without leading digits, or a number too large for 64 bits, leaves ticks at 0, which
    // means there is no wait.
    std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
    return ticks;
}

/// "hh" "h " "mm" "m " "ss" "s", each at least two digits; the seconds are rounded, so 60 can show.
std::string Countdown(float secondsLeft) {
    // 3725.4 seconds give 1 hour with 125.4 left, then 2 minutes with 5.4 left: "01h 02m 05s".
    const int hours = static_cast<int>(secondsLeft) / 3600;
    const float rest = secondsLeft - static_cast<float>(hours * 3600);
    const int minutes = static_cast<int>(rest) / 60;
    return fmt::format("{:02}h {:02}m {:02}s", hours, minutes, std::lround(std::fmod(rest, 60.0f)));
}

void SetText(const bg::SceneObject& label, std::string text) {
    // An object without a text component is passed over.
    if (auto* t = label.GetComponent<bg::Text>())
        t->text = std::move(text);
}

bg::PreferenceStore& Store() {
    return bg::PreferenceStore::Current();
}

} // namespace

void DailyReward7::Describe(bg::ClassBuilder<DailyReward7>& c) {
    c.Field("secondsToWait", &DailyReward7::secondsToWait)
        .Field("canGetReward", &DailyReward7::canGetReward)
        .Field("rewardButton", &DailyReward7::rewardButton)
        .Field("displayText", &DailyReward7::displayText)
        .Field("milisecToWait", &DailyReward7::milisecToWait)
        .Field("secondsLeft", &DailyReward7::secondsLeft)
        .Field("ClaimNextBtn", &DailyReward7::ClaimNextBtn)
        .Field("RewardPrefabs", &DailyReward7::RewardPrefabs)
        .Operation("GetReward", &DailyReward7::GetReward)
        .Operation("WatchVideoToGetNext", &DailyReward7::WatchVideoToGetNext)
        .Operation("HandleShowResult", &DailyReward7::HandleShowResult);
}

void DailyReward7::OnCreated() {
    // The first one created keeps the role; a later one does not replace it while it is set.
    if (!instance)
        instance = this;
}

void DailyReward7::OnFirstActive() {
    // Comes before CanGetReward, which hides the button again if the wait is already over.
    if (Store().GetInt(prefs::kDay) == 1)
        ClaimNextBtn->SetActive(true);
    // On the very first run the last claim is set to 0, so the first reward needs no wait. The
    // flag keeps later runs from erasing a real claim time.
    if (Store().GetInt(prefs::kFirstDay) == 0) {
        Store().SetString(prefs::kLastRewarded, "0");
        Store().SetInt(prefs::kFirstDay, 1);
    }
    lastRewarded = ParseTicks(Store().GetString(prefs::kLastRewarded));
    canGetReward = CanGetReward();
}

bool DailyReward7::CanGetReward() {
    const std::uint64_t now = NowTicks();
    // A claim stored in the future means the clock went back: count it as made now, so the
    // wait runs from the present instead of the difference wrapping round to "long ago".
    if (lastRewarded > now) {
        lastRewarded = now;
        Store().SetString(prefs::kLastRewarded, std::to_string(now));
    }
    // Both counts are unsigned, so this relies on the correction above having made lastRewarded no
    // later than now.
    difference = now - lastRewarded;
    milisec = difference / kTicksPerMillisecond;
    milisecToWait = static_cast<float>(secondsToWait) * 1000.0f;
    // With a 10 second wait, 4,000 ms since the claim leaves 6, and 10,005 ms leaves -0.005.
    secondsLeft = (milisecToWait - static_cast<float>(milisec)) / 1000.0f;
    // Strictly below zero: at exactly 0 the wait still holds.
    if (secondsLeft < 0) {
        ClaimNextBtn->SetActive(false);
        return true;
    }
    return false;
}

void DailyReward7::OnFrame() {
    canGetReward = CanGetReward();
    const int day = Store().GetInt(prefs::kDay);
    // A stored day without a button gives null, and only the text is then updated.
    bg::Button* button = day >= 0 && day < static_cast<int>(rewardButton.size())
                             ? rewardButton[static_cast<std::size_t>(day)].Get()
                             : nullptr;
    if (canGetReward) {
        if (displayText)
            displayText->text = "Claim Today's Reward!";
        if (button) {
            // From the seventh day on every claim is on the same button: it comes back from its claim.
            if (!button->Enabled()) {
                button->SetEnabled(true);
                button->Owner().Child(0).SetActive(false);
            }
            button->interactable = true;
            if (auto* animator = button->Owner().GetComponent<bg::Animator>())
                animator->SetEnabled(true);
        }
        return;
    }
    // While waiting, the button stays visible but takes no presses.
    if (button)
        button->interactable = false;
    if (displayText)
        displayText->text = "Reward in \"" + Countdown(secondsLeft) + "\"";
}

void DailyReward7::GetReward() {
    const int day = Store().GetInt(prefs::kDay);
    bg::Button& button = *rewardButton.at(static_cast<std::size_t>(day));
    // The animator is stopped before the scale is reset, so it cannot go on changing the size of a
    // claimed button.
    if (auto* animator = button.Owner().GetComponent<bg::Animator>())
        animator->SetEnabled(false);
    button.Owner().GetTransform().SetLocalScale(bg::Vector3(1));
    button.SetEnabled(false);
    button.Owner().Child(0).SetActive(true);
    if (!canGetReward)
        return;
    if (day >= 0 && day <= kLastDay) {
        // The day stops at the last index, 6, so later claims keep paying its 2000 coins.
        if (day < kLastDay) {
            ClaimNextBtn->SetActive(true);
            Store().SetInt(prefs::kDay, day + 1);
        }
        const int amount = kCoinsByDay[static_cast<std::size_t>(day)];
        ShowRewardMessage(amount);
        Store().SetInt(prefs::kCoins, Store().GetInt(prefs::kCoins) + amount);
        MM_::Instance->updatecoins();
    }
    // The claim time goes to memory for the next frame's check and to the store so that the wait
    // survives a restart.
    lastRewarded = NowTicks();
    Store().SetString(prefs::kLastRewarded, std::to_string(lastRewarded));
    // Blocks a second payout before OnFrame works the value out again.
    canGetReward = false;
}

void DailyReward7::ShowRewardMessage(int amount) {
    // The texts are written into the template itself, before the pop-up is created from it.
    const bg::SceneObject& texts = RewardPrefabs->Child(0).Child(0);
    SetText(texts.Child(0), fmt::format("{}coins", amount));
    SetText(texts.Child(1), fmt::format("YOU GOT YOUR DAY {} REWARD", Store().GetInt(prefs::kDay)));
    bg::Instantiate(*RewardPrefabs);
}

void DailyReward7::WatchVideoToGetNext() {
    if (!bg::Device::Current().NetworkReachable()) {
        bg::Log::Info("No internet connection.");
        MM_::Instance->NoInternetPanel->SetActive(true);
        return;
    }
    AdsController::Instance->ShowInterstitialAd_Loading_Admob();
    // Runs right after the ad is requested, without waiting for a result.
    ClearWait();
}

void DailyReward7::HandleShowResult() {
    ClearWait();
}

void DailyReward7::ClearWait() {
    // Both copies must change: CanGetReward uses the one in memory, and the stored one is read at
    // the next start. Against 0 the elapsed time is the whole tick count, far beyond the wait.
    Store().SetString(prefs::kLastRewarded, "0");
    lastRewarded = 0;
}
