/*
 * Gives the game one place to ask for ads and forwards each request to AdmobManager, which owns
 * the slots and does the loading and showing. The calls without an index use slot 0. A show call
 * uses an ad that is ready, otherwise it starts a load, and the rewarded calls can fall back to a
 * rewarded interstitial. The loading variants first run a countdown sequence that puts up an
 * overlay, may freeze game time, and then decides again which ad can be shown.
 */
#include "ads/AdsController.h"

#include "ads/WhileAlive.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"

#include <fmt/format.h>

namespace {

constexpr const char* kMaxRemoved = "Max SDK is removed from project, Please Add";

void RunIfSet(const AdsController::Action& action) {
    if (action)
        action();
}

// Should a countdown end before its last step (a reference missing in the scene), game time is
// released and the overlay taken down: a frozen game behind an overlay would never recover.
class CountdownGuard {
public:
    // Must be created before BeginCountdown, so that an exception in any step from there on, even
    // halfway through putting up the overlay, still reaches the destructor.
    explicit CountdownGuard(AdsController& owner) : m_owner(owner) {}
    CountdownGuard(const CountdownGuard&) = delete;
    CountdownGuard& operator=(const CountdownGuard&) = delete;
    ~CountdownGuard() {
        if (m_finished)
            return;
        // The hold is released before the scale is set to 1, the same order as in EndCountdown.
        bg::Time::ReleaseTimeScale();
        bg::Time::SetTimeScale(1);
        // Get(), not ->: nothing may throw from here.
        for (const auto* ref : {&m_owner._LoadingAdStuff._Timer_Panel, &m_owner._LoadingAdStuff.Canvas})
            if (bg::SceneObject* object = ref->Get())
                object->SetActive(false);
    }
    void Finished() { m_finished = true; }

private:
    AdsController& m_owner;
    bool m_finished = false;
};

} // namespace

void AdsController::Describe(bg::ClassBuilder<AdsController>& c) {
    c.Static("Instance", &Instance)
        .Field("TestMode", &AdsController::TestMode)
        .Field("DebugMode", &AdsController::DebugMode)
        .Field("_admobManager", &AdsController::_admobManager)
        .Field("_maxMediation", &AdsController::_maxMediation)
        .Field("_LoadingAdStuff", &AdsController::_LoadingAdStuff)
        .Operation("HideAllBanners", &AdsController::HideAllBanners)
        .Operation("ShowInterstitialAd_Admob", &AdsController::ShowInterstitialAd_Admob)
        .Operation("ShowInterstitialAd_Loading_Admob", &AdsController::ShowInterstitialAd_Loading_Admob)
        .Operation("Test_ShowReward", &AdsController::Test_ShowReward)
        .Operation("Test_ShowRewardLoading", &AdsController::Test_ShowRewardLoading)
        .Operation("Test_ShowRewardInter", &AdsController::Test_ShowRewardInter)
        .Operation("Test_Reward", &AdsController::Test_Reward)
        .Operation("ShowInterstitialAd_Max", &AdsController::ShowInterstitialAd_Max)
        .Operation("ShowInterstitialAd_Loading_Max", &AdsController::ShowInterstitialAd_Loading_Max)
        .Operation("Test_ShowReward_Max", &AdsController::Test_ShowReward_Max)
        .Operation("Test_ShowRewardedAd_Loading_Max", &AdsController::Test_ShowRewardedAd_Loading_Max)
        .Operation("Test_ShowRewardedInsterstitialAd_Max",
                   &AdsController::Test_ShowRewardedInsterstitialAd_Max)
        .Operation("Test_Reward_Max", &AdsController::Test_Reward_Max)
        .Operation("scenechange", &AdsController::scenechange);
}

