/*
 * Checks the seven-day reward panel against a clock that the tests move by hand. ShowPanel
 * launches the game if needed, sets the wait and opens the panel; Claim and Wait then act as the
 * player and the passing time. The panel and the tests share the stored preferences: the day, the
 * coins and the time of the last claim, kept as a string of ticks. Changes to the clock or to that
 * time take effect on the next frame, so a Step has to come before the panel's state is read.
 */
#include "menu/DailyReward7.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "tests/menu/MenuSceneTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bg::test {
namespace {

using ::testing::ElementsAreArray;

// Device time is counted in ticks, and the factor converts seconds to them. The products need 64
// bits.
constexpr std::int64_t kTicksPerSecond = Device::kTicksPerSecond;
// 10:00 on some morning, in local ticks.
constexpr std::int64_t kTenOClock = 638'000'000'000'000'000 + 10 * 3600 * kTicksPerSecond;
constexpr int kDays = 7;
// In seconds, 86400, and the wait ShowPanel sets unless a test asks for another.
constexpr int kOneDay = 24 * 3600;

// The menu's daily-reward panel, opened from the main menu with the clock held at 10:00.
class DailyRewardTest : public MenuSceneTest {
protected:
    /// Starts the game with the clock at 10:00; preferences stored before ReachMenu are there
    /// when the menu starts.
    void LaunchAtTen() {
        // The clock is set between the launch and the menu's start, so the reward's first reading
        // of it is already 10:00.
        Launch();
        Device::Current().SetClockTicks(kTenOClock);
    }
    /// Reaches the menu at 10:00 and opens the panel, whose wait is `secondsToWait`.
    DailyReward7& ShowPanel(int secondsToWait = kOneDay) {
        // A test that has launched the game itself keeps its clock and its stored preferences;
        // only a test that has not gets the fresh start here.
        if (!game) {
            LaunchAtTen();
            ReachMenu();
        }
        DailyReward7& reward = Reward();
        // Set before the frame below runs, so that the texts and buttons a test reads already
        // follow this wait.
        reward.secondsToWait = secondsToWait;
        Play("click Canvas/MainMenu/Daily");
        Step();
        return reward;
    }
    DailyReward7& Reward() const { return Get<DailyReward7>("Canvas/DailyReward"); }
    // Days count from 0 here, as in the stored preference, and from 1 in the scene: day 0 is
    // "Day1".
    std::string DayPath(std::size_t day) const {
        return "Canvas/DailyReward/Card/Days/Day" + std::to_string(day + 1);
    }
    Button& DayButton(std::size_t day) const { return Get<Button>(DayPath(day)); }
    bool Pulsing(std::size_t day) const { return Get<Animator>(DayPath(day)).Enabled(); }
    bool Claimed(std::size_t day) const { return ActiveSelf(DayPath(day) + "/Claimed"); }
    bool SkipShown() const { return ActiveSelf("Canvas/DailyReward/Card/SkipWait"); }
    const std::string& Status() const { return Get<Text>("Canvas/DailyReward/Card/Status").text; }
    /// Taps today's button, as the player claims.
    void Claim() { Play("click " + DayPath(static_cast<std::size_t>(Day()))); }
    // However long the wait, only one frame runs. A negative step would move the clock back.
    void Wait(double seconds) {
        Device::Current().AdvanceClock(seconds);
        Step();
    }
    // The stored index of the day to claim next: 0 before the first claim, then one more after
    // each claim until it stops at 6.
    static int Day() { return Prefs().GetInt(prefs::kDay); }
    static int Coins() { return Prefs().GetInt(prefs::kCoins); }
    /// The pop-ups shown so far: amount and day line of each copy, oldest first.
    std::vector<std::string> Popups() const {
        std::vector<std::string> out;
        const Scene& scene = GetEngine().ActiveScene();
        // Each claim adds its own copy at the scene's root, so walking the roots finds them in the
        // order they were made.
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            const SceneObject& root = scene.Root(i);
            if (root.Name() != "RewardPopup")
                continue;
            const SceneObject& box = root.Child(0).Child(0);
            const Text* amount = box.Child(0).GetComponent<Text>();
            const Text* day = box.Child(1).GetComponent<Text>();
            // A copy lacking a text gives a marker string, so the comparison fails with a readable
            // message instead of following a null pointer.
            out.push_back(amount && day ? amount->text + " / " + day->text : "a copy without its texts");
        }
        return out;
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const LogLine& line : Log::Captured())
            if (line.level == LogLevel::Error)
                out.push_back(line.text);
        return out;
    }
};

