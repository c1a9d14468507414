/*
 * Drives the overlay through the ad and consent services it is built on, and checks which panels
 * it lists and which pointers it keeps from the game. Find turns a panel's label into a pointer
 * position and Tap presses and releases there, so the tests act on what is drawn instead of on
 * fixed coordinates. Loads and forms need simulated time to pass before their result is looked
 * for, and the overlay is handed the current time with each call.
 */
#include "platform/render/SdkOverlay.h"

#include "platform/ui/Screen.h"
#include "tests/sdk/SdkTest.h"

#include <string>

namespace bg::test {
namespace {

constexpr Vector2 kScreen{1280, 720}; // the network's default 800 x 450 units, 1.6 pixels each

class SdkOverlayTest : public SdkTest {
protected:
    // The members are built before this body runs, so the overlay already exists when the screen
    // size is set.
    SdkOverlayTest() { Screen::Set(kScreen); }

    double Now() const { return Time::RealtimeSinceStart(); }
    // The centre of the panel labelled `text`, as a window reports pointers (from the top-left).
    std::optional<Vector2> Find(const std::string& text) const {
        // Panel boxes count y upwards and pointers downwards, so y is flipped: a centre at y 40 on
        // the 720 pixel screen becomes pointer y 680.
        for (const UiPanel& p : overlay.Panels(Now()))
            if (p.text == text)
                return Vector2(p.box.Center().x, kScreen.y - p.box.Center().y);
        return std::nullopt;
    }
    // Presses and releases at `at`; true when the overlay took the pointer.
    bool Tap(Vector2 at) {
        const bool taken = overlay.PointerDown(at, 0, Now());
        EXPECT_EQ(overlay.PointerUp(at, 0, Now()), taken) << "a pointer taken on the way down is ended here";
        return taken;
    }
    // A failed ASSERT leaves just this helper, not the test that called it.
    void ShowInterstitial() {
        std::shared_ptr<FullScreenAd> loaded;
        ads.Load(AdFormat::Interstitial, "unit/inter",
                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) { loaded = ad; });
        Simulate(0.5f);
        ASSERT_TRUE(loaded);
        loaded->Show();
        ASSERT_TRUE(ads.ShowingFullScreen());
    }

    // Has to stay declared before the overlay, whose initialiser uses it.
    ConsentService& consent = sdk.Consent();
    SdkOverlay overlay{ads, consent};
};

TEST_F(SdkOverlayTest, BannersAreStripsAtTheirPlaceThatTakeOnlyTheirOwnPointers) {
    std::vector<std::string> clicks;
    std::vector<std::shared_ptr<BannerView>> views; // the network keeps only what the game holds
    for (auto [unit, position] :
         {std::pair{"unit/left", AdPosition::TopLeft}, {"unit/right", AdPosition::BottomRight}}) {
        auto view = ads.CreateBanner(unit, AdSize::Fixed(320, 50), position);
        BannerHandlers handlers;
        // The handler holds its own copy of the id but refers to clicks, which therefore has to
        // outlive the views.
        handlers.clicked = [&clicks, unit = std::string(unit)] { clicks.push_back(unit); };
        view->SetHandlers(handlers);
        view->LoadAd();
        views.push_back(view);
    }
    Simulate(0.5f);
    ASSERT_EQ(ads.VisibleBanners().size(), 2u);

    // 320 x 50 units at 1.6 pixels each, the top-left one at the top of a y-up screen.
    const std::vector<UiPanel> panels = overlay.Panels(Now());
    ASSERT_FALSE(panels.empty());
    // 320 * 1.6 = 512 wide and 50 * 1.6 = 80 high, so the strip spans y 640 to 720.
    EXPECT_EQ(panels.front().box, (Rect{{0, 720 - 80}, {512, 720}}));
    const auto right = Find("unit/right");
    ASSERT_TRUE(right) << "each strip is labelled with its unit id";
    EXPECT_GT(right->y, 720 - 80) << "the bottom banner sits at the bottom";

    EXPECT_TRUE(Tap(*right));
    EXPECT_FALSE(Tap({640, 360})) << "the game's UI gets pointers beside the banners";
    // Gives the click a frame to reach its handler before the list is read.
    Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"unit/right"}) << "the banner tapped is the one clicked";
}