void AdsController::OnCreated() {
    // The first controller to be created becomes the shared instance and survives scene loads. A
    // later scene that brings its own copy finds Instance taken and has that copy removed.
    if (!Instance || Instance.Get() == this) {
        Instance = this;
        bg::Engine::Get().KeepAcrossLoads(Owner());
    } else {
        // Inactive at once, so that nothing on the duplicate starts before it is removed.
        Owner().SetActive(false);
        bg::Destroy(Owner());
    }
    // The manager works from its own copy of the flag, set once here. Changing TestMode afterwards
    // does not reach the manager through this class.
    _admobManager->_TestMode = TestMode;
}

void AdsController::OnFirstActive() {
    _LoadingAdStuff.Canvas->SetActive(false);
    _LoadingAdStuff._Timer_Panel->SetActive(false);
    // Keeps the screen from going dark while the game runs; OnApplicationQuit hands the timeout
    // back to the system.
    bg::Device::Current().SetSleepTimeout(bg::Device::kNeverSleep);
}

void AdsController::OnApplicationQuit() {
    bg::Device::Current().SetSleepTimeout(bg::Device::kSystemSleep);
}

// `errorLog` has no effect: error texts are also written as information lines, and only when
// DebugMode is on.
void AdsController::PrintStatus(const std::string& text, bool /*errorLog*/) const {
    if (DebugMode)
        bg::Log::Info("{}", text);
}

// Asks only whether an ad object is there, which is enough to cut a countdown short; whether it
// can be shown is decided afterwards by Showable. InSlots has to come first, because indexing a
// vector does no range check.
bool AdsController::Holds(const std::vector<std::shared_ptr<bg::FullScreenAd>>& slots, int index) {
    return AdmobManager::InSlots(slots, index) && slots[index];
}

// ---- the calls the game makes ------------------------------------------------------------------

void AdsController::ShowBanner(int index) {
    ShowBanner_Admob(index);
}

void AdsController::HideBanner(int index) {
    HideBanner_Admob(index);
}

void AdsController::HideAllBanners() {
    // The number of banner units sets the range, so with no units the loop does nothing.
    for (std::size_t i = 0; i < _admobManager->_BannerAdUnit.size(); ++i)
        HideBanner_Admob(static_cast<int>(i));
}

void AdsController::ShowInterstitialAd_Admob() {
    ShowInterstitial_Admob(0);
}

void AdsController::ShowInterstitialAd_Loading_Admob() {
    ShowInterstitial_Loading_Admob(0);
}

bool AdsController::PrivacyOptionsRequired() const {
    return _admobManager->_consentController->PrivacyOptionsRequired();
}

void AdsController::ShowPrivacyOptionsForm(AdsConsentController::Completion onComplete) {
    _admobManager->_consentController->ShowPrivacyOptionsForm(std::move(onComplete));
}

// ---- banners ----------------------------------------------------------------------------------

void AdsController::ShowBanner_Admob(int index) {
    AdmobManager& manager = *_admobManager;
    if (manager._BannerAdUnit.empty()) {
        PrintStatus("Simple_BannerAdUnit is Null");
        return;
    }
    // A show asked for behind a full-screen ad (a scene starting under the exit ad) waits for it.
    if (manager.HoldBannerForFullScreenAd(index))
        return;
    // `set` guards both vector reads and the write below. With index 0 loaded but hidden, the
    // banner is simply shown again; with index 0 not loaded, it is marked as showing and then
    // loaded. An index that fails the check skips the vectors and goes straight to
    // LoadAndShow_BannerAd.
    const bool set = manager.IsBannerIndex(index);
    if (set && manager._bannerLoaded[index] && !manager._bannerShowing[index]) {
        manager.Show_BannerAd(index);
        return;
    }
    PrintStatus("No Admob Banner Ad Loaded so loading LoadAndShow_BannerAd");
    if (set)
        manager._bannerShowing[index] = true;
    manager.LoadAndShow_BannerAd(index);
}

