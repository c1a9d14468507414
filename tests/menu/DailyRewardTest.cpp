#include "menu/DailyReward7.h"
#include "tests/menu/MenuTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using ::testing::ElementsAreArray;

constexpr std::int64_t kTicksPerSecond = Device::kTicksPerSecond;
// 10:00 on some morning, in local ticks.
constexpr std::int64_t kTenOClock = 638'000'000'000'000'000 + 10 * 3600 * kTicksPerSecond;
constexpr int kDays = 7;
constexpr int kOneDay = 24 * 3600;

class DailyRewardTest : public MenuTest {
protected:
    DailyRewardTest() { Device::Current().SetClockTicks(kTenOClock); }

    /// The daily-reward panel as the scene has it, shown for the first time.
    DailyReward7& ShowPanel(int secondsToWait = kOneDay) {
        SceneObject& panel = Child("DailyReward", *menu.root);
        auto& reward = panel.AddComponent<DailyReward7>();
        reward.secondsToWait = secondsToWait;
        for (int d = 0; d < kDays; ++d) {
            SceneObject& day = Child("Day" + std::to_string(d + 1), panel, true);
            auto& button = day.AddComponent<Button>();
            auto& pulse = day.AddComponent<Animator>();
            pulse.SetEnabled(false);
            Child("Claimed", day);
            reward.rewardButton.push_back(&button);
            buttons.push_back(&button);
            pulses.push_back(&pulse);
        }
        status = &Child("Status", panel, true).AddComponent<Text>();
        reward.displayText = status;
        reward.ClaimNextBtn = &Child("SkipWait", panel);
        // The template waits under an inactive holder; its copies go to the scene root and show.
        SceneObject& holder = Child("Templates", *menu.root);
        SceneObject& popup = Child("RewardPopup", holder, true);
        SceneObject& box = Child("Box", Child("Dim", popup, true), true);
        Create("Amount", &box).AddComponent<Text>();
        Create("DayLine", &box).AddComponent<Text>();
        reward.RewardPrefabs = &popup;
        panel.SetActive(true);
        Step();
        return reward;
    }
    void Wait(double seconds) {
        Device::Current().AdvanceClock(seconds);
        Step();
    }
    int Day() const { return Prefs().GetInt(prefs::kDay); }
    int Coins() const { return Prefs().GetInt(prefs::kCoins); }
    /// The pop-ups shown so far: amount and day line of each copy, oldest first.
    std::vector<std::string> Popups() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < ActiveScene().RootCount(); ++i) {
            const SceneObject& root = ActiveScene().Root(i);
            if (root.Name() != "RewardPopup")
                continue;
            const SceneObject& box = root.Child(0).Child(0);
            const Text* amount = box.Child(0).GetComponent<Text>();
            const Text* day = box.Child(1).GetComponent<Text>();
            out.push_back(amount && day ? amount->text + " / " + day->text : "a copy without its texts");
        }
        return out;
    }
    Scene& ActiveScene() const { return const_cast<Engine&>(engine).ActiveScene(); }

    std::vector<Button*> buttons;
    std::vector<Animator*> pulses;
    Text* status = nullptr;
};

TEST_F(DailyRewardTest, TheFirstStartMakesDayOneClaimableAtOnceForThreeHundredCoins) {
    StartMenu();
    DailyReward7& reward = ShowPanel();
    EXPECT_EQ(Prefs().GetInt(prefs::kFirstDay), 1);
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), "0");
    EXPECT_TRUE(reward.canGetReward);
    EXPECT_EQ(status->text, "Claim Today's Reward!");
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_TRUE(pulses[0]->Enabled());
    EXPECT_FALSE(reward.ClaimNextBtn->ActiveSelf());

    reward.GetReward();
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Day(), 1);
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), std::to_string(kTenOClock));
    EXPECT_THAT(Popups(), ElementsAreArray({"300coins / YOU GOT YOUR DAY 1 REWARD"}));
    EXPECT_EQ(menu.coins[0]->text, "300$");
    EXPECT_TRUE(reward.ClaimNextBtn->ActiveSelf());
    EXPECT_FALSE(buttons[0]->Enabled());
    EXPECT_FALSE(pulses[0]->Enabled());
    EXPECT_EQ(buttons[0]->Owner().GetTransform().LocalScale(), Vector3(1));
    EXPECT_TRUE(buttons[0]->Owner().Child(0).ActiveSelf()) << "the claimed mark";
}

