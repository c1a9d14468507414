/*
 * Drives a UiLayer over a live scene with pointer, key, text and app-state calls, and checks which
 * control answers. Tests place controls in canvas units with a bottom-left origin and convert
 * points with Window() before handing them to the layer. Bindings mostly end at a Panel on the
 * object "Logic", whose list of calls shows what ran and in what order. Key state lives in the
 * global Input, so the tests that set keys also reset it, and a full key frame is ui.BeginFrame()
 * followed by Input::EndFrame().
 */
#include "platform/ui/UiLayer.h"
#include "platform/core/Registry.h"

#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestScene.h"

#include <functional>
#include <utility>

namespace bg::test {
namespace {

/// Records the operations buttons and other controls call on it.
class Panel : public Behaviour {
public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Choose(const std::string& what) { calls.push_back("Choose " + what); }
    void Down() { calls.push_back("Down"); }
    void Up() { calls.push_back("Up"); }
    static void Describe(ClassBuilder<Panel>& c) {
        c.Operation("Open", &Panel::Open)
            .Operation("Choose", &Panel::Choose)
            .Operation("Down", &Panel::Down)
            .Operation("Up", &Panel::Up);
    }
};

// Holds the layer under test and the panel its bindings call. The class is registered under the
// same name that Bind() writes into a binding, since a binding names its operation by class and
// operation.
class UiLayerTest : public UiTestScene {
protected:
    UiLayerTest() : ui(engine) {
        Registry::Global().Add<Panel>("PanelForUiTest");
        panel = &Create("Logic").AddComponent<Panel>();
    }
    void Bind(std::vector<ButtonBinding>& list, const std::string& op, const std::string& arg = "") {
        list.push_back({&panel->Owner(), "PanelForUiTest", op, arg});
    }

