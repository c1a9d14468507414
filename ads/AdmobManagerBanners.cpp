/*
 * Creates banners on demand and keeps them out of the way of full-screen ads. Show_BannerAd shows
 * a loaded view or starts a load, and the loaded handler decides whether the view stays visible.
 * Two flags per banner carry the state: _bannerShowing means it is wanted on screen now, and
 * _bannerShowingForAllADs means it was taken down for a full-screen ad and should return.
 * HideActiveBanners moves banners from the first flag to the second, and ShowActiveBanners moves
 * them back after a short delay.
 */
#include "ads/AdmobManager.h"

#include "ads/AnalyticsHandler.h"
#include "ads/WhileAlive.h"

#include <string>

namespace {

std::string Index(int index) {
    return std::to_string(index);
}

} // namespace

bool AdmobManager::IsBannerIndex(int index) const {
    const auto i = static_cast<std::size_t>(index);
    // The state arrays are built together; the scene lists may have been edited since (console).
    return index >= 0 && i < _bannerViews.size() && i < _BannerAdUnit.size() && i < _BannerAdId.size();
}

void AdmobManager::LoadAndShow_BannerAd(int index) {
    PrintStatus("_Banner LoadAndShow called ");
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit " + Index(index) + " is Null");
        return;
    }
    if (!IsBannerIndex(index)) {
        PrintStatus("Index for _bannerViews " + Index(index) + " is Out of Bound");
        return;
    }
    // One view per slot: a view that exists, even one still loading, is never replaced here.
    // Destroy_BannerAd has to empty the slot first.
    if (_bannerViews[index]) {
        PrintStatus("returning Because _bannerViews[index] " + _bannerViews[index]->ToString() +
                    "is not null");
        return;
    }
    _bannerViews[index] = Network().CreateBanner(_BannerAdId[index], _BannerAdUnit[index]._AdSize(),
                                                 _BannerAdUnit[index]._AdPosition);
    // Attached before LoadAd, so a result that arrives quickly still finds its handlers.
    AttachBannerHandlers(index, *_bannerViews[index]);
    _bannerViews[index]->LoadAd();
}

void AdmobManager::AttachBannerHandlers(int index, bg::BannerView& view) {
    const std::string prefix = "_bannerViews " + Index(index);
    bg::BannerHandlers handlers;
    handlers.loaded = WhileAlive(*this, [index](AdmobManager& self) {
        // The index is checked again because the lists may have changed while the ad was loading.
        if (!self.IsBannerIndex(index))
            return;
        // A load alone does not keep a banner on screen: unless _bannerShowing was set, as
        // Show_BannerAd does before loading, the view is hidden as soon as it arrives.
        self._bannerLoaded[index] = true;
        if (!self._bannerShowing[index])
            self.Hide_BannerAd(index);
    });
    handlers.loadFailed = WhileAlive(*this, [index, prefix](AdmobManager& self, const bg::AdError& error) {
        if (self.IsBannerIndex(index))
            self._bannerLoaded[index] = false;
        PrintStatus(prefix + " Banner ad failed to load with error: " + error.message, true);
    });
    handlers.paid = WhileAlive(*this, [index](AdmobManager& self, const bg::AdValue& value) {
        LogPaidEvent(value, ", Formate = Banner, Banner Ad Id = " + IdAt(self._BannerAdId, index));
    });
    handlers.clicked = [prefix] { PrintStatus(prefix + " Banner ad recorded a click."); };
    handlers.fullScreenOpened = [prefix] {
        PrintStatus(prefix + " Banner view full screen content opened.");
    };
    handlers.fullScreenClosed = [prefix] {
        PrintStatus(prefix + " Banner view full screen content closed.");
    };
    view.SetHandlers(std::move(handlers));
}

// CanShowBanner turns away a banner that is held back for a full-screen ad, so a caller cannot
// bring it up behind that ad; the restore clears the mark before it calls this.
void AdmobManager::Show_BannerAd(int index) {
    if (!CanShowBanner(index)) {
        PrintStatus("_bannerShowingForAllADs is true");
        return;
    }
    if (!IsBannerIndex(index)) {
        PrintStatus("_bannerViews " + Index(index) + " is Out of bound");
        return;
    }
    if (_bannerViews[index] && _bannerLoaded[index]) {
        _bannerViews[index]->Show();
        _bannerShowing[index] = true;
        AnalyticsHandler::LogAnalyticsEvent("Ad Action = Show", ", Ad Type = Banner ",
                                            ", Formate = Banner, Banner Ad Id = " + _BannerAdId[index]);
        return;
    }
    // Set before the load, because the loaded handler reads it. If the view is already loading,
    // LoadAndShow_BannerAd returns early and this flag alone makes the pending ad stay visible.
    _bannerShowing[index] = true;
    LoadAndShow_BannerAd(index);
}

