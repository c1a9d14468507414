/*
 * Loads, shows and renews the single app-open ad. A load stores the ad with its expiry time and
 * attaches handlers; a return to the foreground, or a load that finishes inside the start-up
 * window, then tries to show it. An expired or missing ad turns the show request into a new load,
 * and closing an ad or failing to open it also starts one, so a replacement is usually on its way.
 * isShowingAppopen is shared with the other full-screen formats, and banners are hidden while the
 * ad is up.
 */
#include "ads/AdmobManager.h"

#include "ads/WhileAlive.h"
#include "platform/device/Device.h"

#include <string>

void AdmobManager::LoadAppOpenAd() {
    PrintStatus("Loading app open ad.");
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false");
        return;
    }
    // Both error paths in the callback leave _appOpenAd and _expireTime untouched, so an ad that
    // was already stored is still there after a failed reload.
    Network().Load(
        bg::AdFormat::AppOpen, _AppOpenAdId,
        WhileAlive(*this, [](AdmobManager& self, std::shared_ptr<bg::FullScreenAd> ad,
                             std::optional<bg::AdError> error) {
            if (error) {
                PrintStatus("App open ad failed to load an ad with error : " + error->FullText());
                return;
            }
            if (!ad) {
                PrintStatus("Unexpected error: App open ad load event fired with  null ad and null error.");
                return;
            }
            PrintStatus("App open ad loaded ");
            self._appOpenAd = ad;
            // The lifetime counts from arrival, not from the request: an ad that arrives at 10:00
            // expires at 14:00.
            self._expireTime = bg::Device::Current().NowTicks() + TIMEOUT;
            // Handlers go on before the possible show below, so that its opened and closed events
            // are not missed.
            self.RegisterEventHandlers(ad);
            if (self.CanShowAppopenAtStartup) {
                self.ShowAppOpenAdIfAvailable();
                // Cleared after the first ad, so later reloads inside the window only store their
                // ad.
                self.CanShowAppopenAtStartup = false;
            }
        }));
}

void AdmobManager::ShowAppOpenAdIfAvailable() {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (!CanShowAppOpen) {
        PrintStatus("CanShowAppOpen =false");
        return;
    }
    if (AnyFullScreenAdShowing()) {
        PrintStatus("AnyFullScreenAdShowing == true");
        return;
    }
    const std::int64_t now = bg::Device::Current().NowTicks();
    // _expireTime starts at 0, so a call made before any ad has loaded also lands here; the
    // destroy then finds nothing and a load begins.
    if (now > _expireTime) {
        DestroyAppOpenAd();
        PrintStatus("DateTime.Now > _expireTime ");
        LoadAppOpenAd();
        return;
    }
    if (_appOpenAd && _appOpenAd->CanShowAd() && now < _expireTime) {
        // Raised before Show, so other formats are refused even before the opened event arrives.
        isShowingAppopen = true;
        _appOpenAd->Show();
        HideActiveBanners();
        PrintStatus("Showing app open ad.");
        return;
    }
    // Reached when an unexpired ad cannot be shown, for instance because it was already used. The
    // new ad is stored, not shown on arrival, unless the start-up flag is still set.
    isShowingAppopen = false;
    LoadAppOpenAd();
    PrintStatus("App open ad is not ready yet.");
}

void AdmobManager::DestroyAppOpenAd() {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (!_appOpenAd)
        return;
    PrintStatus("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd = nullptr;
}

void AdmobManager::OnAppStateChanged(bg::AppState state) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    PrintStatus("App State changed to : " + std::string(bg::AppStateName(state)));
    // Going to the background needs no action. Coming back while any full-screen ad is marked as
    // showing is refused by ShowAppOpenAdIfAvailable.
    if (state == bg::AppState::Foreground)
        ShowAppOpenAdIfAvailable();
}

void AdmobManager::RegisterEventHandlers(const std::shared_ptr<bg::FullScreenAd>& ad) {
    bg::FullScreenAdHandlers handlers;
    handlers.paid = WhileAlive(*this, [](AdmobManager& self, const bg::AdValue& value) {
        LogPaidEvent(value, ", Formate = AppOpen, _AppOpen AdId = " + self._AppOpenAdId);
    });
    handlers.impression = [] { PrintStatus("App open ad recorded an impression."); };
    // A click does not lower isShowingAppopen, so the delayed banner restore gives up if the ad is
    // still open half a second later.
    handlers.clicked = WhileAlive(*this, [](AdmobManager& self) {
        self.ShowActiveBanners();
        PrintStatus("App open ad was clicked.");
    });
    handlers.opened = WhileAlive(*this, [](AdmobManager& self) {
        self.isShowingAppopen = true;
        PrintStatus("App open ad full screen content opened.");
    });
    handlers.closed = WhileAlive(*this, [](AdmobManager& self) {
        // Must be down before the delayed restore makes its check, or the banners would stay
        // hidden.
        self.isShowingAppopen = false;
        self.ShowActiveBanners();
        self.LoadAppOpenAd();
        PrintStatus("App open ad full screen content closed.");
    });
    // Undoes what the show attempt set up: the flag it raised and the banners it hid.
    handlers.failedToOpen = WhileAlive(*this, [](AdmobManager& self, const bg::AdError& error) {
        self.isShowingAppopen = false;
        self.ShowActiveBanners();
        self.LoadAppOpenAd();
        PrintStatus("App open ad failed to open full screen content with error : " + error.FullText());
    });
    if (ad)
        ad->SetHandlers(std::move(handlers));
}
