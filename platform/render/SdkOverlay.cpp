/*
 * Turns the state of the ad network and the consent service into coloured panels and clickable
 * boxes, and turns pointer presses and releases back into calls on those services. Build makes a
 * fresh layout for each query, adding banners, then the full-screen ad, then the consent dialog,
 * so a later layer lies over the earlier ones and can discard their targets. HitTest searches that
 * layout from the top down. PointerDown remembers the target it hit in m_held, and PointerUp
 * builds the layout again and acts when the same target is still under the pointer.
 */
#include "platform/render/SdkOverlay.h"

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentService.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bg {
namespace {

// Sizes below are in the network's screen-independent units (dp on a desktop).
constexpr float kCloseSize = 48; // the smallest comfortable touch target
// Units between the close square and the top and right edges of the screen.
constexpr float kCloseMargin = 16;

// Splits 0xRRGGBB into channels from 0 to 1: 0xb89b3c gives 184/255, 155/255 and 60/255, about
// 0.72, 0.61 and 0.24.
Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

std::string FormatTitle(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::RewardedInterstitial:
        return "Rewarded interstitial";
    case AdFormat::AppOpen:
        return "App open";
    }
    // Reached for a value outside the enumerators above; the title is then empty.
    return {};
}

bool IsRewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

Rect Centred(Vector2 centre, Vector2 size) {
    return {centre - size * 0.5f, centre + size * 0.5f};
}

// A horizontal band of `box`, `from` and `to` measured down from its top edge.
Rect Band(const Rect& box, float from, float to) {
    // With y growing upward the top edge is max.y, so distances from the top are subtracted: in a
    // box from y 100 to 200, a band from 10 to 30 covers 170 to 190.
    return {{box.min.x, box.max.y - to}, {box.max.x, box.max.y - from}};
}

UiPanel Fill(const Rect& box, Color color) {
    UiPanel p;
    p.box = box;
    p.color = color;
    return p;
}

UiPanel Label(const Rect& box, std::string text, float size, Color color, bool bold = false) {
    UiPanel p;
    p.box = box;
    p.text = std::move(text);
    p.fontSize = size;
    p.textColor = color;
    p.bold = bold;
    return p;
}

// Rounds up, so a countdown with 0.2 s left still reads 1, and 0 is not shown while time remains.
int SecondsLeft(double until, double now) {
    return static_cast<int>(std::ceil(until - now));
}

} // namespace

SdkOverlay::SdkOverlay(AdNetwork& ads, ConsentService& consent) : m_ads(ads), m_consent(consent) {}

std::vector<UiPanel> SdkOverlay::Panels(double now) const {
    return Build(now).panels;
}

SdkOverlay::Layout SdkOverlay::Build(double now) const {
    // Pixels per network unit on each axis. Banners are placed with both factors; text, margins
    // and the dialogs use the smaller one, so they keep their shape when the two differ. 1920 x
    // 1080 pixels over 960 x 540 units gives 2 for all three.
    const Vector2 scale = Screen::Size() / m_ads.ScreenSize();
    const float unit = std::min(scale.x, scale.y);
    Layout out;
    AddBanners(out, scale, unit);
    AddFullScreen(out, unit, now);
    AddConsentDialog(out, unit);
    return out;
}

void SdkOverlay::AddBanners(Layout& out, Vector2 scale, float unit) const {
    const Vector2 screen = Screen::Size();
    const std::vector<BannerPresentation> banners = m_ads.VisibleBanners();
    for (std::size_t i = 0; i < banners.size(); ++i) {
        const ScreenRect& r = banners[i].rect;
        // Banner rects run down from the top-left corner; panels go up from the bottom-left.
        const Rect box{{r.x * scale.x, screen.y - (r.y + r.height) * scale.y},
                       {(r.x + r.width) * scale.x, screen.y - r.y * scale.y}};
        // One unit smaller on each side, so the darker box drawn first shows as a border around
        // the lighter one.
        const Rect inner{box.min + Vector2(unit), box.max - Vector2(unit)};
        const float h = box.Height();
        out.panels.push_back(Fill(box, Hex(0xb89b3c)));
        out.panels.push_back(Fill(inner, Hex(0xfff3c4)));
        out.panels.push_back(
            Label(Band(inner, 0, h * 0.55f), "Test ad \u00b7 Banner", h * 0.32f, Hex(0x3b3320), true));
        // Ends at h - 2 * unit, the full height of `inner`. For a 50-unit banner the title band
        // runs from 0 to 27.5 and this one from 25 to 48, a slight overlap.
        out.panels.push_back(
            Label(Band(inner, h * 0.5f, h - 2 * unit), banners[i].unitId, h * 0.24f, Hex(0x5c5440)));
        // The index is what AdNetwork::ClickBanner receives later, so it must stay the position in
        // VisibleBanners().
        out.targets.push_back({box, Action::ClickBanner, i});
    }
}

