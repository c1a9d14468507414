/*
 * Simulates an ad network by turning each request into a delayed callback on the SDK event queue.
 * A load is logged and has its result and latency drawn at once; its completion then goes to the
 * queue, or waits in m_waitingForInit until an Initialize succeeds. Banners and full-screen ads
 * are tracked through weak pointers, so their holders decide how long they live, while m_showing
 * owns the one ad on screen. Click and Pay go to that ad first and turn to visible banners only
 * when there is none.
 */
#include "platform/sdk/AdNetwork.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkEventQueue.h"
#include "platform/sdk/SdkSystem.h"

#include <algorithm>
#include <utility>

namespace bg {
namespace {

// Run before each addition, so the lists do not grow with every object ever made. The survivors
// keep their order, which the banner index of ClickBanner relies on.
template <typename T> void Prune(std::vector<std::weak_ptr<T>>& list) {
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

} // namespace

AdNetwork::AdNetwork(SdkEventQueue& events, AdSettings settings) : m_events(events), m_settings(settings) {}

AdNetwork::~AdNetwork() {
    // Views and ads the game still holds stay valid objects that no longer reach the network.
    for (const auto& banner : Live(m_banners))
        banner->m_network = nullptr;
    for (const auto& ad : Live(m_fullScreenAds))
        ad->m_network = nullptr;
}

AdNetwork& AdNetwork::Current() {
    return SdkSystem::Current().Ads();
}

// The strong pointers returned keep each object alive while the caller loops, even if a callback
// drops the last outside reference or changes the list.
template <typename T>
std::vector<std::shared_ptr<T>> AdNetwork::Live(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& weak : list)
        if (auto strong = weak.lock())
            out.push_back(std::move(strong));
    return out;
}

void AdNetwork::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
    // Read now, so settings changed during the latency do not alter how this initialisation ends.
    const bool fails = m_settings.fail == AdFailure::Init;
    m_events.Post(DrawLatency(), [this, fails, onComplete = std::move(onComplete)] {
        // A repeated success skips this block but still reports a status. After a failure the
        // waiting loads stay queued for a later call that succeeds.
        if (!fails && !m_initialized) {
            m_initialized = true;
            // Each load gets its whole delay from here: one drawn at 0.5 s, with initialisation
            // ending at 2 s, completes at about 2.5 s.
            for (auto& [delay, completion] : std::exchange(m_waitingForInit, {}))
                m_events.Post(delay, std::move(completion));
        }
        // Called after m_initialized is set, so a load made inside the callback goes straight to
        // the event queue.
        if (onComplete)
            onComplete(fails ? std::nullopt : std::optional(InitializationStatus{{"simulated"}}));
    });
}

double AdNetwork::DrawLatency() {
    const double jitter = m_settings.latencyJitter;
    if (jitter <= 0)
        return m_settings.latencySeconds;
    // With 0.5 s and a jitter of 0.2 the result lies between 0.4 and 0.6 s. A jitter of at most 1
    // keeps it from going negative.
    return m_settings.latencySeconds *
           (1 + Random::Range(static_cast<float>(-jitter), static_cast<float>(jitter)));
}

AdNetwork::LoadOutcome AdNetwork::BeginLoad(AdFormat format, const std::string& unitId) {
    m_loads.push_back({format, unitId, Time::RealtimeSinceStart()});
    LoadOutcome outcome;
    outcome.delaySeconds = DrawLatency();
    const double fill = m_settings.fillRate;
    // The first match wins: an empty id is reported even under a forced failure, and fail=empty
    // leaves banners to the fill rate. With a fill of 0.3, draws of 0.3 and above end in "No
    // fill."; a fill of 1 or more, or of 0 or less, needs no draw.
    if (unitId.empty())
        outcome.error = AdError{1, "Invalid request: the ad unit id is empty."};
    else if (m_settings.fail == AdFailure::Load)
        outcome.error = AdError{0, "Internal error."};
    else if (m_settings.fail == AdFailure::Empty && format != AdFormat::Banner)
        outcome.empty = true;
    else if (fill < 1 && (fill <= 0 || Random::Range(0.0f, 1.0f) >= fill))
        outcome.error = AdError{3, "No fill."};
    return outcome;
}

void AdNetwork::CompleteLoadLater(double delaySeconds, std::function<void()> completion) {
    if (m_initialized)
        m_events.Post(delaySeconds, std::move(completion));
    else
        m_waitingForInit.emplace_back(delaySeconds, std::move(completion));
}

// The network keeps only a weak reference, so the view disappears from the screen lists once the
// caller releases it.
std::shared_ptr<BannerView> AdNetwork::CreateBanner(std::string unitId, AdSize size, AdPosition position) {
    Prune(m_banners);
    auto view = std::make_shared<BannerView>(*this, std::move(unitId), size, position);
    m_banners.push_back(view);
    return view;
}

void AdNetwork::Load(AdFormat format, std::string unitId, LoadCallback onComplete) {
    LoadOutcome outcome = BeginLoad(format, unitId);
    // A banner request made here is still logged and still takes its latency; an error already
    // drawn is kept.
    if (format == AdFormat::Banner && !outcome.error)
        outcome.error = AdError{1, "Invalid request: banners load through their view."};
    CompleteLoadLater(outcome.delaySeconds, [this, format, unitId = std::move(unitId), outcome,
                                             onComplete = std::move(onComplete)] {
        // Without a callback nobody could take the ad, so none is created.
        if (!onComplete)
            return;
        if (outcome.empty || outcome.error) {
            onComplete(nullptr, outcome.error);
            return;
        }
        // The ad comes into being only at completion, and it is gone after the callback unless the
        // callback keeps the pointer.
        Prune(m_fullScreenAds);
        auto ad = std::make_shared<FullScreenAd>(*this, format, unitId);
        m_fullScreenAds.push_back(ad);
        onComplete(std::move(ad), std::nullopt);
    });
}