void AdsController::HideBanner_Admob(int index) {
    AdmobManager& manager = *_admobManager;
    if (manager._BannerAdUnit.empty()) {
        PrintStatus("Simple_BannerAdUnit is Null");
        return;
    }
    if (!manager.IsBannerIndex(index))
        return;
    manager.Hide_BannerAd(index);
    PrintStatus("Hide_BannerAd is called ad Index = " + std::to_string(index));
}

void AdsController::DestroyBanner_Admob(int index) {
    AdmobManager& manager = *_admobManager;
    if (manager._BannerAdUnit.empty()) {
        PrintStatus("Simple_BannerAdUnit is Null");
        return;
    }
    if (!manager.IsBannerIndex(index))
        return;
    manager.Destroy_BannerAd(index);
    PrintStatus("Destroy Banner called at Index " + std::to_string(index));
}

// ---- interstitials ----------------------------------------------------------------------------

void AdsController::ShowInterstitial_Admob(int index) {
    AdmobManager& manager = *_admobManager;
    if (manager._InterstitialAdUnit.empty()) {
        PrintStatus("_InterstitialAdUnit is Null");
        return;
    }
    // When nothing is ready this call only starts a load. The ad is not shown on arrival by this
    // method; a later call has to ask for it.
    if (AdmobManager::Showable(manager._interstitialAd, index))
        manager.ShowInterstitialAd(index);
    else
        manager.RequestAndLoadInterstitialAd(index);
}

void AdsController::ShowInterstitial_Loading_Admob(int index) {
    if (_admobManager->_InterstitialAdUnit.empty()) {
        PrintStatus("_InterstitialAdUnit is Null");
        return;
    }
    // The rewarded countdown is started under this same name, so the name does not tell the two
    // overloads apart.
    StartSequence("Countdown_Admob", Countdown_Admob(index));
}

// Puts up the overlay and sets game time, then returns the configured length. With PauseTimeScale
// off, the game goes on at normal speed behind the overlay.
float AdsController::BeginCountdown() {
    _LoadingAdStuff.Canvas->SetActive(true);
    _LoadingAdStuff._Timer_Panel->SetActive(true);
    _LoadingAdStuff._BackGround->SetActive(_LoadingAdStuff.ShowBackground);
    // Held, not set: a cutscene's slow motion writes the scale every frame and would undo a set.
    if (_LoadingAdStuff.PauseTimeScale)
        bg::Time::HoldTimeScale(0);
    else
        bg::Time::SetTimeScale(1);
    return static_cast<float>(_LoadingAdStuff._CountdownTime);
}

void AdsController::ShowCount(float seconds) {
    _LoadingAdStuff._CountdownDisplay->text = fmt::format("{}", seconds);
}

void AdsController::EndCountdown() {
    ShowCount(0);
    _LoadingAdStuff._Timer_Panel->SetActive(false);
    // Drops the hold taken in BeginCountdown before setting the normal scale, since a hold of 0 is
    // meant to win over values that are merely set.
    bg::Time::ReleaseTimeScale();
    bg::Time::SetTimeScale(1);
}

// Counts down in steps of one second and then shows an interstitial if one is ready. With
// _CountdownTime at 5 the display shows 5, 4, 3, 2, 1 and finally 0 from EndCountdown, about five
// seconds in all. A time of 0 or less skips the loop. No load is started here, so an ad must
// already be loaded or on its way.
bg::Sequence AdsController::Countdown_Admob(int index) {
    CountdownGuard guard(*this);
    float t = BeginCountdown();
    while (t > 0) {
        ShowCount(t);
        // Waits in real time because game time may be held at 0, where a wait in game time would
        // never end.
        co_await bg::WaitRealtime(1);
        // Tested after the wait, so even an ad that is already loaded leaves the overlay up for
        // about a second.
        if (_LoadingAdStuff.ShowWhenLoaded && Holds(_admobManager->_interstitialAd, index))
            t = 0;
        else
            t -= 1;
    }
    EndCountdown();
    // Called only after EndCountdown has returned, so a failure inside EndCountdown is still
    // cleaned up by the guard.
    guard.Finished();
    // Checked afresh, since the countdown may have run out without an ad. EndCountdown takes down
    // only the timer panel, so without an ad the canvas must be hidden here.
    if (AdmobManager::Showable(_admobManager->_interstitialAd, index))
        _admobManager->ShowInterstitialAd(index);
    else
        _LoadingAdStuff.Canvas->SetActive(false);
}

