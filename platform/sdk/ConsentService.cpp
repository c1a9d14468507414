/*
 * Simulates asking the user for consent and remembers the answer in a small JSON file. An
 * information update decides whether consent applies, a form may then open as the single pending
 * dialog, and Accept or Decline settles it through Answer. Status changes after construction go
 * through SetStatus, which saves them. Callers' callbacks run from the event queue, so a caller
 * gets its result after its own call has returned. An update has to come before the form when the
 * status is still undetermined, because the form opens only for a required status.
 */
#include "platform/sdk/ConsentService.h"

#include "platform/core/FileAside.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkEventQueue.h"
#include "platform/sdk/SdkSystem.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <utility>

namespace bg {
namespace {

namespace fs = std::filesystem;

// Indexed by ConsentStatus, so the order must match the enum. These words are also what the
// consent file stores: after renaming one, a file holding the old word no longer parses and
// consent starts undetermined.
constexpr std::array<std::string_view, 4> kStatusNames = {"undetermined", "not-required", "required",
                                                          "obtained"};
// Same order as ConsentRequirement, since the index found is cast straight to the enum.
constexpr std::array<std::string_view, 4> kRequirementNames = {"not-required", "required", "error",
                                                               "form-error"};

} // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
    return kStatusNames[static_cast<std::size_t>(status)];
}

// Matches the whole name, case included, and leaves `out` untouched when it returns false.
bool ParseConsentStatus(std::string_view name, ConsentStatus& out) {
    for (std::size_t i = 0; i < kStatusNames.size(); ++i)
        if (kStatusNames[i] == name) {
            out = static_cast<ConsentStatus>(i);
            return true;
        }
    return false;
}

std::string ParseConsentSetting(std::string_view text, ConsentSettings& settings) {
    for (std::size_t i = 0; i < kRequirementNames.size(); ++i)
        if (kRequirementNames[i] == text) {
            settings.requirement = static_cast<ConsentRequirement>(i);
            return {};
        }
    return "consent wants required, not-required, error or form-error, got '" + std::string(text) + "'";
}

ConsentService::ConsentService(SdkEventQueue& events, ConsentSettings settings, std::string storePath)
    : m_events(events), m_settings(settings), m_path(std::move(storePath)) {
    Load();
}

std::string ConsentService::PathBeside(const std::string& preferencesPath) {
    if (preferencesPath == kMemory)
        return kMemory;
    // Only the last extension is replaced: "saves/player.json" becomes
    // "saves/player.consent.json".
    return fs::path(preferencesPath).replace_extension(".consent.json").string();
}

ConsentService& ConsentService::Current() {
    return SdkSystem::Current().Consent();
}

bool ConsentService::CanRequestAds() const {
    return m_status == ConsentStatus::Obtained || m_status == ConsentStatus::NotRequired;
}

void ConsentService::SetStatus(ConsentStatus status) {
    m_status = status;
    Save();
}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              ConsentCallback onComplete) {
    // Taken now, so a settings change during the latency does not affect this request; m_status,
    // by contrast, is read on delivery.
    const ConsentRequirement requirement = m_settings.requirement;
    const DebugGeography geography = parameters.debugSettings.geography;
    m_events.Post(m_settings.latencySeconds,
                  [this, requirement, geography, onComplete = std::move(onComplete)] {
                      // Tested before the geography, so a debug geography cannot hide the
                      // simulated failure. The status stays as it was.
                      if (requirement == ConsentRequirement::Error) {
                          if (onComplete)
                              onComplete(ConsentError{1, "The consent information could not be updated."});
                          return;
                      }
                      // With the geography disabled, every requirement left here except
                      // NotRequired counts as required, FormError included. Otherwise the
                      // geography alone decides: EEA turns a NotRequired setting into required,
                      // and NotEEA turns Required into not required.
                      const bool required = geography == DebugGeography::Disabled
                                                ? requirement != ConsentRequirement::NotRequired
                                                : geography == DebugGeography::EEA;
                      // Not required replaces even an obtained consent, while required leaves an
                      // obtained one alone, so a user who accepted is not asked again.
                      if (!required)
                          SetStatus(ConsentStatus::NotRequired);
                      else if (m_status != ConsentStatus::Obtained)
                          SetStatus(ConsentStatus::Required);
                      // Called after the status is set, so the callback can rely on CanRequestAds
                      // at once.
                      if (onComplete)
                          onComplete(std::nullopt);
                  });
}