TEST_F(DailyRewardTest, TheFirstStartMakesDayOneClaimableAtOnceForThreeHundredCoins) {
    DailyReward7& reward = ShowPanel();
    EXPECT_EQ(Prefs().GetInt(prefs::kFirstDay), 1);
    // "0" stands for no claim to wait for. Skipping the wait writes the same value.
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), "0");
    EXPECT_TRUE(reward.canGetReward);
    EXPECT_EQ(Status(), "Claim Today's Reward!");
    EXPECT_TRUE(DayButton(0).interactable);
    EXPECT_TRUE(Pulsing(0));
    for (std::size_t day = 1; day < kDays; ++day)
        EXPECT_FALSE(Pulsing(day)) << "only the claimable day pulses: day " << day + 1;
    EXPECT_FALSE(SkipShown());

    Claim();
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Day(), 1);
    // The claim stores the current clock reading, from which the next wait is counted.
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), std::to_string(kTenOClock));
    EXPECT_THAT(Popups(), ElementsAreArray({"300coins / YOU GOT YOUR DAY 1 REWARD"}));
    for (const char* display : kCoins)
        EXPECT_EQ(Get<Text>(display).text, "300$") << display;
    EXPECT_TRUE(SkipShown());
    EXPECT_FALSE(DayButton(0).Enabled());
    EXPECT_FALSE(Pulsing(0));
    // The pulse changes the button's scale, so stopping it must also put the scale back to 1.
    EXPECT_EQ(At(DayPath(0)).GetTransform().LocalScale(), Vector3(1));
    EXPECT_TRUE(Claimed(0));
}

TEST_F(DailyRewardTest, ADayAfterAClaimTheCountdownShowsEachPartInTwoDigitsBetweenQuotationMarks) {
    DailyReward7& reward = ShowPanel();
    Claim(); // at 10:00
    // One second after the claim 86399 seconds remain, which is 23h 59m 59s. After 0.4 seconds
    // 86399.6 remain, and the last 59.6 round to 60. At exactly one day nothing remains, but the
    // reward is not yet claimable.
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
        // Each time is set from the claim and not from the case before, because the list goes back
        // from 1 to 0.4 seconds.
        Device::Current().SetClockTicks(kTenOClock + static_cast<std::int64_t>(c.after * kTicksPerSecond));
        Step();
        EXPECT_EQ(Status(), c.text);
        EXPECT_FALSE(reward.canGetReward);
        EXPECT_FALSE(DayButton(1).interactable);
    }
    Wait(1); // just after 10:00 the next day
    EXPECT_TRUE(reward.canGetReward);
    EXPECT_EQ(Status(), "Claim Today's Reward!");
    EXPECT_TRUE(DayButton(1).interactable);
    EXPECT_TRUE(Pulsing(1));
}

