/*
 * Checks UiLayout::Build, which turns the canvases of a scene into a flat list of nodes in draw
 * order, each with a rect and a transform to screen pixels. Tests build elements with the
 * UiTestScene helpers, call Build again after a change, look up a node with NodeOf and compare its
 * corners through ScreenRect and ExpectRect. Screen pixels here have y up. Canvas scaling is also
 * checked on its own, without a scene.
 */
#include "platform/ui/UiLayout.h"

#include "tests/ui/UiTestScene.h"

namespace bg::test {
namespace {

// Maps two opposite corners and sorts them, so a transform that flips an axis still gives min
// below max. That is the true box only when nothing is rotated, as two corners do not bound a
// turned rect.
Rect ScreenRect(const UiNode& n) {
    const glm::vec3 a = n.toScreen * glm::vec3(n.rect.min, 1);
    const glm::vec3 b = n.toScreen * glm::vec3(n.rect.max, 1);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// The reference points into `nodes`. A Build() result passed in directly lives until the end of
// the full expression, long enough for ScreenRect, which returns a copy; do not keep the reference
// beyond it.
const UiNode& NodeOf(const std::vector<UiNode>& nodes, const SceneObject& o) {
    for (const UiNode& n : nodes)
        if (n.object == &o)
            return n;
    throw std::runtime_error("no node for " + o.Name());
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

using UiLayoutTest = UiTestScene;

TEST_F(UiLayoutTest, AnchorsPivotAndOffsetsPlaceRectsInTheParent) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected; // screen pixels, y up, on a 1920x1080 screen
    };
    // The anchors mark a box in the 1920x1080 parent, and the size is added to that box.
    // Bottom-right: the pivot lands at (1920 - 10, 0 + 10) and the rect reaches 100 left and 50 up
    // from it. Margins: 1920 - 100 = 1820 wide about the centre, so x runs 50..1870.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{860, 490}, {1060, 590}}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {40, -30}, {300, 80}, {{40, 970}, {340, 1050}}},
        {"bottom-right, pivot 1,0", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {{1810, 10}, {1910, 60}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -40},
         {{50, 20}, {1870, 1060}}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -20},
         {-40, 120},
         {{20, 940}, {1900, 1060}}},
        {"half anchors",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 60},
         {{480, 510}, {1440, 570}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Element(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(ScreenRect(NodeOf(UiLayout::Build(engine), o)), c.expected);
        o.SetActive(false);
    }
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    SceneObject& panel = Element("Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    // The panel covers 100..500 by 100..300; a size of -20 on stretched anchors takes 10 off each
    // side.
    SceneObject& fill = Element("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, &panel);
    SceneObject& corner = Element("Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}, &panel);
    ExpectRect(ScreenRect(NodeOf(UiLayout::Build(engine), fill)), {{110, 110}, {490, 290}});
    ExpectRect(ScreenRect(NodeOf(UiLayout::Build(engine), corner)), {{450, 250}, {500, 300}});

    // Scaling the panel about its pivot (its bottom-left corner) scales the children with it.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    // Twice as large from (100, 100), the panel ends at (900, 500) and the 50-unit corner is 100
    // pixels wide.
    ExpectRect(ScreenRect(NodeOf(UiLayout::Build(engine), corner)), {{800, 400}, {900, 500}});
}

TEST_F(UiLayoutTest, CanvasScaleBlendsWidthAndHeightMatchInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // At 2400x1080 the width ratio is 1.25 and the height ratio 1. Halfway in log space is
    // 1.25^0.5 * 1^0.5, about 1.118, where a plain average would give 1.125; the 1e-4 tolerance
    // tells them apart.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},  {{1280, 720}, 0.0f, 2.0f / 3}, {{1280, 720}, 1.0f, 2.0f / 3},
        {{2400, 1080}, 0.0f, 1.25f}, {{2400, 1080}, 1.0f, 1.0f},    {{2400, 1080}, 0.5f, std::sqrt(1.25f)},
        {{1080, 1920}, 0.5f, 1.0f},  {{3840, 2160}, 0.3f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        Canvas canvasInfo;
        canvasInfo.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvasInfo.ScaleFactor(c.screen), c.scale, 1e-4f);
    }
}

TEST_F(UiLayoutTest, CanvasKeepsToTheSafeAreaAndScalesToTheScreen) {
    // A 2400x1080 phone with a notch on the left and a rounded corner strip on the right.
    Screen::Set({2400, 1080}, 2.5f, {{120, 0}, {2320, 1080}});
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1; // scale 1: height matches
    SceneObject& topRight = Element("TopRight", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    SceneObject& bottomLeft = Element("BottomLeft", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    const auto nodes = UiLayout::Build(engine);
    ExpectRect(ScreenRect(NodeOf(nodes, topRight)), {{2220, 980}, {2320, 1080}});
    ExpectRect(ScreenRect(NodeOf(nodes, bottomLeft)), {{120, 0}, {220, 100}});

    // On a smaller screen everything shrinks by the canvas scale, still inside the safe area.
    Screen::Set({1200, 540}, 1.25f, {{60, 0}, {1160, 540}});
    // 540 / 1080 halves the scale, so 100 units are 50 pixels, measured back from the safe edge at
    // 1160.
    ExpectRect(ScreenRect(NodeOf(UiLayout::Build(engine), topRight)), {{1110, 490}, {1160, 540}});
}

TEST_F(UiLayoutTest, DrawOrderFollowsCanvasSortOrderThenHierarchy) {
    SceneObject& a = Box("A", {100, 100}, {10, 10});
    SceneObject& a1 = Box("A1", {100, 100}, {10, 10}, &a);
    SceneObject& b = Box("B", {100, 100}, {10, 10});
    SceneObject& hidden = Box("Hidden", {100, 100}, {10, 10});
    hidden.SetActive(false);
    SceneObject& overlay = Create("Overlay");
    overlay.AddComponent<Canvas>().sortOrder = 5;
    SceneObject& top = Box("Top", {100, 100}, {10, 10}, &overlay);
    SceneObject& under = Create("Under");
    under.AddComponent<Canvas>().sortOrder = -1;
    // A canvas inside a canvas is an ordinary element of the outer one.
    SceneObject& nested = Create("Nested", &b);
    nested.AddComponent<Canvas>().sortOrder = 100;

    std::vector<std::string> order;
    // Parents come before their children and siblings keep their hierarchy order; an inactive
    // object gets no node.
    for (const UiNode& n : UiLayout::Build(engine))
        order.push_back(n.object->Name());
    EXPECT_EQ(order,
              (std::vector<std::string>{"Under", "Canvas", "A", "A1", "B", "Nested", "Overlay", "Top"}));
    (void)a1;
    (void)top;
}

} // namespace
} // namespace bg::test
