#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/RegistryFwd.h"

#include <functional>
#include <optional>
#include <string>

/// Gathers the user's consent through the consent service before ads may be requested.
class AdsConsentController : public bg::Behaviour {
public:
    /// Gets an error message, or none.
    using Completion = std::function<void(std::optional<std::string> error)>;

    /// Runs when the consent form completes without error (nothing in the game sets it).
    static inline std::function<void()> Showform;

    /// Consent obtained or not required.
    bool CanRequestAds() const;
    /// The privacy options form has an earlier answer to change (consent applies here).
    bool PrivacyOptionsRequired() const;
    /// Updates the consent information and shows the consent form when one is required.
    void GatherConsent(Completion onComplete);
    void ShowPrivacyOptionsForm(Completion onComplete);
    /// For a control in the scene: the privacy options form without a completion.
    void ShowPrivacyOptionsForm();

    static void Describe(bg::ClassBuilder<AdsConsentController>& c);
};
