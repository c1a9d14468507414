/*
 * Tells the registry about the advertising classes and adds those operations of AdsController and
 * AdmobManager that take a slot or banner index. AdsController's operations without arguments are
 * listed in its own Describe, so a new method belongs here or there according to its signature.
 */
#include "ads/AdsClasses.h"

#include "ads/AdmobManager.h"
#include "ads/AdsConsentController.h"
#include "ads/AdsController.h"
#include "ads/AnalyticsHandler.h"
#include "ads/AnalyticsInitializer.h"
#include "ads/AttPermissionRequest.h"
#include "ads/IndexOperation.h"
#include "ads/LoadAds.h"
#include "ads/MaxMediation.h"
#include "platform/core/Registry.h"

void RegisterAdsClasses(bg::Registry& registry) {
    // The returned reference is used only until the next Add, so nothing here depends on it
    // staying valid while the registry grows.
    bg::ClassInfo& facade = registry.Add<AdsController>("AdsController");
    // Each string repeats the method's name letter for letter, odd spellings included. When a
    // method is renamed, the string does not follow by itself.
    AddIndexOperation(facade, "ShowBanner", &AdsController::ShowBanner);
    AddIndexOperation(facade, "HideBanner", &AdsController::HideBanner);
    AddIndexOperation(facade, "ShowBanner_Admob", &AdsController::ShowBanner_Admob);
    AddIndexOperation(facade, "HideBanner_Admob", &AdsController::HideBanner_Admob);
    AddIndexOperation(facade, "DestroyBanner_Admob", &AdsController::DestroyBanner_Admob);
    AddIndexOperation(facade, "ShowInterstitial_Admob", &AdsController::ShowInterstitial_Admob);
    AddIndexOperation(facade, "ShowInterstitial_Loading_Admob",
                      &AdsController::ShowInterstitial_Loading_Admob);

    bg::ClassInfo& manager = registry.Add<AdmobManager>("AdmobManager");
    AddIndexOperation(manager, "LoadAndShow_BannerAd", &AdmobManager::LoadAndShow_BannerAd);
    AddIndexOperation(manager, "Show_BannerAd", &AdmobManager::Show_BannerAd);
    AddIndexOperation(manager, "Hide_BannerAd", &AdmobManager::Hide_BannerAd);
    AddIndexOperation(manager, "Hide_BannerAdForADs", &AdmobManager::Hide_BannerAdForADs);
    AddIndexOperation(manager, "Destroy_BannerAd", &AdmobManager::Destroy_BannerAd);
    AddIndexOperation(manager, "RequestAndLoadInterstitialAd", &AdmobManager::RequestAndLoadInterstitialAd);
    AddIndexOperation(manager, "ShowInterstitialAd", &AdmobManager::ShowInterstitialAd);
    AddIndexOperation(manager, "DestroyInterstitialAd", &AdmobManager::DestroyInterstitialAd);
    // The load and destroy calls for rewarded ads fit here because they take just an index. The
    // matching show calls also take two callbacks, so they are not among these operations.
    AddIndexOperation(manager, "RequestAndLoadRewardedAd", &AdmobManager::RequestAndLoadRewardedAd);
    AddIndexOperation(manager, "DestroyRewardedlAd", &AdmobManager::DestroyRewardedlAd);
    AddIndexOperation(manager, "RequestAndLoadRewarded_InterstitalAd",
                      &AdmobManager::RequestAndLoadRewarded_InterstitalAd);
    AddIndexOperation(manager, "DestroyRewarded_InterstitalAd", &AdmobManager::DestroyRewarded_InterstitalAd);

    // These classes get no index operations, so the ClassInfo that Add returns is not needed.
    registry.Add<AdsConsentController>("AdsConsentController");
    registry.Add<AnalyticsInitializer>("AnalyticsInitializer");
    registry.Add<AnalyticsHandler>("AnalyticsHandler");
    registry.Add<AttPermissionRequest>("AttPermissionRequest");
    registry.Add<MaxMediation>("MaxMediation");
    registry.Add<LoadAds>("LoadAds");
}
