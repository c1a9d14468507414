/*
 * Drives the text commands and conditions that steer the simulated ads, consent dialog and
 * analytics, and checks both their replies and the state they leave behind. A call's return value
 * says whether its words were accepted, with the reason for a refusal in the error string, while a
 * condition's own answer is in SdkConditionResult. The simulated services answer only after their
 * latency, so the tests load, step the engine with Simulate, and only then show or act on what
 * arrived.
 */
#include "platform/sdk/SdkConsole.h"

#include "tests/sdk/SdkTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

using Words = std::vector<std::string>;

// Text that is refused must leave the settings untouched, even when an earlier pair in it was
// valid: "fill=0.5,colour=red" still expects a fill of 1.
TEST(AdSettingsTest, ParsesTheCommandLineForm) {
    struct Case {
        const char* text;
        bool ok;
        double fill;
        double latency;
        AdFailure fail;
    };
    // Keys that a row leaves out keep their defaults of 1, 0.5 and None, as the empty text shows.
    // Refused rows expect the same three values.
    const Case cases[] = {
        {"", true, 1, 0.5, AdFailure::None},
        {"fill=0.25", true, 0.25, 0.5, AdFailure::None},
        {"fill=1,latency=2,fail=show", true, 1, 2, AdFailure::Show},
        {"latency=+0.1,fail=empty", true, 1, 0.1, AdFailure::Empty},
        {"fill=1.5", false, 1, 0.5, AdFailure::None},            // out of range
        {"fill=-0", true, 0, 0.5, AdFailure::None},              // negative zero is zero
        {"latency=nan", false, 1, 0.5, AdFailure::None},         // not finite
        {"latency=1e9", false, 1, 0.5, AdFailure::None},         // longer than any network
        {"fail=sometimes", false, 1, 0.5, AdFailure::None},      // unknown mode
        {"fill", false, 1, 0.5, AdFailure::None},                // no value
        {"fill=0.5,", false, 1, 0.5, AdFailure::None},           // trailing comma
        {"fill=0.5,colour=red", false, 1, 0.5, AdFailure::None}, // unknown key: nothing applied
        {"latency=1s", false, 1, 0.5, AdFailure::None},          // trailing text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh settings for each row, so that a value parsed for one cannot satisfy the next.
        AdSettings settings;
        const std::string error = ParseAdSettings(c.text, settings);
        EXPECT_EQ(error.empty(), c.ok) << error;
        EXPECT_DOUBLE_EQ(settings.fillRate, c.fill);
        EXPECT_DOUBLE_EQ(settings.latencySeconds, c.latency);
        EXPECT_EQ(settings.fail, c.fail);
    }
}

class SdkConsoleTest : public SdkTest {
protected:
    std::string error;

    // False covers both words that make no sense and commands that cannot be carried out at this
    // moment.
    bool Ads(const Words& words) { return RunAdsCommand(words, error); }
    bool Condition(const Words& words) { return Seen(words).holds; }
    // Fails the test when the words are refused, but not when the condition is merely false.
    // Refusals are therefore tested by calling CheckAdCondition directly.
    SdkConditionResult Seen(const Words& words) {
        SdkConditionResult result;
        EXPECT_TRUE(CheckAdCondition(words, result, error)) << error;
        return result;
    }
};

// The commands act on the network's live settings at once, with no Simulate in between.
TEST_F(SdkConsoleTest, SettingsCommandsChangeTheNetwork) {
    EXPECT_TRUE(Ads({"fill", "0"}));
    EXPECT_TRUE(Ads({"latency", "2"}));
    EXPECT_TRUE(Ads({"fail", "load"}));
    EXPECT_TRUE(Ads({"close-after", "1"}));
    EXPECT_DOUBLE_EQ(ads.Settings().fillRate, 0);
    EXPECT_DOUBLE_EQ(ads.Settings().latencySeconds, 2);
    EXPECT_EQ(ads.Settings().fail, AdFailure::Load);
    EXPECT_DOUBLE_EQ(ads.Settings().closeDelaySeconds, 1);
}

