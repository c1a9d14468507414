/*
 * Turns console words into actions on the simulated ads and consent, and into conditions that can
 * be checked against them. Each entry point looks up the SDK system, picks a branch by the first
 * word, checks the argument count and only then acts; the analytics check has no verb and takes
 * the event name itself. The Run functions return whether the command was carried out. The Check
 * functions return whether the question was well formed and put the answer in `result`, so a
 * condition that does not hold still returns true.
 */
#include "platform/sdk/SdkConsole.h"

#include "platform/sdk/SdkSystem.h"

#include <algorithm>
#include <charconv>

namespace bg {
namespace {

// Returns false without exception, so callers can write `return Fail(...)` or `action() ||
// Fail(...)`.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// `count` is the exact size of the whole list, verb included: "ads close" needs 1 and "ads paid
// USD 5000" needs 3.
bool Usage(const std::vector<std::string>& args, std::size_t count, std::string& error, const char* usage) {
    if (args.size() == count)
        return true;
    error = std::string("usage: ") + usage;
    return false;
}

bool ReadFullScreenFormat(const std::string& name, AdFormat& format, std::string& error) {
    // A banner is a valid ad format but not a full-screen one, so it gets the same error as an
    // unknown word. `format` may have been overwritten by then; use it only after true.
    if (ParseAdFormat(name, format) && format != AdFormat::Banner)
        return true;
    return Fail(error,
                "unknown ad kind '" + name + "' (interstitial, rewarded, rewarded-interstitial, app-open)");
}

// Checks the form alone: "USD" passes, "usd" and "USDT" do not, and a made-up code such as "ABC"
// does.
bool IsCurrencyCode(const std::string& code) {
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

template <typename T> bool ReadInteger(const std::string& text, T& out) {
    // std::from_chars does not accept a leading plus sign, so one is skipped here: "+5" reads as
    // 5.
    const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // The whole text must be used up: "12a" stops early and fails, empty text and a lone "+" have
    // no digits, and a number too large for T comes back as an error code.
    return begin != end && ec == std::errc() && ptr == end;
}

/// "an interstitial", "a rewarded ad", "an app-open ad": the ad as a sentence names it.
std::string FullScreenAdNamed(AdFormat format) {
    if (format == AdFormat::Interstitial)
        return "an interstitial";
    const std::string_view name = AdFormatName(format);
    // Testing for 'a' alone is enough, because the plain interstitial, which also starts with a
    // vowel, has returned above.
    return (name.front() == 'a' ? "an " : "a ") + std::string(name) + " ad";
}

constexpr const char* kNotRunning = "the simulated SDKs are not running";

// Decides which words reach SetAdSetting. A new setting has to be added here too, or RunAdsCommand
// answers it with the usage text.
bool IsSettingKey(const std::string& word) {
    return word == "fill" || word == "latency" || word == "jitter" || word == "fail" || word == "close-after";
}

bool Pay(const std::vector<std::string>& args, AdNetwork& ads, std::string& error) {
    if (!Usage(args, 3, error, "ads paid CURRENCY VALUE"))
        return false;
    AdValue value;
    value.currencyCode = args[1];
    if (!IsCurrencyCode(value.currencyCode))
        return Fail(error, "paid wants a three-letter currency code such as USD, got '" + args[1] + "'");
    // The amount is in millionths of the currency unit, so "ads paid USD 5000" stands for 0.005
    // dollars.
    if (!ReadInteger(args[2], value.value))
        return Fail(error, "paid wants an integer value in millionths, got '" + args[2] + "'");
    // Fail runs only when the network reports that it could not pay, so `error` is not touched on
    // success.
    return ads.Pay(value) || Fail(error, "no ad is on screen to pay for");
}

} // namespace

bool RunAdsCommand(const std::vector<std::string>& args, std::string& error) {
    SdkSystem* sdk = SdkSystem::Find();
    if (!sdk)
        return Fail(error, kNotRunning);
    AdNetwork& ads = sdk->Ads();
    // With no words the verb is empty, matches no branch and ends at the usage message.
    const std::string verb = args.empty() ? "" : args[0];
    // The short circuit keeps the steps in order: a wrong count stops before the ad is closed and
    // keeps the usage text, and the second message is written only when the close itself fails.
    if (verb == "close")
        return Usage(args, 1, error, "ads close") &&
               (ads.CloseFullScreen() || Fail(error, "no full-screen ad is showing"));
    if (verb == "click")
        return Usage(args, 1, error, "ads click") &&
               (ads.Click() || Fail(error, "no ad is on screen to click"));
    if (verb == "reward")
        return Usage(args, 1, error, "ads reward") &&
               (ads.GrantReward() ||
                Fail(error, "no rewarded ad is showing, or its reward was granted already"));
    if (verb == "paid")
        return Pay(args, ads, error);
    if (!IsSettingKey(verb))
        return Fail(error, "usage: ads fill|latency|jitter|fail|close-after VALUE, ads close|click|reward, "
                           "ads paid CURRENCY VALUE");
    if (!Usage(args, 2, error, ("ads " + verb + " VALUE").c_str()))
        return false;
    // Edits a copy, so a value that is refused leaves the network's settings as they were.
    AdSettings settings = ads.Settings();
    // An empty string means success here, the reverse of the bool results elsewhere, and it also
    // clears any older text in `error`.
    error = SetAdSetting(settings, verb, args[1]);
    if (!error.empty())
        return false;
    ads.SetSettings(settings);
    return true;
}

bool RunConsentCommand(const std::vector<std::string>& args, std::string& error) {
    SdkSystem* sdk = SdkSystem::Find();
    if (!sdk)
        return Fail(error, kNotRunning);
    ConsentService& consent = sdk->Consent();
    const std::string verb = args.empty() ? "" : args[0];
    if (verb == "accept")
        return Usage(args, 1, error, "consent accept") &&
               (consent.Accept() || Fail(error, "no consent dialog is open"));
    if (verb == "decline")
        return Usage(args, 1, error, "consent decline") &&
               (consent.Decline() || Fail(error, "no consent dialog is open"));
    if (verb == "status") {
        ConsentStatus status{};
        if (!Usage(args, 2, error, "consent status undetermined|not-required|required|obtained"))
            return false;
        if (!ParseConsentStatus(args[1], status))
            return Fail(error, "unknown consent status '" + args[1] +
                                   "' (undetermined, not-required, required, obtained)");
        // Sets and saves the status without answering an open dialog: the dialog stays open, and
        // its callback still waits for accept or decline.
        consent.SetStatus(status);
        return true;
    }
    return Fail(error, "usage: consent accept|decline, consent status STATE");
}

bool CheckAdCondition(const std::vector<std::string>& args, SdkConditionResult& result, std::string& error) {
    SdkSystem* sdk = SdkSystem::Find();
    if (!sdk)
        return Fail(error, kNotRunning);
    AdNetwork& ads = sdk->Ads();
    const std::string verb = args.empty() ? "" : args[0];
    AdFormat format{};
    if (verb == "none" || verb == "showing") {
        // The `||` belongs to the last branch of the conditional, so the kind is read only for "ad
        // showing", once the count of 2 has made args[1] valid.
        if (verb == "none"
                ? !Usage(args, 1, error, "ad none")
                : !Usage(args, 2, error, "ad showing KIND") || !ReadFullScreenFormat(args[1], format, error))
            return false;
        const auto showing = ads.ShowingFullScreen();
        // For "showing" the optional is tested before it is dereferenced, so with nothing on
        // screen the condition is simply false. An ad of another kind fails both "ad none" and "ad
        // showing KIND".
        result.holds = verb == "none" ? !showing : showing && showing->format == format;
        result.seen =
            showing ? FullScreenAdNamed(showing->format) + " is showing" : "no full-screen ad is showing";
        return true;
    }
    if (verb == "loaded") {
        if (!Usage(args, 2, error, "ad loaded KIND") || !ReadFullScreenFormat(args[1], format, error))
            return false;
        result.holds = ads.HasLoaded(format);
        // Worded for the failing case and set regardless, so it describes the state only when
        // `holds` is false.
        result.seen = "no " + std::string(AdFormatName(format)) + " ad has loaded";
        return true;
    }
    if (verb == "banners") {
        std::size_t count = 0;
        if (!Usage(args, 2, error, "ad banners COUNT"))
            return false;
        // The count is unsigned, so "-1" is refused as text that is not a count.
        if (!ReadInteger(args[1], count))
            return Fail(error, "banners wants a count, got '" + args[1] + "'");
        const std::size_t visible = ads.VisibleBanners().size();
        // Needs the exact number, not a minimum: with two banners visible "ad banners 1" does not
        // hold, and "ad banners 0" asks for none.
        result.holds = visible == count;
        result.seen = "banners: " + std::to_string(visible);
        return true;
    }
    return Fail(error, "usage: ad showing KIND, ad loaded KIND, ad none, ad banners COUNT");
}

bool CheckConsentCondition(const std::vector<std::string>& args, SdkConditionResult& result,
                           std::string& error) {
    SdkSystem* sdk = SdkSystem::Find();
    if (!sdk)
        return Fail(error, kNotRunning);
    const ConsentService& consent = sdk->Consent();
    const std::string verb = args.empty() ? "" : args[0];
    if (verb == "dialog") {
        if (!Usage(args, 1, error, "consent dialog"))
            return false;
        result.holds = consent.OpenDialog().has_value();
        // As with loaded ads, this text is true only when `holds` is false.
        result.seen = "no consent dialog is open";
        return true;
    }
    if (verb == "status") {
        ConsentStatus status{};
        if (!Usage(args, 2, error, "consent status STATE"))
            return false;
        if (!ParseConsentStatus(args[1], status))
            return Fail(error, "unknown consent status '" + args[1] +
                                   "' (undetermined, not-required, required, obtained)");
        result.holds = consent.Status() == status;
        // Names the actual status rather than the one asked for, so it reads correctly whether or
        // not the condition holds.
        result.seen = "consent status is " + std::string(ConsentStatusName(consent.Status()));
        return true;
    }
    return Fail(error, "usage: consent dialog, consent status STATE");
}

bool CheckAnalyticsCondition(const std::vector<std::string>& args, SdkConditionResult& result,
                             std::string& error) {
    SdkSystem* sdk = SdkSystem::Find();
    if (!sdk)
        return Fail(error, kNotRunning);
    // The event name must arrive as one argument, spaces included; split into several words it
    // gets the usage message. The check also guarantees that args[0] exists.
    if (!Usage(args, 1, error, "analytics \"EVENT NAME\""))
        return false;
    result.holds = sdk->Analytics().HasEvent(args[0]);
    result.seen = "no analytics event \"" + args[0] + "\" was recorded";
    return true;
}

} // namespace bg
