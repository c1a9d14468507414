/*
 * Wraps the platform's consent service: it refreshes the consent information, shows the consent
 * form if needed and opens the privacy options form. The class holds no consent state of its own;
 * each query asks the current service. Results arrive through callbacks that do not capture the
 * controller.
 */
#include "ads/AdsConsentController.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/sdk/ConsentService.h"

bool AdsConsentController::CanRequestAds() const {
    return bg::ConsentService::Current().CanRequestAds();
}

bool AdsConsentController::PrivacyOptionsRequired() const {
    return bg::ConsentService::Current().PrivacyOptionsRequired();
}

void AdsConsentController::GatherConsent(Completion onComplete) {
    bg::Log::Info("Gathering consent.");
    bg::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugSettings.geography = bg::DebugGeography::Disabled;
    // Without a completion nothing is requested at all, so the callbacks below can call
    // `onComplete` without testing it.
    if (!onComplete)
        return;
    bg::ConsentService::Current().RequestConsentInfoUpdate(
        parameters, [onComplete](std::optional<bg::ConsentError> error) {
            if (error) {
                onComplete(error->message);
                return;
            }
            bg::Log::Info("Consent information updated.");
            bg::ConsentService& consent = bg::ConsentService::Current();
            // If ads may be requested now, the caller gets an empty error, meaning success, and no
            // form is loaded. Otherwise the form step follows, where a failure goes to
            // `onComplete` and a success only to `Showform`.
            if (consent.CanRequestAds()) {
                onComplete(std::nullopt);
                return;
            }
            // Without an error the form reports nothing: ads start at a later launch.
            consent.LoadAndShowConsentFormIfRequired([onComplete](std::optional<bg::ConsentError> formError) {
                if (formError)
                    onComplete(formError->message);
                else if (Showform)
                    Showform();
            });
        });
}

void AdsConsentController::ShowPrivacyOptionsForm(Completion onComplete) {
    bg::Log::Info("Showing privacy options form.");
    // Only a failure is reported, and the completion may be empty, as it is in the overload
    // without arguments.
    bg::ConsentService::Current().ShowPrivacyOptionsForm([onComplete](std::optional<bg::ConsentError> error) {
        if (error && onComplete)
            onComplete(error->message);
    });
}

void AdsConsentController::ShowPrivacyOptionsForm() {
    ShowPrivacyOptionsForm(nullptr);
}

void AdsConsentController::Describe(bg::ClassBuilder<AdsConsentController>& c) {
    // The name is overloaded, so the cast is needed to select the version without arguments.
    c.Operation("ShowPrivacyOptionsForm",
                static_cast<void (AdsConsentController::*)()>(&AdsConsentController::ShowPrivacyOptionsForm));
}