TEST_F(SdkConsoleTest, BadWordsAreReported) {
    // Covers missing, surplus, unknown and malformed words. The amount after "paid" must be a
    // whole number and the currency upper case: "USD" with "5" is fine elsewhere, "1.5" is not.
    const Words bad[] = {
        {},
        {"fill"},
        {"fill", "x"},
        {"fill", "0.5", "1"},
        {"bogus", "1"},
        {"close", "now"},
        {"paid", "USD"},
        {"paid", "usd", "5"},
        {"paid", "USD", "1.5"},
    };
    for (const Words& words : bad) {
        SCOPED_TRACE(::testing::PrintToString(words));
        // Cleared so that a message left by the previous row cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(Ads(words));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SdkConsoleTest, PlayerActionsNeedSomethingOnScreen) {
    // The same kinds of command succeed further down once an ad is up, so these refusals come from
    // the empty screen and not from the words.
    for (const Words& words : {Words{"close"}, Words{"click"}, Words{"reward"}, Words{"paid", "USD", "5"}}) {
        SCOPED_TRACE(words[0]);
        EXPECT_FALSE(Ads(words));
    }
    std::shared_ptr<FullScreenAd> ad;
    ads.Load(AdFormat::Rewarded, "unit",
             [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
    EXPECT_FALSE(Condition({"loaded", "rewarded"}));
    // Matches the ad latency of 0.5 seconds in QuickConfig. Before this step the request is still
    // under way and nothing counts as loaded.
    Simulate(0.5f);
    EXPECT_TRUE(Condition({"loaded", "rewarded"}));
    EXPECT_FALSE(Condition({"loaded", "interstitial"}));
    // A loaded ad is not yet on screen, which takes the call to Show below.
    EXPECT_TRUE(Condition({"none"}));
    EXPECT_EQ(Seen({"showing", "rewarded"}).seen, "no full-screen ad is showing");
    ad->Show();
    EXPECT_TRUE(Condition({"showing", "rewarded"}));
    EXPECT_FALSE(Condition({"showing", "app-open"}));
    EXPECT_EQ(Seen({"none"}).seen, "a rewarded ad is showing");
    EXPECT_TRUE(Ads({"reward"}));
    EXPECT_TRUE(Ads({"click"}));
    EXPECT_TRUE(Ads({"paid", "USD", "-7"}));
    // Closing comes last because the other player actions need the ad to be showing.
    EXPECT_TRUE(Ads({"close"}));
    EXPECT_TRUE(Condition({"none"}));
}

TEST_F(SdkConsoleTest, BannerCountCondition) {
    EXPECT_TRUE(Condition({"banners", "0"}));
    auto view = ads.CreateBanner("unit", AdSize::Fixed(320, 50), AdPosition::Top);
    view->LoadAd();
    Simulate(0.5f);
    EXPECT_TRUE(Condition({"banners", "1"}));
    // The text gives the actual count, not the one asked for.
    EXPECT_EQ(Seen({"banners", "2"}).seen, "banners: 1");
    SdkConditionResult result;
    // A negative count, a format that cannot be "showing" and an unknown condition are refused
    // outright instead of being reported as false.
    EXPECT_FALSE(CheckAdCondition({"banners", "-1"}, result, error));
    EXPECT_FALSE(CheckAdCondition({"showing", "banner"}, result, error)) << "banners are counted, not shown";
    EXPECT_FALSE(CheckAdCondition({"visible"}, result, error));
}

// Each full-screen format has its own wording, including the choice between "a" and "an".
TEST_F(SdkConsoleTest, FailedConditionsSayWhatIsOnScreen) {
    const struct {
        AdFormat format;
        const char* seen;
    } cases[] = {
        {AdFormat::Interstitial, "an interstitial is showing"},
        {AdFormat::Rewarded, "a rewarded ad is showing"},
        {AdFormat::RewardedInterstitial, "a rewarded-interstitial ad is showing"},
        {AdFormat::AppOpen, "an app-open ad is showing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen);
        std::shared_ptr<FullScreenAd> ad;
        ads.Load(c.format, "unit", [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
        Simulate(0.5f);
        // The text is the wording for a failed condition whatever the outcome, so the Rewarded row
        // expects it too, although its ad has just loaded.
        EXPECT_EQ(Seen({"loaded", "rewarded"}).seen, "no rewarded ad has loaded");
        ad->Show();
        const SdkConditionResult none = Seen({"none"});
        EXPECT_FALSE(none.holds);
        EXPECT_EQ(none.seen, c.seen);
        // Leaves the screen empty, so that the next row's ad is the one reported.
        EXPECT_TRUE(Ads({"close"}));
    }
}

// Follows one consent round: status required, form shown, accepted, status obtained. The order
// matters, because "accept" is refused until a dialog is open.
TEST_F(SdkConsoleTest, ConsentCommandsAndConditions) {
    SdkConditionResult result;
    EXPECT_FALSE(RunConsentCommand({"accept"}, error)) << "no dialog open";
    EXPECT_TRUE(RunConsentCommand({"status", "required"}, error));
    EXPECT_TRUE(CheckConsentCondition({"status", "required"}, result, error));
    EXPECT_TRUE(result.holds);
    // The call succeeds although the condition does not hold: the words were understood, and
    // result.seen says what the status is instead.
    EXPECT_TRUE(CheckConsentCondition({"status", "obtained"}, result, error));
    EXPECT_FALSE(result.holds);
    EXPECT_EQ(result.seen, "consent status is required");
    EXPECT_TRUE(CheckConsentCondition({"dialog"}, result, error));
    EXPECT_FALSE(result.holds);
    EXPECT_EQ(result.seen, "no consent dialog is open");
    sdk.Consent().LoadAndShowConsentFormIfRequired({});
    // The form appears only after the consent latency of 0.25 seconds.
    Simulate(0.25f);
    EXPECT_TRUE(CheckConsentCondition({"dialog"}, result, error));
    EXPECT_TRUE(result.holds);
    EXPECT_TRUE(RunConsentCommand({"accept"}, error));
    EXPECT_EQ(sdk.Consent().Status(), ConsentStatus::Obtained);
    EXPECT_FALSE(RunConsentCommand({"status", "granted"}, error));
    EXPECT_FALSE(RunConsentCommand({"maybe"}, error));
    EXPECT_FALSE(CheckConsentCondition({"status"}, result, error));
}

TEST_F(SdkConsoleTest, AnalyticsConditionNamesOneEvent) {
    SdkConditionResult result;
    // An event name with spaces has to arrive as a single word, and two separate words are refused
    // at the end of the test.
    EXPECT_TRUE(CheckAnalyticsCondition({"Ad Action = Show"}, result, error));
    EXPECT_FALSE(result.holds);
    EXPECT_EQ(result.seen, "no analytics event \"Ad Action = Show\" was recorded");
    sdk.Analytics().SetAnalyticsCollectionEnabled(true);
    sdk.Analytics().LogEvent("Ad Action = Show", "p", "v");
    EXPECT_TRUE(CheckAnalyticsCondition({"Ad Action = Show"}, result, error));
    EXPECT_TRUE(result.holds);
    EXPECT_FALSE(CheckAnalyticsCondition({"two", "words"}, result, error));
}

// Uses a bare Engine instead of the fixture, which would add the SDK system. Words that are valid
// elsewhere, such as "none", are refused here and not answered as true or false.
TEST(SdkConsoleWithoutSdkTest, SaysTheSdksAreNotRunning) {
    Engine engine;
    std::string error;
    SdkConditionResult result;
    EXPECT_FALSE(RunAdsCommand({"close"}, error));
    EXPECT_EQ(error, "the simulated SDKs are not running");
    EXPECT_FALSE(CheckAdCondition({"none"}, result, error));
    EXPECT_FALSE(RunConsentCommand({"accept"}, error));
    EXPECT_FALSE(CheckAnalyticsCondition({"x"}, result, error));
}

} // namespace
} // namespace bg::test
