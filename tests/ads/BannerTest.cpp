/*
 * Covers the life of a banner: first show, load, hide, failure, destruction, and above all its
 * suspension while a full-screen ad is up. Three arrays indexed by unit carry the state: whether a
 * banner is showing, whether it has loaded, and whether it should return after a full-screen ad.
 * Opening such an ad moves the showing mark to the return mark, and half a real second after the
 * close is reported the marked banners come back. The tests call the facade or the manager, let
 * the simulated network answer on later frames, and compare these flags with what is on screen.
 */
#include "ads/AdmobManager.h"

#include "tests/ads/AdsTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

// The restore delay in frames. It is counted from the frame that reports the close, not from the
// call that closes the ad.
constexpr int kFramesPerHalfSecond = 30;

class BannerTest : public AdsTest {
protected:
    BannerTest() {
        StartAndInitialise();
        // The rewarded units finish loading last, so tests can open either kind of full-screen ad
        // without waiting.
        Simulate(5); // every full-screen unit loaded
    }
    // Matches the exact number, so a banner too many fails just like a missing one.
    bool OnScreen(std::size_t count) const { return network.VisibleBanners().size() == count; }
    // Shows interstitial 0 and closes it; returns with the close reported (frame of the close event).
    void ShowAndCloseInterstitial() {
        manager.ShowInterstitialAd(0);
        // The ad gets a frame on screen before it is closed. The second Step delivers the close,
        // and the half-second wait begins there.
        Step();
        ASSERT_TRUE(network.CloseFullScreen());
        Step();
    }
};

// Showing records what was asked for and loaded records what the network answered, so right after
// the first call one is true and the other false with nothing on screen. The load takes 0.1 s, and
// the extra 0.02 s leaves room for the frame that delivers it.
TEST_F(BannerTest, TheFirstShowCreatesAndLoadsTheViewWhichComesOnScreenByItself) {
    facade.ShowBanner(0);
    ASSERT_TRUE(manager._bannerViews[0]);
    EXPECT_TRUE(manager._bannerShowing[0]);
    EXPECT_FALSE(manager._bannerLoaded[0]);
    EXPECT_TRUE(OnScreen(0));
    Simulate(kLatency + 0.02f);
    EXPECT_TRUE(manager._bannerLoaded[0]);
    ASSERT_TRUE(OnScreen(1));
    EXPECT_EQ(network.VisibleBanners()[0].unitId, "ca-app-pub-3940256099942544/6300978111");
    facade.ShowBanner(0);
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 1u) << "a loaded, showing banner stays as it is";
    EXPECT_TRUE(Log::Contains("No Admob Banner Ad Loaded so loading LoadAndShow_BannerAd"));
}

// The network puts a banner on screen once it loads, whatever was asked in the meantime. The
// loaded handler has to check the showing flag and hide the view again. The view stays loaded, so
// the later show needs no second request.
TEST_F(BannerTest, ABannerHiddenWhileLoadingIsHiddenAgainWhenItLoads) {
    facade.ShowBanner(0);
    facade.HideBanner(0);
    EXPECT_FALSE(manager._bannerShowing[0]);
    Simulate(kLatency + 0.02f);
    EXPECT_TRUE(manager._bannerLoaded[0]);
    EXPECT_TRUE(OnScreen(0)) << "the loaded handler hid the view the network put on screen";
    facade.ShowBanner(0);
    EXPECT_TRUE(OnScreen(1));
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 1u);
}

// Only banners marked as showing are moved to the return mark, so banner 1 stays off afterwards.
// After the close is reported the screen is still empty at frame 29, and both banners are back at
// frame 30, although the time scale is 0.
TEST_F(BannerTest, AFullScreenAdSuspendsTheShowingBannersAndRestoresThemHalfARealSecondAfterItCloses) {
    facade.ShowBanner(0);
    facade.ShowBanner(2);
    Simulate(0.2f);
    ASSERT_TRUE(OnScreen(2));
    manager.ShowInterstitialAd(0);
    EXPECT_TRUE(OnScreen(0)) << "at once";
    EXPECT_TRUE(manager._bannerShowingForAllADs[0]);
    EXPECT_FALSE(manager._bannerShowing[0]);
    EXPECT_FALSE(manager._bannerShowingForAllADs[1]) << "banner 1 was not showing";
    Step();
    network.CloseFullScreen();
    Time::SetTimeScale(0); // the restore waits in real time
    Step();
    EXPECT_FALSE(manager.isShowingInterstitial);
    Step(kFramesPerHalfSecond - 1);
    EXPECT_TRUE(OnScreen(0));
    Step();
    EXPECT_TRUE(OnScreen(2));
    EXPECT_FALSE(manager._bannerShowingForAllADs[0]);
    EXPECT_TRUE(manager._bannerShowing[0]);
}