void SdkOverlay::AddFullScreen(Layout& out, float unit, double now) const {
    const std::optional<FullScreenPresentation> ad = m_ads.ShowingFullScreen();
    if (!ad)
        return;
    const Vector2 screen = Screen::Size();
    const Rect whole{{0, 0}, screen};
    // It covers everything drawn so far, banners included.
    out.covers = true;
    // Assigning instead of appending drops the banners' targets; their panels stay in the list but
    // are painted over.
    out.targets = {{whole, Action::ClickAd}};
    out.panels.push_back(Fill(whole, Hex(0x12151b)));

    // A share of the screen on small windows, a fixed size in units on large ones.
    const Rect card = Centred(
        screen * 0.5f, {std::min(screen.x * 0.86f, 720 * unit), std::min(screen.y * 0.62f, 320 * unit)});
    const float h = card.Height();
    out.panels.push_back(Fill(card, Hex(0x262d3a)));
    out.panels.push_back(Label(Band(card, h * 0.12f, h * 0.42f), "Test ad \u00b7 " + FormatTitle(ad->format),
                               40 * unit, Hex(0xffffff), true));
    out.panels.push_back(Label(Band(card, h * 0.42f, h * 0.6f), ad->unitId, 20 * unit, Hex(0xa9b4c6)));
    if (IsRewarded(ad->format)) {
        const std::string reward =
            now < ad->closeAvailableAt
                ? "Reward in " + std::to_string(SecondsLeft(ad->closeAvailableAt, now)) + " s"
                : "Reward earned";
        out.panels.push_back(Label(Band(card, h * 0.66f, h * 0.86f), reward, 26 * unit, Hex(0xffcc33), true));
    }

    const Vector2 corner = screen - Vector2(kCloseMargin * unit);
    const Rect close{corner - Vector2(kCloseSize * unit), corner};
    // With no close target added, a press on the countdown falls through to the whole-screen
    // target and counts as a click on the ad.
    if (now < ad->closeAvailableAt) {
        // Until then the corner only counts down; the control is not there to be hit.
        out.panels.push_back(Fill(close, Hex(0x2e3542)));
        out.panels.push_back(
            Label(close, std::to_string(SecondsLeft(ad->closeAvailableAt, now)), 24 * unit, Hex(0x8b95a7)));
        return;
    }
    out.panels.push_back(Fill(close, Hex(0xeef1f5)));
    out.panels.push_back(Label(close, "\u2715", 28 * unit, Hex(0x1a1e26), true));
    // Must come after the whole-screen target: HitTest takes the last match, so the corner closes
    // the ad and the rest clicks it.
    out.targets.push_back({close, Action::CloseAd});
}

