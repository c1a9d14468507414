/*
 * Turns pointers, typed text and keys into actions on buttons, sliders and input fields. Hit tests
 * build the node list through UiLayout and walk it from the last node back, so the top-most hit
 * wins. PointerDown records what a pointer id holds, PointerMove drags a held slider, and
 * PointerUp drops the record before telling the button. Shortcuts and arrow navigation reuse that
 * path, pressing at a button's centre under ids of their own. BeginFrame drives the keys: releases
 * first, then shortcuts, then navigation.
 */
#include "platform/ui/UiLayer.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace bg {
namespace {

constexpr float kMinTouchDp = 48;

// A control owns its object's images even while it cannot act, so they never block.
Component* ControlOn(const SceneObject& o) {
    // On an object with several controls a button wins over a slider, and a slider over an input
    // field.
    if (auto* b = o.GetComponent<Button>())
        return b;
    if (auto* s = o.GetComponent<Slider>())
        return s;
    return o.GetComponent<InputField>();
}

bool CanAct(const Component& control) {
    if (auto* b = dynamic_cast<const Button*>(&control))
        return b->CanFire();
    if (auto* s = dynamic_cast<const Slider*>(&control))
        return s->CanDrag();
    // The unchecked cast holds because ControlOn yields one of these three types; a new control
    // type needs a branch in both functions.
    return static_cast<const InputField&>(control).CanEdit();
}

// The rect a control answers in: at least 48 dp on each side, around the same centre.
Rect TouchRect(const UiNode& node) {
    // Converts 48 dp to the node's own units: at 2 pixels per dp and a scale of 1.5 that is 96 /
    // 1.5 = 64, so a 100x40 rect answers as 100x64.
    const float minLocal = kMinTouchDp * Screen::PixelsPerDp() / std::max(node.PixelScale(), 1e-6f);
    const Vector2 half = glm::max(node.rect.Size(), Vector2(minLocal)) * 0.5f;
    return {node.rect.Center() - half, node.rect.Center() + half};
}

// Flips y between a top-left and a bottom-left origin, and is its own inverse: on a screen 720
// high, 100 becomes 620 and 620 becomes 100.
Vector2 FromTopLeft(Vector2 p) {
    return {p.x, Screen::Size().y - p.y};
}

// Shortcut keys take pointer ids of their own, below any finger's.
int ShortcutPointer(Key key) {
    return -1000 - static_cast<int>(key);
}

bool AnyKeyDown() {
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k)
        if (Input::GetKeyDown(static_cast<Key>(k)))
            return true;
    return false;
}

// The centre of a node's rect in screen pixels from the top-left.
Vector2 CentreOf(const UiNode& node) {
    // The third component of 1 lets the matrix apply its translation.
    const glm::vec3 p = node.toScreen * glm::vec3(node.rect.Center(), 1);
    return FromTopLeft({p.x, p.y});
}

bool OnNavigationCanvas(const std::vector<UiNode>& nodes, const UiNode& node) {
    const UiNode* root = &node;
    while (root->parent >= 0)
        root = &nodes[static_cast<std::size_t>(root->parent)];
    const auto* canvas = root->object->GetComponent<Canvas>();
    return canvas && canvas->navigation;
}