// The second ad opens 10 frames into the 30-frame wait. The next 60 frames run past the point
// where the first restore was due, and nothing appears. The return mark is kept, and the rewarded
// ad's own close starts a fresh wait.
TEST_F(BannerTest, ASecondFullScreenAdInsideTheHalfSecondCancelsTheRestoreUntilItCloses) {
    facade.ShowBanner(0);
    Simulate(0.2f);
    ShowAndCloseInterstitial();
    Step(10);
    manager.ShowRewardedAd(0, nullptr, nullptr);
    ASSERT_TRUE(manager.isShowingRewarded);
    Step(kFramesPerHalfSecond * 2);
    EXPECT_TRUE(OnScreen(0));
    EXPECT_FALSE(Log::Contains("AnyFullScreenAdShowing returned False, means Full Screen Already Active"))
        << "the first restore was stopped, not left to find the second ad";
    EXPECT_TRUE(manager._bannerShowingForAllADs[0]);
    network.CloseFullScreen();
    Step();
    Step(kFramesPerHalfSecond);
    EXPECT_TRUE(OnScreen(1));
}

// The banner is marked for return although it has not loaded yet. When its load arrives 0.1 s
// later, under the ad, the handler hides it and clears the mark, so the close finds nothing to
// restore.
TEST_F(BannerTest, ABannerStillLoadingWhenAFullScreenAdBeginsDoesNotComeBackAfterIt) {
    facade.ShowBanner(0);
    manager.ShowInterstitialAd(0);
    EXPECT_TRUE(manager._bannerShowingForAllADs[0]);
    Simulate(kLatency + 0.02f);
    EXPECT_FALSE(manager._bannerShowingForAllADs[0]) << "the loaded handler hid it and forgot the restore";
    network.CloseFullScreen();
    Simulate(1);
    EXPECT_TRUE(OnScreen(0));
}

// Neither way of asking may lose the return mark or bring the banner up over the ad. The 0.6 s at
// the end covers the frame that reports the close plus the half-second wait.
TEST_F(BannerTest, AShowRefusedDuringAFullScreenAdStillReturnsTheSuspendedBanner) {
    facade.ShowBanner(1);
    Simulate(0.2f);
    manager.ShowInterstitialAd(0);
    Log::ClearCaptured();
    manager.Show_BannerAd(1);
    EXPECT_TRUE(Log::Contains("_bannerShowingForAllADs Trueis true"));
    EXPECT_TRUE(Log::Contains("_bannerShowingForAllADs is true"));
    facade.ShowBanner(1);
    EXPECT_TRUE(OnScreen(0));
    Step();
    network.CloseFullScreen();
    Simulate(0.6f);
    EXPECT_TRUE(OnScreen(1));
}

TEST_F(BannerTest, AShowAskedForBehindAFullScreenAdWaitsForItToClose) {
    // A scene starting under the ad it was left through: every banner hidden, then shown again.
    facade.ShowBanner(0);
    Simulate(0.2f);
    manager.ShowInterstitialAd(0);
    Step();
    // Hiding clears the return marks, and the two shows below set them again for 0 and 2. Banner 2
    // has no view yet, so its load starts only after the ad closes: half a second of waiting plus
    // 0.1 s of loading fits into the final second. That gives two loads in total.
    facade.HideAllBanners();
    facade.ShowBanner(0);
    facade.ShowBanner(2);
    Simulate(0.6f);
    EXPECT_TRUE(OnScreen(0)) << "nothing behind the interstitial";
    EXPECT_TRUE(manager._bannerShowingForAllADs[0]);
    EXPECT_TRUE(manager._bannerShowingForAllADs[2]);
    network.CloseFullScreen();
    Simulate(1);
    EXPECT_TRUE(OnScreen(2)) << "banner 0 came back, banner 2 loaded on its first show";
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 2u);
}

TEST_F(BannerTest, HidingASuspendedBannerForgetsTheRestore) {
    facade.ShowBanner(0);
    Simulate(0.2f);
    manager.ShowInterstitialAd(0);
    // A suspended banner is already off screen, so the only effect of hiding it is to drop the
    // return mark. Without that it would reappear after the close.
    facade.HideBanner(0);
    Step();
    network.CloseFullScreen();
    Simulate(1);
    EXPECT_TRUE(OnScreen(0));
}