TEST_F(SdkOverlayTest, AFullScreenAdTakesEveryPointerAndClosesOnlyFromItsCloseTime) {
    ShowInterstitial();
    // A copy, so that the close time can still be read further down whatever happens to the ad.
    const FullScreenPresentation shown = *ads.ShowingFullScreen();
    ASSERT_TRUE(Find("Test ad \u00b7 Interstitial"));
    ASSERT_TRUE(Find("unit/inter"));
    for (Vector2 at : {Vector2{640, 360}, Vector2{2, 2}, Vector2{1278, 718}})
        EXPECT_TRUE(overlay.PointerDown(at, 1, Now())) << "nothing reaches the game beneath";
    EXPECT_TRUE(overlay.Holds(1));
    // The release lies outside the screen and still has to end the hold.
    overlay.PointerUp({-1, -1}, 1, Now());
    EXPECT_FALSE(overlay.Holds(1));

    // Until closeAvailableAt the corner only counts down: a tap on it is no close.
    EXPECT_FALSE(Find("\u2715"));
    const auto countdown = Find("3");
    ASSERT_TRUE(countdown) << "three seconds to go";
    EXPECT_TRUE(Tap(*countdown));
    EXPECT_TRUE(ads.ShowingFullScreen());

    // Pressed before the close control appears, released over it once it has: still no close,
    // the press was on the ad.
    EXPECT_TRUE(overlay.PointerDown(*countdown, 0, Now()));
    // Runs to 0.02 seconds past the close time, so the control is there whatever the countdown tap
    // left over.
    Simulate(static_cast<float>(shown.closeAvailableAt - Now()) + 0.02f);
    const auto close = Find("\u2715");
    ASSERT_TRUE(close);
    EXPECT_EQ(*close, *countdown) << "the control appears where the countdown was";
    // The overlay took the press, so the release is its own too, even though it closes nothing.
    EXPECT_TRUE(overlay.PointerUp(*close, 0, Now()));
    EXPECT_TRUE(ads.ShowingFullScreen());

    EXPECT_TRUE(Tap(*close));
    EXPECT_FALSE(ads.ShowingFullScreen());
    EXPECT_FALSE(Tap({640, 360})) << "the game has its pointers back";
}

TEST_F(SdkOverlayTest, ConsentDialogButtonsAnswerLikeTheConsole) {
    ConsentSettings settings = consent.Settings();
    settings.requirement = ConsentRequirement::Required;
    consent.SetSettings(settings);
    // Declining leaves the status at Required, so the form is due again for the second pass, which
    // accepts.
    for (auto [button, status] :
         {std::pair{"Decline", ConsentStatus::Required}, {"Accept", ConsentStatus::Obtained}}) {
        SCOPED_TRACE(button);
        // The update gets time to finish before the form is asked for, and the form gets time to
        // load before the dialog is looked for.
        consent.RequestConsentInfoUpdate({}, nullptr);
        Simulate(0.25f);
        consent.LoadAndShowConsentFormIfRequired(nullptr);
        Simulate(0.25f);
        ASSERT_TRUE(consent.OpenDialog());
        ASSERT_TRUE(Find("Test consent form"));
        EXPECT_TRUE(Tap({4, 4})) << "the dialog is modal";
        EXPECT_TRUE(consent.OpenDialog());
        const auto at = Find(button);
        ASSERT_TRUE(at);
        EXPECT_TRUE(Tap(*at));
        EXPECT_FALSE(consent.OpenDialog());
        EXPECT_EQ(consent.Status(), status);
    }
    consent.ShowPrivacyOptionsForm(nullptr);
    ASSERT_TRUE(Find("Test privacy options"));
    // The loop ended with consent obtained, so this shows that declining here withdraws it.
    EXPECT_TRUE(Tap(*Find("Decline")));
    EXPECT_EQ(consent.Status(), ConsentStatus::Required);
}

} // namespace
} // namespace bg::test
