#include "ads/AdmobManager.h"

#include "ads/AnalyticsHandler.h"
#include "ads/WhileAlive.h"

#include <string>

namespace {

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
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null");
        return;
    }
    if (!IsSlot(_rewardedAd, RewardedAdId, index)) {
        PrintStatus("Rewarded Ad " + std::to_string(index) + " is Out of bound");
        return;
    }
    if (_rewardedAd[index]) {
        _rewardedAd[index]->Destroy();
        _rewardedAd[index] = nullptr;
    }
    Network().Load(
        bg::AdFormat::Rewarded, RewardedAdId[index],
        WhileAlive(*this, [index](AdmobManager& self, std::shared_ptr<bg::FullScreenAd> ad,
                                  std::optional<bg::AdError> error) {
            if (error) {
                PrintStatus("Rewarded ad failed to load an ad with error : " + error->FullText(), true);
                return;
            }
            if (!ad) {
                PrintStatus("Unexpected error: Rewarded load event fired with null ad and null error.", true);
                return;
            }
            if (!IsSlot(self._rewardedAd, self.RewardedAdId, index))
                return;
            self._rewardedAd[index] = ad;
            self.AttachRewardedHandlers(index, *ad);
        }));
}

void AdmobManager::AttachRewardedHandlers(int index, bg::FullScreenAd& ad) {
    bg::FullScreenAdHandlers handlers;
    handlers.paid = WhileAlive(*this, [index](AdmobManager& self, const bg::AdValue& value) {
        LogPaidEvent(value, ", Formate = Rewarded video, Rewarded Ad Id = " + IdAt(self.RewardedAdId, index));
    });
    handlers.clicked = [] { PrintStatus("Rewarded ad was clicked."); };
    handlers.opened = WhileAlive(*this, [](AdmobManager& self) {
        self.isShowingRewarded = true;
        PrintStatus("Rewarded ad full screen content opened.");
    });
    handlers.closed = WhileAlive(*this, [index](AdmobManager& self) {
        self.isShowingRewarded = false;
        self.RequestAndLoadRewardedAd(index);
        self.ShowActiveBanners();
        PrintStatus("Rewarded ad full screen content closed.");
    });
    handlers.failedToOpen = WhileAlive(*this, [index](AdmobManager& self, const bg::AdError& error) {
        self.isShowingRewarded = false;
        self.RequestAndLoadRewardedAd(index);
        self.ShowActiveBanners();
        PrintStatus("Rewarded ad failed to open full screen content with error : " + error.FullText(), true);
    });
    ad.SetHandlers(std::move(handlers));
}

void AdmobManager::ShowRewardedAd(int index, Action _reward, Action _failed) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null");
        return;
    }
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
        isShowingRewarded = true;
        HideActiveBanners();
        return;
    }
    Run(_failed);
    RequestAndLoadRewardedAd(index);
}

void AdmobManager::DestroyRewardedlAd(int index) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_RewardedAdUnit.empty()) {
        PrintStatus("_RewardedAdUnit is Null");
        return;
    }
    if (!InSlots(_rewardedAd, index) || !_rewardedAd[index])
        return;
    _rewardedAd[index]->Destroy();
    _rewardedAd[index] = nullptr;
}

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null");
        return;
    }
    if (!IsSlot(_rewardedIntertitialAd, RewardedInterstitialAdId, index))
        return;
    if (_rewardedIntertitialAd[index]) {
        _rewardedIntertitialAd[index]->Destroy();
        _rewardedIntertitialAd[index] = nullptr;
    }
    Network().Load(bg::AdFormat::RewardedInterstitial, RewardedInterstitialAdId[index],
                   WhileAlive(*this, [index](AdmobManager& self, std::shared_ptr<bg::FullScreenAd> ad,
                                             std::optional<bg::AdError> error) {
                       if (error) {
                           PrintStatus("RewardedInterstital ad failed to load with error: " + error->message,
                                       true);
                           return;
                       }
                       if (!ad) {
                           PrintStatus("RewardedInterstital ad failed to load.", true);
                           return;
                       }
                       if (!IsSlot(self._rewardedIntertitialAd, self.RewardedInterstitialAdId, index))
                           return;
                       self._rewardedIntertitialAd[index] = ad;
                       self.AttachRewardedInterstitialHandlers(index, *ad);
                   }));
}

void AdmobManager::AttachRewardedInterstitialHandlers(int index, bg::FullScreenAd& ad) {
    bg::FullScreenAdHandlers handlers;
    handlers.paid = WhileAlive(*this, [index](AdmobManager& self, const bg::AdValue& value) {
        LogPaidEvent(value, ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = " +
                                IdAt(self.RewardedInterstitialAdId, index));
    });
    handlers.clicked = [] { PrintStatus("Rewarded interstitial ad was clicked."); };
    handlers.opened = WhileAlive(*this, [](AdmobManager& self) {
        self.isShowingRewardedInterstitial = true;
        PrintStatus("Rewarded interstitial ad full screen content opened.");
    });
    handlers.closed = WhileAlive(*this, [index](AdmobManager& self) {
        self.isShowingRewardedInterstitial = false;
        self.RequestAndLoadRewarded_InterstitalAd(index);
        self.ShowActiveBanners();
        PrintStatus("Rewarded interstitial ad full screen content closed.");
    });
    handlers.failedToOpen = WhileAlive(*this, [index](AdmobManager& self, const bg::AdError& error) {
        self.isShowingRewardedInterstitial = false;
        self.RequestAndLoadRewarded_InterstitalAd(index);
        self.ShowActiveBanners();
        PrintStatus("Rewarded interstitial ad failed to open full screen content with error : " +
                        error.FullText(),
                    true);
    });
    ad.SetHandlers(std::move(handlers));
}

void AdmobManager::ShowRewarded_InterstitalAd(int index, Action _reward, Action _failed) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null");
        return;
    }
    if (AnyFullScreenAdShowing()) {
        PrintStatus("AnyFullScreenAdShowing == true");
        return;
    }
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
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_RewardedInterstitalAdUnit.empty()) {
        PrintStatus("_RewardedInterstitalAdUnit is Null");
        return;
    }
    if (!InSlots(_rewardedIntertitialAd, index) || !_rewardedIntertitialAd[index])
        return;
    _rewardedIntertitialAd[index]->Destroy();
    _rewardedIntertitialAd[index] = nullptr;
}
