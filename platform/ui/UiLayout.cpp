/*
 * Turns the live canvases into a flat list of rects and screen mappings. `Build` picks the
 * canvases with none above them, sorts them and pushes one root node for each; `LayoutChildren`
 * then appends the active objects below, composing each mapping from its parent's. Nodes name
 * their parent by index, so a parent has to be in the list before its children are laid out.
 */
#include "platform/ui/UiLayout.h"

#include "platform/core/Engine.h"
#include "platform/core/LiveComponents.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace bg {
namespace {

glm::mat3 Translation(Vector2 t) {
    glm::mat3 m(1);
    m[2] = glm::vec3(t, 1);
    return m;
}

// Scales first, then turns anticlockwise (y up): 90 degrees with scale (2, 1) sends (1, 0) to (0,
// 2).
glm::mat3 RotationScale(float degrees, Vector2 scale) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

void LayoutChildren(std::vector<UiNode>& out, int parentIndex) {
    const SceneObject& parent = *out[static_cast<std::size_t>(parentIndex)].object;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        SceneObject& child = parent.Child(i);
        if (!child.ActiveInHierarchy())
            continue;
        // Fetched anew for each child, since the pushes below may move the vector's storage and
        // leave an older reference dangling.
        const UiNode& p = out[static_cast<std::size_t>(parentIndex)];
        UiNode node{&child, p.rect, p.toScreen, parentIndex};
        if (const UiRect* r = child.GetComponent<UiRect>(); r && r->Enabled()) {
            const Transform& t = child.GetTransform();
            const Vector3 scale = t.LocalScale();
            // Read from right to left: scale and turn about the pivot, move the pivot to its place
            // in the parent, then apply the parent's own mapping.
            node.toScreen = p.toScreen * Translation(r->PivotIn(p.rect)) *
                            RotationScale(t.LocalEulerAngles().z, {scale.x, scale.y});
            node.rect = r->LocalRect(p.rect);
        }
        // Has to come before the recursion, so that rects the slider sets on objects below it are
        // read with their new values.
        if (Slider* s = child.GetComponent<Slider>())
            s->UpdateVisuals();
        out.push_back(node);
        LayoutChildren(out, static_cast<int>(out.size()) - 1);
    }
}

bool UnderCanvas(const SceneObject& o) {
    // Starts at the parent, as the object's own canvas must not count.
    for (const SceneObject* p = o.Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>())
            return true;
    return false;
}

} // namespace

Vector2 UiNode::ToLocal(Vector2 screenPoint) const {
    const glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screenPoint, 1);
    return {p.x, p.y};
}

float UiNode::PixelScale() const {
    return glm::length(glm::vec2(toScreen[0]));
}

std::vector<UiNode> UiLayout::Build(const std::vector<Scene*>& scenes) {
    // Layouts are built several times a frame (drawing, pointers); the walk for canvases is kept
    // for all of them until a component comes live.
    static LiveComponents live([](const Component& c) { return dynamic_cast<const Canvas*>(&c) != nullptr; });
    std::vector<Canvas*> canvases;
    for (Component* c : live.Of(scenes)) {
        auto* canvas = static_cast<Canvas*>(c);
        // An object's first canvas is the one it lays out with.
        if (canvas->Owner().GetComponent<Canvas>() == canvas && !UnderCanvas(canvas->Owner()))
            canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    const Vector2 screen = Screen::Size();
    const Rect safe = Screen::SafeArea();
    std::vector<UiNode> out;
    for (Canvas* c : canvases) {
        const float scale = c->ScaleFactor(screen);
        // Canvas point p lands on safe.min + scale * p: with safe.min (0, 40) and scale 2, (100,
        // 10) becomes (200, 60).
        glm::mat3 toScreen = Translation(safe.min);
        toScreen[0][0] = toScreen[1][1] = scale;
        out.push_back({&c->Owner(), c->CanvasRect(safe, screen), toScreen, -1});
        LayoutChildren(out, static_cast<int>(out.size()) - 1);
    }
    return out;
}

std::vector<UiNode> UiLayout::Build(Engine& engine) {
    return Build({&engine.ActiveScene(), &engine.KeptScene()});
}

} // namespace bg
