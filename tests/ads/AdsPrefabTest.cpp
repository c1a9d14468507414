/*
 * Loads the real Ads prefab through a small start-up scene and checks that it works as shipped,
 * from consent to banners to the countdown and back. The fixture copies the prefab into a
 * temporary asset directory, writes a scene that refers to it, and registers the UI and ads
 * classes. The single test then follows one session in order, so its later steps rely on the
 * banners and the initialised state left by earlier ones.
 */
#include "ads/AdsClasses.h"
#include "ads/AdsController.h"

#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiClasses.h"
#include "tests/ads/AdsTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bg::test {
namespace {

namespace fs = std::filesystem;

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning x
// 0 to 320 and another starting at 320 pass as separate.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The shipped prefab, loaded the way the start-up scene loads it.
class AdsPrefabTest : public SceneTest {
protected:
    // The process id keeps test processes running at the same time from deleting each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("busgame-ads-prefab-" + std::to_string(::getpid()));

    AdsPrefabTest() {
        // This flag is static and outlives a test, so it is cleared both here and in the
        // destructor.
        AdmobManager::_isInitialized.reset();
        RegisterUiClasses(Registry::Global());
        RegisterAdsClasses(Registry::Global());
        fs::create_directories(dir / "prefabs");
        fs::create_directories(dir / "scenes");
        fs::copy_file(fs::path(BUSGAME_ASSET_DIR) / "prefabs" / "Ads.json", dir / "prefabs" / "Ads.json",
                      fs::copy_options::overwrite_existing);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader can read it.
        std::ofstream(dir / "scenes" / "Startup.json") << R"({"objects": [{"prefab": "Ads"}]})";
    }
    ~AdsPrefabTest() override {
        fs::remove_all(dir);
        AdmobManager::_isInitialized.reset();
    }

    Device& device = engine.AddSystem(std::make_unique<Device>());
    SdkSystem& sdk = engine.AddSystem(std::make_unique<SdkSystem>(SdkConfig{}));
};

TEST_F(AdsPrefabTest, ThePrefabStartsTheAdsAndRunsTheLoadingCountdown) {
    SceneLoader loader(dir.string());
    SceneLoadError error;
    auto scene = loader.Build("Startup", 0, error);
    ASSERT_TRUE(scene) << error.Describe();
    engine.ReplaceActiveScene(std::move(scene));
    Step();
    AdsController* facade = AdsController::Instance.Get();
    ASSERT_TRUE(facade);
    AdmobManager& manager = *facade->_admobManager;
    EXPECT_EQ(&facade->Owner().GetScene(), &engine.KeptScene());
    EXPECT_TRUE(manager._TestMode);
    EXPECT_EQ(manager._BannerAdUnit.size(), 3u);
    const auto& overlay = facade->_LoadingAdStuff;
    EXPECT_FALSE(overlay.Canvas->ActiveSelf());
    const Canvas* canvas = overlay.Canvas->GetComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_GE(canvas->sortOrder, 1000) << "drawn above every other canvas";
    EXPECT_TRUE(overlay._Timer_Panel->IsAncestorOf(*overlay._BackGround))
        << "the background goes with the panel, so nothing is left covering the game after an ad";

    Simulate(2);
    // An empty optional does not equal true, so this stops the test both when initialisation is
    // unfinished and when it failed.
    ASSERT_EQ(AdmobManager::_isInitialized, true);
    // Banners 0 and 1 show together in the menu, 0 and 2 on its secondary panels: along the top,
    // clear of the pedals and steering in the bottom corners, and clear of each other.
    sdk.Ads().SetScreenSize(640, 360);
    for (const auto& [first, second] : {std::pair{0, 1}, std::pair{0, 2}}) {
        // Clears the previous pair first. Without it banner 1 would still be up in the second
        // pass, giving three banners instead of two.
        facade->HideAllBanners();
        facade->ShowBanner(first);
        facade->ShowBanner(second);
        Simulate(1);
        const auto banners = sdk.Ads().VisibleBanners();
        ASSERT_EQ(banners.size(), 2u);
        EXPECT_FALSE(Overlap(banners[0].rect, banners[1].rect));
        // The lower edge of each banner may reach at most 90 of the 360 units of height, the top
        // quarter.
        for (const BannerPresentation& banner : banners)
            EXPECT_LE(banner.rect.y + banner.rect.height, 360 / 4.0f);
    }

    facade->ShowInterstitialAd_Loading_Admob();
    EXPECT_EQ(overlay._CountdownDisplay->text, "5");
    EXPECT_TRUE(overlay._Timer_Panel->ActiveInHierarchy());
    Simulate(5);
    EXPECT_EQ(overlay._CountdownDisplay->text, "0");
    EXPECT_EQ(Time::TimeScale(), 1);
    ASSERT_TRUE(sdk.Ads().ShowingFullScreen());
    EXPECT_TRUE(sdk.Ads().VisibleBanners().empty());
    // The pair suspended by the ad is 0 and 2, left showing by the last pass above. One second is
    // enough for the delayed restore to bring both back.
    sdk.Ads().CloseFullScreen();
    Simulate(1);
    EXPECT_EQ(sdk.Ads().VisibleBanners().size(), 2u);
    EXPECT_TRUE(Errors().empty());
}

} // namespace
} // namespace bg::test
