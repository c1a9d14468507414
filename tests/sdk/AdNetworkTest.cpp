/*
 * Runs the simulated ad network through loading, showing, closing, rewards, clicks and start-up.
 * Handlers turn each event into text in a vector, and the tests compare that text after moving
 * time on with Step or Simulate. Loads complete after half a second, and the events of a show,
 * click or close are delivered on a later frame, so most checks need a Step between the action and
 * the expectation. Two tests build their own network and queue and must deliver the events by
 * hand.
 */
#include "platform/sdk/AdNetwork.h"

#include "tests/sdk/SdkTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

using ::testing::ElementsAre;

// Records every banner event as text, in the order raised.
BannerHandlers RecordBanner(std::vector<std::string>& events) {
    // The handlers keep a reference to the vector, so it must outlive the last event delivered to
    // them.
    BannerHandlers h;
    h.loaded = [&events] { events.push_back("loaded"); };
    h.loadFailed = [&events](const AdError& e) { events.push_back("failed " + std::to_string(e.code)); };
    h.paid = [&events](const AdValue& v) {
        events.push_back("paid " + v.currencyCode + " " + std::to_string(v.value));
    };
    h.impression = [&events] { events.push_back("impression"); };
    h.clicked = [&events] { events.push_back("clicked"); };
    h.fullScreenOpened = [&events] { events.push_back("opened"); };
    h.fullScreenClosed = [&events] { events.push_back("closed"); };
    return h;
}

// Unlike the banner recorder, this one leaves the currency out of paid events and records an
// error's message instead of its code.
FullScreenAdHandlers RecordFullScreen(std::vector<std::string>& events) {
    FullScreenAdHandlers h;
    h.paid = [&events](const AdValue& v) { events.push_back("paid " + std::to_string(v.value)); };
    h.impression = [&events] { events.push_back("impression"); };
    h.clicked = [&events] { events.push_back("clicked"); };
    h.opened = [&events] { events.push_back("opened"); };
    h.closed = [&events] { events.push_back("closed"); };
    h.failedToOpen = [&events](const AdError& e) { events.push_back("failed: " + e.message); };
    return h;
}

class AdNetworkTest : public SdkTest {
protected:
    // Loads one full-screen ad of `format` and waits for it.
    std::shared_ptr<FullScreenAd> LoadNow(AdFormat format) {
        // The callback writes to this local, so the load has to finish before the function
        // returns; 0.5 s covers the latency. If no ad arrives, the expectation fails but the test
        // goes on with a null pointer.
        std::shared_ptr<FullScreenAd> loaded;
        ads.Load(format, "unit",
                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { loaded = ad; });
        Simulate(0.5f);
        EXPECT_TRUE(loaded);
        return loaded;
    }
};

TEST_F(AdNetworkTest, BannerLoadsAfterTheLatencyAndPutsItselfOnScreen) {
    std::vector<std::string> events;
    auto view = ads.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
    view->SetHandlers(RecordBanner(events));
    view->LoadAd();
    // 29 frames are about 0.483 s, one frame short of the latency.
    Step(29);
    EXPECT_TRUE(events.empty()) << "0.5 s at 60 frames per second ends on frame 30";
    EXPECT_TRUE(ads.VisibleBanners().empty());
    Step();
    // No call to Show is needed: loading alone puts the banner on screen, and the impression and
    // its payment follow in the same frame.
    EXPECT_THAT(events, ElementsAre("loaded", "impression", "paid USD 1500"));
    ASSERT_EQ(ads.VisibleBanners().size(), 1u);
    EXPECT_EQ(ads.VisibleBanners()[0].unitId, "unit");
}

TEST_F(AdNetworkTest, ABannerHiddenBeforeItLoadedComesOnScreenWhenItLoads) {
    auto view = ads.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
    view->LoadAd();
    // Hiding has no lasting effect before the load completes. Once the banner is loaded, Hide
    // works and lasts until Show.
    view->Hide();
    Simulate(0.5f);
    EXPECT_TRUE(view->IsVisible());
    view->Hide();
    EXPECT_TRUE(ads.VisibleBanners().empty());
    view->Show();
    EXPECT_EQ(ads.VisibleBanners().size(), 1u);
}

