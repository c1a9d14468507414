/*
 * Drives the loading countdown that runs before an interstitial, then the facade's lifetime and
 * its operations looked up by name, over the simulated ad network. A countdown test adjusts the
 * network or the tree, calls StartAndInitialise so that consent and the first loads finish, starts
 * the count and advances frames by hand. It then reads state shared by the whole process or tree:
 * the time scale, the display text, the overlay objects and the captured log. Changes meant to
 * affect the first loads, such as a zero fill rate or an emptied unit list, must be made before
 * StartAndInitialise.
 */
#include "ads/AdsController.h"

#include "ads/AdsClasses.h"
#include "ads/LoadAds.h"
#include "platform/core/Registry.h"
#include "tests/ads/AdsTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

using ::testing::ElementsAre;

// Turns countdown seconds into Step counts. A count of 3 still holds time after 179 frames and
// releases it on frame 180.
constexpr int kFramesPerSecond = 60;

class AdsControllerTest : public AdsTest {
protected:
    // What the player sees, frame by frame, whenever it changes: the countdown text and the time scale.
    std::vector<std::string> Watch(int frames) {
        // Equal neighbours collapse into one entry, so the 301 samples of a five-second count come
        // down to six.
        std::vector<std::string> seen;
        const auto note = [&] {
            const std::string now = display.text + "@" + std::to_string(Time::TimeScale());
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
        };
        // Sampling before the first Step makes the list begin with the state the call itself left
        // behind.
        note();
        for (int i = 0; i < frames; ++i) {
            Step();
            note();
        }
        return seen;
    }
};

// One facade serves all three lengths. With no fill, each count ends with the overlay off and time
// running, which is the state the next pass starts from.
TEST_F(AdsControllerTest, TheCountdownHoldsGameTimeForExactlyItsLengthThenReleasesIt) {
    SetAds([](AdSettings& s) { s.fillRate = 0; }); // no interstitial to show afterwards
    StartAndInitialise();
    for (int seconds : {1, 3, 5}) {
        SCOPED_TRACE(seconds);
        facade._LoadingAdStuff._CountdownTime = seconds;
        facade.ShowInterstitialAd_Loading_Admob();
        EXPECT_EQ(Time::TimeScale(), 0) << "already frozen when the call returns";
        EXPECT_EQ(display.text, std::to_string(seconds));
        EXPECT_TRUE(root.canvas->ActiveInHierarchy());
        EXPECT_TRUE(root.panel->ActiveInHierarchy());
        EXPECT_TRUE(root.background->ActiveSelf());
        const double frozenAt = Time::TimeSinceStart();
        // Stops one frame short of the end, at 59, 179 and 299 frames, so the single Step below
        // has to be the one that releases time.
        Step(seconds * kFramesPerSecond - 1);
        EXPECT_EQ(Time::TimeScale(), 0);
        EXPECT_EQ(Time::TimeSinceStart(), frozenAt) << "game time stood still";
        Step();
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_EQ(display.text, "0");
        EXPECT_FALSE(root.panel->ActiveSelf());
        EXPECT_FALSE(root.canvas->ActiveSelf()) << "no ad to show: the overlay goes";
    }
}

TEST_F(AdsControllerTest, ThePlayerSeesFiveToZeroThenTheInterstitial) {
    StartAndInitialise();
    // Taken before the countdown so the last check can show that the ad on screen was loaded
    // during start-up, with no new request made by the count or the show.
    const std::size_t before = LoadsOf(AdFormat::Interstitial);
    facade.ShowInterstitialAd_Loading_Admob();
    EXPECT_THAT(Watch(5 * kFramesPerSecond), ElementsAre("5@0.000000", "4@0.000000", "3@0.000000",
                                                         "2@0.000000", "1@0.000000", "0@1.000000"));
    ASSERT_TRUE(network.ShowingFullScreen());
    EXPECT_EQ(network.ShowingFullScreen()->format, AdFormat::Interstitial);
    EXPECT_TRUE(root.canvas->ActiveSelf()) << "left up behind the ad";
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), before);
}

