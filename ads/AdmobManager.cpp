/*
 * Starts the advertising side of the app and holds the checks that the format-specific methods
 * share. OnFirstActive builds the id and state tables, applies the memory gate and starts consent.
 * Once CanRequestAds agrees, InitializeAdsSdk runs, and its success callback starts the staggered
 * loads, subscribes to app-state changes and requests the first app-open ad. Units, ids and ad
 * slots are linked only by position, so the tables must be built before loading begins. A
 * low-memory device stops before consent, and the static _isInitialized keeps repeated consent
 * results from initialising the network twice.
 */
#include "ads/AdmobManager.h"

#include "ads/AdsConsentController.h"
#include "ads/AdsController.h"
#include "ads/AnalyticsHandler.h"
#include "ads/WhileAlive.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/sdk/SdkSystem.h"

#include <cstdint>
#include <string_view>

namespace {

// The advertising network's published test units.
constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kTestRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";

// Removes white space at both ends, so " ab/12\n" becomes "ab/12"; spaces inside the id stay. An
// empty or all-blank string returns early, because substr would throw when given npos as its
// start.
std::string Trimmed(const std::string& id) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const std::size_t first = id.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return {};
    return id.substr(first, id.find_last_not_of(kSpace) - first + 1);
}

// Gives one id per unit in unit order, so ids[i] belongs to units[i]. In test mode three units
// give three copies of testId. A blank id stays in the table as an empty string, since dropping it
// would shift the ids after it.
template <typename Unit>
std::vector<std::string> UnitIdTable(const std::vector<Unit>& units, bool testMode, const char* testId) {
    std::vector<std::string> ids;
    for (const Unit& unit : units)
        ids.push_back(testMode ? testId : Trimmed(unit.ANDROID));
    return ids;
}

} // namespace

bg::AdSize AdmobManager::_bannerAd::_AdSize() {
    switch (adSize) {
    case BannerAdSize::Banner:
        _adsize = bg::AdSize::Fixed(320, 50);
        break;
    case BannerAdSize::MediumRectangle:
        _adsize = bg::AdSize::Fixed(300, 250);
        break;
    case BannerAdSize::IABBanner:
        _adsize = bg::AdSize::Fixed(468, 60);
        break;
    case BannerAdSize::Leaderboard:
        _adsize = bg::AdSize::Fixed(728, 90);
        break;
    case BannerAdSize::adaptiveSize:
        _adsize = bg::AdSize::AnchoredAdaptive(bg::AdSize::kFullWidth);
        break;
    case BannerAdSize::adaptiveCustomSize_500:
        _adsize = bg::AdSize::AnchoredAdaptive(500);
        break;
    }
    return _adsize;
}

