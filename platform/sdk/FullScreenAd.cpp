/*
 * Takes a full-screen ad through a life in which it can be shown once. Show hands the ad to the
 * network, and both a refusal and a later Close end in Finish, which queues the final event and
 * marks the ad used. Events go through Post, which waits in the queue with a weak reference, and
 * handlers are called through Raise, which drops the call once the ad is destroyed.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkEventQueue.h"

#include <optional>

namespace bg {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string unitId)
    : m_network(&network), m_format(format), m_unitId(std::move(unitId)) {}

template <typename F, typename... Args> void FullScreenAd::Raise(const F& handler, const Args&... args) {
    // A handler may replace the handlers or destroy the ad while it runs.
    if (m_state == State::Destroyed || !handler)
        return;
    // The copy keeps the callable alive if the handler clears m_handlers or m_onReward through
    // Destroy.
    F copy = handler;
    copy(args...);
}

void FullScreenAd::Post(double delaySeconds, std::function<void(FullScreenAd&)> event) {
    if (!m_network)
        return;
    m_network->Events().Post(delaySeconds, [weak = weak_from_this(), event = std::move(event)] {
        if (auto self = weak.lock())
            event(*self);
    });
}

bool FullScreenAd::IsRewardedKind() const {
    return m_format == AdFormat::Rewarded || m_format == AdFormat::RewardedInterstitial;
}

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    if (m_state == State::Destroyed || m_destroyPending || !m_network)
        return;
    const auto failure = [](AdError error) {
        return [error = std::move(error)](FullScreenAd& ad) { ad.Raise(ad.m_handlers.failedToOpen, error); };
    };
    // Covers an ad still on screen, one finishing and one used up. The state does not change, so a
    // second Show leaves the first showing undisturbed.
    if (m_state != State::Ready) {
        Post(0, failure({1, "The ad has already been shown."}));
        return;
    }
    if (std::optional<AdError> refusal = m_network->Present(shared_from_this())) {
        Finish(failure(*refusal)); // a failed show uses the ad up, like a shown one
        return;
    }
    m_state = State::Showing;
    m_onReward = std::move(onReward);
    const AdValue paid = m_network->Settings().paidPerImpression;
    Post(0, [paid](FullScreenAd& ad) {
        ad.Raise(ad.m_handlers.opened);
        ad.Raise(ad.m_handlers.impression);
        ad.Raise(ad.m_handlers.paid, paid);
    });
    // This timed call does nothing if the ad has left the screen by then or the reward was earned
    // earlier; EarnReward checks both.
    if (IsRewardedKind())
        Post(m_network->Settings().closeDelaySeconds, [](FullScreenAd& ad) { ad.EarnReward(); });
}

void FullScreenAd::EarnReward() {
    if (m_state != State::Showing || m_rewardEarned)
        return;
    // Set before the event is delivered, so a second call in between cannot queue another reward.
    m_rewardEarned = true;
    Post(0, [](FullScreenAd& ad) { ad.Raise(ad.m_onReward, Reward{}); });
}

void FullScreenAd::Close() {
    Finish([](FullScreenAd& ad) { ad.Raise(ad.m_handlers.closed); });
}

void FullScreenAd::Finish(std::function<void(FullScreenAd&)> outcome) {
    // Left Showing at once, though the final event is still queued: from here no reward can be
    // earned, and Destroy is still put off.
    m_state = State::Finishing;
    Post(0, [outcome = std::move(outcome)](FullScreenAd& ad) {
        // Used before the handler runs, so that a handler destroying the ad does so at once.
        ad.m_state = State::Used;
        outcome(ad);
        // Carries out a Destroy that came while the ad was showing or finishing, now that the last
        // handler has been called.
        if (ad.m_destroyPending)
            ad.Destroy();
    });
}

void FullScreenAd::Destroy() {
    // Clearing the handlers now would lose the closed or failed-to-open event. Show and CanShowAd
    // already treat the ad as gone through the pending flag.
    if (m_state == State::Showing || m_state == State::Finishing) {
        m_destroyPending = true;
        return;
    }
    m_destroyPending = false;
    m_state = State::Destroyed;
    m_handlers = {};
    m_onReward = nullptr;
}

void FullScreenAd::PostClick() {
    Post(0, [](FullScreenAd& ad) { ad.Raise(ad.m_handlers.clicked); });
}

void FullScreenAd::PostPaid(const AdValue& value) {
    Post(0, [value](FullScreenAd& ad) { ad.Raise(ad.m_handlers.paid, value); });
}

} // namespace bg
