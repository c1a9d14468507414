#pragma once

#include "platform/sdk/AdSettings.h"
#include "platform/sdk/AdSize.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bg {

class SdkEventQueue;

/// A banner on screen, for the renderer: a labelled strip at `rect`.
struct BannerPresentation {
    std::string unitId;
    ScreenRect rect;
};

/// The full-screen ad covering the game, for the renderer: a placeholder with a close control
/// from `closeAvailableAt` on (both in real seconds since start, as Time::RealtimeSinceStart).
struct FullScreenPresentation {
    AdFormat format;
    std::string unitId;
    double shownAt = 0;
    double closeAvailableAt = 0;
};

/// One load request the network received.
struct AdLoadRecord {
    AdFormat format;
    std::string unitId;
    double realtime; ///< when it was made, Time::RealtimeSinceStart
};

/// The simulated advertising network: initialisation, request configuration, banner views,
/// full-screen ad loads, app-state notifications and what is on screen. Loads complete after a
/// latency in real time, filled or not as the settings say; every completion and ad event is
/// raised on the main thread through the SDK event queue. Main thread only.
class AdNetwork {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    AdNetwork(SdkEventQueue& events, AdSettings settings = {});
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The network of the running engine's SdkSystem; throws std::logic_error when there is none.
    static AdNetwork& Current();

    const AdSettings& Settings() const { return m_settings; }
    /// Applies to loads and shows requested from now on.
    void SetSettings(const AdSettings& settings) { m_settings = settings; }

    /// Stored only: the desktop build never pauses for an iOS background.
    void SetiOSAppPauseOnBackground(bool pause) { m_pauseOnBackground = pause; }
    bool iOSAppPauseOnBackground() const { return m_pauseOnBackground; }
    /// Events are always raised on the main thread here; the request is recorded.
    void SetRaiseAdEventsOnMainThread(bool raise) { m_eventsOnMainThread = raise; }
    bool RaiseAdEventsOnMainThread() const { return m_eventsOnMainThread; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) {
        m_configuration = configuration;
    }
    const RequestConfiguration& GetRequestConfiguration() const { return m_configuration; }

    /// Initialises the network; `onComplete` gets a status after the latency, or none when
    /// initialisation fails (fail=init). Loads requested before then wait for it: their latency
    /// counts from the moment it completes.
    void Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete);
    bool IsInitialized() const { return m_initialized; }

    /// A banner view for `unitId` of `size` at `position`, not loaded yet.
    std::shared_ptr<BannerView> CreateBanner(std::string unitId, AdSize size, AdPosition position);
    /// Loads a full-screen ad of `format` (not Banner). `onComplete` gets the ad, or an error, or
    /// (with fail=empty) neither.
    void Load(AdFormat format, std::string unitId, LoadCallback onComplete);
    /// Every load request so far (banners included), oldest first.
    const std::vector<AdLoadRecord>& Loads() const { return m_loads; }

    /// Subscribes to the app going to the background or coming back; returns a token for Unsubscribe.
    int SubscribeAppState(std::function<void(AppState)> listener);
    void UnsubscribeAppState(int token);
    /// Raises an app-state notification to every listener at the next delivery.
    void NotifyAppState(AppState state);

    /// Size of the screen in the units of banner sizes (the default is a landscape phone).
    void SetScreenSize(float width, float height);
    /// Width (x) and height (y) of the screen in the units of banner sizes.
    Vector2 ScreenSize() const { return {m_screenWidth, m_screenHeight}; }
    /// Banners on screen now, in the order they were created.
    std::vector<BannerPresentation> VisibleBanners() const;
    /// The full-screen ad on screen now, if any.
    std::optional<FullScreenPresentation> ShowingFullScreen() const;
    /// True when an ad of `format` has loaded, can be shown and is still held by the game.
    bool HasLoaded(AdFormat format) const;

    // What a player does with the ads on screen (the renderer's controls and the console).
    /// Closes the full-screen ad on screen; false when there is none.
    bool CloseFullScreen();
    /// Grants the reward of the rewarded ad on screen now (once per show); false when there is none.
    bool GrantReward();
    /// Clicks the full-screen ad on screen, else the first banner on screen; false when there is none.
    bool Click();
    /// Clicks banner `index` of VisibleBanners(); false when there is no such banner.
    bool ClickBanner(std::size_t index);
    /// Raises a paid event with `value` on the full-screen ad on screen, else on every banner on
    /// screen; false when there is none.
    bool Pay(const AdValue& value);

    SdkEventQueue& Events() { return m_events; }

private:
    friend class BannerView;
    friend class FullScreenAd;

    struct LoadOutcome {
        double delaySeconds = 0;
        std::optional<AdError> error;
        bool empty = false;
    };
    /// Records a load request and draws how it ends.
    LoadOutcome BeginLoad(AdFormat format, const std::string& unitId);
    /// Posts a load's completion after `delaySeconds`, counted from initialisation if that is
    /// still to come.
    void CompleteLoadLater(double delaySeconds, std::function<void()> completion);
    double DrawLatency();
    /// Puts `ad` on screen, or says why it cannot be shown.
    std::optional<AdError> Present(std::shared_ptr<FullScreenAd> ad);
    ScreenRect PlaceBanner(const BannerView& view) const;
    template <typename T>
    static std::vector<std::shared_ptr<T>> Live(const std::vector<std::weak_ptr<T>>& list);

    SdkEventQueue& m_events;
    AdSettings m_settings;
    bool m_pauseOnBackground = false;
    bool m_eventsOnMainThread = false;
    bool m_initialized = false;
    RequestConfiguration m_configuration;
    std::vector<AdLoadRecord> m_loads;
    std::vector<std::pair<double, std::function<void()>>> m_waitingForInit;
    std::vector<std::weak_ptr<BannerView>> m_banners;
    std::vector<std::weak_ptr<FullScreenAd>> m_fullScreenAds;
    std::shared_ptr<FullScreenAd> m_showing;
    double m_shownAt = 0;
    std::vector<std::pair<int, std::function<void(AppState)>>> m_appStateListeners;
    int m_nextToken = 1;
    float m_screenWidth = 800;
    float m_screenHeight = 450;
};

} // namespace bg