void AdmobManager::Describe(bg::ClassBuilder<AdmobManager>& c) {
    c.Field("_TestMode", &AdmobManager::_TestMode)
        .Field("StopShowingAdsOnLowEndDevices", &AdmobManager::StopShowingAdsOnLowEndDevices)
        .Field("minRamSize_GB", &AdmobManager::minRamSize_GB)
        .Field("deviceRam", &AdmobManager::deviceRam)
        .Field("lowRam", &AdmobManager::lowRam)
        .Field("_consentController", &AdmobManager::_consentController)
        .Field("_BannerAdId", &AdmobManager::_BannerAdId)
        .Field("_BannerAdUnit", &AdmobManager::_BannerAdUnit)
        .Field("InterstitialAdId", &AdmobManager::InterstitialAdId)
        .Field("isShowingInterstitial", &AdmobManager::isShowingInterstitial)
        .Field("_InterstitialAdUnit", &AdmobManager::_InterstitialAdUnit)
        .Field("RewardedAdId", &AdmobManager::RewardedAdId)
        .Field("isShowingRewarded", &AdmobManager::isShowingRewarded)
        .Field("_RewardedAdUnit", &AdmobManager::_RewardedAdUnit)
        .Field("RewardedInterstitialAdId", &AdmobManager::RewardedInterstitialAdId)
        .Field("isShowingRewardedInterstitial", &AdmobManager::isShowingRewardedInterstitial)
        .Field("_RewardedInterstitalAdUnit", &AdmobManager::_RewardedInterstitalAdUnit)
        .Field("_AppOpenAdId", &AdmobManager::_AppOpenAdId)
        .Field("isShowingAppopen", &AdmobManager::isShowingAppopen)
        .Field("CanShowAppOpen", &AdmobManager::CanShowAppOpen)
        .Field("CanShowAppopenAtStartup", &AdmobManager::CanShowAppopenAtStartup)
        .Field("SecondsLimitToShowAppOpen", &AdmobManager::SecondsLimitToShowAppOpen)
        .Field("_AppOpenAdUnit", &AdmobManager::_AppOpenAdUnit)
        .Operation("Start_UserConsent", &AdmobManager::Start_UserConsent)
        .Operation("InitializeAdsConsent", &AdmobManager::InitializeAdsConsent)
        .Operation("InitializeAdsSdk", &AdmobManager::InitializeAdsSdk)
        .Operation("HideActiveBanners", &AdmobManager::HideActiveBanners)
        .Operation("ShowActiveBanners", &AdmobManager::ShowActiveBanners)
        .Operation("LoadAppOpenAd", &AdmobManager::LoadAppOpenAd)
        .Operation("ShowAppOpenAdIfAvailable", &AdmobManager::ShowAppOpenAdIfAvailable)
        .Operation("DestroyAppOpenAd", &AdmobManager::DestroyAppOpenAd);
}

bg::AdNetwork& AdmobManager::Network() {
    return bg::AdNetwork::Current();
}

void AdmobManager::OnFirstActive() {
    Network().SetiOSAppPauseOnBackground(true);
    Network().SetRaiseAdEventsOnMainThread(true);
    // Done before the memory gate, so the tables have their full sizes even when start-up ends
    // there.
    BuildUnitTables();
    // The start-up window is timed from here, not from the end of consent or initialisation, so
    // time spent on those counts against it.
    StartSequence("StartSecond", StartSecond());
    deviceRam = static_cast<float>(bg::Device::Current().SystemMemoryMB());
    // In floating point: a large limit from the scene must not overflow.
    if (StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize_GB) * 1024.0f) {
        // With minRamSize_GB at 1 the limit is 1024 MB: a device reporting 1000 is cut off, one
        // reporting exactly 1024 is not. Returning here skips consent and initialisation, and the
        // flag makes the load and show methods refuse later calls.
        lowRam = true;
        return;
    }
    Start_UserConsent();
}

// A zero token means there is no subscription to undo, which is the case when initialisation never
// succeeded. The system is looked up with Find and tested, since it may already be gone at
// shutdown. Clearing the token makes a second call harmless.
void AdmobManager::OnDestroyed() {
    if (m_appStateToken == 0)
        return;
    if (bg::SdkSystem* sdk = bg::SdkSystem::Find())
        sdk->Ads().UnsubscribeAppState(m_appStateToken);
    m_appStateToken = 0;
}

// Sizes each state array to its unit list, so one index reaches the unit, its id and its state.
// Every slot starts empty and every banner flag false. Calling it again would drop the references
// to ads already held without calling Destroy on them.
void AdmobManager::BuildUnitTables() {
    const std::size_t banners = _BannerAdUnit.size();
    _BannerAdId = UnitIdTable(_BannerAdUnit, _TestMode, kTestBannerId);
    _bannerViews.assign(banners, nullptr);
    _bannerLoaded.assign(banners, false);
    _bannerShowing.assign(banners, false);
    _bannerShowingForAllADs.assign(banners, false);

    InterstitialAdId = UnitIdTable(_InterstitialAdUnit, _TestMode, kTestInterstitialId);
    _interstitialAd.assign(_InterstitialAdUnit.size(), nullptr);
    RewardedAdId = UnitIdTable(_RewardedAdUnit, _TestMode, kTestRewardedId);
    _rewardedAd.assign(_RewardedAdUnit.size(), nullptr);
    RewardedInterstitialAdId =
        UnitIdTable(_RewardedInterstitalAdUnit, _TestMode, kTestRewardedInterstitialId);
    _rewardedIntertitialAd.assign(_RewardedInterstitalAdUnit.size(), nullptr);
    _AppOpenAdId = _TestMode ? kTestAppOpenId : Trimmed(_AppOpenAdUnit.ANDROID);
}