int AdNetwork::SubscribeAppState(std::function<void(AppState)> listener) {
    // Tokens count up from 1 and are not reused, so a stale one cannot remove a newer listener.
    m_appStateListeners.emplace_back(m_nextToken, std::move(listener));
    return m_nextToken++;
}

void AdNetwork::UnsubscribeAppState(int token) {
    std::erase_if(m_appStateListeners, [token](const auto& entry) { return entry.first == token; });
}

void AdNetwork::NotifyAppState(AppState state) {
    m_events.Post(0, [this, state] {
        // A listener may subscribe or unsubscribe others while it runs.
        const auto listeners = m_appStateListeners;
        // Going over the copy, a listener removed by an earlier one still gets this call, and one
        // added during the round waits for the next notification.
        for (const auto& [token, listener] : listeners)
            if (listener)
                listener(state);
    });
}

void AdNetwork::SetScreenSize(float width, float height) {
    // At least one unit each way, so a zero or negative size never reaches the banner layout.
    m_screenWidth = std::max(width, 1.0f);
    m_screenHeight = std::max(height, 1.0f);
}

ScreenRect AdNetwork::PlaceBanner(const BannerView& view) const {
    const Vector2 size = view.Size().Resolve(m_screenWidth, m_screenHeight);
    const float left = 0;
    // On the default 800 by 450 screen a 320 by 50 banner gets centre 240, right 480, middle 200
    // and bottom 400.
    const float centre = (m_screenWidth - size.x) / 2;
    const float right = m_screenWidth - size.x;
    const float top = 0;
    const float middle = (m_screenHeight - size.y) / 2;
    const float bottom = m_screenHeight - size.y;
    switch (view.Position()) {
    case AdPosition::Top:
        return {centre, top, size.x, size.y};
    case AdPosition::Bottom:
        return {centre, bottom, size.x, size.y};
    case AdPosition::TopLeft:
        return {left, top, size.x, size.y};
    case AdPosition::TopRight:
        return {right, top, size.x, size.y};
    case AdPosition::BottomLeft:
        return {left, bottom, size.x, size.y};
    case AdPosition::BottomRight:
        return {right, bottom, size.x, size.y};
    case AdPosition::Center:
        break;
    }
    // Center ends here, as does a value outside the enum.
    return {centre, middle, size.x, size.y};
}

std::vector<BannerPresentation> AdNetwork::VisibleBanners() const {
    std::vector<BannerPresentation> out;
    for (const auto& banner : Live(m_banners))
        if (banner->IsVisible())
            out.push_back({banner->UnitId(), PlaceBanner(*banner)});
    return out;
}

std::optional<FullScreenPresentation> AdNetwork::ShowingFullScreen() const {
    if (!m_showing)
        return std::nullopt;
    // The close time uses the current settings, so a changed delay also moves it for an ad already
    // on screen.
    return FullScreenPresentation{m_showing->Format(), m_showing->UnitId(), m_shownAt,
                                  m_shownAt + m_settings.closeDelaySeconds};
}

bool AdNetwork::HasLoaded(AdFormat format) const {
    const auto ads = Live(m_fullScreenAds);
    return std::any_of(ads.begin(), ads.end(),
                       [format](const auto& ad) { return ad->Format() == format && ad->CanShowAd(); });
}

std::optional<AdError> AdNetwork::Present(std::shared_ptr<FullScreenAd> ad) {
    // Tested before the forced failure, so a second show reports the busy screen. On either error
    // m_showing and m_shownAt stay as they were.
    if (m_showing)
        return AdError{3, "Another full-screen ad is already showing."};
    if (m_settings.fail == AdFailure::Show)
        return AdError{0, "The ad failed to show."};
    // The screen keeps the ad until it is closed, even if the game lets go of it.
    m_showing = std::move(ad);
    m_shownAt = Time::RealtimeSinceStart();
    return std::nullopt;
}

bool AdNetwork::CloseFullScreen() {
    if (!m_showing)
        return false;
    // Ownership moves to a local first: the ad outlives its own Close, and another ad presented
    // during Close finds the screen free.
    std::shared_ptr<FullScreenAd> ad = std::move(m_showing);
    m_showing = nullptr;
    ad->Close();
    return true;
}

bool AdNetwork::GrantReward() {
    if (!m_showing || !m_showing->IsRewardedKind() || m_showing->m_rewardEarned)
        return false;
    m_showing->EarnReward();
    return true;
}

bool AdNetwork::Click() {
    if (m_showing) {
        m_showing->PostClick();
        return true;
    }
    return ClickBanner(0);
}

bool AdNetwork::ClickBanner(std::size_t index) {
    // The index drops only at visible banners, because IsVisible is tested first. With a hidden
    // banner followed by two visible ones, index 1 clicks the last.
    for (const auto& banner : Live(m_banners))
        if (banner->IsVisible() && index-- == 0) {
            banner->PostClick();
            return true;
        }
    return false;
}

bool AdNetwork::Pay(const AdValue& value) {
    if (m_showing) {
        m_showing->PostPaid(value);
        return true;
    }
    bool paid = false;
    // Every visible banner gets the full value, not a share of it, so two banners raise two equal
    // paid events.
    for (const auto& banner : Live(m_banners))
        if (banner->IsVisible()) {
            banner->PostPaid(value);
            paid = true;
        }
    return paid;
}

} // namespace bg
