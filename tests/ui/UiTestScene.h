#pragma once
// A live engine with a 1920x1080 canvas, for layout and pointer tests.

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/UiRect.h"
#include "tests/support/SceneTest.h"

namespace bg::test {

class UiTestScene : public SceneTest {
protected:
    UiTestScene() {
        RegisterUiClasses(Registry::Global());
        Screen::Set({1920, 1080});
        canvas = &Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~UiTestScene() override { Screen::Set({1280, 720}); }

    /// A child of `parent` (the canvas by default) placed by anchors like UiRect.
    SceneObject& Element(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 position, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject& o = Create(name, parent ? parent : canvas);
        UiRect& r = o.AddComponent<UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    /// A centred box of `size` around `center` (canvas units from the bottom-left).
    SceneObject& Box(const std::string& name, Vector2 center, Vector2 size, SceneObject* parent = nullptr) {
        return Element(name, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size, parent);
    }
    Button& ButtonAt(const std::string& name, Vector2 center, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject& o = Box(name, center, size, parent);
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    /// Window coordinates (top-left origin) of a canvas point, at the canvas's 1:1 scale.
    static Vector2 Window(Vector2 canvasPoint) { return {canvasPoint.x, 1080 - canvasPoint.y}; }

    SceneObject* canvas = nullptr;
};

} // namespace bg::test