// ---- rewarded ---------------------------------------------------------------------------------

void AdsController::ShowRewardedAd_Admob(Action reward, Action failed) {
    ShowRewardedAd_Admob(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedAd_Loading_Admob(Action reward, Action failed) {
    ShowRewarded_Loading_Admob(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitialAd_Admob(Action reward, Action failed) {
    ShowRewardedInterstitialAd_Admob(0, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedAd_Admob(int index, Action reward, Action failed) {
    AdmobManager& manager = *_admobManager;
    if (manager._RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null");
        return;
    }
    // The order of preference is a rewarded ad, then a rewarded interstitial in the slot with the
    // same index, then failure. The callbacks are moved in one branch only, and each of those
    // branches returns, so `failed` is still intact further down.
    if (AdmobManager::Showable(manager._rewardedAd, index)) {
        manager.ShowRewardedAd(index, std::move(reward), std::move(failed));
        return;
    }
    if (!manager._RewardedInterstitalAdUnit.empty() &&
        AdmobManager::Showable(manager._rewardedIntertitialAd, index)) {
        // The missing rewarded ad is requested before the substitute is shown, so that a later
        // call may find the preferred format ready.
        manager.RequestAndLoadRewardedAd(index);
        manager.ShowRewarded_InterstitalAd(index, std::move(reward), std::move(failed));
        return;
    }
    // Neither format is ready: the caller hears of it at once, and a rewarded interstitial is
    // requested for another try.
    RunIfSet(failed);
    manager.RequestAndLoadRewarded_InterstitalAd(index);
}

void AdsController::ShowRewarded_Loading_Admob(int index, Action reward, Action failed) {
    if (_admobManager->_RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null");
        return;
    }
    StartSequence("Countdown_Admob", Countdown_Admob(index, std::move(reward), std::move(failed)));
}

// Unlike the interstitial countdown, this one starts a load itself and uses the waiting time for
// it. `reward` and `failed` are taken by value so that they live in the sequence across its waits.
bg::Sequence AdsController::Countdown_Admob(int index, Action reward, Action failed) {
    CountdownGuard guard(*this);
    float t = BeginCountdown();
    // At most one load is started: the rewarded ad if its slot is empty, otherwise the rewarded
    // interstitial if that slot is empty. If both are filled, nothing is requested.
    if (!Holds(_admobManager->_rewardedAd, index))
        _admobManager->RequestAndLoadRewardedAd(index);
    else if (!Holds(_admobManager->_rewardedIntertitialAd, index))
        _admobManager->RequestAndLoadRewarded_InterstitalAd(index);
    while (t > 0) {
        ShowCount(t);
        co_await bg::WaitRealtime(1);
        // Either format may end the wait early, because the call after the countdown accepts both.
        const bool loaded =
            Holds(_admobManager->_rewardedAd, index) || Holds(_admobManager->_rewardedIntertitialAd, index);
        if (_LoadingAdStuff.ShowWhenLoaded && loaded)
            t = 0;
        else
            t -= 1;
    }
    EndCountdown();
    guard.Finished();
    // Leaves the choice of format, the fall-back and the call of `failed` to the direct show
    // method.
    ShowRewardedAd_Admob(index, std::move(reward), std::move(failed));
}

void AdsController::ShowRewardedInterstitialAd_Admob(int index, Action reward, Action failed) {
    AdmobManager& manager = *_admobManager;
    if (manager._RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitialAdUnit is Null");
        return;
    }
    // There is no fall-back to a rewarded ad here: if the slot is not showable, `failed` runs and
    // a load is requested for a later call.
    if (AdmobManager::Showable(manager._rewardedIntertitialAd, index)) {
        manager.ShowRewarded_InterstitalAd(index, std::move(reward), std::move(failed));
        return;
    }
    RunIfSet(failed);
    manager.RequestAndLoadRewarded_InterstitalAd(index);
}

// ---- test and placeholder operations ----------------------------------------------------------

void AdsController::Test_ShowReward() {
    // The reward may come long after this call, so the callback gets the controller from
    // WhileAlive instead of capturing `this`. The empty `failed` is allowed because it is tested
    // before it is run.
    ShowRewardedAd_Admob(0, WhileAlive(*this, [](AdsController& self) { self.Test_Reward(); }), nullptr);
}

void AdsController::Test_ShowRewardLoading() {
    ShowRewarded_Loading_Admob(0, WhileAlive(*this, [](AdsController& self) { self.Test_Reward(); }),
                               nullptr);
}

void AdsController::Test_ShowRewardInter() {
    ShowRewardedInterstitialAd_Admob(0, WhileAlive(*this, [](AdsController& self) { self.Test_Reward(); }),
                                     nullptr);
}

void AdsController::Test_Reward() {
    PrintStatus("Reward Given");
}

void AdsController::ShowInterstitialAd_Max() {
    PrintStatus(kMaxRemoved);
}

void AdsController::ShowInterstitialAd_Loading_Max() {
    PrintStatus(kMaxRemoved);
}

// A placeholder that writes the status line and calls neither callback, so callers get no answer
// from it.
void AdsController::ShowRewardedAd_Max(Action /*reward*/, Action /*failed*/) {
    PrintStatus(kMaxRemoved);
}

void AdsController::ShowRewardedAd_Loading_Max(Action /*reward*/) {
    PrintStatus(kMaxRemoved);
}

void AdsController::ShowRewardedInterstitialAd_Max(Action /*reward*/, Action /*failed*/) {
    PrintStatus(kMaxRemoved);
}

void AdsController::Test_ShowReward_Max() {
    ShowRewardedAd_Max(WhileAlive(*this, [](AdsController& self) { self.Test_Reward_Max(); }));
}

void AdsController::Test_ShowRewardedAd_Loading_Max() {
    ShowRewardedAd_Loading_Max(WhileAlive(*this, [](AdsController& self) { self.Test_Reward_Max(); }));
}

void AdsController::Test_ShowRewardedInsterstitialAd_Max() {
    ShowRewardedInterstitialAd_Max(WhileAlive(*this, [](AdsController& self) { self.Test_Reward_Max(); }));
}

void AdsController::Test_Reward_Max() {
    PrintStatus("Reward Given");
}

// Loads by position, so the scene reached depends on the order of the scene list. The controller
// itself stays, having been kept across loads in OnCreated.
void AdsController::scenechange() {
    bg::Scenes().LoadByIndex(1);
}

// Lists every field of the overlay record; a field added to the struct has to be added here too if
// the registry is to know it.
void AdsController::_loadingAdStuff::Describe(bg::RecordBuilder<_loadingAdStuff>& r) {
    r.Field("Canvas", &_loadingAdStuff::Canvas)
        .Field("_Timer_Panel", &_loadingAdStuff::_Timer_Panel)
        .Field("_BackGround", &_loadingAdStuff::_BackGround)
        .Field("_CountdownDisplay", &_loadingAdStuff::_CountdownDisplay)
        .Field("_CountdownTime", &_loadingAdStuff::_CountdownTime)
        .Field("ShowWhenLoaded", &_loadingAdStuff::ShowWhenLoaded)
        .Field("ShowBackground", &_loadingAdStuff::ShowBackground)
        .Field("PauseTimeScale", &_loadingAdStuff::PauseTimeScale);
}
