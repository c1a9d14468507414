#pragma once

#include "platform/core/Math.h"
#include "platform/render/UiPainter.h"

#include <optional>
#include <vector>

namespace bg {

class AdNetwork;
class ConsentService;

/// What the simulated SDKs put on the screen, above the game's UI: each banner on screen as a
/// labelled strip at its place, the full-screen ad as a placeholder that covers the game with a
/// close control from its closeAvailableAt on, and the open consent dialog with its accept and
/// decline buttons. Everything is laid out anew from the services' state at each call, on
/// Screen::Size(), in the network's screen-independent units (see AdNetwork::SetScreenSize).
///
/// Pointers: a full-screen ad or a consent dialog takes every pointer, so none reaches the game
/// beneath; a banner takes the pointers that land on it. A control acts when the pointer that
/// pressed it is released over it: the close control closes the ad (AdNetwork::CloseFullScreen),
/// the rest of the ad or a banner clicks it, the dialog's buttons call ConsentService::Accept or
/// Decline.
class SdkOverlay {
public:
    /// Shows the state of `ads` and `consent`, which must outlive it.
    SdkOverlay(AdNetwork& ads, ConsentService& consent);

    /// What to draw at real time `now` (Time::RealtimeSinceStart), bottom first.
    std::vector<UiPanel> Panels(double now) const;

    /// A pointer went down at `screenPos` (pixels from the top-left corner, as windows report
    /// them). True when the overlay took it: the game's UI must not see it, nor its moves and
    /// release (see Holds).
    bool PointerDown(Vector2 screenPos, int pointerId, double now);
    /// Ends a pointer the overlay took, acting when it is released over the control it pressed.
    /// True when the overlay held this pointer.
    bool PointerUp(Vector2 screenPos, int pointerId, double now);
    /// The overlay took this pointer when it went down and it has not gone up yet.
    bool Holds(int pointerId) const;
    /// A pointer going down at `screenPos` now would be the overlay's.
    bool Covers(Vector2 screenPos, double now) const;

private:
    enum class Action { None, CloseAd, ClickAd, ClickBanner, Accept, Decline };
    struct Target {
        Rect box; ///< screen pixels, y up
        Action action;
        std::size_t banner = 0; ///< for ClickBanner: index in AdNetwork::VisibleBanners()
        bool operator==(const Target&) const = default;
    };
    struct Layout {
        std::vector<UiPanel> panels;
        std::vector<Target> targets; ///< bottom first
        bool covers = false;         ///< a full-screen ad or a dialog: every pointer is taken
    };
    struct Held {
        int pointerId;
        Target target;
    };

    Layout Build(double now) const;
    void AddBanners(Layout& out, Vector2 scale, float unit) const;
    void AddFullScreen(Layout& out, float unit, double now) const;
    void AddConsentDialog(Layout& out, float unit) const;
    /// The top-most target under `screenPos`, or none (a covered screen gives Action::None).
    std::optional<Target> HitTest(const Layout& layout, Vector2 screenPos) const;
    void Act(const Target& target);

    AdNetwork& m_ads;
    ConsentService& m_consent;
    std::vector<Held> m_held;
};

} // namespace bg