// A failed load leaves the view in place, and both ways of showing refuse to load while a view
// exists, even after the network has ads again. Destroying the banner empties the slot, so the
// next show creates a new view and makes the second request.
TEST_F(BannerTest, AFailedBannerIsNeverLoadedAgainUntilDestroyed) {
    SetAds([](AdSettings& s) { s.fillRate = 0; });
    facade.ShowBanner(0);
    Simulate(0.2f);
    EXPECT_TRUE(Log::Contains("_bannerViews 0 Banner ad failed to load with error: No fill."));
    EXPECT_FALSE(manager._bannerLoaded[0]);
    SetAds([](AdSettings& s) { s.fillRate = 1; });
    Log::ClearCaptured();
    facade.ShowBanner(0);
    manager.Show_BannerAd(0);
    Simulate(1);
    EXPECT_TRUE(Log::Contains("returning Because _bannerViews[index] "
                              "BannerView(ca-app-pub-3940256099942544/6300978111, 320x50, Top)is not null"));
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 1u);
    EXPECT_TRUE(OnScreen(0));
    facade.DestroyBanner_Admob(0);
    EXPECT_FALSE(manager._bannerViews[0]);
    EXPECT_TRUE(Log::Contains("Destroy Banner called at Index 0"));
    facade.ShowBanner(0);
    Simulate(0.2f);
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 2u);
    EXPECT_TRUE(OnScreen(1));
}

// The size is read when a view is created. Each pass therefore destroys its banner, since
// otherwise the next show would reuse the old view with the old size.
TEST_F(BannerTest, SizesResolveToTheNetworksSizes) {
    network.SetScreenSize(800, 450);
    struct Case {
        AdmobManager::BannerAdSize size;
        float width;
        float height;
    };
    const Case cases[] = {
        {AdmobManager::BannerAdSize::Banner, 320, 50},
        {AdmobManager::BannerAdSize::MediumRectangle, 300, 250},
        {AdmobManager::BannerAdSize::IABBanner, 468, 60},
        {AdmobManager::BannerAdSize::Leaderboard, 728, 90},
        {AdmobManager::BannerAdSize::adaptiveSize, 800, 67},           // the screen's width
        {AdmobManager::BannerAdSize::adaptiveCustomSize_500, 500, 67}, // 500 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        manager._BannerAdUnit[0].adSize = c.size;
        facade.ShowBanner(0);
        Simulate(0.2f);
        ASSERT_TRUE(OnScreen(1));
        EXPECT_EQ(network.VisibleBanners()[0].rect.width, c.width);
        EXPECT_EQ(network.VisibleBanners()[0].rect.height, c.height);
        facade.DestroyBanner_Admob(0);
    }
    // 9 matches none of the sizes tried above, so _AdSize() falls back to whatever is stored in
    // _adsize.
    manager._BannerAdUnit[0].adSize = static_cast<AdmobManager::BannerAdSize>(9);
    manager._BannerAdUnit[0]._adsize = AdSize::Fixed(100, 20);
    EXPECT_EQ(manager._BannerAdUnit[0]._AdSize(), AdSize::Fixed(100, 20))
        << "another value keeps the stored size";
}

using BannerStartTest = AdsTest;

// Uses the plain fixture because BannerTest has already initialised everything in its constructor.
// The flag is an optional, empty until the network answers, and the request made in the meantime
// is kept and carried out afterwards.
TEST_F(BannerStartTest, ABannerRequestedBeforeInitialisationComesOnScreenOnceInitialised) {
    Start();
    facade.ShowBanner(0); // the menu asks at once; consent and initialisation take a while
    Step();
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
    Simulate(0.5f);
    EXPECT_EQ(AdmobManager::_isInitialized, true);
    EXPECT_EQ(network.VisibleBanners().size(), 1u);
}

