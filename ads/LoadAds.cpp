/*
 * Shows ads while the panel is enabled; both hooks need AdsController::Instance set.
 */
#include "ads/LoadAds.h"

#include "ads/AdsController.h"

void LoadAds::OnEnabled() {
    AdsController::Instance->ShowInterstitialAd_Loading_Admob();
    AdsController::Instance->ShowBanner(2);
}

void LoadAds::OnDisabled() {
    AdsController::Instance->HideBanner(2);
}
