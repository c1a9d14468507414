#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bg {

class SdkEventQueue;

/// The user's consent as the consent service knows it.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
/// "undetermined", "not-required", "required" or "obtained".
std::string_view ConsentStatusName(ConsentStatus status);
bool ParseConsentStatus(std::string_view name, ConsentStatus& out);

/// Where the simulated user is, as far as consent goes, and what fails on purpose.
enum class ConsentRequirement {
    NotRequired, ///< consent does not apply
    Required,    ///< consent applies: a form is shown until the user accepts
    Error,       ///< updating the consent information fails
    FormError,   ///< the consent form fails to load
};

struct ConsentSettings {
    ConsentRequirement requirement = ConsentRequirement::NotRequired;
    double latencySeconds = 0.3; ///< real time for an update or a form to load
};

/// Reads "required", "not-required", "error" or "form-error" into `settings`; returns "" or what
/// is wrong (settings unchanged).
std::string ParseConsentSetting(std::string_view text, ConsentSettings& settings);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled; ///< overrides the requirement when set
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

using ConsentCallback = std::function<void(std::optional<ConsentError>)>;

enum class ConsentDialogKind { ConsentForm, PrivacyOptions };

/// A consent dialog waiting for the user's answer: drawn by the renderer when windowed, answered
/// through the console when headless.
struct ConsentDialog {
    ConsentDialogKind kind;
    double openedAt = 0; ///< real seconds since start
};

/// The simulated consent service: consent status kept across runs, updates of the consent
/// information, the consent form and the privacy-options form. Completions are raised on the main
/// thread through the SDK event queue. Main thread only.
class ConsentService {
public:
    /// The stored status is read from `storePath` (":memory:": nothing is kept).
    ConsentService(SdkEventQueue& events, ConsentSettings settings = {}, std::string storePath = kMemory);
    ConsentService(const ConsentService&) = delete;
    ConsentService& operator=(const ConsentService&) = delete;

    static constexpr const char* kMemory = ":memory:";
    /// The consent file that goes with a preferences file: same folder, same name with the
    /// extension ".consent.json" (":memory:" stays ":memory:"), so that runs with their own
    /// preferences have their own consent too.
    static std::string PathBeside(const std::string& preferencesPath);
    /// The consent service of the running engine's SdkSystem; throws std::logic_error when there is none.
    static ConsentService& Current();

    const ConsentSettings& Settings() const { return m_settings; }
    void SetSettings(const ConsentSettings& settings) { m_settings = settings; }

    ConsentStatus Status() const { return m_status; }
    /// Obtained or not required.
    bool CanRequestAds() const;
    /// Sets and stores the status at once (the console's `consent status`).
    void SetStatus(ConsentStatus status);

    /// Finds out after the latency whether consent applies: the status becomes not required, or
    /// required unless consent was obtained already. Completes with an error when set to fail.
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback onComplete);
    /// When consent is required, opens the consent form after the latency and completes once the
    /// user has answered it; otherwise completes at the next delivery.
    void LoadAndShowConsentFormIfRequired(ConsentCallback onComplete);
    /// Whether there is an earlier answer the privacy-options form could change: consent applies
    /// and the user has been asked.
    bool PrivacyOptionsRequired() const;
    /// Opens the privacy-options form, where the user may change an earlier answer; completes once
    /// answered. Fails when the form is not required.
    void ShowPrivacyOptionsForm(ConsentCallback onComplete);

    /// The dialog waiting for an answer, if any.
    const std::optional<ConsentDialog>& OpenDialog() const { return m_dialog; }
    /// The user agrees in the open dialog: consent obtained. False when no dialog is open.
    bool Accept();
    /// The user refuses in the open dialog: consent stays (or becomes) required. False when no
    /// dialog is open.
    bool Decline();

private:
    void Open(ConsentDialogKind kind, ConsentCallback onComplete);
    bool Answer(ConsentStatus status);
    void Complete(ConsentCallback onComplete, std::optional<ConsentError> error, double delaySeconds = 0);
    void Load();
    void Save() const;

    SdkEventQueue& m_events;
    ConsentSettings m_settings;
    std::string m_path;
    ConsentStatus m_status = ConsentStatus::Unknown;
    std::optional<ConsentDialog> m_dialog;
    ConsentCallback m_dialogDone;
};

} // namespace bg