bool AdmobManager::CanShowBanner(int index) {
    PrintStatus("_Banner Show called");
    if (lowRam) {
        PrintStatus("LowRAM");
        return false;
    }
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit is Null");
        return false;
    }
    // An index outside the units passes here; Show_BannerAd rejects it next.
    if (IsBannerIndex(index) && _bannerShowingForAllADs[index]) {
        PrintStatus("_bannerShowingForAllADs Trueis true");
        return false;
    }
    return true;
}

bool AdmobManager::BannerIndexUsable(int index) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return false;
    }
    if (_BannerAdUnit.empty()) {
        PrintStatus("_BannerAdUnit " + Index(index) + " is Null");
        return false;
    }
    if (!IsBannerIndex(index)) {
        PrintStatus("_bannerViews " + Index(index) + " is Out of bound");
        return false;
    }
    return true;
}

// A hide the caller asked for. It also clears the held mark, so the banner does not come back when
// a full-screen ad closes.
void AdmobManager::Hide_BannerAd(int index) {
    PrintStatus("_Banner Hide called");
    if (!BannerIndexUsable(index))
        return;
    if (_bannerViews[index])
        _bannerViews[index]->Hide();
    _bannerShowing[index] = false;
    _bannerShowingForAllADs[index] = false;
}

// A temporary hide: unlike Hide_BannerAd it leaves _bannerShowingForAllADs alone, which is what
// lets the restore find this banner.
void AdmobManager::Hide_BannerAdForADs(int index) {
    if (!BannerIndexUsable(index))
        return;
    if (_bannerViews[index])
        _bannerViews[index]->Hide();
    _bannerShowing[index] = false;
}

void AdmobManager::HideActiveBanners() {
    PrintStatus("HideActiveBanners");
    // A restore still waiting must not bring banners back over the new full-screen ad.
    StopSequences("ShowActiveBanners_Co");
    // With banners 0 and 2 showing, both are marked and hidden, and banner 1 is left alone. A
    // second call finds none showing and keeps the marks already made.
    for (std::size_t i = 0; i < _bannerShowing.size(); ++i) {
        if (!_bannerShowing[i])
            continue;
        _bannerShowingForAllADs[i] = true;
        Hide_BannerAdForADs(static_cast<int>(i));
    }
}

void AdmobManager::ShowActiveBanners() {
    StartSequence("ShowActiveBanners_Co", ShowActiveBanners_Co());
}

bg::Sequence AdmobManager::ShowActiveBanners_Co() {
    // Waits in real time, so a paused or slowed game clock does not delay the return. The pause
    // also gives another full-screen ad the chance to open first, which the check below then
    // notices.
    co_await bg::WaitRealtime(0.5f);
    if (AnyFullScreenAdShowing()) {
        PrintStatus("AnyFullScreenAdShowing returned False, means Full Screen Already Active", true);
        // The held marks stay set, so the restore that follows the next ad brings these banners
        // back.
        co_return;
    }
    for (std::size_t i = 0; i < _bannerShowingForAllADs.size(); ++i) {
        if (!_bannerShowingForAllADs[i])
            continue;
        // Cleared first, since CanShowBanner refuses a banner while its mark is set.
        _bannerShowingForAllADs[i] = false;
        Show_BannerAd(static_cast<int>(i));
    }
}

void AdmobManager::Destroy_BannerAd(int index) {
    PrintStatus("_Banner Destroy Called");
    if (!BannerIndexUsable(index))
        return;
    if (_bannerViews[index])
        _bannerViews[index]->Destroy();
    // Emptying the slot lets a later Show_BannerAd create a new view, and the cleared flags keep a
    // pending restore from bringing this banner back.
    _bannerViews[index] = nullptr;
    _bannerLoaded[index] = false;
    _bannerShowing[index] = false;
    _bannerShowingForAllADs[index] = false;
}

bool AdmobManager::HoldBannerForFullScreenAd(int index) {
    // False means that nothing was changed, either because no full-screen ad is up or because the
    // index is invalid, and the caller should carry on with its normal show.
    if (!AnyFullScreenAdShowing() || !IsBannerIndex(index))
        return false;
    PrintStatus("_bannerViews " + Index(index) + " waits for the full-screen ad to close");
    _bannerShowing[index] = false;
    _bannerShowingForAllADs[index] = true;
    return true;
}
