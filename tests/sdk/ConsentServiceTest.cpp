/*
 * Tests how consent is determined, asked for, withdrawn and stored. An update first settles
 * whether consent applies; a form may then open a dialog, which stays until Accept or Decline, and
 * the form's callback runs on a later frame. Outcome records what such a callback reported. The
 * later tests create services directly on a file to check what survives from one instance to the
 * next, and cover the file naming and the parsing of settings.
 */
#include "platform/sdk/ConsentService.h"

#include "tests/sdk/SdkTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace bg::test {
namespace {

namespace fs = std::filesystem;

// What a completion reported: not called yet, no error, or the error's message.
struct Outcome {
    bool called = false;
    std::string error;
    ConsentCallback Callback() {
        // Captures this, so the Outcome must stay in place until the callback has run.
        return [this](std::optional<ConsentError> e) {
            called = true;
            error = e ? e->message : "";
        };
    }
};

class ConsentServiceTest : public SdkTest {
protected:
    ConsentService& consent = sdk.Consent();

    void Require(ConsentRequirement requirement) {
        // Starts from the current settings so that only the requirement changes.
        ConsentSettings settings = consent.Settings();
        settings.requirement = requirement;
        consent.SetSettings(settings);
    }
    Outcome Update(DebugGeography geography = DebugGeography::Disabled) {
        Outcome outcome;
        ConsentRequestParameters parameters;
        parameters.debugSettings.geography = geography;
        consent.RequestConsentInfoUpdate(parameters, outcome.Callback());
        // Updates answer within a quarter of a second. The callback has therefore run before the
        // local Outcome is returned.
        Simulate(0.25f);
        EXPECT_TRUE(outcome.called);
        return outcome;
    }
};

TEST_F(ConsentServiceTest, AnUpdateFindsOutWhetherConsentApplies) {
    struct Case {
        const char* what;
        ConsentRequirement requirement;
        DebugGeography geography;
        ConsentStatus before;
        ConsentStatus after;
        bool error;
    };
    // A debug geography overrides the configured requirement in both directions: EEA turns
    // NotRequired into Required, and NotEEA does the reverse. A failed update leaves the status as
    // it was, and consent already obtained is not asked for again.
    const Case cases[] = {
        {"not required", ConsentRequirement::NotRequired, DebugGeography::Disabled, ConsentStatus::Unknown,
         ConsentStatus::NotRequired, false},
        {"required", ConsentRequirement::Required, DebugGeography::Disabled, ConsentStatus::Unknown,
         ConsentStatus::Required, false},
        {"consent given earlier is kept", ConsentRequirement::Required, DebugGeography::Disabled,
         ConsentStatus::Obtained, ConsentStatus::Obtained, false},
        {"the update fails", ConsentRequirement::Error, DebugGeography::Disabled, ConsentStatus::Unknown,
         ConsentStatus::Unknown, true},
        {"a debug geography in the region", ConsentRequirement::NotRequired, DebugGeography::EEA,
         ConsentStatus::Unknown, ConsentStatus::Required, false},
        {"a debug geography outside it", ConsentRequirement::Required, DebugGeography::NotEEA,
         ConsentStatus::Required, ConsentStatus::NotRequired, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The service is shared by all cases, so the status left by the previous one has to be
        // replaced.
        consent.SetStatus(c.before);
        Require(c.requirement);
        const Outcome outcome = Update(c.geography);
        EXPECT_EQ(outcome.error.empty(), !c.error);
        EXPECT_EQ(consent.Status(), c.after);
        EXPECT_EQ(consent.CanRequestAds(),
                  c.after == ConsentStatus::Obtained || c.after == ConsentStatus::NotRequired);
    }
}

TEST_F(ConsentServiceTest, TheConsentFormWaitsForTheUsersAnswer) {
    Require(ConsentRequirement::Required);
    // Brings the status to Required before the form is requested.
    Update();
    Outcome form;
    consent.LoadAndShowConsentFormIfRequired(form.Callback());
    Simulate(0.25f);
    ASSERT_TRUE(consent.OpenDialog());
    EXPECT_EQ(consent.OpenDialog()->kind, ConsentDialogKind::ConsentForm);
    Simulate(5);
    EXPECT_FALSE(form.called) << "the form stays until answered";
    // The dialog closes during the call, but the form's callback waits for the next frame.
    EXPECT_TRUE(consent.Accept());
    EXPECT_FALSE(consent.OpenDialog());
    Step();
    EXPECT_TRUE(form.called);
    EXPECT_EQ(form.error, "");
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
    EXPECT_FALSE(consent.Accept()) << "no dialog left to answer";
}

TEST_F(ConsentServiceTest, DecliningKeepsConsentRequired) {
    Require(ConsentRequirement::Required);
    Update();
    Outcome form;
    consent.LoadAndShowConsentFormIfRequired(form.Callback());
    Simulate(0.25f);
    EXPECT_TRUE(consent.Decline());
    Step();
    // Declining also completes the form; only the status shows that no consent was given.
    EXPECT_TRUE(form.called);
    EXPECT_EQ(consent.Status(), ConsentStatus::Required);
    EXPECT_FALSE(consent.CanRequestAds());
}

TEST_F(ConsentServiceTest, NoFormIsShownWhenNoneIsRequiredAndAFailingFormReportsIt) {
    Update();
    Outcome notRequired;
    consent.LoadAndShowConsentFormIfRequired(notRequired.Callback());
    // One frame is enough here because no form has to be loaded.
    Step();
    EXPECT_TRUE(notRequired.called);
    EXPECT_FALSE(consent.OpenDialog());

    Require(ConsentRequirement::FormError);
    Update();
    Outcome failing;
    consent.LoadAndShowConsentFormIfRequired(failing.Callback());
    // A form that cannot be loaded reports its error after the same quarter second and opens no
    // dialog.
    Simulate(0.25f);
    EXPECT_EQ(failing.error, "The consent form could not be loaded.");
    EXPECT_FALSE(consent.OpenDialog());
}

TEST_F(ConsentServiceTest, PrivacyOptionsChangeAnEarlierAnswer) {
    Outcome notRequired;
    // The status is still Unknown, so there is no earlier answer to change and the request is
    // refused with an error.
    consent.ShowPrivacyOptionsForm(notRequired.Callback());
    Step();
    EXPECT_EQ(notRequired.error, "The privacy options form is not required.");

    consent.SetStatus(ConsentStatus::Obtained);
    Outcome options;
    consent.ShowPrivacyOptionsForm(options.Callback());
    // Unlike the consent form, the privacy options open during the call, with no loading time.
    ASSERT_TRUE(consent.OpenDialog());
    EXPECT_EQ(consent.OpenDialog()->kind, ConsentDialogKind::PrivacyOptions);
    Outcome second;
    // The refused request gets its own error and leaves the open dialog and its pending callback
    // untouched.
    consent.ShowPrivacyOptionsForm(second.Callback());
    Step();
    EXPECT_EQ(second.error, "Another consent form is already showing.");
    consent.Decline();
    Step();
    EXPECT_TRUE(options.called);
    EXPECT_EQ(consent.Status(), ConsentStatus::Required) << "consent withdrawn";
}

class ConsentStoreTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("busgame-consent-" + std::to_string(::getpid()));
    // The "nested" folder does not exist yet, so saving has to create it.
    fs::path file = dir / "nested" / "consent.json";
    ~ConsentStoreTest() override { fs::remove_all(dir); }
};

TEST_F(ConsentStoreTest, TheStatusIsKeptAcrossRuns) {
    SdkEventQueue queue;
    {
        // The inner scope ends the first service, so the second can know the status only from the
        // file.
        ConsentService first(queue, {}, file.string());
        EXPECT_EQ(first.Status(), ConsentStatus::Unknown);
        first.SetStatus(ConsentStatus::Obtained);
    }
    ConsentService second(queue, {}, file.string());
    EXPECT_EQ(second.Status(), ConsentStatus::Obtained);
    // No temporary file may be left beside the stored one.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(ConsentStoreTest, InMemoryKeepsNothingAndAnUnreadableFileStartsUndetermined) {
    SdkEventQueue queue;
    {
        ConsentService memory(queue, {}, ConsentService::kMemory);
        memory.SetStatus(ConsentStatus::Obtained);
    }
    EXPECT_EQ(ConsentService(queue, {}, ConsentService::kMemory).Status(), ConsentStatus::Unknown);

    // An output stream does not create folders, so the test makes them before writing the file.
    fs::create_directories(file.parent_path());
    // In turn: text that is not JSON, an unknown status name, an array instead of an object, and a
    // number where a name belongs.
    for (const char* content : {"not json", "{\"status\": \"maybe\"}", "[1]", "{\"status\": 3}"}) {
        SCOPED_TRACE(content);
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the service reads it.
        std::ofstream(file) << content;
        // Makes sure the warning found below was caused by this content and not by the one before.
        Log::ClearCaptured();
        EXPECT_EQ(ConsentService(queue, {}, file.string()).Status(), ConsentStatus::Unknown);
        EXPECT_FALSE(Log::Captured().empty());
        EXPECT_EQ(Log::Captured().back().level, LogLevel::Warning);
    }
}

TEST(ConsentPathTest, EachPreferencesFileHasItsOwnConsentFile) {
    // Only the last extension is replaced, so "boot.prefs.db" keeps its "boot.prefs" part. The
    // in-memory name is passed through unchanged.
    EXPECT_EQ(ConsentService::PathBeside("/data/busgame/prefs.db"), "/data/busgame/prefs.consent.json");
    EXPECT_EQ(ConsentService::PathBeside("build/e2e/boot.prefs.db"), "build/e2e/boot.prefs.consent.json");
    EXPECT_EQ(ConsentService::PathBeside(ConsentService::kMemory), ConsentService::kMemory);
}

TEST(ConsentSettingTest, ParsesTheRequirementNames) {
    ConsentSettings settings;
    EXPECT_EQ(ParseConsentSetting("required", settings), "");
    EXPECT_EQ(settings.requirement, ConsentRequirement::Required);
    EXPECT_EQ(ParseConsentSetting("form-error", settings), "");
    EXPECT_EQ(settings.requirement, ConsentRequirement::FormError);
    // Names are matched by case, so the capital R makes this an error.
    EXPECT_NE(ParseConsentSetting("Required", settings), "");
    EXPECT_EQ(settings.requirement, ConsentRequirement::FormError) << "unchanged on error";
}

} // namespace
} // namespace bg::test