// Closes the start-up window. With the limit at 3, an app-open ad that arrives after two seconds
// can still show at once if CanShowAppopenAtStartup was set, while one that arrives after five is
// only stored for a later show.
bg::Sequence AdmobManager::StartSecond() {
    co_await bg::WaitSeconds(static_cast<float>(SecondsLimitToShowAppOpen));
    CanShowAppopenAtStartup = false;
}

void AdmobManager::Start_UserConsent() {
    // Consent given at an earlier launch (or not needed) lets ads start before the form is gathered.
    if (_consentController->CanRequestAds())
        InitializeAdsSdk();
    // Gathering runs even if ads were started just above. Its callback then calls InitializeAdsSdk
    // again, which returns early while the first attempt is under way or done, and tries again if
    // that attempt has failed.
    InitializeAdsConsent();
}

void AdmobManager::InitializeAdsConsent() {
    PrintStatus("Google Mobile Ads gathering consent.");
    _consentController->GatherConsent(
        WhileAlive(*this, [](AdmobManager& self, std::optional<std::string> error) {
            if (error)
                PrintStatus("Failed to gather consent with error: " + *error);
            else
                PrintStatus("Google Mobile Ads consent updated.");
            // Checked after an error as well: a failed update does not rule ads out if the
            // controller still allows requests.
            if (self._consentController->CanRequestAds())
                self.InitializeAdsSdk();
        }));
}

void AdmobManager::InitializeAdsSdk() {
    // Tests for a value, not for true, so an attempt still under way blocks a second one as firmly
    // as a finished one.
    if (_isInitialized.has_value())
        return;
    // Set before Initialize is called, so that another call arriving before the callback finds the
    // attempt already recorded.
    _isInitialized = false;
    if (!_TestMode && _consentController->CanRequestAds())
        Network().SetRequestConfiguration({bg::RequestTag::False, bg::RequestTag::False, true});
    PrintStatus("Google Mobile Ads Initializing.");
    Network().Initialize(
        WhileAlive(*this, [](AdmobManager& self, std::optional<bg::InitializationStatus> status) {
            if (!status) {
                PrintStatus("Google Mobile Ads initialization failed.");
                // Back to unset, so a later call may try again; left at false, it would block
                // initialisation for the rest of the process.
                _isInitialized.reset();
                return;
            }
            PrintStatus("Google Mobile Ads initialization complete.");
            _isInitialized = true;
            // The sequence spaces out its own requests, while the app-open load below does not
            // wait for it and is requested in this same callback.
            self.StartSequence("InitiliazeAdUnits", self.InitiliazeAdUnits());
            self.m_appStateToken = Network().SubscribeAppState(WhileAlive(
                self, [](AdmobManager& manager, bg::AppState state) { manager.OnAppStateChanged(state); }));
            self.LoadAppOpenAd();
        }));
}

