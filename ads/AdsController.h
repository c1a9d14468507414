#pragma once

#include "ads/AdmobManager.h"
#include "ads/AdsConsentController.h"
#include "ads/MaxMediation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

/// The ads facade: the calls the game makes to show and hide ads, with their guards and
/// fall-backs, and the loading-ad countdown overlay. One per process, kept across scene loads.
class AdsController : public bg::Behaviour {
public:
    using Action = std::function<void()>;

    /// The loading-ad overlay.
    struct _loadingAdStuff {
        bg::Ref<bg::SceneObject> Canvas;
        bg::Ref<bg::SceneObject> _Timer_Panel;
        bg::Ref<bg::SceneObject> _BackGround;
        bg::Ref<bg::Text> _CountdownDisplay;
        int _CountdownTime = 5; ///< seconds
        bool ShowWhenLoaded = false;
        bool ShowBackground = true;
        bool PauseTimeScale = true;

        static void Describe(bg::RecordBuilder<_loadingAdStuff>& r);
    };

    static inline bg::Ref<AdsController> Instance;
    bool TestMode = true;
    bool DebugMode = false;
    bg::Ref<AdmobManager> _admobManager;
    bg::Ref<MaxMediation> _maxMediation;
    _loadingAdStuff _LoadingAdStuff;

    // The calls the game makes.
    void ShowBanner(int index);
    void HideBanner(int index);
    void HideAllBanners();
    void ShowInterstitialAd_Admob();
    /// Counts down with game time frozen, then shows interstitial 0 if one is loaded.
    void ShowInterstitialAd_Loading_Admob();

    /// Whether the privacy options form applies to this user (it does not where consent is not
    /// required, or while the consent service has not been reached).
    bool PrivacyOptionsRequired() const;
    /// Opens the consent service's privacy options form; `onComplete` hears of a failure.
    void ShowPrivacyOptionsForm(AdsConsentController::Completion onComplete);

    // Further calls, for controls in the scene.
    void ShowRewardedAd_Admob(Action reward, Action failed = nullptr);
    void ShowRewardedAd_Loading_Admob(Action reward, Action failed = nullptr);
    void ShowRewardedInterstitialAd_Admob(Action reward, Action failed = nullptr);
    void DestroyBanner_Admob(int index);
    void Test_ShowReward();
    void Test_ShowRewardLoading();
    void Test_ShowRewardInter();
    void Test_Reward();
    void ShowInterstitialAd_Max();
    void ShowInterstitialAd_Loading_Max();
    void ShowRewardedAd_Max(Action reward, Action failed = nullptr);
    void ShowRewardedAd_Loading_Max(Action reward);
    void ShowRewardedInterstitialAd_Max(Action reward, Action failed = nullptr);
    void Test_ShowReward_Max();
    void Test_ShowRewardedAd_Loading_Max();
    void Test_ShowRewardedInsterstitialAd_Max();
    void Test_Reward_Max();
    void scenechange();
    /// Writes `text` as an information line when DebugMode is on.
    void PrintStatus(const std::string& text, bool errorLog = false) const;

    // What the calls forward to, per unit index.
    void ShowBanner_Admob(int index);
    void HideBanner_Admob(int index);
    void ShowInterstitial_Admob(int index);
    void ShowInterstitial_Loading_Admob(int index);
    void ShowRewardedAd_Admob(int index, Action reward, Action failed);
    void ShowRewarded_Loading_Admob(int index, Action reward, Action failed);
    void ShowRewardedInterstitialAd_Admob(int index, Action reward, Action failed);
    bg::Sequence Countdown_Admob(int index);
    bg::Sequence Countdown_Admob(int index, Action reward, Action failed);

    static void Describe(bg::ClassBuilder<AdsController>& c);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnApplicationQuit() override;

private:
    /// First step of a countdown: the overlay up and game time frozen. Returns the seconds to count.
    float BeginCountdown();
    /// Shows the seconds left on the countdown display.
    void ShowCount(float seconds);
    /// Last step of a countdown before the ad: "0", the panel down and game time running.
    void EndCountdown();
    /// The manager's slot `index` holds an ad (loaded, shown or not).
    static bool Holds(const std::vector<std::shared_ptr<bg::FullScreenAd>>& slots, int index);
};