TEST_F(DailyRewardTest, ADayAfterAClaimTheCountdownShowsEachPartInTwoDigitsBetweenQuotationMarks) {
    StartMenu();
    DailyReward7& reward = ShowPanel();
    reward.GetReward(); // at 10:00
    const struct {
        double after; // seconds after the claim
        const char* text;
    } cases[] = {{1, "Reward in \"23h 59m 59s\""},
                 {0.4, "Reward in \"23h 59m 60s\""}, // the seconds are rounded, so 60 can show
                 {kOneDay - 3539, "Reward in \"00h 58m 59s\""},
                 {kOneDay - 61, "Reward in \"00h 01m 01s\""},
                 {kOneDay, "Reward in \"00h 00m 00s\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        Device::Current().SetClockTicks(kTenOClock + static_cast<std::int64_t>(c.after * kTicksPerSecond));
        Step();
        EXPECT_EQ(status->text, c.text);
        EXPECT_FALSE(reward.canGetReward);
        EXPECT_FALSE(buttons[1]->interactable);
    }
    Wait(1); // just after 10:00 the next day
    EXPECT_TRUE(reward.canGetReward);
    EXPECT_EQ(status->text, "Claim Today's Reward!");
    EXPECT_TRUE(buttons[1]->interactable);
    EXPECT_TRUE(pulses[1]->Enabled());
}

TEST_F(DailyRewardTest, RewardsClimbToTwoThousandAndStayThereFromTheSeventhClaimOn) {
    StartMenu();
    DailyReward7& reward = ShowPanel();
    const int coins[] = {300, 500, 700, 1000, 1200, 1500, 2000, 2000, 2000};
    const int dayAfter[] = {1, 2, 3, 4, 5, 6, 6, 6, 6};
    std::vector<std::string> expected;
    int total = 0;
    for (std::size_t claim = 0; claim < std::size(coins); ++claim) {
        SCOPED_TRACE("claim " + std::to_string(claim + 1));
        Wait(kOneDay + 1);
        ASSERT_TRUE(reward.canGetReward);
        const Button& today = *reward.rewardButton.at(static_cast<std::size_t>(Day()));
        EXPECT_TRUE(today.Enabled() && today.interactable) << "a player can tap it";
        reward.ClaimNextBtn->SetActive(false);
        reward.GetReward();
        total += coins[claim];
        EXPECT_EQ(Coins(), total);
        EXPECT_EQ(Day(), dayAfter[claim]);
        EXPECT_EQ(reward.ClaimNextBtn->ActiveSelf(), claim < 6) << "the skip button after days 1 to 6 only";
        expected.push_back(std::to_string(coins[claim]) + "coins / YOU GOT YOUR DAY " +
                           std::to_string(dayAfter[claim]) + " REWARD");
    }
    EXPECT_THAT(Popups(), ElementsAreArray(expected));
}

TEST_F(DailyRewardTest, AClaimWhileWaitingMarksTheButtonButPaysNothing) {
    StartMenu();
    DailyReward7& reward = ShowPanel();
    reward.GetReward();
    Wait(5);
    reward.GetReward();
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Day(), 1);
    EXPECT_TRUE(buttons[1]->Owner().Child(0).ActiveSelf());
    EXPECT_EQ(Popups().size(), 1u);
}

TEST_F(DailyRewardTest, SkippingTheWaitShowsTheLoadingAdAndMakesTheDayClaimableNextFrame) {
    StartMenu();
    DailyReward7& reward = ShowPanel();
    reward.GetReward();
    Wait(60);
    reward.WatchVideoToGetNext();
    EXPECT_TRUE(LoadingAdRunning());
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), "0");
    EXPECT_FALSE(reward.canGetReward) << "the refresh sees it next frame";
    Step();
    EXPECT_TRUE(reward.canGetReward);
    EXPECT_FALSE(reward.ClaimNextBtn->ActiveSelf());
    EXPECT_TRUE(buttons[1]->interactable);
    reward.GetReward();
    EXPECT_EQ(Coins(), 800);
}

