/*
 * Checks how the ad manager starts up: choosing unit ids, the memory gate, consent, SDK
 * initialisation and the spaced loading of units. A test first sets up the manager, facade,
 * consent or network, then calls Start and advances time with Simulate or Step, and finally reads
 * ids, captured log lines and recorded loads. Settings have to be in place before Start. The
 * static _isInitialized outlives a manager, so tests that build several trees reset it before each
 * one.
 */
#include "ads/AdmobManager.h"

#include "tests/ads/AdsTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";

using AdmobManagerStartupTest = AdsTest;

TEST_F(AdmobManagerStartupTest, TestModeGivesEveryUnitOfAFormatTheTestUnit) {
    // A configured id has to lose to the test id, so one slot is given one.
    manager._BannerAdUnit[0].ANDROID = "configured-0";
    // Resized before Start, because the checks expect one id and one ad slot for each configured
    // unit.
    manager._InterstitialAdUnit.resize(3);
    Start();
    EXPECT_THAT(manager._BannerAdId, ElementsAre(kTestBanner, kTestBanner, kTestBanner));
    EXPECT_THAT(manager.InterstitialAdId, Each(kTestInterstitial));
    EXPECT_THAT(manager.RewardedAdId, ElementsAre("ca-app-pub-3940256099942544/5224354917"));
    EXPECT_THAT(manager.RewardedInterstitialAdId, ElementsAre("ca-app-pub-3940256099942544/5354046379"));
    EXPECT_EQ(manager._AppOpenAdId, "ca-app-pub-3940256099942544/9257395921");
    EXPECT_EQ(manager._bannerViews.size(), 3u);
    EXPECT_EQ(manager._interstitialAd.size(), 3u);
    EXPECT_THAT(manager._bannerShowing, Each(false));
}

TEST_F(AdmobManagerStartupTest, ConfiguredIdsAreTrimmedWhenTheFacadeSwitchesTestModeOff) {
    facade.TestMode = false;
    manager._BannerAdUnit[0].ANDROID = "  banner-top  ";
    manager._BannerAdUnit[1].ANDROID = "\tbanner-left\n";
    manager._BannerAdUnit[2].ANDROID = "   ";
    // A blank Android id trims to an empty string; the iOS id beside it must not be used instead.
    manager._BannerAdUnit[2].IOS = "ios-only";
    manager._InterstitialAdUnit[0].ANDROID = "inter";
    manager._AppOpenAdUnit.ANDROID = " open ";
    Start();
    // The manager's own flag ends up matching the facade's.
    EXPECT_FALSE(manager._TestMode);
    EXPECT_THAT(manager._BannerAdId, ElementsAre("banner-top", "banner-left", ""));
    EXPECT_THAT(manager.InterstitialAdId, ElementsAre("inter"));
    EXPECT_EQ(manager._AppOpenAdId, "open");
}

TEST_F(AdmobManagerStartupTest, TheRequestConfigurationIsSetOutsideTestModeOnly) {
    for (bool testMode : {true, false}) {
        SCOPED_TRACE(testMode);
        AdmobManager::_isInitialized.reset();
        // Back to the default, so that a configuration left by the previous pass can't satisfy
        // this one.
        network.SetRequestConfiguration({});
        Tree tree = Build(testMode ? "Test" : "Live");
        tree.facade->TestMode = testMode;
        tree.root->SetActive(true);
        Simulate(0.5f);
        EXPECT_TRUE(network.iOSAppPauseOnBackground());
        EXPECT_TRUE(network.RaiseAdEventsOnMainThread());
        // In test mode the configuration must still be the default set above; the two general
        // network settings checked before it apply in both modes.
        const RequestConfiguration expected =
            testMode ? RequestConfiguration{}
                     : RequestConfiguration{RequestTag::False, RequestTag::False, true};
        EXPECT_EQ(network.GetRequestConfiguration(), expected);
        Destroy(*tree.root);
        Step();
    }
}