// Both counts write to the same text and time scale. The first starts at 0 s and the second at 2
// s, which puts the text back to 5. At 5 s the first ends and releases time, while the second has
// counted three seconds and shows 2. It reaches 0 at 7 s.
TEST_F(AdsControllerTest, TwoCountdownsRunSideBySide) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    StartAndInitialise();
    facade.ShowInterstitialAd_Loading_Admob();
    Step(2 * kFramesPerSecond);
    EXPECT_EQ(display.text, "3");
    facade.ShowInterstitialAd_Loading_Admob();
    EXPECT_EQ(display.text, "5");
    Step(3 * kFramesPerSecond);
    EXPECT_EQ(Time::TimeScale(), 1) << "the first to end releases game time";
    EXPECT_EQ(display.text, "2") << "while the second goes on counting";
    Step(2 * kFramesPerSecond);
    EXPECT_EQ(display.text, "0");
    EXPECT_EQ(Time::TimeScale(), 1);
}

// The end of a count sets the scale to 1 rather than restoring the earlier value, so a pause made
// before the call does not survive it.
TEST_F(AdsControllerTest, GameTimeRunsAfterACountdownEvenIfItWasPausedBefore) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    StartAndInitialise();
    Time::SetTimeScale(0);
    facade.ShowInterstitialAd_Loading_Admob();
    Simulate(5);
    EXPECT_EQ(Time::TimeScale(), 1);
}

// The interstitial is already loaded here, so the count jumps from 5 to 0 at the first one-second
// mark and the ad shows at once.
TEST_F(AdsControllerTest, ShowWhenLoadedEndsTheCountAfterOneSecond) {
    StartAndInitialise();
    facade._LoadingAdStuff.ShowWhenLoaded = true;
    facade.ShowInterstitialAd_Loading_Admob();
    EXPECT_THAT(Watch(kFramesPerSecond), ElementsAre("5@0.000000", "0@1.000000"));
    EXPECT_TRUE(manager.isShowingInterstitial);
}

// Even with pausing turned off the call writes the time scale: the 0.5 set beforehand is already 1
// when it returns.
TEST_F(AdsControllerTest, CountdownSettings) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    StartAndInitialise();
    facade._LoadingAdStuff.PauseTimeScale = false;
    facade._LoadingAdStuff.ShowBackground = false;
    Time::SetTimeScale(0.5f);
    facade.ShowInterstitialAd_Loading_Admob();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(root.background->ActiveSelf());
}

TEST_F(AdsControllerTest, WithoutInterstitialUnitsTheLoadingCallLeavesTimeAlone) {
    // Emptied before start-up. The loading call then gives up before touching the time scale or
    // the overlay, which is why 0.5 survives here but not in the test above.
    manager._InterstitialAdUnit.clear();
    StartAndInitialise();
    Time::SetTimeScale(0.5f);
    facade.ShowInterstitialAd_Loading_Admob();
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(root.canvas->ActiveSelf());
    EXPECT_TRUE(Log::Contains("_InterstitialAdUnit is Null"));
}

// No frame is stepped after the call, so the error, the release of time and the hiding of the
// overlay must all have happened by the time it returns.
TEST_F(AdsControllerTest, ACountdownThatCannotFinishStillReleasesGameTime) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    StartAndInitialise();
    facade._LoadingAdStuff._CountdownDisplay = nullptr; // missing in the scene
    facade.ShowInterstitialAd_Loading_Admob();
    EXPECT_EQ(Errors().size(), 1u) << "the missing reference is reported";
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(root.canvas->ActiveSelf());
}