TEST_F(DailyRewardTest, RewardsClimbToTwoThousandAndStayThereFromTheSeventhClaimOn) {
    DailyReward7& reward = ShowPanel();
    const int coins[] = {300, 500, 700, 1000, 1200, 1500, 2000, 2000, 2000};
    // The stored day after each claim. It stops at 6, the highest index, so later claims find the
    // same button and the same 2000 coins.
    const int dayAfter[] = {1, 2, 3, 4, 5, 6, 6, 6, 6};
    std::vector<std::string> expected;
    int total = 0;
    for (std::size_t claim = 0; claim < std::size(coins); ++claim) {
        SCOPED_TRACE("claim " + std::to_string(claim + 1));
        // One second past the full wait, because the reward opens only once more than the wait has
        // gone by.
        Wait(kOneDay + 1);
        ASSERT_TRUE(reward.canGetReward);
        // Hidden by hand so that the check after the claim shows whether this claim brought the
        // button up, not an earlier one.
        At("Canvas/DailyReward/Card/SkipWait").SetActive(false);
        Claim(); // fails unless a player can tap today's button
        total += coins[claim];
        EXPECT_EQ(Coins(), total);
        EXPECT_EQ(Day(), dayAfter[claim]);
        EXPECT_EQ(SkipShown(), claim < 6) << "the skip button after days 1 to 6 only";
        expected.push_back(std::to_string(coins[claim]) + "coins / YOU GOT YOUR DAY " +
                           std::to_string(dayAfter[claim]) + " REWARD");
    }
    // The pop-ups stay in the scene, so one comparison at the end covers the amount and day line
    // of all the claims in order.
    EXPECT_THAT(Popups(), ElementsAreArray(expected));
}

TEST_F(DailyRewardTest, AClaimWhileWaitingMarksTheButtonButPaysNothing) {
    DailyReward7& reward = ShowPanel();
    Claim();
    Wait(5);
    // Called directly, since the button of a waiting day cannot be tapped. The day and the coins
    // must stay as the first claim left them.
    reward.GetReward();
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Day(), 1);
    EXPECT_TRUE(Claimed(1));
    EXPECT_EQ(Popups().size(), 1u);
}

TEST_F(DailyRewardTest, SkippingTheWaitShowsTheLoadingAdAndMakesTheDayClaimableNextFrame) {
    DailyReward7& reward = ShowPanel();
    Claim();
    Wait(60);
    Play("click Canvas/DailyReward/Card/SkipWait");
    EXPECT_TRUE(LoadingAdRunning());
    // The skip works by clearing the time of the last claim; the frame that follows sees no wait
    // left.
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), "0");
    EXPECT_FALSE(reward.canGetReward) << "the refresh sees it next frame";
    Step();
    EXPECT_TRUE(reward.canGetReward);
    EXPECT_FALSE(SkipShown());
    EXPECT_TRUE(DayButton(1).interactable);
    Claim();
    // 300 for the first day and 500 for the second.
    EXPECT_EQ(Coins(), 800);
}

TEST_F(DailyRewardTest, WithoutTheNetworkTheSkipOnlyShowsTheNoInternetPanel) {
    DailyReward7& reward = ShowPanel();
    Claim();
    Device::Current().FakeNetwork(false);
    Play("click Canvas/DailyReward/Card/SkipWait");
    Step();
    EXPECT_FALSE(reward.canGetReward);
    EXPECT_FALSE(LoadingAdRunning());
    // The claim time must survive the refused skip, or the wait would be lost without an ad.
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), std::to_string(kTenOClock));
    EXPECT_TRUE(ActiveSelf("Canvas/NoInternet"));
    EXPECT_TRUE(Log::Contains("No internet connection."));
    // Takes the route that asks for no ad, with the network still off.
    reward.HandleShowResult();
    Step();
    EXPECT_TRUE(reward.canGetReward) << "the skip without an ad needs no network";
}

TEST_F(DailyRewardTest, TheSkipButtonShowsAtStartOnlyOnDayOne) {
    LaunchAtTen();
    ReachMenu();
    // A stored first-day mark and a claim made just now keep the menu from treating this as a
    // first start, so only the day differs between the cases.
    Prefs().SetInt(prefs::kFirstDay, 1);
    Prefs().SetString(prefs::kLastRewarded, std::to_string(kTenOClock));
    for (int day : {0, 1, 2}) {
        SCOPED_TRACE(day);
        Prefs().SetInt(prefs::kDay, day);
        // The panel decides about the skip button when the menu starts, so each stored day needs a
        // new visit.
        NewVisit();
        ShowPanel();
        EXPECT_EQ(SkipShown(), day == 1);
    }
}