TEST_F(AdmobManagerStartupTest, TheLowMemoryGate) {
    struct Case {
        bool gate;
        int memoryMB;
        int minimumGB;
        bool low;
    };
    // The limit is in gigabytes of 1024 MB, and memory is low only when strictly below it: 2047 is
    // under 2 * 1024 = 2048. The last limit comes to 3,072,000,000 MB, above the signed 32-bit
    // maximum of 2,147,483,647; a wrapped product would be negative and let 4096 MB pass.
    const Case cases[] = {
        {true, 1023, 1, true},       // one megabyte short
        {true, 1024, 1, false},      // equal memory passes
        {false, 10, 1, false},       // gate off: memory is never compared
        {true, 2047, 2, true},       //
        {true, 4096, 2, false},      //
        {true, 4096, 3000000, true}, // a limit too large for 32-bit megabytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.memoryMB << " MB, limit " << c.minimumGB << " GB, gate " << c.gate);
        AdmobManager::_isInitialized.reset();
        Log::ClearCaptured();
        Tree tree = Build("Gate" + std::to_string(c.memoryMB) + "_" + std::to_string(c.minimumGB));
        tree.manager->StopShowingAdsOnLowEndDevices = c.gate;
        tree.manager->minRamSize_GB = c.minimumGB;
        // Set while the tree is still inactive, since the manager takes its memory reading during
        // start-up.
        Device::Current().FakeSystemMemoryMB(c.memoryMB);
        tree.root->SetActive(true);
        Step();
        EXPECT_EQ(tree.manager->deviceRam, static_cast<float>(c.memoryMB));
        EXPECT_EQ(tree.manager->lowRam, c.low);
        EXPECT_EQ(Log::Contains("Gathering consent."), !c.low) << "no consent on a low-memory device";
        // Cleared so that a "LowRAM" line found below can come only from the banner call.
        Log::ClearCaptured();
        tree.manager->Show_BannerAd(0);
        EXPECT_EQ(Log::Contains("LowRAM"), c.low);
        Destroy(*tree.root);
        Step();
    }
}

TEST_F(AdmobManagerStartupTest, ConsentObtainedEarlierInitialisesBeforeGathering) {
    // Consent is already held, so initialisation need not wait for the gathering that still
    // follows it.
    sdk.Consent().SetStatus(ConsentStatus::Obtained);
    Start();
    const int initialising = LogIndex("Google Mobile Ads Initializing.");
    const int gathering = LogIndex("Google Mobile Ads gathering consent.");
    // Establishes that the line was logged before its position is compared.
    ASSERT_GE(initialising, 0);
    EXPECT_LT(initialising, gathering);
    EXPECT_LT(gathering, LogIndex("Gathering consent."));
    Simulate(1);
    EXPECT_GE(LogIndex("Google Mobile Ads consent updated."), 0);
    // The completed consent update asks for initialisation again, yet the line must appear just
    // once.
    EXPECT_EQ(LogCount("Google Mobile Ads Initializing."), 1) << "the second initialisation returns at once";
    EXPECT_EQ(AdmobManager::_isInitialized, true);
}

TEST_F(AdmobManagerStartupTest, AFirstTimeUserWhoMustFillTheFormSeesNoAdsThisRun) {
    ConsentSettings settings = sdk.Consent().Settings();
    settings.requirement = ConsentRequirement::Required;
    sdk.Consent().SetSettings(settings);
    int formsDone = 0;
    // Counts completed forms, to tell a form that was filled in from one that never finished.
    AdsConsentController::Showform = [&] { ++formsDone; };
    Start();
    Simulate(1);
    // An assertion, because accepting makes sense only with the form open.
    ASSERT_TRUE(sdk.Consent().OpenDialog());
    EXPECT_TRUE(Log::Contains("Consent information updated."));
    sdk.Consent().Accept();
    Simulate(1);
    EXPECT_EQ(formsDone, 1);
    EXPECT_FALSE(Log::Contains("Google Mobile Ads consent updated.")) << "the form reports no completion";
    // Still unset, not false: initialisation was never even begun.
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
    facade.ShowInterstitialAd_Admob(); // requests one, which waits for an initialisation that never comes
    facade.ShowBanner(0);
    Simulate(2);
    // Asked again two seconds later, so an ad loaded by the first request would have had time to
    // be ready.
    facade.ShowInterstitialAd_Admob();
    Step();
    EXPECT_FALSE(network.ShowingFullScreen());
    EXPECT_TRUE(network.VisibleBanners().empty());
    EXPECT_EQ(sdk.Consent().Status(), ConsentStatus::Obtained) << "kept for the next launch";
}

TEST_F(AdmobManagerStartupTest, AConsentErrorIsLoggedAndStopsAFirstTimeUser) {
    ConsentSettings settings = sdk.Consent().Settings();
    // Makes the consent update itself fail, so no form is involved.
    settings.requirement = ConsentRequirement::Error;
    sdk.Consent().SetSettings(settings);
    Start();
    Simulate(1);
    EXPECT_TRUE(
        Log::Contains("Failed to gather consent with error: The consent information could not be updated."));
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
}