TEST_F(AdsControllerTest, TheFacadeIsKeptAcrossLoadsAndADuplicateRemovesItself) {
    Start();
    EXPECT_EQ(AdsController::Instance.Get(), &facade);
    EXPECT_EQ(&root.root->GetScene(), &engine.KeptScene());
    EXPECT_FALSE(root.canvas->ActiveSelf()) << "the overlay is off from the start";
    EXPECT_FALSE(root.panel->ActiveSelf());
    EXPECT_EQ(Device::Current().SleepTimeout(), Device::kNeverSleep);

    // Build leaves the tree inactive, so TestMode can be changed before any hook runs. The manager
    // check further down shows that this false never reached the first facade's manager.
    Tree duplicate = Build("Ads");
    duplicate.facade->TestMode = false;
    duplicate.root->SetActive(true);
    EXPECT_FALSE(duplicate.root->ActiveSelf()) << "off at once";
    Step();
    EXPECT_EQ(AdsController::Instance.Get(), &facade);
    EXPECT_EQ(engine.ActiveScene().Find("Ads"), nullptr) << "removed at the end of the frame";
    Simulate(1);
    EXPECT_EQ(LogCount("Gathering consent."), 1) << "nothing on the duplicate started";
    EXPECT_TRUE(manager._TestMode);

    engine.Quit();
    EXPECT_EQ(Device::Current().SleepTimeout(), Device::kSystemSleep);
}

// LoadAds acts as soon as it is added to an active object, and again each time the panel is
// activated. Hiding the panel clears the showing flag but keeps the view, so the second activation
// needs no load. The banner loads and appears although the time scale is 0.
TEST_F(AdsControllerTest, APanelWithLoadAdsShownTwiceKeepsOneBanner) {
    StartAndInitialise();
    SceneObject& panel = Create("SettingsPanel");
    panel.AddComponent<LoadAds>();
    EXPECT_EQ(Time::TimeScale(), 0) << "the loading interstitial runs";
    Simulate(0.2f);
    ASSERT_TRUE(manager._bannerViews[2]);
    const auto view = manager._bannerViews[2];
    panel.SetActive(false);
    EXPECT_FALSE(manager._bannerShowing[2]);
    panel.SetActive(true);
    Simulate(0.2f);
    EXPECT_EQ(manager._bannerViews[2], view) << "the second show reuses the view";
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 1u);
    EXPECT_EQ(network.VisibleBanners().size(), 1u);
}

TEST_F(AdsControllerTest, PlaceholderAndTestOperationsOnlyLog) {
    StartAndInitialise();
    facade.ShowInterstitialAd_Max();
    facade.Test_ShowReward_Max();
    EXPECT_EQ(LogCount("Max SDK is removed from project, Please Add"), 2);
    // The rewarded units load seconds after the interstitial, so the reward test has to wait for
    // them first.
    Simulate(5);
    facade.Test_ShowReward();
    network.GrantReward();
    Step(2);
    EXPECT_TRUE(Log::Contains("Reward Given"));
}

TEST_F(AdsControllerTest, ButtonsAndTheConsoleReachTheIndexOperations) {
    Registry registry;
    RegisterAdsClasses(registry);
    const ClassInfo* info = registry.Find("AdsController");
    ASSERT_TRUE(info);
    const OperationInfo* show = info->FindOperation("ShowBanner");
    ASSERT_TRUE(show);
    EXPECT_TRUE(show->takesString);
    ASSERT_TRUE(info->FindOperation("ShowInterstitialAd_Loading_Admob"));
    StartAndInitialise();
    // Operations take an untyped object pointer, and it has to come from the class's own self
    // function. The text must be an index as a whole: "2x" is rejected, not read as 2.
    void* self = info->self(&facade);
    show->call(self, "two");
    show->call(self, "2x");
    show->call(self, "");
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 0u) << "not an index: nothing";
    show->call(self, "2");
    EXPECT_TRUE(manager._bannerViews[2]);
    for (const char* name : {"AdmobManager", "AdsConsentController", "AnalyticsInitializer",
                             "AnalyticsHandler", "AttPermissionRequest", "MaxMediation", "LoadAds"})
        EXPECT_TRUE(registry.Find(name)) << name;
}

} // namespace
} // namespace bg::test
