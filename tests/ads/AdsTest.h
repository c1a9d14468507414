#pragma once
// Fixture: the ads objects as the start-up prefab arranges them, built in code and held inactive
// until Start(), over the simulated SDKs with short latencies.

#include "ads/AdmobManager.h"
#include "ads/AdsConsentController.h"
#include "ads/AdsController.h"
#include "ads/AnalyticsHandler.h"
#include "ads/AnalyticsInitializer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneTest.h"

#include <algorithm>
#include <memory>
#include <string>

namespace bg::test {

class AdsTest : public SceneTest {
protected:
    static constexpr float kLatency = 0.1f;

    AdsTest() {
        AdmobManager::_isInitialized.reset();
        AdsConsentController::Showform = nullptr;
        Random::Seed(3);
    }
    ~AdsTest() override {
        AdmobManager::_isInitialized.reset();
        AdsConsentController::Showform = nullptr;
    }

    static SdkConfig Config() {
        SdkConfig config;
        config.ads.latencySeconds = kLatency;
        config.consent.latencySeconds = kLatency;
        return config;
    }

    // The facade with its manager, consent controller, overlay and analytics under one root.
    struct Tree {
        SceneObject* root = nullptr;
        AdsController* facade = nullptr;
        AdmobManager* manager = nullptr;
        SceneObject* canvas = nullptr;
        SceneObject* panel = nullptr;
        SceneObject* background = nullptr;
        Text* display = nullptr;
    };

    Tree Build(const std::string& name) {
        Tree tree;
        SceneObject& top = Create(name);
        top.SetActive(false); // hooks wait until every field is set, as after a scene load
        tree.root = &top;
        tree.facade = &top.AddComponent<AdsController>();
        SceneObject& managerObject = Create("AdmobManager", &top);
        tree.manager = &managerObject.AddComponent<AdmobManager>();
        auto& consentController = managerObject.AddComponent<AdsConsentController>();
        tree.canvas = &Create("Canvas", &top);
        tree.panel = &Create("_Timer_Panel", tree.canvas);
        tree.background = &Create("_BackGround", tree.panel);
        tree.display = &Create("_CountdownDisplay", tree.panel).AddComponent<Text>();
        SceneObject& analytics = Create("Analytics", &top);
        analytics.AddComponent<AnalyticsInitializer>();
        analytics.AddComponent<AnalyticsHandler>();

        tree.facade->DebugMode = true;
        tree.facade->_admobManager = tree.manager;
        auto& overlay = tree.facade->_LoadingAdStuff;
        overlay.Canvas = tree.canvas;
        overlay._Timer_Panel = tree.panel;
        overlay._BackGround = tree.background;
        overlay._CountdownDisplay = tree.display;

        AdmobManager& m = *tree.manager;
        m._consentController = &consentController;
        m._BannerAdUnit.resize(3);
        m._BannerAdUnit[0]._AdPosition = AdPosition::Top;
        m._BannerAdUnit[1]._AdPosition = AdPosition::TopLeft;
        m._BannerAdUnit[2]._AdPosition = AdPosition::TopRight;
        m._InterstitialAdUnit.resize(1);
        m._RewardedAdUnit.resize(1);
        m._RewardedInterstitalAdUnit.resize(1);
        return tree;
    }

    /// Activates the tree and runs its first frame.
    void Start() {
        root.root->SetActive(true);
        Step();
    }
    /// Start, then wait until consent, initialisation and the first loads are done (the rewarded
    /// units load 2 and 4 seconds later).
    void StartAndInitialise() {
        Start();
        Simulate(0.5f);
    }
    void SetAds(const std::function<void(AdSettings&)>& change) {
        AdSettings settings = network.Settings();
        change(settings);
        network.SetSettings(settings);
    }

    std::size_t LoadsOf(AdFormat format) const {
        const auto& loads = network.Loads();
        return static_cast<std::size_t>(std::count_if(
            loads.begin(), loads.end(), [format](const AdLoadRecord& r) { return r.format == format; }));
    }
    /// Position of the first captured line with exactly `text`, or -1.
    static int LogIndex(const std::string& text) {
        const auto& lines = Log::Captured();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text)
                return static_cast<int>(i);
        return -1;
    }
    static int LogCount(const std::string& text) {
        const auto& lines = Log::Captured();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
    }

    Device& device = engine.AddSystem(std::make_unique<Device>());
    SdkSystem& sdk = engine.AddSystem(std::make_unique<SdkSystem>(Config()));
    AdNetwork& network = sdk.Ads();
    Tree root = Build("Ads");
    AdsController& facade = *root.facade;
    AdmobManager& manager = *root.manager;
    Text& display = *root.display;
};

} // namespace bg::test
