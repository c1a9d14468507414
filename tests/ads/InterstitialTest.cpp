#include "ads/AdmobManager.h"

#include "tests/ads/AdsTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

class InterstitialTest : public AdsTest {
protected:
    InterstitialTest() { StartAndInitialise(); }
};

TEST_F(InterstitialTest, ShowingWithNothingLoadedRequestsOneAndShowsNothing) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    manager.RequestAndLoadInterstitialAd(0);
    Simulate(0.2f);
    EXPECT_TRUE(
        Log::Contains("Interstitial ad 0 failed to load an ad with error : Code: 3, Message: No fill., "
                      "Domain: bg.ads"));
    EXPECT_FALSE(manager._interstitialAd[0]);
    SetAds([](AdSettings& s) { s.fillRate = 1; });
    const std::size_t before = LoadsOf(AdFormat::Interstitial);
    manager.ShowInterstitialAd(0);
    EXPECT_TRUE(Log::Contains("Interstitial ad 0 is not ready yet."));
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), before + 1);
    EXPECT_FALSE(manager.isShowingInterstitial);
    Simulate(0.2f);
    manager.ShowInterstitialAd(0);
    EXPECT_TRUE(manager.isShowingInterstitial);
    ASSERT_TRUE(network.ShowingFullScreen());
    EXPECT_EQ(network.ShowingFullScreen()->format, AdFormat::Interstitial);
}

TEST_F(InterstitialTest, ThePlainCallRequestsAgainAfterALoadError) {
    SetAds([](AdSettings& s) { s.fail = AdFailure::Load; });
    manager.RequestAndLoadInterstitialAd(0);
    Simulate(0.2f);
    SetAds([](AdSettings& s) { s.fail = AdFailure::None; });
    const std::size_t before = LoadsOf(AdFormat::Interstitial);
    facade.ShowInterstitialAd_Admob();
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), before + 1);
    EXPECT_FALSE(network.ShowingFullScreen()) << "nothing shown now";
    Simulate(0.2f);
    facade.ShowInterstitialAd_Admob();
    EXPECT_TRUE(network.ShowingFullScreen());
}

TEST_F(InterstitialTest, AShowIsRefusedWhileAnAppOpenAdIsOnScreen) {
    manager.isShowingAppopen = true;
    const std::size_t before = network.Loads().size();
    manager.ShowInterstitialAd(0);
    EXPECT_TRUE(Log::Contains("AnyFullScreenAdShowing == true"));
    EXPECT_EQ(network.Loads().size(), before) << "refused without a request";
    EXPECT_FALSE(network.ShowingFullScreen());
}

TEST_F(InterstitialTest, ClosingReloadsTheUnitBeforeTheBannersReturn) {
    facade.ShowBanner(0);
    Simulate(0.2f);
    manager.ShowInterstitialAd(0);
    Step();
    const std::size_t before = LoadsOf(AdFormat::Interstitial);
    network.CloseFullScreen();
    Step();
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), before + 1) << "requested in the close handler";
    EXPECT_TRUE(network.VisibleBanners().empty());
    EXPECT_TRUE(Log::Contains("Interstitial ad 0 full screen content closed. "));
    EXPECT_FALSE(manager.isShowingInterstitial);
    Step(30);
    EXPECT_EQ(network.VisibleBanners().size(), 1u);
    EXPECT_GT(LogIndex("_Banner Show called"), LogIndex("Interstitial ad 0 full screen content closed. "));
}

TEST_F(InterstitialTest, AFailureToOpenIsHandledLikeAClose) {
    facade.ShowBanner(0);
    Simulate(0.2f);
    SetAds([](AdSettings& s) { s.fail = AdFailure::Show; });
    const std::size_t before = LoadsOf(AdFormat::Interstitial);
    manager.ShowInterstitialAd(0);
    EXPECT_TRUE(manager.isShowingInterstitial) << "set at once";
    EXPECT_TRUE(network.VisibleBanners().empty());
    Step();
    EXPECT_FALSE(manager.isShowingInterstitial);
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), before + 1);
    EXPECT_TRUE(
        Log::Contains("Interstitial ad 0 failed to open full screen content with error : Code: 0, Message: "
                      "The ad failed to show., Domain: bg.ads"));
    Step(30);
    EXPECT_EQ(network.VisibleBanners().size(), 1u);
}

TEST_F(InterstitialTest, ClicksAndPaidEventsAreReported) {
    manager.ShowInterstitialAd(0);
    Step();
    network.Click();
    Step();
    EXPECT_TRUE(Log::Contains("Interstitial ad 0was clicked."));
    const AnalyticsEvent& paid = sdk.Analytics().Events().back();
    EXPECT_EQ(paid.name, "adValue.CurrencyCode = USD");
    EXPECT_EQ(paid.parameters[0].second,
              ", Formate = Interstitial, Interstitial Ad Id = ca-app-pub-3940256099942544/1033173712");
}

TEST_F(InterstitialTest, BadIndexesAndAnEmptyUnitList) {
    manager.ShowInterstitialAd(1);
    EXPECT_TRUE(Log::Contains("Interstitial Ad 1 is Out of bound"));
    manager.RequestAndLoadInterstitialAd(-1);
    EXPECT_TRUE(Log::Contains("_interstitialAd -1 is Out of bound"));
    manager.DestroyInterstitialAd(4); // nothing

    manager._InterstitialAdUnit.clear();
    Log::ClearCaptured();
    const std::size_t before = network.Loads().size();
    manager.RequestAndLoadInterstitialAd(0);
    EXPECT_TRUE(Log::Captured().empty()) << "loads are ignored silently";
    manager.ShowInterstitialAd(0);
    EXPECT_TRUE(Log::Contains("_InterstitialAdUnit is Null"));
    EXPECT_EQ(network.Loads().size(), before);
}

TEST_F(InterstitialTest, AnEmptyLoadResultIsReported) {
    SetAds([](AdSettings& s) { s.fail = AdFailure::Empty; });
    manager.RequestAndLoadInterstitialAd(0);
    Simulate(0.2f);
    EXPECT_TRUE(
        Log::Contains("Unexpected error: Interstitial ad  0 load event fired with null ad and null error."));
    EXPECT_FALSE(manager._interstitialAd[0]);
}

} // namespace
} // namespace bg::test