// Requests one ad every two seconds instead of all at once. Two interstitial units and one
// rewarded unit are requested at about 0, 2 and 4 seconds. The wait does not depend on the result,
// so a slow or failed load does not hold up the next one. Sizes are read again on each pass
// because the lists can change between waits.
bg::Sequence AdmobManager::InitiliazeAdUnits() {
    for (std::size_t i = 0; i < _InterstitialAdUnit.size(); ++i) {
        RequestAndLoadInterstitialAd(static_cast<int>(i));
        co_await bg::WaitSeconds(2);
    }
    for (std::size_t i = 0; i < _RewardedAdUnit.size(); ++i) {
        RequestAndLoadRewardedAd(static_cast<int>(i));
        co_await bg::WaitSeconds(2);
    }
    for (std::size_t i = 0; i < _RewardedInterstitalAdUnit.size(); ++i) {
        RequestAndLoadRewarded_InterstitalAd(static_cast<int>(i));
        co_await bg::WaitSeconds(2);
    }
    co_await bg::NextFrame();
}

void AdmobManager::PrintStatus(const std::string& text, bool /*errorLog*/) {
    if (AdsController::Instance && AdsController::Instance->DebugMode)
        bg::Log::Info("{}", text);
}

// The four flags act as one lock across formats: an ad of one format keeps the others from opening
// over it, and banners stay hidden until all four are down.
bool AdmobManager::AnyFullScreenAdShowing() const {
    return isShowingAppopen || isShowingInterstitial || isShowingRewarded || isShowingRewardedInterstitial;
}

bool AdmobManager::IsSlot(const AdSlots& slots, const std::vector<std::string>& ids, int index) {
    return InSlots(slots, index) && static_cast<std::size_t>(index) < ids.size();
}

bool AdmobManager::FormatUsable(bool hasUnits, const char* unitName) const {
    if (lowRam) {
        PrintStatus("LowRAM");
        return false;
    }
    if (!hasUnits) {
        PrintStatus(std::string(unitName) + " is Null");
        return false;
    }
    return true;
}

void AdmobManager::DestroySlot(AdSlots& slots, int index) {
    // An empty slot is an ordinary case, for example before the first load, so it is passed over
    // silently.
    if (!InSlots(slots, index) || !slots[index])
        return;
    slots[index]->Destroy();
    slots[index] = nullptr;
}

// The sign is tested before the cast, because -1 as std::size_t would be a huge number. In an
// empty table no index passes.
bool AdmobManager::InSlots(const AdSlots& slots, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < slots.size();
}

// The order matters: the bounds test guards the element access, and the null test guards the call
// on the ad.
bool AdmobManager::Showable(const AdSlots& slots, int index) {
    return InSlots(slots, index) && slots[index] && slots[index]->CanShowAd();
}

std::string AdmobManager::IdAt(const std::vector<std::string>& ids, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < ids.size() ? ids[index] : std::string();
}

// The cast changes large amounts: 3000000000 is logged as -1294967296, while values up to
// 2147483647 pass unchanged.
void AdmobManager::LogPaidEvent(const bg::AdValue& value, const std::string& parameterValue) {
    // The network reports 64 bits; the event carries the value cut to 32 (wrapping).
    AnalyticsHandler::LogAnalyticsEvent(
        "adValue.CurrencyCode = " + value.currencyCode,
        ", adValue.Value = " + std::to_string(static_cast<std::int32_t>(value.value)), parameterValue);
}

void AdmobManager::_bannerAd::Describe(bg::RecordBuilder<_bannerAd>& r) {
    DescribeIds(r);
    r.Field("_AdPosition", &_bannerAd::_AdPosition)
        .Field("adSize", &_bannerAd::adSize)
        .Field("_adsize", &_bannerAd::_adsize);
}

void AdmobManager::_InterstitialAd::Describe(bg::RecordBuilder<_InterstitialAd>& r) {
    DescribeIds(r);
}

void AdmobManager::_RewardedAd::Describe(bg::RecordBuilder<_RewardedAd>& r) {
    DescribeIds(r);
}

void AdmobManager::_RewardedInterstitalAd::Describe(bg::RecordBuilder<_RewardedInterstitalAd>& r) {
    DescribeIds(r);
}

void AdmobManager::_appOpen::Describe(bg::RecordBuilder<_appOpen>& r) {
    DescribeIds(r);
}
