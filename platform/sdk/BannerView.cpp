/*
 * Carries a banner through loading, display, clicks and payments on the simulated network. A load
 * gets its outcome at once but takes effect in CompleteLoad after the delay, which sets the flags
 * and raises the handlers; clicks and payments wait in the event queue. Deferred callbacks hold a
 * weak reference, so a view freed in the meantime is skipped. The destroyed flag is never cleared,
 * and Raise and both load steps check it first.
 */
#include "platform/sdk/BannerView.h"

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkEventQueue.h"

#include <fmt/format.h>

#include <iterator>

namespace bg {

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : m_network(&network), m_unitId(std::move(unitId)), m_size(size), m_position(position) {}

template <typename F, typename... Args> void BannerView::Raise(const F& handler, const Args&... args) {
    // A handler may replace the handlers or destroy the view while it runs.
    if (m_destroyed || !handler)
        return;
    // Calling the member directly would let an assignment to m_handlers destroy the std::function
    // that is still executing.
    F copy = handler;
    copy(args...);
}

void BannerView::LoadAd() {
    if (m_destroyed || !m_network)
        return;
    // The result is settled before the wait, so the callback only carries the error to
    // CompleteLoad.
    const AdNetwork::LoadOutcome outcome = m_network->BeginLoad(AdFormat::Banner, m_unitId);
    m_network->CompleteLoadLater(outcome.delaySeconds, [weak = weak_from_this(), error = outcome.error] {
        if (auto self = weak.lock())
            self->CompleteLoad(error);
    });
}

void BannerView::CompleteLoad(const std::optional<AdError>& error) {
    if (m_destroyed)
        return;
    if (error) {
        // A failed reload also takes an earlier ad off the screen, since IsVisible needs m_loaded;
        // m_shown keeps its value.
        m_loaded = false;
        Raise(m_handlers.loadFailed, *error);
        return;
    }
    m_loaded = true;
    // Overrides a Hide made while the load was under way. To keep the banner off the screen, hide
    // it from the loaded handler or later.
    m_shown = true;
    Raise(m_handlers.loaded);
    // Tested after the loaded handler has run: if that handler hid or destroyed the view, neither
    // impression nor payment is reported.
    if (IsVisible() && m_network) {
        Raise(m_handlers.impression);
        Raise(m_handlers.paid, m_network->Settings().paidPerImpression);
    }
}

void BannerView::Destroy() {
    m_destroyed = true;
    m_loaded = false;
    m_shown = false;
    // Also frees whatever the handlers captured, which may include a shared pointer to this very
    // view.
    m_handlers = {};
}

void BannerView::PostClick() {
    m_network->Events().Post(0, [weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            // Each event goes through Raise separately, so a handler that destroys the view stops
            // the ones after it.
            self->Raise(self->m_handlers.clicked);
            self->Raise(self->m_handlers.fullScreenOpened);
            self->Raise(self->m_handlers.fullScreenClosed);
        }
    });
}

void BannerView::PostPaid(const AdValue& value) {
    m_network->Events().Post(0, [weak = weak_from_this(), value] {
        if (auto self = weak.lock())
            self->Raise(self->m_handlers.paid, value);
    });
}

std::string BannerView::ToString() const {
    // Indexed by the value of AdPosition, so the order must follow that enum; a value past the end
    // prints as "Unknown".
    static constexpr const char* kPositions[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                                 "BottomLeft", "BottomRight", "Center"};
    const auto index = static_cast<std::size_t>(m_position);
    const char* position = index < std::size(kPositions) ? kPositions[index] : "Unknown";
    // A fixed 320 by 50 banner gives "320x50"; an adaptive one of full width gives "adaptive, full
    // wide", without its height.
    const std::string width = m_size.width == AdSize::kFullWidth ? "full" : std::to_string(m_size.width);
    const std::string size = m_size.anchoredAdaptive ? "adaptive, " + width + " wide"
                                                     : width + "x" + std::to_string(m_size.height);
    return fmt::format("BannerView({}, {}, {})", m_unitId, size, position);
}

} // namespace bg
