/*
 * Loads, shows and destroys rewarded and rewarded interstitial ads, each kept in a list of slots
 * picked by index. A request stores the ad in its slot from the load callback and then attaches
 * handlers shared by both formats. Showing an ad raises that format's showing flag and hides the
 * banners; the closed and failed-to-open handlers lower the flag, request the next ad for the same
 * index and bring the banners back. The two formats differ only in the slots, ids, flags and texts
 * they pass along this path.
 */
#include "ads/AdmobManager.h"

#include "ads/AnalyticsHandler.h"
#include "ads/WhileAlive.h"

#include <string>

namespace {

// Adapts the game's argument-free action to the SDK's reward callback. The reward's details are
// dropped, so the game must know for itself what to grant. An empty action gives a callback that
// does nothing, because calling an empty std::function would throw.
std::function<void(const bg::Reward&)> RewardAction(AdmobManager::Action reward) {
    return [reward = std::move(reward)](const bg::Reward&) {
        if (reward)
            reward();
    };
}

void Run(const AdmobManager::Action& action) {
    if (action)
        action();
}

} // namespace

void AdmobManager::RequestAndLoadRewardedAd(int index) {
    if (!FormatUsable(!_RewardedAdUnit.empty(), "_RewardedAdUnit"))
        return;
    if (!IsSlot(_rewardedAd, RewardedAdId, index)) {
        PrintStatus("Rewarded Ad " + std::to_string(index) + " is Out of bound");
        return;
    }
    // The bounds check has to come first, since both DestroySlot and the id lookup below use the
    // index. DestroySlot runs before the request, so the old entry is dealt with before a new ad
    // can be stored.
    DestroySlot(_rewardedAd, index);
    Network().Load(
        bg::AdFormat::Rewarded, RewardedAdId[index],
        WhileAlive(*this, [index](AdmobManager& self, std::shared_ptr<bg::FullScreenAd> ad,
                                  std::optional<bg::AdError> error) {
            // The result is sorted in order: an error, then neither error nor ad, then an ad. Only
            // the last case touches the slots, so a failed load stores nothing and this callback
            // does not try again.
            if (error) {
                PrintStatus("Rewarded ad failed to load an ad with error : " + error->FullText(), true);
                return;
            }
            if (!ad) {
                PrintStatus("Unexpected error: Rewarded load event fired with null ad and null error.", true);
                return;
            }
            // Loading is asynchronous, so the index that was valid at the request is checked again
            // against the lists as they are now, before it is used to write.
            if (!IsSlot(self._rewardedAd, self.RewardedAdId, index))
                return;
            self._rewardedAd[index] = ad;
            self.AttachRewardedKindHandlers(
                index, *ad,
                {&AdmobManager::isShowingRewarded, &AdmobManager::RequestAndLoadRewardedAd,
                 &AdmobManager::RewardedAdId,
                 ", Formate = Rewarded video, Rewarded Ad Id = ", "Rewarded ad was clicked.",
                 "Rewarded ad full screen content opened.", "Rewarded ad full screen content closed.",
                 "Rewarded ad failed to open full screen content with error : "});
        }));
}

// One set of handlers serves both formats. The `kind` argument carries pointers to members
// (showing flag, reload method, id list) together with the log texts, and `self.*kind.showing`
// picks the right flag when an event fires. The handlers outlive this call, so they capture `kind`
// and `index` by value.
void AdmobManager::AttachRewardedKindHandlers(int index, bg::FullScreenAd& ad, RewardedKind kind) {
    bg::FullScreenAdHandlers handlers;
    handlers.paid = WhileAlive(*this, [index, kind](AdmobManager& self, const bg::AdValue& value) {
        // The id is looked up when the event fires and appended to the format text: for index 0 of
        // a rewarded ad the text ends in "Rewarded Ad Id = " followed by the first id.
        LogPaidEvent(value, kind.paidFormat + IdAt(self.*kind.ids, index));
    });
    // Needs nothing from the manager, so unlike the other handlers it is not wrapped in
    // WhileAlive.
    handlers.clicked = [kind] { PrintStatus(kind.clicked); };
    handlers.opened = WhileAlive(*this, [kind](AdmobManager& self) {
        self.*kind.showing = true;
        PrintStatus(kind.opened);
    });
    handlers.closed = WhileAlive(*this, [index, kind](AdmobManager& self) {
        self.*kind.showing = false;
        (self.*kind.reload)(index);
        self.ShowActiveBanners();
        PrintStatus(kind.closed);
    });
    // Ends the attempt in the same way as closing does: without the flag reset and
    // ShowActiveBanners here, an ad that never opened would leave its flag raised and the banners
    // hidden.
    handlers.failedToOpen = WhileAlive(*this, [index, kind](AdmobManager& self, const bg::AdError& error) {
        self.*kind.showing = false;
        (self.*kind.reload)(index);
        self.ShowActiveBanners();
        PrintStatus(kind.failedToOpen + error.FullText(), true);
    });
    ad.SetHandlers(std::move(handlers));
}