// With three units the valid indexes are 0 to 2, so 3 tests the first value past the end and -1
// the one before the start. The facade's show reports the same text as LoadAndShow_BannerAd, which
// shows that the index reaches that method. Each bad call logs a line but raises no error.
TEST_F(BannerTest, BadIndexesAndMissingUnitsAreLoggedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* line;
    };
    const Case cases[] = {
        {"show past the end", [&] { manager.Show_BannerAd(3); }, "_bannerViews 3 is Out of bound"},
        {"load negative", [&] { manager.LoadAndShow_BannerAd(-1); },
         "Index for _bannerViews -1 is Out of Bound"},
        {"hide past the end", [&] { manager.Hide_BannerAd(7); }, "_bannerViews 7 is Out of bound"},
        {"destroy past the end", [&] { manager.Destroy_BannerAd(3); }, "_bannerViews 3 is Out of bound"},
        {"facade show past the end", [&] { facade.ShowBanner(5); },
         "Index for _bannerViews 5 is Out of Bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCaptured();
        c.call();
        EXPECT_TRUE(Log::Contains(c.line));
        EXPECT_TRUE(Errors().empty());
    }
    facade.HideBanner(9); // outside the units: nothing
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 0u);

    // With no units at all even index 0 is invalid, and a different message reports the empty
    // list.
    manager._BannerAdUnit.clear();
    Log::ClearCaptured();
    facade.ShowBanner(0);
    manager.Show_BannerAd(0);
    manager.Hide_BannerAd(1);
    EXPECT_TRUE(Log::Contains("Simple_BannerAdUnit is Null"));
    EXPECT_TRUE(Log::Contains("_BannerAdUnit is Null"));
    EXPECT_TRUE(Log::Contains("_BannerAdUnit 1 is Null"));
}

TEST_F(BannerTest, ShowsAndPaidEventsReachAnalytics) {
    facade.ShowBanner(0);
    Simulate(0.2f);
    const auto& events = sdk.Analytics().Events();
    ASSERT_FALSE(events.empty());
    // The paid event arrives with the load, so it is the latest one recorded. Its name carries the
    // currency, the parameter's key the amount, and the parameter's value the format and unit id.
    const AnalyticsEvent& paid = events.back();
    EXPECT_EQ(paid.name, "adValue.CurrencyCode = USD");
    ASSERT_EQ(paid.parameters.size(), 1u);
    EXPECT_EQ(paid.parameters[0].first, ", adValue.Value = 1500");
    EXPECT_EQ(paid.parameters[0].second,
              ", Formate = Banner, Banner Ad Id = ca-app-pub-3940256099942544/6300978111");

    // The amount is reported as a 32-bit number, so only the low half survives: 4294967297 minus
    // 4294967296 leaves 1.
    network.Pay({"EUR", 4294967297}); // 2^32 + 1
    Step();
    EXPECT_EQ(sdk.Analytics().Events().back().parameters[0].first, ", adValue.Value = 1") << "cut to 32 bits";

    // Showing an already loaded banner records its event within the call, so no Step is needed
    // before reading it.
    facade.HideBanner(0);
    facade.ShowBanner(0);
    const AnalyticsEvent& shown = sdk.Analytics().Events().back();
    EXPECT_EQ(shown.name, "Ad Action = Show");
    EXPECT_EQ(shown.parameters[0].first, ", Ad Type = Banner ");
    EXPECT_EQ(shown.parameters[0].second,
              ", Formate = Banner, Banner Ad Id = ca-app-pub-3940256099942544/6300978111");

    network.Click();
    Step();
    EXPECT_TRUE(Log::Contains("_bannerViews 0 Banner ad recorded a click."));
    EXPECT_TRUE(Log::Contains("_bannerViews 0 Banner view full screen content opened."));
    EXPECT_TRUE(Log::Contains("_bannerViews 0 Banner view full screen content closed."));
}

TEST_F(BannerTest, HideAllBannersHidesEveryUnitFromIndexZero) {
    for (int i = 0; i < 3; ++i)
        facade.ShowBanner(i);
    Simulate(0.2f);
    ASSERT_TRUE(OnScreen(3));
    // Drops the lines logged by the shows, so that only those from HideAllBanners are collected
    // below.
    Log::ClearCaptured();
    facade.HideAllBanners();
    EXPECT_TRUE(OnScreen(0));
    // Collects the lines in the order they were logged, so the check covers the sequence 0, 1, 2
    // as well as the number of calls.
    std::vector<std::string> hides;
    for (const LogLine& line : Log::Captured())
        if (line.text.starts_with("Hide_BannerAd is called"))
            hides.push_back(line.text);
    EXPECT_THAT(hides, ::testing::ElementsAre("Hide_BannerAd is called ad Index = 0",
                                              "Hide_BannerAd is called ad Index = 1",
                                              "Hide_BannerAd is called ad Index = 2"));
}

} // namespace
} // namespace bg::test