TEST_F(DailyRewardTest, WithoutTheNetworkTheSkipOnlyShowsTheNoInternetPanel) {
    StartMenu();
    DailyReward7& reward = ShowPanel();
    reward.GetReward();
    Device::Current().FakeNetwork(false);
    reward.WatchVideoToGetNext();
    Step();
    EXPECT_FALSE(reward.canGetReward);
    EXPECT_FALSE(LoadingAdRunning());
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), std::to_string(kTenOClock));
    EXPECT_TRUE(menu.mm->NoInternetPanel->ActiveSelf());
    EXPECT_TRUE(Log::Contains("No internet connection."));
    reward.HandleShowResult();
    Step();
    EXPECT_TRUE(reward.canGetReward) << "the skip without an ad needs no network";
}

TEST_F(DailyRewardTest, TheSkipButtonShowsAtStartOnlyOnDayOne) {
    Prefs().SetInt(prefs::kFirstDay, 1);
    Prefs().SetString(prefs::kLastRewarded, std::to_string(kTenOClock));
    for (int day : {0, 1, 2}) {
        SCOPED_TRACE(day);
        Prefs().SetInt(prefs::kDay, day);
        NewVisit();
        StartMenu();
        EXPECT_EQ(ShowPanel().ClaimNextBtn->ActiveSelf(), day == 1);
    }
}

TEST_F(DailyRewardTest, AClaimStoredInTheFutureCountsAsMadeNowSoTheWholeWaitApplies) {
    // The clock was moved back two hours after the last claim.
    Prefs().SetInt(prefs::kFirstDay, 1);
    Prefs().SetInt(prefs::kDay, 2);
    Prefs().SetString(prefs::kLastRewarded, std::to_string(kTenOClock + 2 * 3600 * kTicksPerSecond));
    StartMenu();
    DailyReward7& reward = ShowPanel();
    EXPECT_FALSE(reward.canGetReward);
    EXPECT_EQ(status->text, "Reward in \"24h 00m 00s\"");
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), std::to_string(kTenOClock));
    reward.GetReward();
    EXPECT_EQ(Coins(), 0);
    Wait(kOneDay + 1);
    EXPECT_TRUE(reward.canGetReward);
}

TEST_F(DailyRewardTest, TheClockGoingBackWhileTheMenuIsShownRestartsTheWaitFromNow) {
    StartMenu();
    DailyReward7& reward = ShowPanel(600);
    reward.GetReward();
    Wait(300);
    Device::Current().AdvanceClock(-3600);
    Step();
    EXPECT_FALSE(reward.canGetReward);
    EXPECT_EQ(status->text, "Reward in \"00h 10m 00s\"");
    Wait(601);
    EXPECT_TRUE(reward.canGetReward);
}

TEST_F(DailyRewardTest, AStoredDayOrBalanceOutOfRangeIsReadAsTheNearestValidOne) {
    struct Case {
        int storedDay;
        int storedCoins;
        std::size_t button; // the day that can be claimed
        int coinsAfter;
    };
    const Case cases[] = {
        {50, 0, 6, 2000},
        {-1, 0, 0, 300},
        {3, prefs::kMaxCoins - 10, 3, prefs::kMaxCoins},
        {6, 2147483000, 6, prefs::kMaxCoins}, // near 2^31: an older build's claim wrapped here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDay);
        Prefs().SetInt(prefs::kDay.key, c.storedDay);
        Prefs().SetInt(prefs::kCoins.key, c.storedCoins);
        Prefs().SetString(prefs::kLastRewarded, "0");
        Log::ClearCaptured();
        StartMenu();
        DailyReward7& reward = ShowPanel();
        EXPECT_TRUE(buttons[c.button]->interactable) << "the day's button is live";
        EXPECT_TRUE(
            Log::Contains(fmt::format("Stored preference \"Day\" holds {}, expected a whole number from 0 "
                                      "to 6; reading it as {}",
                                      c.storedDay, c.button)) ||
            c.storedDay == static_cast<int>(c.button));
        reward.GetReward();
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_TRUE(Errors().empty());
        buttons.clear();
        pulses.clear();
        NewVisit();
    }
}

} // namespace
} // namespace bg::test
