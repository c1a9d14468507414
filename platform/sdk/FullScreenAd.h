#pragma once

#include "platform/sdk/AdTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace bg {

class AdNetwork;

/// What a full-screen ad reports. Every handler runs on the main thread; any may be empty.
struct FullScreenAdHandlers {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToOpen;
};

/// A loaded interstitial, rewarded, rewarded-interstitial or app-open ad of the simulated
/// network. It can be shown once; while shown it covers the game until it is closed.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    /// Use AdNetwork::Load.
    FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId);

    AdFormat Format() const { return m_format; }
    const std::string& UnitId() const { return m_unitId; }

    /// Replaces the handlers; events already queued reach the new ones.
    void SetHandlers(FullScreenAdHandlers handlers) { m_handlers = std::move(handlers); }
    /// True while the ad has not been shown and not destroyed.
    bool CanShowAd() const { return m_state == State::Ready && !m_destroyPending && m_network; }
    /// Puts the ad on screen: opened, impression and paid follow at the next delivery, or failed
    /// to open when it cannot be shown. For the rewarded kinds `onReward` runs when the reward is
    /// earned. A destroyed ad does nothing.
    void Show(std::function<void(const Reward&)> onReward = {});
    /// Frees the ad: no event reaches its handlers afterwards. An ad on screen stays there, with
    /// its events, until its closed (or failed-to-open) event has been raised.
    void Destroy();

    bool IsDestroyed() const { return m_state == State::Destroyed; }

private:
    friend class AdNetwork;
    // Finishing: off the screen (or never on it), its closed or failed-to-open event still queued.
    enum class State { Ready, Showing, Finishing, Used, Destroyed };

    bool IsRewardedKind() const;
    void EarnReward();
    void Close();
    void PostClick();
    void PostPaid(const AdValue& value);
    /// Ends the ad's showing with `outcome`, raised at the next delivery.
    void Finish(std::function<void(FullScreenAd&)> outcome);
    template <typename F, typename... Args> void Raise(const F& handler, const Args&... args);
    void Post(double delaySeconds, std::function<void(FullScreenAd&)> event);

    AdNetwork* m_network; ///< null once the network is gone
    AdFormat m_format;
    std::string m_unitId;
    FullScreenAdHandlers m_handlers;
    std::function<void(const Reward&)> m_onReward;
    State m_state = State::Ready;
    bool m_destroyPending = false;
    bool m_rewardEarned = false;
};

} // namespace bg