// Checks run from the general to the particular: unit configured, no other full-screen ad, index
// in range, ad showable. An index out of range runs `_failed` without a load, while a valid slot
// with no showable ad runs `_failed` and then requests one for a later call.
void AdmobManager::ShowRewardedAd(int index, Action _reward, Action _failed) {
    if (!FormatUsable(!_RewardedAdUnit.empty(), "_RewardedAdUnit"))
        return;
    if (AnyFullScreenAdShowing()) {
        PrintStatus("AnyFullScreenAdShowing == true");
        return;
    }
    if (!InSlots(_rewardedAd, index)) {
        Run(_failed);
        return;
    }
    if (Showable(_rewardedAd, index)) {
        _rewardedAd[index]->Show(RewardAction(std::move(_reward)));
        // Raised right after Show without waiting for the opened handler, which sets the same flag
        // again.
        isShowingRewarded = true;
        HideActiveBanners();
        return;
    }
    Run(_failed);
    RequestAndLoadRewardedAd(index);
}

void AdmobManager::DestroyRewardedlAd(int index) {
    if (!FormatUsable(!_RewardedAdUnit.empty(), "_RewardedAdUnit"))
        return;
    DestroySlot(_rewardedAd, index);
}

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    if (!FormatUsable(!_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit"))
        return;
    if (!IsSlot(_rewardedIntertitialAd, RewardedInterstitialAdId, index))
        return;
    DestroySlot(_rewardedIntertitialAd, index);
    Network().Load(
        bg::AdFormat::RewardedInterstitial, RewardedInterstitialAdId[index],
        WhileAlive(*this, [index](AdmobManager& self, std::shared_ptr<bg::FullScreenAd> ad,
                                  std::optional<bg::AdError> error) {
            if (error) {
                PrintStatus("RewardedInterstital ad failed to load with error: " + error->message, true);
                return;
            }
            if (!ad) {
                PrintStatus("RewardedInterstital ad failed to load.", true);
                return;
            }
            // As for rewarded ads, the index is checked again, because the lists may have changed
            // while the ad was loading.
            if (!IsSlot(self._rewardedIntertitialAd, self.RewardedInterstitialAdId, index))
                return;
            self._rewardedIntertitialAd[index] = ad;
            self.AttachRewardedKindHandlers(
                index, *ad,
                {&AdmobManager::isShowingRewardedInterstitial,
                 &AdmobManager::RequestAndLoadRewarded_InterstitalAd, &AdmobManager::RewardedInterstitialAdId,
                 ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ",
                 "Rewarded interstitial ad was clicked.",
                 "Rewarded interstitial ad full screen content opened.",
                 "Rewarded interstitial ad full screen content closed.",
                 "Rewarded interstitial ad failed to open full screen content with error : "});
        }));
}

void AdmobManager::ShowRewarded_InterstitalAd(int index, Action _reward, Action _failed) {
    if (!FormatUsable(!_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit"))
        return;
    if (AnyFullScreenAdShowing()) {
        PrintStatus("AnyFullScreenAdShowing == true");
        return;
    }
    // Unlike ShowRewardedAd, this path also calls the load method, which makes its own slot check
    // and returns quietly if the index does not fit.
    if (!InSlots(_rewardedIntertitialAd, index)) {
        Run(_failed);
        RequestAndLoadRewarded_InterstitalAd(index);
        PrintStatus("Rewarded_Interstitalad is not ready yet, failed.");
        return;
    }
    if (Showable(_rewardedIntertitialAd, index)) {
        _rewardedIntertitialAd[index]->Show(RewardAction(std::move(_reward)));
        isShowingRewardedInterstitial = true;
        HideActiveBanners();
        AnalyticsHandler::LogAnalyticsEvent("Ad Action = Show", ", Ad Type = RewardedInterstitial ",
                                            ", RewardedInterstitial Ad Id = " +
                                                IdAt(RewardedInterstitialAdId, index));
        return;
    }
    Run(_failed);
    RequestAndLoadRewarded_InterstitalAd(index);
}

void AdmobManager::DestroyRewarded_InterstitalAd(int index) {
    if (!FormatUsable(!_RewardedInterstitalAdUnit.empty(), "_RewardedInterstitalAdUnit"))
        return;
    DestroySlot(_rewardedIntertitialAd, index);
}