    UiLayer ui;
    Panel* panel = nullptr;
};

TEST_F(UiLayerTest, PointerReachesTheTopMostControlThatCanAct) {
    Button& below = ButtonAt("Below", {500, 500}, {200, 200});
    Button& above = ButtonAt("Above", {500, 500}, {200, 200}); // later sibling: drawn on top
    Button& other = ButtonAt("Other", {1500, 500}, {200, 200});
    const Vector2 centre = Window({500, 500});

    EXPECT_EQ(ui.HitTest(centre), &above);
    // Above keeps its Image through the next steps, yet Below is hit: a control's own image does
    // not block the pointer once the control cannot act.
    above.interactable = false;
    EXPECT_EQ(ui.HitTest(centre), &below) << "a button that cannot fire lets the pointer through";
    above.interactable = true;
    above.SetEnabled(false);
    EXPECT_EQ(ui.HitTest(centre), &below);
    above.SetEnabled(true);
    above.Owner().SetActive(false);
    EXPECT_EQ(ui.HitTest(centre), &below);
    below.Owner().SetActive(false);
    EXPECT_EQ(ui.HitTest(centre), nullptr);
    EXPECT_EQ(ui.HitTest(Window({1500, 500})), &other);
    EXPECT_EQ(ui.HitTest(Window({1000, 500})), nullptr);
}

TEST_F(UiLayerTest, ImagesBlockUnlessTheyBelongToTheControl) {
    Button& button = ButtonAt("Play", {500, 500}, {300, 120});
    Box("Icon", {0, 0}, {40, 40}, &button.Owner()).AddComponent<Image>(); // inside the button
    EXPECT_EQ(ui.HitTest(Window({500, 500})), &button);

    SceneObject& dialog = Box("DialogBackdrop", {960, 540}, {1920, 1080});
    Image& backdrop = dialog.AddComponent<Image>();
    EXPECT_EQ(ui.HitTest(Window({500, 500})), nullptr) << "a modal backdrop stops the pointer";
    // Down returns true though no control was hit: the backdrop has used up the pointer.
    EXPECT_TRUE(ui.PointerDown(Window({500, 500})));
    EXPECT_FALSE(button.IsPressed());
    ui.PointerUp(Window({500, 500}));

    backdrop.raycastTarget = false;
    EXPECT_EQ(ui.HitTest(Window({500, 500})), &button);
}

TEST_F(UiLayerTest, SmallControlsAnswerWithinFortyEightDp) {
    // Only 20 units wide, so its own edge is 10 from the centre. At 1 pixel per dp x = 423 still
    // hits and 425 misses; at 2 the edge moves out to 448, so 447 hits and 449 misses.
    Button& tiny = ButtonAt("Tiny", {400, 400}, {20, 20});
    for (const float ppd : {1.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "pixels per dp " << ppd);
        Screen::Set({1920, 1080}, ppd);
        const float reach = 24 * ppd; // half of 48 dp, in pixels (the canvas is 1:1 here)
        EXPECT_EQ(ui.HitTest(Window({400 + reach - 1, 400})), &tiny);
        EXPECT_EQ(ui.HitTest(Window({400, 400 - reach + 1})), &tiny);
        EXPECT_EQ(ui.HitTest(Window({400 + reach + 1, 400})), nullptr);
    }
}

TEST_F(UiLayerTest, PressReleaseAndClickRunTheirBindings) {
    Button& b = ButtonAt("Shop", {500, 500}, {200, 200});
    Bind(b.onPress, "Down");
    Bind(b.onRelease, "Up");
    Bind(b.onClick, "Choose", "bus3");

    ui.PointerDown(Window({500, 500}));
    EXPECT_TRUE(b.IsPressed());
    // Ten units off the press point is still inside the 400..600 box, so this counts as a click;
    // onRelease runs before onClick.
    ui.PointerUp(Window({510, 490}));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Down", "Up", "Choose bus3"}));

    // Sliding off before letting go releases without a click.
    panel->calls.clear();
    ui.PointerDown(Window({500, 500}));
    ui.PointerUp(Window({1500, 900}));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Down", "Up"}));
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(UiLayerTest, AButtonThatShrinksWhenPressedStillClicksWhereItWasPressed) {
    // Spans x 200..800. Halved about its centre it spans 350..650, so the release at 780 lies
    // outside the shrunken button and yet must still click.
    Button& b = ButtonAt("Card", {500, 500}, {600, 100});
    Bind(b.onClick, "Open");
    ui.PointerDown(Window({780, 500})); // near the right end, as on an EDIT label
    b.Owner().GetTransform().SetLocalScale(Vector3(0.5f, 0.5f, 1));
    ui.PointerUp(Window({780, 500}));
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Open"}));
}

TEST_F(UiLayerTest, FingersHoldSeveralButtonsAtOnce) {
    Button& gas = ButtonAt("Gas", {1700, 200}, {200, 200});
    Button& brake = ButtonAt("Brake", {200, 200}, {200, 200});
    // The last argument is the pointer's id. Down and up are paired by it, so lifting finger 2
    // leaves finger 1's button held.
    ui.PointerDown(Window({1700, 200}), 1);
    ui.PointerDown(Window({200, 200}), 2);
    EXPECT_TRUE(gas.IsPressed());
    EXPECT_TRUE(brake.IsPressed());
    ui.PointerUp(Window({200, 200}), 2);
    EXPECT_TRUE(gas.IsPressed());
    EXPECT_FALSE(brake.IsPressed());
    ui.OnAppState(false); // going to the background lets go
    EXPECT_FALSE(gas.IsPressed());
}

// A pedal whose look (a child "Face", its graphic) and drive (elsewhere) both answer its press.
TEST_F(UiLayerTest, AButtonShownHeldRunsOnlyItsLooksBindingsAndStaysDownWhileAFingerComesAndGoes) {
    Button& pedal = ButtonAt("Gas", {1700, 200}, {200, 300});
    SceneObject& face = Box("Face", {100, 150}, {200, 300}, &pedal.Owner());
    pedal.targetGraphic = &face.AddComponent<Image>();
    Panel& look = face.AddComponent<Panel>();
    // Both events get two bindings, first to the face's own Panel and then to the one on Logic, so
    // the two call lists tell the look from the drive.
    for (auto [list, op] : {std::pair{&pedal.onPress, "Down"}, std::pair{&pedal.onRelease, "Up"}}) {
        list->push_back({&face, "PanelForUiTest", op, ""});
        Bind(*list, op);
    }
    using Calls = std::vector<std::string>;
    const Vector2 onPedal = Window({1700, 200});
    struct Step {
        const char* what;
        std::function<void()> act;
        Calls look;
        Calls drive;
        bool looksHeld;
    };
    // A real press runs both lists even when the pedal already looks held. On release the look
    // goes Up and then Down again, as ShowHeld is still in force, while the drive gets Up only.
    // Repeating ShowHeld, or changing it under a finger, runs nothing. The request made while
    // hidden is not kept: were it remembered, the call once back would be a repeat and run
    // nothing.
    const std::vector<Step> steps = {
        {"shown held", [&] { pedal.ShowHeld(true); }, {"Down"}, {}, true},
        {"shown held again", [&] { pedal.ShowHeld(true); }, {}, {}, true},
        {"a finger presses too", [&] { ui.PointerDown(onPedal); }, {"Down"}, {"Down"}, true},
        {"the finger lets go", [&] { ui.PointerUp(onPedal); }, {"Up", "Down"}, {"Up"}, true},
        {"shown let go", [&] { pedal.ShowHeld(false); }, {"Up"}, {}, false},
        {"a finger presses", [&] { ui.PointerDown(onPedal); }, {"Down"}, {"Down"}, true},
        {"shown held under it", [&] { pedal.ShowHeld(true); }, {}, {}, true},
        {"shown let go under it", [&] { pedal.ShowHeld(false); }, {}, {}, true},
        {"the finger lets go", [&] { ui.PointerUp(onPedal); }, {"Up"}, {"Up"}, false},
        {"shown held while hidden",
         [&] { pedal.Owner().SetActive(false), pedal.ShowHeld(true); },
         {},
         {},
         false},
        {"shown held once back",
         [&] { pedal.Owner().SetActive(true), pedal.ShowHeld(true); },
         {"Down"},
         {},
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(look.calls, step.look);
        EXPECT_EQ(panel->calls, step.drive);
        EXPECT_EQ(pedal.LooksHeld(), step.looksHeld);
        EXPECT_EQ(pedal.CurrentTint() == pedal.pressedColor, step.looksHeld);
        look.calls.clear();
        panel->calls.clear();
    }
}

TEST_F(UiLayerTest, ShortcutKeysWorkTheButtonAsAFingerOnItsCentreWould) {
    // Key state is global; without this a key left down elsewhere could press the button.
    Input::Reset();
    Button& engineButton = ButtonAt("Engine", {500, 500}, {200, 200});
    engineButton.shortcuts = {Key::E, Key::PadX};
    Bind(engineButton.onClick, "Choose", "engine");
    // The layer reads the keys first and Input closes its frame afterwards, so a tap that began
    // and ended since the last frame is still there to be read.
    const auto frame = [this] {
        ui.BeginFrame();
        Input::EndFrame();
    };

    Input::SetKey(Key::PadX, true);
    frame();
    EXPECT_TRUE(engineButton.IsPressed());
    frame();
    EXPECT_TRUE(engineButton.IsPressed()) << "held while the key is";
    Input::SetKey(Key::PadX, false);
    frame();
    EXPECT_FALSE(engineButton.IsPressed());
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Choose engine"}));

    panel->calls.clear();
    Input::SetKey(Key::E, true); // a tap: down and up before the frame
    Input::SetKey(Key::E, false);
    // One frame presses for the tap and the next releases, which makes the click.
    frame();
    frame();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Choose engine"}));

    panel->calls.clear();
    Input::SetKey(Key::W, true);
    frame();
    Input::SetKey(Key::W, false);
    frame();
    EXPECT_TRUE(panel->calls.empty()) << "only its own keys";

    // The button's centre is at x = 500, under the cover. Setting an empty function afterwards
    // takes the cover away again.
    ui.SetCover([](Vector2 at) { return at.x < 960; }); // an ad over the left half of the screen
    Input::SetKey(Key::E, true);
    frame();
    Input::SetKey(Key::E, false);
    frame();
    EXPECT_TRUE(panel->calls.empty()) << "a layer over the UI that covers the button takes the key";
    ui.SetCover({});

    // Stays to the end of the test, so the checks that need a reachable button come before it.
    SceneObject& dialog = Box("DialogBackdrop", {960, 540}, {1920, 1080});
    dialog.AddComponent<Image>();
    Input::SetKey(Key::E, true);
    frame();
    Input::SetKey(Key::E, false);
    frame();
    EXPECT_TRUE(panel->calls.empty()) << "a dialog over the button takes the key";
    Input::Reset();
}

TEST_F(UiLayerTest, ArrowKeysSelectAmongTheReachableButtonsOfANavigationCanvasAndEnterWorksIt) {
    // A menu of three: Play above Settings, Shop to the right of Settings, and Hidden beneath a
    // dialog's backdrop.
    Input::Reset();
    // Arrow selection works only on a canvas with navigation on; the end of the test turns it off
    // to show that.
    canvas->GetComponent<Canvas>()->navigation = true;
    Button& play = ButtonAt("Play", {500, 700}, {300, 100});
    Button& settings = ButtonAt("Settings", {500, 500}, {300, 100});
    Button& shop = ButtonAt("Shop", {1000, 480}, {300, 100});
    Bind(play.onClick, "Choose", "play");
    Bind(shop.onClick, "Choose", "shop");
    // Runs a whole tap. Two frames are needed because the press and the release are acted on in
    // separate frames.
    const auto tap = [this](Key key) {
        Input::SetKey(key, true);
        Input::SetKey(key, false);
        ui.BeginFrame();
        Input::EndFrame();
        ui.BeginFrame(); // released: a click
        Input::EndFrame();
    };

    tap(Key::Down);
    EXPECT_TRUE(play.IsSelected()) << "the first press selects the top-left button";
    tap(Key::Down);
    EXPECT_TRUE(settings.IsSelected());
    EXPECT_FALSE(play.IsSelected());
    tap(Key::Right);
    EXPECT_TRUE(shop.IsSelected());
    tap(Key::Right);
    EXPECT_TRUE(shop.IsSelected()) << "nothing further right: it stays";
    tap(Key::Left);
    EXPECT_TRUE(settings.IsSelected());
    // Shop's centre is 20 lower than that of Settings but 500 to the right.
    tap(Key::Down);
    EXPECT_TRUE(settings.IsSelected()) << "Shop, a little lower but far to the right, is not below";
    tap(Key::Right);
    tap(Key::Enter);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Choose shop"}));

    // This also clicks Play, which is bound, so the list is cleared before the next check.
    ui.PointerDown(Window({500, 700}));
    ui.PointerUp(Window({500, 700}));
    EXPECT_FALSE(shop.IsSelected()) << "a pointer ends the selection";
    panel->calls.clear();
    tap(Key::PadA);
    EXPECT_TRUE(panel->calls.empty()) << "nothing selected, nothing to work";
    shop.selectFirst = true;
    tap(Key::Up);
    EXPECT_TRUE(shop.IsSelected()) << "a panel's main choice is where navigation starts";
    shop.selectFirst = false;

    // Reaches from y = 0 to 600, so Settings (450..550) and Shop (430..530) are covered and Play
    // (650..750) is clear.
    SceneObject& dialog = Box("DialogBackdrop", {960, 300}, {1920, 600}); // over Settings and Shop
    dialog.AddComponent<Image>();
    tap(Key::Down);
    EXPECT_TRUE(play.IsSelected()) << "the selected button under the dialog gives way";
    tap(Key::Down);
    EXPECT_TRUE(play.IsSelected()) << "covered buttons cannot be reached";

    canvas->GetComponent<Canvas>()->navigation = false;
    ui.PointerDown(Window({1800, 1000})); // on nothing: only ends the selection
    ui.PointerUp(Window({1800, 1000}));
    tap(Key::Down);
    EXPECT_FALSE(play.IsSelected()) << "where the arrows drive, they select nothing";
    Input::Reset();
}

TEST_F(UiLayerTest, DraggingASliderSetsItsValueFromThePointer) {
    // Spans x 460..1460, so x = 710 is 250 / 1000 = 0.25 of the way and gives 2.5 on the 0..10
    // range.
    SceneObject& track = Box("Volume", {960, 540}, {1000, 40});
    Slider& slider = track.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    Bind(slider.onValueChanged, "Choose", "volume");
    // Starts stretched over the whole track; the slider shows its value by moving anchorMax.x.
    SceneObject& fill = Element("Fill", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, &track);
    slider.fillRect = fill.GetComponent<UiRect>();

    ui.PointerDown(Window({460 + 250, 540})); // a quarter of the way along
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    EXPECT_FLOAT_EQ(fill.GetComponent<UiRect>()->anchorMax.x, 0.25f);
    ui.PointerMove(Window({5000, 900})); // past the end: clamped
    EXPECT_FLOAT_EQ(slider.value, 10);
    ui.PointerUp(Window({5000, 900}));
    ui.PointerMove(Window({460, 540})); // no longer held
    EXPECT_FLOAT_EQ(slider.value, 10);
    // One call for the down and one for the drag; the release and the later move changed nothing.
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Choose volume", "Choose volume"}));

    slider.wholeNumbers = true;
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value, 3);
}

TEST_F(UiLayerTest, FocusedInputFieldTakesTypingUntilEditingEnds) {
    SceneObject& box = Box("Name", {960, 540}, {600, 80});
    box.AddComponent<Image>();
    InputField& field = box.AddComponent<InputField>();
    Text& label = Create("Text", &box).AddComponent<Text>();
    SceneObject& hint = Create("Placeholder", &box);
    hint.AddComponent<Text>();
    field.textComponent = &label;
    field.placeholder = hint.GetComponent<Text>();
    field.characterLimit = 6;
    Bind(field.onEndEdit, "Open");
    field.SetText("");

    ui.TextInput("ignored");
    EXPECT_EQ(field.text, "");
    ui.PointerDown(Window({960, 540}));
    ui.PointerUp(Window({960, 540}));
    EXPECT_EQ(ui.Focused(), &field);
    // Three characters but four bytes in UTF-8. With " Ki" the field is at its limit of 6, so "m!"
    // is dropped whole.
    ui.TextInput("Zoë");
    ui.TextInput(" Ki");
    ui.TextInput("m!");
    EXPECT_EQ(field.text, "Zoë Ki") << "the limit counts characters, not bytes";
    EXPECT_EQ(label.text, "Zoë Ki");
    EXPECT_FALSE(hint.ActiveSelf());
    // Takes off i, K, the space and then ë, whose two bytes must go together.
    for (int i = 0; i < 4; ++i)
        ui.Backspace();
    EXPECT_EQ(field.text, "Zo");
    ui.Submit();
    EXPECT_EQ(ui.Focused(), nullptr);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Open"}));

    // A pointer down elsewhere also ends editing.
    ui.PointerDown(Window({960, 540}));
    ui.PointerDown(Window({100, 100}), 1);
    EXPECT_EQ(ui.Focused(), nullptr);
    EXPECT_EQ(panel->calls.size(), 2u);

    // Keys typed into a field work no buttons.
    Button& pause = ButtonAt("Pause", {1700, 100}, {100, 100});
    pause.shortcuts = {Key::P};
    ui.PointerDown(Window({960, 540}));
    ui.PointerUp(Window({960, 540}));
    Input::Reset();
    // The tap above focused the field, so the shortcut must not fire while it has the keyboard.
    Input::SetKey(Key::P, true);
    ui.BeginFrame();
    EXPECT_FALSE(pause.IsPressed());
    Input::Reset();
}

TEST_F(UiLayerTest, HigherCanvasTakesThePointerFirst) {
    Button& menu = ButtonAt("Menu", {500, 500}, {200, 200});
    SceneObject& popupCanvas = Create("Popup");
    popupCanvas.AddComponent<Canvas>().sortOrder = 10;
    Button& ok = ButtonAt("Ok", {500, 500}, {200, 200}, &popupCanvas);
    EXPECT_EQ(ui.HitTest(Window({500, 500})), &ok);
    // The order is read at the hit test, so a change shows at once.
    popupCanvas.GetComponent<Canvas>()->sortOrder = -10;
    EXPECT_EQ(ui.HitTest(Window({500, 500})), &menu);
}

TEST_F(UiLayerTest, ButtonBindingsReportMissingTargetsAndOperations) {
    Button& b = ButtonAt("Broken", {500, 500}, {200, 200});
    // Three bindings in order: an unknown operation, a target about to be destroyed, and a good
    // one last, which proves that a failure does not stop those after it.
    Bind(b.onClick, "NoSuchOperation");
    SceneObject& gone = Create("Gone");
    b.onClick.push_back({&gone, "PanelForUiTest", "Open", ""});
    Bind(b.onClick, "Open");
    engine.Destroy(gone);
    Step();

    b.Click();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Open"})) << "a bad binding skips only itself";
    const auto errors = Errors();
    // One error for each bad binding, in binding order, naming the button by its path in the
    // scene.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Button 'Canvas/Broken': no PanelForUiTest.NoSuchOperation on 'Logic'");
    EXPECT_EQ(errors[1], "Button 'Canvas/Broken': the target of PanelForUiTest.Open no longer exists");
}

} // namespace
} // namespace bg::test
