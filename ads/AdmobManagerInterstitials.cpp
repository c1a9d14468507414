/*
 * Keeps one interstitial per unit ready and shows it on request. RequestAndLoadInterstitialAd
 * empties a slot and fills it when the network answers; ShowInterstitialAd shows what the slot
 * holds or, if it is not ready, asks for a new ad. Closing or failing to open leads back to a load
 * of the same index, so the slot is refilled after use. isShowingInterstitial blocks the other
 * full-screen formats in the meantime, and banners are hidden until it is over.
 */
#include "ads/AdmobManager.h"

#include "ads/WhileAlive.h"

#include <string>

void AdmobManager::RequestAndLoadInterstitialAd(int index) {
    if (lowRam) {
        PrintStatus("LowRAM");
        return;
    }
    if (_InterstitialAdUnit.empty())
        return;
    if (!IsSlot(_interstitialAd, InterstitialAdId, index)) {
        PrintStatus("_interstitialAd " + std::to_string(index) + " is Out of bound");
        return;
    }
    // The old ad goes before the request is sent, so the slot is empty while loading and stays
    // empty if the load fails.
    DestroySlot(_interstitialAd, index);
    const std::string i = std::to_string(index);
    Network().Load(bg::AdFormat::Interstitial, InterstitialAdId[index],
                   WhileAlive(*this, [index, i](AdmobManager& self, std::shared_ptr<bg::FullScreenAd> ad,
                                                std::optional<bg::AdError> error) {
                       if (error) {
                           PrintStatus("Interstitial ad " + i +
                                           " failed to load an ad with error : " + error->FullText(),
                                       true);
                           return;
                       }
                       if (!ad) {
                           PrintStatus("Unexpected error: Interstitial ad  " + i +
                                           " load event fired with null ad and null error.",
                                       true);
                           return;
                       }
                       // The tables may have changed since the request was sent, so the index is
                       // tested again before the write.
                       if (!IsSlot(self._interstitialAd, self.InterstitialAdId, index))
                           return;
                       self._interstitialAd[index] = ad;
                       self.AttachInterstitialHandlers(index, *ad);
                   }));
}

void AdmobManager::AttachInterstitialHandlers(int index, bg::FullScreenAd& ad) {
    const std::string i = std::to_string(index);
    bg::FullScreenAdHandlers handlers;
    handlers.paid = WhileAlive(*this, [index](AdmobManager& self, const bg::AdValue& value) {
        LogPaidEvent(value,
                     ", Formate = Interstitial, Interstitial Ad Id = " + IdAt(self.InterstitialAdId, index));
    });
    handlers.clicked = [i] { PrintStatus("Interstitial ad " + i + "was clicked."); };
    handlers.opened = WhileAlive(*this, [](AdmobManager& self) { self.isShowingInterstitial = true; });
    // Reloading here is what makes the next interstitial available without a separate request. The
    // flag comes down before the banner restore, whose delayed check would otherwise find an ad
    // still showing and give up.
    handlers.closed = WhileAlive(*this, [index, i](AdmobManager& self) {
        self.RequestAndLoadInterstitialAd(index);
        PrintStatus("Interstitial ad " + i + " full screen content closed. ");
        self.isShowingInterstitial = false;
        self.ShowActiveBanners();
    });
    // Ends the attempt just as a close does. Without it the flag raised by ShowInterstitialAd
    // would stay set and block every full-screen format.
    handlers.failedToOpen = WhileAlive(*this, [index, i](AdmobManager& self, const bg::AdError& error) {
        self.RequestAndLoadInterstitialAd(index);
        PrintStatus("Interstitial ad " + i +
                        " failed to open full screen content with error : " + error.FullText(),
                    true);
        self.isShowingInterstitial = false;
        self.ShowActiveBanners();
    });
    ad.SetHandlers(std::move(handlers));
}

void AdmobManager::ShowInterstitialAd(int index) {
    if (!FormatUsable(!_InterstitialAdUnit.empty(), "_InterstitialAdUnit"))
        return;
    // The request is dropped, not queued; the caller has to ask again once the other ad has
    // closed.
    if (AnyFullScreenAdShowing()) {
        PrintStatus("AnyFullScreenAdShowing == true");
        return;
    }
    if (!IsSlot(_interstitialAd, InterstitialAdId, index)) {
        PrintStatus("Interstitial Ad " + std::to_string(index) + " is Out of bound");
        return;
    }
    if (Showable(_interstitialAd, index)) {
        _interstitialAd[index]->Show();
        // Raised here as well as in the opened handler, so a second show request is refused even
        // if that event has not arrived yet.
        isShowingInterstitial = true;
        HideActiveBanners();
        return;
    }
    // The new ad is only stored when it arrives. This call shows nothing, and a later one can use
    // the ad.
    RequestAndLoadInterstitialAd(index);
    PrintStatus("Interstitial ad " + std::to_string(index) + " is not ready yet.");
}

// Empties the slot without requesting a replacement; the next ShowInterstitialAd for this index
// starts the load. An index out of range is ignored by DestroySlot.
void AdmobManager::DestroyInterstitialAd(int index) {
    if (!FormatUsable(!_InterstitialAdUnit.empty(), "_InterstitialAdUnit"))
        return;
    DestroySlot(_interstitialAd, index);
}