void SdkOverlay::AddConsentDialog(Layout& out, float unit) const {
    const std::optional<ConsentDialog>& dialog = m_consent.OpenDialog();
    if (!dialog)
        return;
    const Vector2 screen = Screen::Size();
    out.covers = true;
    out.targets.clear(); // modal: nothing beneath answers
    // The panels beneath are kept and show dimmed through this 60 % black; their targets are gone.
    out.panels.push_back(Fill({{0, 0}, screen}, Hex(0x000000, 0.6f)));

    const Rect box = Centred(screen * 0.5f,
                             {std::min(screen.x * 0.9f, 600 * unit), std::min(screen.y * 0.9f, 300 * unit)});
    out.panels.push_back(Fill(box, Hex(0xf6f7f9)));
    const bool form = dialog->kind == ConsentDialogKind::ConsentForm;
    out.panels.push_back(Label(Band(box, 20 * unit, 80 * unit),
                               form ? "Test consent form" : "Test privacy options", 30 * unit, Hex(0x18202c),
                               true));
    UiPanel body = Label(Rect{{box.min.x + 32 * unit, box.min.y}, {box.max.x - 32 * unit, box.max.y}},
                         form ? "This game and its ad partners ask to use data from this device to show you "
                                "personalised ads."
                              : "Change your answer about the use of data from this device to show you "
                                "personalised ads.",
                         20 * unit, Hex(0x3a4452));
    // Band keeps the sides of the box it is given, so the 32-unit indents set above survive and
    // just the height is cut.
    body.box = Band(body.box, 84 * unit, 190 * unit);
    body.wrap = true;
    out.panels.push_back(body);

    const float gap = 24 * unit;
    // Three gaps are the left, middle and right spaces. A 600-unit box leaves (600 - 72) / 2 = 264
    // units per button, so 220 applies; a 400-unit box shrinks them to 164.
    const Vector2 buttonSize{std::min(220 * unit, (box.Width() - 3 * gap) / 2), 52 * unit};
    const float y = box.min.y + gap + buttonSize.y / 2;
    const Rect decline = Centred({box.Center().x - gap / 2 - buttonSize.x / 2, y}, buttonSize);
    const Rect accept = Centred({box.Center().x + gap / 2 + buttonSize.x / 2, y}, buttonSize);
    out.panels.push_back(Fill(decline, Hex(0xdfe3e9)));
    out.panels.push_back(Label(decline, "Decline", 22 * unit, Hex(0x18202c), true));
    out.panels.push_back(Fill(accept, Hex(0x2f6fde)));
    out.panels.push_back(Label(accept, "Accept", 22 * unit, Hex(0xffffff), true));
    out.targets.push_back({decline, Action::Decline});
    out.targets.push_back({accept, Action::Accept});
}

std::optional<SdkOverlay::Target> SdkOverlay::HitTest(const Layout& layout, Vector2 screenPos) const {
    // Pointers count y down from the top, the layout counts it up from the bottom.
    const Vector2 p{screenPos.x, Screen::Size().y - screenPos.y};
    for (auto it = layout.targets.rbegin(); it != layout.targets.rend(); ++it)
        if (it->box.Contains(p))
            return *it;
    // A dialog has targets for its two buttons alone; a press elsewhere gets this action-less
    // target, so the overlay still takes the pointer.
    if (layout.covers)
        return Target{{}, Action::None};
    return std::nullopt;
}

bool SdkOverlay::PointerDown(Vector2 screenPos, int pointerId, double now) {
    const std::optional<Target> hit = HitTest(Build(now), screenPos);
    if (!hit)
        return false;
    // Drops an entry left by an earlier press with this id whose release did not arrive, so each
    // pointer has at most one entry.
    std::erase_if(m_held, [pointerId](const Held& h) { return h.pointerId == pointerId; });
    m_held.push_back({pointerId, *hit});
    return true;
}

bool SdkOverlay::PointerUp(Vector2 screenPos, int pointerId, double now) {
    const auto held = std::find_if(m_held.begin(), m_held.end(),
                                   [pointerId](const Held& h) { return h.pointerId == pointerId; });
    if (held == m_held.end())
        return false;
    // Copied first, because erasing the entry invalidates `held`.
    const Target pressed = held->target;
    m_held.erase(held);
    // Equality covers box, action and banner index. A press on a banner released after an ad
    // opened, or a press on the countdown released once the close control is there, therefore does
    // nothing, though the release is still consumed.
    if (pressed.action != Action::None && HitTest(Build(now), screenPos) == pressed)
        Act(pressed);
    return true;
}

bool SdkOverlay::Covers(Vector2 screenPos, double now) const {
    return HitTest(Build(now), screenPos).has_value();
}

bool SdkOverlay::Holds(int pointerId) const {
    return std::any_of(m_held.begin(), m_held.end(),
                       [pointerId](const Held& h) { return h.pointerId == pointerId; });
}

// Calls into the services without touching the layout; the next Build picks up whatever they
// changed. A banner index is still current here, as it was matched against a layout built in the
// same PointerUp.
void SdkOverlay::Act(const Target& target) {
    switch (target.action) {
    case Action::CloseAd:
        m_ads.CloseFullScreen();
        break;
    case Action::ClickAd:
        m_ads.Click();
        break;
    case Action::ClickBanner:
        m_ads.ClickBanner(target.banner);
        break;
    case Action::Accept:
        m_consent.Accept();
        break;
    case Action::Decline:
        m_consent.Decline();
        break;
    case Action::None:
        break;
    }
}

} // namespace bg