// _isInitialized has three states: unset before a start or after a failure, false while
// initialising, and true when done. Going back to unset is what lets the later call try again.
TEST_F(AdmobManagerStartupTest, InitialisationFailureLeavesTheStateUnsetAndLoadsNothing) {
    SetAds([](AdSettings& s) { s.fail = AdFailure::Init; });
    Start();
    Simulate(5);
    EXPECT_TRUE(Log::Contains("Google Mobile Ads initialization failed."));
    EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
    EXPECT_TRUE(network.Loads().empty());

    SetAds([](AdSettings& s) { s.fail = AdFailure::None; });
    manager.InitializeAdsSdk(); // a later call (a new consent completion) tries again
    EXPECT_EQ(AdmobManager::_isInitialized, false) << "under way";
    Simulate(0.5f);
    EXPECT_EQ(AdmobManager::_isInitialized, true);
    // One load each shows that the retry carried on into loading, which the failed attempt never
    // reached.
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 1u);
    EXPECT_EQ(LoadsOf(AdFormat::AppOpen), 1u);
}

TEST_F(AdmobManagerStartupTest, UnitsLoadOneAfterAnotherTwoSecondsOfGameTimeApart) {
    manager._InterstitialAdUnit.resize(4);
    // An empty list must take up no two-second slot; the timing check at the end relies on this.
    manager._RewardedAdUnit.clear();
    Start();
    Simulate(12);
    std::vector<double> interstitials;
    double rewardedInterstitial = -1;
    for (const AdLoadRecord& load : network.Loads()) {
        if (load.format == AdFormat::Interstitial)
            interstitials.push_back(load.realtime);
        if (load.format == AdFormat::RewardedInterstitial)
            rewardedInterstitial = load.realtime;
    }
    ASSERT_EQ(interstitials.size(), 4u);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), 0u);
    // Loads start on frame boundaries, so times may be off by up to one frame at 60 frames a
    // second.
    const double frame = 1.0 / 60;
    for (std::size_t i = 1; i < interstitials.size(); ++i)
        EXPECT_NEAR(interstitials[i] - interstitials[0], 2.0 * i, frame);
    // Four interstitial units load at 0, 2, 4 and 6 seconds, so the rewarded interstitial comes at
    // 8. A slot spent on the empty rewarded list would make it 10.
    EXPECT_NEAR(rewardedInterstitial - interstitials[0], 8, frame);
    EXPECT_EQ(LoadsOf(AdFormat::Banner), 0u) << "banners load on first show";
}

TEST_F(AdmobManagerStartupTest, APausedGameHoldsTheUnitLoadsAndTheStartUpWindow) {
    manager.CanShowAppopenAtStartup = true;
    Start();
    Time::SetTimeScale(0);
    Simulate(10);
    // The first unit needs no gap before it and loads despite the pause; the next waits for game
    // time, which stands still.
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 1u);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), 0u);
    Time::SetTimeScale(1);
    // Just past the two-second gap, so the rewarded unit is due.
    Simulate(2.1f);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), 1u);
}

TEST_F(AdmobManagerStartupTest, TheStartUpWindowClosesAfterItsSecondsOfGameTime) {
    manager.CanShowAppopenAtStartup = true;
    // A loaded ad could clear the flag too, so failing every load leaves the timer as the sole
    // cause.
    SetAds([](AdSettings& s) { s.fail = AdFailure::Load; }); // nothing loads to clear the flag early
    Start();
    Time::SetTimeScale(0);
    // Five paused seconds exceed the window, but must not count towards it.
    Simulate(5);
    EXPECT_TRUE(manager.CanShowAppopenAtStartup);
    Time::SetTimeScale(1);
    // 2.9 seconds of game time leave the window open and 3.1 close it, which places its end at
    // about three seconds.
    Simulate(2.9f);
    EXPECT_TRUE(manager.CanShowAppopenAtStartup);
    Simulate(0.2f);
    EXPECT_FALSE(manager.CanShowAppopenAtStartup);
}

TEST_F(AdmobManagerStartupTest, TheAdLinesGoThroughTheFacadesDebugSwitch) {
    facade.DebugMode = false;
    Start();
    Simulate(0.5f);
    EXPECT_TRUE(Log::Contains("Gathering consent.")) << "written directly";
    EXPECT_TRUE(Log::Contains("Consent information updated."));
    EXPECT_FALSE(Log::Contains("Google Mobile Ads gathering consent."));
    EXPECT_FALSE(Log::Contains("Google Mobile Ads Initializing."));
    // Silencing the lines must not stop the work: initialisation still completes.
    EXPECT_EQ(AdmobManager::_isInitialized, true);
}

TEST_F(AdmobManagerStartupTest, AppStateNotificationsStopWhenTheManagerIsDestroyed) {
    StartAndInitialise();
    Destroy(manager.Owner());
    Step();
    // Drops whatever start-up and destruction logged, so any line captured later comes from the
    // two app state changes.
    Log::ClearCaptured();
    engine.SetForeground(false);
    Step();
    engine.SetForeground(true);
    Step();
    EXPECT_TRUE(Log::Captured().empty());
}

} // namespace
} // namespace bg::test