TEST_F(AdNetworkTest, LoadFailuresCarryTheirCode) {
    struct Case {
        const char* what;
        double fill;
        AdFailure fail;
        const char* unitId;
        int code; // -1: the load succeeds
    };
    // A fill rate of 1 always fills and 0 never does, which gives code 3. A forced failure gives
    // code 0 and an empty unit id gives code 1, both despite the full fill rate.
    const Case cases[] = {
        {"filled", 1, AdFailure::None, "unit", -1},
        {"no fill", 0, AdFailure::None, "unit", 3},
        {"forced failure", 1, AdFailure::Load, "unit", 0},
        {"empty unit id", 1, AdFailure::None, "", 1},
        {"empty results are for full-screen ads only", 1, AdFailure::Empty, "unit", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are set again for every case, so nothing carries over from the case before.
        AdSettings settings = ads.Settings();
        settings.fillRate = c.fill;
        settings.fail = c.fail;
        ads.SetSettings(settings);
        std::vector<std::string> events;
        auto view = ads.CreateBanner(c.unitId, AdSize::Fixed(320, 50), AdPosition::Top);
        view->SetHandlers(RecordBanner(events));
        view->LoadAd();
        Simulate(0.5f);
        ASSERT_FALSE(events.empty());
        // Only the first event is compared, because a successful load goes on to raise an
        // impression and a payment.
        EXPECT_EQ(events[0], c.code < 0 ? "loaded" : "failed " + std::to_string(c.code));
        EXPECT_EQ(view->IsVisible(), c.code < 0);
        // The handlers refer to this pass's vector, so the banner is destroyed before the vector
        // goes out of scope. It also clears the screen for the next case.
        view->Destroy();
    }
}

TEST_F(AdNetworkTest, APartialFillRateIsRepeatableFromTheSeed) {
    const auto fills = [&] {
        // Seeding inside the lambda starts both runs from the same random state.
        Random::Seed(99);
        AdSettings settings = ads.Settings();
        settings.fillRate = 0.5;
        ads.SetSettings(settings);
        std::string outcomes;
        for (int i = 0; i < 20; ++i)
            ads.Load(AdFormat::Interstitial, "unit",
                     [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) {
                         // Adds one character per load, giving a string of 20 such as "F-F...".
                         // The callbacks write to a local, so all of them must run before the
                         // lambda returns.
                         outcomes += ad ? 'F' : '-';
                     });
        Simulate(0.5f);
        return outcomes;
    };
    const std::string first = fills();
    EXPECT_EQ(first, fills());
    // A rate treated as 0 or 1 would repeat just as well, so both outcomes have to occur.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(AdNetworkTest, ADestroyedBannerRaisesNothingAndLeavesTheScreen) {
    std::vector<std::string> events;
    auto view = ads.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
    view->SetHandlers(RecordBanner(events));
    view->LoadAd();
    view->Destroy();
    // Twice the latency, so the load would have completed by now had the banner not been
    // destroyed.
    Simulate(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ads.VisibleBanners().empty());
}

TEST_F(AdNetworkTest, BannersSitAtTheirPositionOnTheScreen) {
    ads.SetScreenSize(800, 450);
    struct Case {
        AdPosition position;
        ScreenRect rect;
    };
    // On an 800 by 450 screen a 320 by 50 banner is centred at x = (800 - 320) / 2 = 240 and y =
    // (450 - 50) / 2 = 200. Its right-hand position starts at 800 - 320 = 480 and its bottom one
    // at 450 - 50 = 400.
    const Case cases[] = {
        {AdPosition::Top, {240, 0, 320, 50}},        {AdPosition::Bottom, {240, 400, 320, 50}},
        {AdPosition::TopLeft, {0, 0, 320, 50}},      {AdPosition::TopRight, {480, 0, 320, 50}},
        {AdPosition::BottomLeft, {0, 400, 320, 50}}, {AdPosition::BottomRight, {480, 400, 320, 50}},
        {AdPosition::Center, {240, 200, 320, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto view = ads.CreateBanner("unit", AdSize::Fixed(320, 50), c.position);
        view->LoadAd();
        Simulate(0.5f);
        ASSERT_EQ(ads.VisibleBanners().size(), 1u);
        EXPECT_EQ(ads.VisibleBanners()[0].rect, c.rect);
        // Leaves the screen empty, as the next case expects exactly one visible banner.
        view->Destroy();
    }
}

TEST_F(AdNetworkTest, AdaptiveBannersTakeTheirWidthAndABoundedHeight) {
    ads.SetScreenSize(800, 450);
    // 15% of 450 is 67.5, and the fraction is dropped.
    EXPECT_EQ(AdSize::AnchoredAdaptive(500).Resolve(800, 450), Vector2(500, 67)) << "15% of 450";
    EXPECT_EQ(AdSize::AnchoredAdaptive(AdSize::kFullWidth).Resolve(800, 450).x, 800);
    // 15% of 1000 would be 150, but other bounds apply first: the height is 50 at a width of 320
    // and stops at 90 at a width of 1200.
    EXPECT_EQ(AdSize::AnchoredAdaptive(320).Resolve(800, 1000), Vector2(320, 50));
    EXPECT_EQ(AdSize::AnchoredAdaptive(AdSize::kFullWidth).Resolve(1200, 1000), Vector2(1200, 90));
}

TEST_F(AdNetworkTest, AFullScreenAdShowsOnceAndReportsItsWayOffTheScreen) {
    std::vector<std::string> events;
    auto ad = LoadNow(AdFormat::Interstitial);
    ad->SetHandlers(RecordFullScreen(events));
    EXPECT_TRUE(ads.HasLoaded(AdFormat::Interstitial));
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show();
    // The ad is used up by the call to Show itself, before any of its events arrive.
    EXPECT_FALSE(ad->CanShowAd());
    ASSERT_TRUE(ads.ShowingFullScreen());
    EXPECT_EQ(ads.ShowingFullScreen()->format, AdFormat::Interstitial);
    // The close control becomes available three seconds after the ad is shown.
    EXPECT_DOUBLE_EQ(ads.ShowingFullScreen()->closeAvailableAt - ads.ShowingFullScreen()->shownAt, 3);
    EXPECT_TRUE(events.empty()) << "events wait for the next frame";
    Step();
    EXPECT_THAT(events, ElementsAre("opened", "impression", "paid 1500"));
    // Closing clears the screen at once and returns true only if there was an ad to close. The
    // "closed" event follows on the next frame.
    EXPECT_TRUE(ads.CloseFullScreen());
    EXPECT_FALSE(ads.ShowingFullScreen());
    EXPECT_FALSE(ads.CloseFullScreen());
    Step();
    EXPECT_EQ(events.back(), "closed");
    // A second Show does not throw or return an error; the failure arrives as an event.
    ad->Show();
    Step();
    EXPECT_EQ(events.back(), "failed: The ad has already been shown.");
}

TEST_F(AdNetworkTest, FailuresToShow) {
    std::vector<std::string> events;
    auto first = LoadNow(AdFormat::Interstitial);
    auto second = LoadNow(AdFormat::AppOpen);
    second->SetHandlers(RecordFullScreen(events));
    // The first ad has no handlers, so every recorded event belongs to the second.
    first->Show();
    second->Show();
    Step();
    EXPECT_THAT(events, ElementsAre("failed: Another full-screen ad is already showing."));
    EXPECT_FALSE(second->CanShowAd()) << "a failed show uses the ad up";

    // Without this the third ad would fail because the screen is taken, not because of the forced
    // failure.
    ads.CloseFullScreen();
    AdSettings settings = ads.Settings();
    settings.fail = AdFailure::Show;
    ads.SetSettings(settings);
    // The Show failure leaves loading alone, so LoadNow still gets an ad.
    auto third = LoadNow(AdFormat::Rewarded);
    third->SetHandlers(RecordFullScreen(events));
    third->Show();
    Step();
    EXPECT_EQ(events.back(), "failed: The ad failed to show.");
    EXPECT_FALSE(ads.ShowingFullScreen());
}

TEST_F(AdNetworkTest, ADestroyedAdOnScreenStaysUntilItsCloseIsReported) {
    std::vector<std::string> events;
    auto ad = LoadNow(AdFormat::Interstitial);
    ad->SetHandlers(RecordFullScreen(events));
    ad->Show();
    // Destroying an ad that is on screen neither removes it nor silences its handlers.
    ad->Destroy();
    Step();
    EXPECT_TRUE(ads.ShowingFullScreen());
    ads.CloseFullScreen();
    // This call falls between the close and its report, and the "closed" event must still get
    // through.
    ad->Destroy();
    Step();
    EXPECT_EQ(events.back(), "closed");
    EXPECT_TRUE(ad->IsDestroyed());
}

TEST_F(AdNetworkTest, RewardedAdsGrantTheirRewardOnceWhenTheCloseControlAppears) {
    int rewards = 0;
    auto ad = LoadNow(AdFormat::Rewarded);
    ad->Show([&](const Reward&) { ++rewards; });
    // The reward is due at 3 s: 2.9 s is just short of it, and the further 0.2 s makes 3.1 s.
    Simulate(2.9f);
    EXPECT_EQ(rewards, 0);
    Simulate(0.2f);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads.GrantReward()) << "granted already";
    // Frees the screen so that the next ad can be shown.
    ads.CloseFullScreen();
    Step();

    auto early = LoadNow(AdFormat::RewardedInterstitial);
    early->Show([&](const Reward&) { ++rewards; });
    // Grants the reward by hand before the three seconds are up. Simulating 4 s after the close
    // then shows that the timed grant does not add another, so the count goes from 1 to 2.
    EXPECT_TRUE(ads.GrantReward());
    ads.CloseFullScreen();
    Simulate(4);
    EXPECT_EQ(rewards, 2);

    auto closedEarly = LoadNow(AdFormat::Rewarded);
    closedEarly->Show([&](const Reward&) { ++rewards; });
    Step();
    // Closed after a single frame, so the 4 s that follow must not earn anything.
    ads.CloseFullScreen();
    Simulate(4);
    EXPECT_EQ(rewards, 2) << "closed before the reward was earned";
    auto interstitial = LoadNow(AdFormat::Interstitial);
    interstitial->Show();
    // An interstitial carries no reward, so there is nothing to grant even while it is showing.
    EXPECT_FALSE(ads.GrantReward());
}

TEST_F(AdNetworkTest, LoadsCanCompleteWithNeitherAdNorError) {
    AdSettings settings = ads.Settings();
    settings.fail = AdFailure::Empty;
    ads.SetSettings(settings);
    bool called = false;
    // A null ad does not imply an error, so callers have to check both arguments.
    ads.Load(AdFormat::AppOpen, "unit", [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        called = true;
        EXPECT_FALSE(ad);
        EXPECT_FALSE(error);
    });
    Simulate(0.5f);
    EXPECT_TRUE(called);
    EXPECT_EQ(ads.Loads().size(), 1u);
}

TEST_F(AdNetworkTest, InitialisationCompletesWithAStatusOrNone) {
    std::vector<bool> statuses;
    // The outcome is fixed when the call is made: this one still reports a status although the
    // settings change before it is delivered.
    ads.Initialize([&](std::optional<InitializationStatus> s) { statuses.push_back(s.has_value()); });
    AdSettings settings = ads.Settings();
    settings.fail = AdFailure::Init;
    ads.SetSettings(settings);
    ads.Initialize([&](std::optional<InitializationStatus> s) { statuses.push_back(s.has_value()); });
    Simulate(0.5f);
    EXPECT_THAT(statuses, ElementsAre(true, false));
}

TEST_F(AdNetworkTest, ClicksAndPaidEventsGoToWhatIsOnScreen) {
    std::vector<std::string> bannerEvents;
    std::vector<std::string> adEvents;
    EXPECT_FALSE(ads.Click());
    auto view = ads.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
    view->SetHandlers(RecordBanner(bannerEvents));
    view->LoadAd();
    Simulate(0.5f);
    // Drops the load, impression and payment entries so that only the click and the explicit
    // payment remain.
    bannerEvents.clear();
    EXPECT_TRUE(ads.Click());
    EXPECT_TRUE(ads.Pay({"EUR", 1234}));
    Step();
    // Clicking a banner also opens and closes a full-screen view, whereas a clicked full-screen ad
    // reports only the click.
    EXPECT_THAT(bannerEvents, ElementsAre("clicked", "opened", "closed", "paid EUR 1234"));

    auto ad = LoadNow(AdFormat::Interstitial);
    ad->SetHandlers(RecordFullScreen(adEvents));
    ad->Show();
    Step();
    bannerEvents.clear();
    adEvents.clear();
    // The banner is still loaded underneath, but both calls go to the full-screen ad.
    ads.Click();
    ads.Pay({"USD", 5});
    Step();
    EXPECT_THAT(adEvents, ElementsAre("clicked", "paid 5"));
    EXPECT_TRUE(bannerEvents.empty()) << "the full-screen ad covers the banner";
}

TEST_F(AdNetworkTest, AppStateChangesAreNotifiedOnceEachAtTheNextFrame) {
    std::vector<std::string> states;
    const int token = ads.SubscribeAppState([&](AppState s) { states.emplace_back(AppStateName(s)); });
    engine.SetForeground(false);
    // The repeated call changes nothing, so the two calls together yield a single "Background".
    engine.SetForeground(false); // focus lost, then minimised
    EXPECT_TRUE(states.empty());
    // Delivers "Background" before the state changes back.
    Step();
    engine.SetForeground(true);
    Step();
    EXPECT_THAT(states, ElementsAre("Background", "Foreground"));
    ads.UnsubscribeAppState(token);
    engine.SetForeground(false);
    Step();
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(AdNetworkTest, LoadsRequestedBeforeInitialisationWaitForIt) {
    SdkEventQueue queue;
    AdNetwork network(queue);
    // This queue is separate from the fixture's, so the test delivers it itself after moving time
    // on.
    const auto pump = [&](float seconds) {
        Simulate(seconds);
        queue.DeliverDue();
    };
    auto view = network.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
    view->LoadAd();
    bool loaded = false;
    network.Load(AdFormat::Interstitial, "unit",
                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { loaded = ad != nullptr; });
    // Ten times the latency passes without a result, so the loads are waiting for initialisation
    // and not for time.
    pump(5);
    EXPECT_FALSE(view->IsLoaded());
    EXPECT_FALSE(loaded);
    EXPECT_EQ(network.Loads().size(), 2u) << "recorded when requested";
    network.Initialize(nullptr);
    // Initialisation takes up this half second. The waiting loads start their own latency only
    // then, which is why a second pump is needed.
    pump(0.5f);
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_FALSE(loaded) << "the latency counts from initialisation";
    pump(0.5f);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(loaded);
}

TEST_F(AdNetworkTest, ViewsAndAdsOutliveTheirNetworkHarmlessly) {
    std::shared_ptr<BannerView> view;
    std::shared_ptr<FullScreenAd> ad;
    {
        // The queue is declared before the network that refers to it, so it is destroyed after the
        // network.
        SdkEventQueue queue;
        AdNetwork network(queue);
        network.Initialize(nullptr);
        Simulate(0.5f);
        queue.DeliverDue();
        view = network.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
        network.Load(AdFormat::Interstitial, "unit",
                     [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
        Simulate(0.5f);
        queue.DeliverDue();
        ASSERT_TRUE(ad);
    }
    // The network and its queue are gone by now. These calls have to do nothing, and both objects
    // then report that they cannot show anything.
    view->LoadAd();
    ad->Show();
    ad->Destroy();
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_FALSE(view->IsVisible());
}

TEST(SdkEventQueueTest, EventsPostedWhileDeliveringWaitForTheNextFrameAndFailuresStayContained) {
    Engine engine;
    SdkEventQueue queue;
    std::vector<std::string> order;
    // A delay of 0 still means the next frame at the earliest. The throw comes after the nested
    // post, so the test covers both at once.
    queue.Post(0, [&] {
        order.push_back("first");
        queue.Post(0, [&] { order.push_back("posted while delivering"); });
        throw std::runtime_error("handler fault");
    });
    queue.Post(0, [&] { order.push_back("second"); });
    queue.DeliverDue();
    EXPECT_TRUE(order.empty()) << "never in the frame it was posted";
    // Moves on to a new frame, without which DeliverDue would hold the events back.
    engine.RunFrame(0.01f);
    queue.DeliverDue();
    // The exception is caught and logged for its own event, so "second" still runs. The nested
    // post waits another frame.
    EXPECT_THAT(order, ElementsAre("first", "second"));
    EXPECT_TRUE(Log::Contains("Exception in an SDK event: handler fault"));
    engine.RunFrame(0.01f);
    queue.DeliverDue();
    EXPECT_THAT(order, ElementsAre("first", "second", "posted while delivering"));
}

} // namespace
} // namespace bg::test
