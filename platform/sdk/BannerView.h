#pragma once

#include "platform/sdk/AdSize.h"
#include "platform/sdk/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bg {

class AdNetwork;

/// What a banner view reports. Every handler runs on the main thread; any may be empty.
struct BannerHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> fullScreenOpened; ///< the click-through page covered the game
    std::function<void()> fullScreenClosed; ///< ... and the player came back
};

/// A banner of the simulated network at a fixed screen position. Once an ad has loaded the view
/// puts itself on screen by itself; Hide and Show move it off and on.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    /// Use AdNetwork::CreateBanner.
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position);

    const std::string& UnitId() const { return m_unitId; }
    const AdSize& Size() const { return m_size; }
    AdPosition Position() const { return m_position; }

    /// Replaces the handlers; events already queued reach the new ones.
    void SetHandlers(BannerHandlers handlers) { m_handlers = std::move(handlers); }
    /// Requests an ad: loaded or load failed follows after the network's latency.
    void LoadAd();
    void Show() { m_shown = true; }
    void Hide() { m_shown = false; }
    /// Takes the view off the screen for good; no event reaches its handlers afterwards.
    void Destroy();

    bool IsLoaded() const { return m_loaded && !m_destroyed; }
    /// On screen: loaded, shown and not destroyed.
    bool IsVisible() const { return m_loaded && m_shown && !m_destroyed; }
    bool IsDestroyed() const { return m_destroyed; }
    /// "BannerView(UNIT, 320x50, Top)", for logs.
    std::string ToString() const;

private:
    friend class AdNetwork;

    void CompleteLoad(const std::optional<AdError>& error);
    /// Queues clicked, full-screen opened and full-screen closed (the click-through page).
    void PostClick();
    void PostPaid(const AdValue& value);
    template <typename F, typename... Args> void Raise(const F& handler, const Args&... args);

    AdNetwork* m_network; ///< null once the network is gone
    std::string m_unitId;
    AdSize m_size;
    AdPosition m_position;
    BannerHandlers m_handlers;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_destroyed = false;
};

} // namespace bg
