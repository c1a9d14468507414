#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/device/Device.h"
#include "platform/sdk/AdNetwork.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AdsConsentController;

/// The one component that talks to the advertising network: unit tables (test units in test
/// mode), the low-memory gate, consent, a single initialisation per process, then banners and
/// the full-screen formats. Reached through the facade AdsController, which holds it for the
/// whole process. Every log line goes through PrintStatus.
class AdmobManager : public bg::Behaviour {
public:
    using Action = std::function<void()>;

    enum class BannerAdSize {
        Banner = 0,                 ///< 320 x 50
        MediumRectangle = 1,        ///< 300 x 250
        IABBanner = 2,              ///< 468 x 60
        Leaderboard = 3,            ///< 728 x 90
        adaptiveSize = 4,           ///< anchored adaptive, as wide as the screen
        adaptiveCustomSize_500 = 5, ///< anchored adaptive, 500 wide
    };

    /// Unit ids of one unit per platform; only ANDROID is read.
    struct UnitIds {
        std::string ANDROID;
        std::string IOS;

        template <typename T> static void DescribeIds(bg::RecordBuilder<T>& r) {
            r.Field("ANDROID", &T::ANDROID).Field("IOS", &T::IOS);
        }
    };

    struct _bannerAd : UnitIds {
        bg::AdPosition _AdPosition = bg::AdPosition::Top;
        BannerAdSize adSize = BannerAdSize::Banner;
        bg::AdSize _adsize;

        /// `adSize` as the network's size, stored in `_adsize`; any other value gives `_adsize`.
        bg::AdSize _AdSize();

        static void Describe(bg::RecordBuilder<_bannerAd>& r);
    };
    struct _InterstitialAd : UnitIds {
        static void Describe(bg::RecordBuilder<_InterstitialAd>& r);
    };
    struct _RewardedAd : UnitIds {
        static void Describe(bg::RecordBuilder<_RewardedAd>& r);
    };
    struct _RewardedInterstitalAd : UnitIds {
        static void Describe(bg::RecordBuilder<_RewardedInterstitalAd>& r);
    };
    struct _appOpen : UnitIds {
        static void Describe(bg::RecordBuilder<_appOpen>& r);
    };

    /// Lifetime of a loaded app-open ad, in ticks.
    static constexpr std::int64_t TIMEOUT = 4LL * 60 * 60 * bg::Device::kTicksPerSecond;

    bool _TestMode = true;
    bool StopShowingAdsOnLowEndDevices = false;
    int minRamSize_GB = 1;
    float deviceRam = 0; ///< megabytes
    bool lowRam = false;
    /// Unset: never tried, or the last attempt failed; false: under way; true: done. Shared by
    /// the whole process.
    static inline std::optional<bool> _isInitialized;
    bg::Ref<AdsConsentController> _consentController;

    std::vector<std::shared_ptr<bg::BannerView>> _bannerViews;
    std::vector<bool> _bannerLoaded;
    std::vector<bool> _bannerShowing;
    std::vector<bool> _bannerShowingForAllADs;
    std::vector<std::string> _BannerAdId;
    std::vector<_bannerAd> _BannerAdUnit;

    std::vector<std::shared_ptr<bg::FullScreenAd>> _interstitialAd;
    std::vector<std::string> InterstitialAdId;
    bool isShowingInterstitial = false;
    std::vector<_InterstitialAd> _InterstitialAdUnit;

    std::vector<std::shared_ptr<bg::FullScreenAd>> _rewardedAd;
    std::vector<std::string> RewardedAdId;
    bool isShowingRewarded = false;
    std::vector<_RewardedAd> _RewardedAdUnit;

    std::vector<std::shared_ptr<bg::FullScreenAd>> _rewardedIntertitialAd;
    std::vector<std::string> RewardedInterstitialAdId;
    bool isShowingRewardedInterstitial = false;
    std::vector<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;

    std::int64_t _expireTime = 0; ///< local ticks; the earliest time until an ad loads
    std::shared_ptr<bg::FullScreenAd> _appOpenAd;
    std::string _AppOpenAdId;
    bool isShowingAppopen = false;
    bool CanShowAppOpen = true;
    bool CanShowAppopenAtStartup = false;
    int SecondsLimitToShowAppOpen = 3;
    _appOpen _AppOpenAdUnit;