// The way the arrow key pressed this frame points on the screen (y down), if any.
std::optional<Vector2> PressedDirection() {
    const std::pair<Key, Vector2> arrows[] = {
        {Key::Up, {0, -1}}, {Key::Down, {0, 1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    // With two arrows pressed in one frame, the earlier in this list wins.
    for (const auto& [key, direction] : arrows)
        if (Input::GetKeyDown(key))
            return direction;
    return std::nullopt;
}

struct Choice {
    Button* button;
    Vector2 at; ///< its centre, pixels from the top-left
};

// Where navigation starts: a button marked to be selected first, else the top-most row's
// left-most.
const Choice* First(const std::vector<Choice>& choices) {
    const auto first = std::min_element(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
        // Tuples compare left to right and false sorts before true, so the negation puts marked
        // buttons ahead; ties go to the smaller y, then the smaller x.
        return std::tuple(!a.button->selectFirst, a.at.y, a.at.x) <
               std::tuple(!b.button->selectFirst, b.at.y, b.at.x);
    });
    return first == choices.end() ? nullptr : &*first;
}

// The nearest choice within 75 degrees of `direction` from `from`, straying sideways counting
// double.
const Choice* Nearest(const std::vector<Choice>& choices, const Choice& from, Vector2 direction) {
    const Choice* best = nullptr;
    float bestScore = 0;
    for (const Choice& c : choices) {
        const Vector2 d = c.at - from.at;
        const float ahead = glm::dot(d, direction);
        // 0.25 is about the cosine of 75.5 degrees. The 1 pixel minimum also drops the starting
        // button itself, which lies at distance 0.
        if (ahead <= 1 || ahead < 0.25f * glm::length(d))
            continue;
        // The cross product with a unit direction is the sideways distance: going right, an offset
        // of (100, 30) scores 100 + 60 = 160 and loses to (150, 0) at 150.
        const float score = ahead + 2 * std::abs(d.x * direction.y - d.y * direction.x);
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

UiLayer::UiLayer(Engine& engine) : m_engine(engine) {}

UiLayer* UiLayer::Current() {
    return Engine::FindRunningSystem<UiLayer>();
}

UiLayer::Hit UiLayer::Find(Vector2 screenPos) const {
    const Vector2 p = FromTopLeft(screenPos);
    const std::vector<UiNode> nodes = UiLayout::Build(m_engine);
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const UiNode& node = nodes[i];
        // The nearest control at or above this node owns it.
        const UiNode* owner = &node;
        Component* control = ControlOn(*node.object);
        while (!control && owner->parent >= 0) {
            owner = &nodes[static_cast<std::size_t>(owner->parent)];
            control = ControlOn(*owner->object);
        }
        const Vector2 local = node.ToLocal(p);
        // A control's own node answers in the widened touch rect and needs no image there.
        if (control && owner == &node) {
            if (TouchRect(node).Contains(local) && CanAct(*control))
                return {control, false};
            continue;
        }
        // Other nodes count through an enabled image that takes pointers, within the exact rect.
        const Image* image = node.object->GetComponent<Image>();
        if (!image || !image->raycastTarget || !image->Enabled() || !node.rect.Contains(local))
            continue;
        // An image without an owner blocks the pointer. One inside a control, such as a button's
        // icon, passes the hit to that control, or is skipped when the control cannot act.
        if (!control)
            return {nullptr, true};
        if (CanAct(*control))
            return {control, false};
    }
    return {};
}

// Returns a copy, which outlives the node list and keeps the geometry of that moment.
std::optional<UiNode> UiLayer::NodeOf(const SceneObject& object) const {
    for (const UiNode& node : UiLayout::Build(m_engine))
        if (node.object == &object)
            return node;
    return std::nullopt;
}

Component* UiLayer::HitTest(Vector2 screenPos) const {
    return Find(screenPos).control;
}

// The result points into m_held, so adding or erasing a record makes it stale.
UiLayer::Held* UiLayer::HeldBy(int pointerId) {
    auto it = std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.id == pointerId; });
    return it == m_held.end() ? nullptr : &*it;
}

bool UiLayer::PointerDown(Vector2 screenPos, int pointerId) {
    if (pointerId >= 0) // a finger or the mouse, not a key
        Select(nullptr);
    // A second down without an up finishes the earlier hold first, so one id holds at most one
    // control.
    if (HeldBy(pointerId))
        PointerUp(screenPos, pointerId);
    const Hit hit = Find(screenPos);
    auto* field = dynamic_cast<InputField*>(hit.control);
    // Pressing the focused field again keeps its focus; pressing anything else, even empty space,
    // ends the edit.
    if (field != m_focus.Get())
        Unfocus();
    if (field)
        m_focus = field;
    if (auto* button = dynamic_cast<Button*>(hit.control)) {
        m_held.push_back({pointerId, button, {}, NodeOf(button->Owner())});
        button->Press();
    } else if (auto* slider = dynamic_cast<Slider*>(hit.control)) {
        m_held.push_back({pointerId, {}, slider, {}});
        // The slider jumps to the pointer at once, without waiting for a move.
        Drag(*slider, screenPos);
    }
    return hit.control || hit.blocked;
}

void UiLayer::PointerMove(Vector2 screenPos, int pointerId) {
    if (Held* h = HeldBy(pointerId))
        if (Slider* s = h->slider.Get(); s && s->CanDrag())
            Drag(*s, screenPos);
}

void UiLayer::PointerUp(Vector2 screenPos, int pointerId) {
    Held* h = HeldBy(pointerId);
    if (!h)
        return;
    // Copied because the erase invalidates h. The record goes before the button is told, so
    // whatever the release triggers no longer finds this pointer held.
    const Held held = *h;
    std::erase_if(m_held, [&](const Held& x) { return x.id == pointerId; });
    if (Button* b = held.button.Get()) {
        // A release counts where the button stood when pressed, even if it has since moved or
        // changed size, as well as where it is now.
        const bool wherePressed =
            held.pressedAt &&
            TouchRect(*held.pressedAt).Contains(held.pressedAt->ToLocal(FromTopLeft(screenPos)));
        if (wherePressed || Find(screenPos).control == b)
            b->Release();
        else
            b->ReleaseOutside();
    }
}

void UiLayer::Drag(Slider& slider, Vector2 screenPos) const {
    const Vector2 p = FromTopLeft(screenPos);
    for (const UiNode& node : UiLayout::Build(m_engine))
        if (node.object == &slider.Owner()) {
            const Vector2 local = node.ToLocal(p);
            // With a rect from x 20 to 220, a pointer at 70 gives 50 / 200 = 0.25;
            // SetNormalizedValue clamps positions past the ends. The floor avoids dividing by a
            // zero width.
            slider.SetNormalizedValue((local.x - node.rect.min.x) / std::max(node.rect.Width(), 1e-6f));
            return;
        }
}

void UiLayer::TextInput(std::string_view utf8) {
    if (InputField* f = Focused())
        f->Append(utf8);
}

void UiLayer::Backspace() {
    if (InputField* f = Focused())
        f->Backspace();
}

void UiLayer::Submit() {
    Unfocus();
}

// A focused field that cannot be edited gets no input but stays in m_focus, so Unfocus still ends
// its edit.
InputField* UiLayer::Focused() const {
    InputField* f = m_focus.Get();
    return f && f->CanEdit() ? f : nullptr;
}

void UiLayer::Unfocus() {
    // Focus is cleared before EndEdit runs, so a binding that unfocuses again finds nothing to
    // end.
    if (InputField* f = std::exchange(m_focus, {}).Get())
        f->EndEdit();
}

void UiLayer::ReleaseAll() {
    m_shortcutsHeld.clear();
    // The list is emptied before the buttons are told, so calls made from ReleaseOutside find
    // nothing held.
    const std::vector<Held> held = std::exchange(m_held, {});
    for (const Held& h : held)
        if (Button* b = h.button.Get())
            b->ReleaseOutside();
}

void UiLayer::BeginFrame() {
    // Runs even while a field has focus, so a key let go after focus moved does not leave its
    // button held.
    ReleaseShortcuts();
    if (Focused() || !AnyKeyDown())
        return;
    const std::vector<UiNode> nodes = UiLayout::Build(m_engine);
    PressShortcuts(nodes);
    Navigate(nodes);
}

void UiLayer::ReleaseShortcuts() {
    // Goes backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = m_shortcutsHeld.size(); i-- > 0;) {
        const ShortcutHeld held = m_shortcutsHeld[i];
        if (Input::GetKey(held.key))
            continue;
        m_shortcutsHeld.erase(m_shortcutsHeld.begin() + static_cast<std::ptrdiff_t>(i));
        PointerUp(held.at, ShortcutPointer(held.key));
    }
}