void ConsentService::LoadAndShowConsentFormIfRequired(ConsentCallback onComplete) {
    // An undetermined status also ends here, without an error and without a form.
    if (m_status != ConsentStatus::Required) {
        Complete(std::move(onComplete), std::nullopt);
        return;
    }
    if (m_settings.requirement == ConsentRequirement::FormError) {
        Complete(std::move(onComplete), ConsentError{2, "The consent form could not be loaded."},
                 m_settings.latencySeconds);
        return;
    }
    // The lambda is mutable so that the callback can be moved on to Open; in a const lambda
    // std::move would merely copy it. Whether another dialog is open is checked only on delivery,
    // so of two requests made during the latency the first delivered opens and the other gets
    // error 3.
    m_events.Post(m_settings.latencySeconds, [this, onComplete = std::move(onComplete)]() mutable {
        Open(ConsentDialogKind::ConsentForm, std::move(onComplete));
    });
}

bool ConsentService::PrivacyOptionsRequired() const {
    return m_status == ConsentStatus::Obtained || m_status == ConsentStatus::Required;
}

void ConsentService::ShowPrivacyOptionsForm(ConsentCallback onComplete) {
    if (!PrivacyOptionsRequired()) {
        Complete(std::move(onComplete), ConsentError{4, "The privacy options form is not required."});
        return;
    }
    Open(ConsentDialogKind::PrivacyOptions, std::move(onComplete));
}

void ConsentService::Open(ConsentDialogKind kind, ConsentCallback onComplete) {
    // The newcomer fails, and the open dialog keeps its own callback in m_dialogDone.
    if (m_dialog) {
        Complete(std::move(onComplete), ConsentError{3, "Another consent form is already showing."});
        return;
    }
    m_dialog = ConsentDialog{kind, Time::RealtimeSinceStart()};
    m_dialogDone = std::move(onComplete);
}

bool ConsentService::Accept() {
    return Answer(ConsentStatus::Obtained);
}

bool ConsentService::Decline() {
    // From the privacy-options form this withdraws an earlier consent: Obtained becomes Required
    // and CanRequestAds turns false.
    return Answer(ConsentStatus::Required);
}

bool ConsentService::Answer(ConsentStatus status) {
    if (!m_dialog)
        return false;
    // The dialog is gone before the callback is delivered, so that callback may open another form.
    m_dialog.reset();
    SetStatus(status);
    // A moved-from std::function has an unspecified value; the exchange leaves m_dialogDone
    // definitely empty.
    Complete(std::exchange(m_dialogDone, nullptr), std::nullopt);
    return true;
}

void ConsentService::Complete(ConsentCallback onComplete, std::optional<ConsentError> error,
                              double delaySeconds) {
    if (!onComplete)
        return;
    m_events.Post(delaySeconds,
                  [onComplete = std::move(onComplete), error = std::move(error)] { onComplete(error); });
}

void ConsentService::Load() {
    if (m_path == kMemory || !fs::exists(m_path))
        return;
    std::ifstream in(m_path);
    // With exceptions turned off, malformed text yields a discarded value, which fails the
    // is_object test below and ends in the warning.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    ConsentStatus status{};
    // The order matters: the key must exist before it is read, and get would throw on a value that
    // is not a string.
    if (document.is_object() && document.contains("status") && document["status"].is_string() &&
        ParseConsentStatus(document["status"].get<std::string>(), status)) {
        // Assigned directly, as SetStatus would write back the file just read.
        m_status = status;
        return;
    }
    Log::Warning("Consent file {} is not readable; consent starts undetermined", m_path);
}

void ConsentService::Save() const {
    if (m_path == kMemory)
        return;
    const std::string document =
        nlohmann::json{{"status", std::string(ConsentStatusName(m_status))}}.dump() + "\n";
    if (std::string error; !WriteFileAside(m_path, document, error))
        Log::Warning("Could not write consent file {} ({}); consent is kept for this run only", m_path,
                     error);
}

} // namespace bg