    // Start-up, consent and initialisation.
    bg::Sequence StartSecond();
    void Start_UserConsent();
    void InitializeAdsConsent();
    void InitializeAdsSdk();
    bg::Sequence InitiliazeAdUnits();
    /// Writes `text` as an information line when the facade exists and its DebugMode is on.
    static void PrintStatus(const std::string& text, bool errorLog = false);
    bool AnyFullScreenAdShowing() const;

    // Banners.
    void LoadAndShow_BannerAd(int index);
    void Show_BannerAd(int index);
    bool CanShowBanner(int index);
    void Hide_BannerAd(int index);
    void Hide_BannerAdForADs(int index);
    void HideActiveBanners();
    void ShowActiveBanners();
    bg::Sequence ShowActiveBanners_Co();
    void Destroy_BannerAd(int index);
    /// While a full-screen ad is on screen, marks banner `index` to come back when that ad closes
    /// instead of showing it behind the ad. True when it did so.
    bool HoldBannerForFullScreenAd(int index);

    // Interstitials.
    void RequestAndLoadInterstitialAd(int index);
    void ShowInterstitialAd(int index);
    void DestroyInterstitialAd(int index);

    // Rewarded and rewarded interstitials.
    void RequestAndLoadRewardedAd(int index);
    void ShowRewardedAd(int index, Action _reward, Action _failed);
    void DestroyRewardedlAd(int index);
    void RequestAndLoadRewarded_InterstitalAd(int index);
    void ShowRewarded_InterstitalAd(int index, Action _reward, Action _failed);
    void DestroyRewarded_InterstitalAd(int index);

    // App-open.
    void LoadAppOpenAd();
    void ShowAppOpenAdIfAvailable();
    void DestroyAppOpenAd();
    void OnAppStateChanged(bg::AppState state);
    void RegisterEventHandlers(const std::shared_ptr<bg::FullScreenAd>& ad);

    static void Describe(bg::ClassBuilder<AdmobManager>& c);

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    static bg::AdNetwork& Network();
    void BuildUnitTables();
    bool IsBannerIndex(int index) const;
    /// The low-memory, no-units and index checks of hide and destroy, each logging its text.
    bool BannerIndexUsable(int index);
    void AttachBannerHandlers(int index, bg::BannerView& view);
    void AttachInterstitialHandlers(int index, bg::FullScreenAd& ad);
    /// What tells the two rewarded formats apart once an ad has loaded.
    struct RewardedKind {
        bool AdmobManager::*showing;
        void (AdmobManager::*reload)(int index);
        std::vector<std::string> AdmobManager::*ids;
        std::string paidFormat; ///< the paid event's text before the unit id
        const char* clicked;
        const char* opened;
        const char* closed;
        const char* failedToOpen; ///< followed by the error's text
    };
    void AttachRewardedKindHandlers(int index, bg::FullScreenAd& ad, RewardedKind kind);
    /// False, after logging why, while low memory or a missing unit rules a format out.
    bool FormatUsable(bool hasUnits, const char* unitName) const;
    using AdSlots = std::vector<std::shared_ptr<bg::FullScreenAd>>;
    /// Destroys and empties slot `index` when it holds an ad.
    static void DestroySlot(AdSlots& slots, int index);
    /// `index` names a slot and its id (the scene lists may have been edited since start-up).
    static bool IsSlot(const AdSlots& slots, const std::vector<std::string>& ids, int index);
    static bool InSlots(const AdSlots& slots, int index);
    /// Slot `index` holds an ad the network can show now.
    static bool Showable(const AdSlots& slots, int index);
    /// The id at `index`, or "" when there is none.
    static std::string IdAt(const std::vector<std::string>& ids, int index);
    /// The paid event every format records, with its own parameter value.
    static void LogPaidEvent(const bg::AdValue& value, const std::string& parameterValue);

    friend class AdsController;

    int m_appStateToken = 0;
};
