#include "ads/AdmobManager.h"

#include "tests/ads/AdsTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

class RewardedTest : public AdsTest {
protected:
    int rewards = 0;
    int failures = 0;
    AdmobManager::Action reward = [this] { ++rewards; };
    AdmobManager::Action failed = [this] { ++failures; };

    void WaitForRewardedUnits() {
        StartAndInitialise();
        Simulate(5);
    }
};

TEST_F(RewardedTest, NothingLoadedRunsFailedOnceAndRequestsALoad) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    WaitForRewardedUnits();
    const std::size_t before = LoadsOf(AdFormat::Rewarded);
    manager.ShowRewardedAd(0, reward, failed);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), before + 1);
    Simulate(5);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Log::Contains("Rewarded ad failed to load an ad with error : Code: 3, Message: No fill., "
                              "Domain: bg.ads"));
    EXPECT_TRUE(Log::Contains("RewardedInterstital ad failed to load with error: No fill."))
        << "the message only";
}

TEST_F(RewardedTest, AShowDuringAnotherFullScreenAdIsRefusedAndRunsNeitherAction) {
    WaitForRewardedUnits();
    manager.ShowInterstitialAd(0);
    const std::size_t before = network.Loads().size();
    manager.ShowRewardedAd(0, reward, failed);
    manager.ShowRewarded_InterstitalAd(0, reward, failed);
    EXPECT_EQ(LogCount("AnyFullScreenAdShowing == true"), 2);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(network.Loads().size(), before);
    Simulate(5);
    EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedTest, AnIndexBeyondTheUnitsRunsFailed) {
    WaitForRewardedUnits();
    const std::size_t before = network.Loads().size();
    manager.ShowRewardedAd(3, reward, failed);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(Log::Contains("Rewarded_Interstitalad is not ready yet, failed."));
    manager.ShowRewarded_InterstitalAd(3, reward, failed);
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(Log::Contains("Rewarded_Interstitalad is not ready yet, failed."));
    EXPECT_EQ(network.Loads().size(), before) << "nothing requested";
    manager.ShowRewardedAd(3, nullptr, nullptr); // absent actions are skipped
}

TEST_F(RewardedTest, TheRewardArrivesWhenEarnedAndClosingReloadsAndRestoresBanners) {
    WaitForRewardedUnits();
    facade.ShowBanner(0);
    Simulate(0.2f);
    manager.ShowRewardedAd(0, reward, failed);
    EXPECT_TRUE(manager.isShowingRewarded);
    EXPECT_TRUE(network.VisibleBanners().empty());
    Step();
    EXPECT_TRUE(Log::Contains("Rewarded ad full screen content opened."));
    network.GrantReward();
    Step();
    EXPECT_EQ(rewards, 1) << "before the close";
    const std::size_t before = LoadsOf(AdFormat::Rewarded);
    network.CloseFullScreen();
    Step();
    EXPECT_FALSE(manager.isShowingRewarded);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), before + 1);
    EXPECT_TRUE(Log::Contains("Rewarded ad full screen content closed."));
    Step(30);
    EXPECT_EQ(network.VisibleBanners().size(), 1u);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedTest, RewardedInterstitialsShowWithTheirEvent) {
    WaitForRewardedUnits();
    manager.ShowRewarded_InterstitalAd(0, reward, failed);
    EXPECT_TRUE(manager.isShowingRewardedInterstitial);
    const AnalyticsEvent& shown = sdk.Analytics().Events().back();
    EXPECT_EQ(shown.name, "Ad Action = Show");
    EXPECT_EQ(shown.parameters[0].second,
              ", RewardedInterstitial Ad Id = ca-app-pub-3940256099942544/5354046379");
    Simulate(3.1f); // the reward comes with the close control
    EXPECT_EQ(rewards, 1);
    network.CloseFullScreen();
    Step();
    EXPECT_TRUE(Log::Contains("Rewarded interstitial ad full screen content closed."));
    EXPECT_FALSE(manager.isShowingRewardedInterstitial);
}

TEST_F(RewardedTest, TheFacadeFallsBackToARewardedInterstitial) {
    SetAds([](AdSettings& s) { s.fail = AdFailure::Load; });
    StartAndInitialise();
    SetAds([](AdSettings& s) { s.fail = AdFailure::None; });
    manager.RequestAndLoadRewarded_InterstitalAd(0);
    Simulate(0.2f);
    ASSERT_FALSE(manager._rewardedAd[0]);
    const std::size_t before = LoadsOf(AdFormat::Rewarded);
    facade.ShowRewardedAd_Admob(reward, failed);
    EXPECT_TRUE(manager.isShowingRewardedInterstitial);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), before + 1) << "the rewarded unit is requested for next time";
    network.CloseFullScreen();
    Simulate(0.2f);

    // Neither family ready: failed runs and a rewarded interstitial is requested.
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    manager.DestroyRewardedlAd(0);
    manager.RequestAndLoadRewarded_InterstitalAd(0);
    Simulate(0.2f);
    const std::size_t interBefore = LoadsOf(AdFormat::RewardedInterstitial);
    facade.ShowRewardedAd_Admob(reward, failed);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(LoadsOf(AdFormat::RewardedInterstitial), interBefore + 1);
}

TEST_F(RewardedTest, TheLoadingRewardedCountdownRequestsAndShowsAfterwards) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    StartAndInitialise();
    SetAds([](AdSettings& s) { s.fillRate = 1; });
    const std::size_t before = LoadsOf(AdFormat::Rewarded);
    facade.ShowRewardedAd_Loading_Admob(reward, failed);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), before + 1);
    Simulate(5);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(manager.isShowingRewarded);
    EXPECT_TRUE(root.canvas->ActiveSelf()) << "the overlay stays after a rewarded countdown";
    EXPECT_FALSE(root.panel->ActiveSelf());
}

TEST_F(RewardedTest, EmptyUnitListsAreLogged) {
    StartAndInitialise();
    manager._RewardedAdUnit.clear();
    manager._RewardedInterstitalAdUnit.clear();
    manager.RequestAndLoadRewardedAd(0);
    EXPECT_TRUE(Log::Contains("_RewardedAdUnit is Null"));
    manager.ShowRewarded_InterstitalAd(0, reward, failed);
    EXPECT_TRUE(Log::Contains("_RewardedInterstitalAdUnit is Null"));
    facade.ShowRewardedInterstitialAd_Admob(reward, failed);
    EXPECT_TRUE(Log::Contains("_RewardedInterstitialAdUnit is Null"));
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace bg::test