void UiLayer::PressShortcuts(const std::vector<UiNode>& nodes) {
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) { // top-most first
        const auto* button = node->object->GetComponent<Button>();
        if (!button)
            continue;
        for (Key key : button->shortcuts) {
            // Once a key holds a button it presses no other, so a shared shortcut goes to the
            // top-most button a tap reaches.
            if (!Input::GetKeyDown(key) || HeldBy(ShortcutPointer(key)))
                continue;
            const Vector2 at = CentreOf(*node);
            if (TapReaches(*button, at))
                PressWithKey(key, at);
        }
    }
}

bool UiLayer::TapReaches(const Button& button, Vector2 at) const {
    // A key works where a tap would: m_cover, when set, can veto the point, and another control or
    // a blocking image on top takes it.
    return !(m_cover && m_cover(at)) && Find(at).control == &button;
}

void UiLayer::PressWithKey(Key key, Vector2 at) {
    PointerDown(at, ShortcutPointer(key));
    m_shortcutsHeld.push_back({key, at});
}

void UiLayer::Navigate(const std::vector<UiNode>& nodes) {
    // Gathered afresh on each call, so a selected button that is now hidden or covered drops out
    // and the next arrow starts from First.
    std::vector<Choice> choices;
    for (const UiNode& node : nodes) {
        auto* button = node.object->GetComponent<Button>();
        if (!button || !OnNavigationCanvas(nodes, node))
            continue;
        const Vector2 at = CentreOf(node);
        if (TapReaches(*button, at))
            choices.push_back({button, at});
    }
    const auto current = std::find_if(choices.begin(), choices.end(),
                                      [this](const Choice& c) { return c.button == m_selected.Get(); });
    if (const std::optional<Vector2> direction = PressedDirection()) {
        const Choice* next =
            current == choices.end() ? First(choices) : Nearest(choices, *current, *direction);
        if (next)
            Select(next->button);
        // An arrow ends the step even when no button lies that way; the selection then stays, and
        // Enter in the same frame is not looked at.
        return;
    }
    if (current == choices.end())
        return;
    for (Key key : {Key::Enter, Key::PadA})
        if (Input::GetKeyDown(key) && !HeldBy(ShortcutPointer(key))) {
            PressWithKey(key, current->at);
            return;
        }
}

void UiLayer::Select(Button* button) {
    // The old button is cleared first, so selecting the same one again leaves it selected.
    if (Button* old = m_selected.Get())
        old->SetSelected(false);
    m_selected = button;
    if (button)
        button->SetSelected(true);
}

void UiLayer::OnAppState(bool foreground) {
    if (!foreground)
        ReleaseAll();
}

} // namespace bg