TEST_F(DailyRewardTest, AClaimStoredInTheFutureCountsAsMadeNowSoTheWholeWaitApplies) {
    // The clock was moved back two hours after the last claim.
    LaunchAtTen();
    // Stored before the menu starts, so that the correction of the future claim happens at its
    // start.
    Prefs().SetInt(prefs::kFirstDay, 1);
    Prefs().SetInt(prefs::kDay, 2);
    Prefs().SetString(prefs::kLastRewarded, std::to_string(kTenOClock + 2 * 3600 * kTicksPerSecond));
    ReachMenu();
    DailyReward7& reward = ShowPanel();
    EXPECT_FALSE(reward.canGetReward);
    // The claim time is pulled back to the present, so the full 86400 seconds remain. Left as it
    // was, the wait would have been 26 hours.
    EXPECT_EQ(Status(), "Reward in \"24h 00m 00s\"");
    EXPECT_EQ(Prefs().GetString(prefs::kLastRewarded), std::to_string(kTenOClock));
    reward.GetReward();
    EXPECT_EQ(Coins(), 0);
    Wait(kOneDay + 1);
    EXPECT_TRUE(reward.canGetReward);
}

TEST_F(DailyRewardTest, TheClockGoingBackWhileTheMenuIsShownRestartsTheWaitFromNow) {
    DailyReward7& reward = ShowPanel(600);
    Claim();
    Wait(300);
    // The clock now stands 3300 seconds before the claim. The wait starts again at its full 600
    // seconds, shown as 10 minutes, instead of growing to 3900.
    Device::Current().AdvanceClock(-3600);
    Step();
    EXPECT_FALSE(reward.canGetReward);
    EXPECT_EQ(Status(), "Reward in \"00h 10m 00s\"");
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
    // Day 50 is read as 6 and pays 2000; day -1 is read as 0 and pays 300. In the third case 1000
    // coins on a balance 10 short of the limit stop at the limit. In the last, adding 2000 to the
    // stored number would pass 2147483647.
    const Case cases[] = {
        {50, 0, 6, 2000},
        {-1, 0, 0, 300},
        {3, prefs::kMaxCoins - 10, 3, prefs::kMaxCoins},
        {6, 2147483000, 6, prefs::kMaxCoins}, // near 2^31: an older build's claim wrapped here
    };
    LaunchAtTen();
    ReachMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDay);
        // The raw values go in under the bare keys, because the correction is expected when they
        // are read.
        Prefs().SetInt(prefs::kDay.key, c.storedDay);
        Prefs().SetInt(prefs::kCoins.key, c.storedCoins);
        Prefs().SetString(prefs::kLastRewarded, "0");
        // Cleared before the new visit, so the messages checked below belong to this case alone.
        Log::ClearCaptured();
        NewVisit();
        ShowPanel();
        EXPECT_TRUE(DayButton(c.button).interactable) << "the day's button is live";
        // The message is required only where the stored day had to be changed: 50 and -1 need it,
        // while 3 and 6 are in range.
        EXPECT_TRUE(
            Log::Contains(fmt::format("Stored preference \"Day\" holds {}, expected a whole number from 0 "
                                      "to 6; reading it as {}",
                                      c.storedDay, c.button)) ||
            c.storedDay == static_cast<int>(c.button));
        Claim();
        EXPECT_EQ(Coins(), c.coinsAfter);
        // A value out of range is corrected and play goes on, so nothing may be logged at error
        // level.
        EXPECT_THAT(Errors(), ::testing::IsEmpty());
    }
}

} // namespace
} // namespace bg::test
