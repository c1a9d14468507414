/*
 * Checks the input state that game code reads through Input: how key edges age with the frames,
 * how SDL events fed to InputSystem change it, and how key names parse. Step runs one frame, and
 * it is what ends a key edge or drops a finished touch.
 */
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "tests/support/SceneTest.h"

#include <SDL.h>

namespace bg::test {
namespace {

class InputTest : public SceneTest {
protected:
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
};

TEST_F(InputTest, EdgesLastOneFrameAndHeldKeysStay) {
    Input::SetKey(Key::W, true); // fed between frames, as the console does
    bool downSeen = false, heldSeen = false;
    // Reads the keys from inside a frame, where game code does; after Step returns, the down edge
    // may already be over.
    struct Probe : Behaviour {
        bool* down;
        bool* held;
        void OnFrame() override {
            *down = Input::GetKeyDown(Key::W);
            *held = Input::GetKey(Key::W);
        }
    };
    Probe& p = Create("Probe").AddComponent<Probe>();
    p.down = &downSeen;
    p.held = &heldSeen;
    Step();
    EXPECT_TRUE(downSeen);
    EXPECT_TRUE(heldSeen);
    Step();
    EXPECT_FALSE(downSeen);
    EXPECT_TRUE(heldSeen);
    Input::SetKey(Key::W, false);
    // The up edge shows at once, before a frame has run, and the next frame ends it.
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::W));
}

TEST_F(InputTest, SdlEventsReachTheState) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    input.Feed(&key);
    EXPECT_TRUE(Input::GetKey(Key::Space));

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 40;
    input.Feed(&click);
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_TRUE(Input::Touches()[0].began);
    EXPECT_EQ(Input::Touches()[0].position, Vector2(100, 40));
    // A released touch stays in the list, marked as ended, until the next frame.
    click.type = SDL_MOUSEBUTTONUP;
    input.Feed(&click);
    EXPECT_TRUE(Input::Touches()[0].ended);
    Step();
    EXPECT_TRUE(Input::Touches().empty());

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // The top of SDL's signed 16-bit axis range, which must map to exactly 1.
    axis.caxis.value = 32767;
    input.Feed(&axis);
    EXPECT_FLOAT_EQ(Input::Axis(PadAxis::RightTrigger), 1.0f);
}

TEST(KeyTest, NamesRoundTripIgnoringCase) {
    // Key::Count marks the end of the enum and is not a key itself.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_EQ(ParseKey(KeyName(k)), k);
    }
    EXPECT_EQ(ParseKey("space"), Key::Space);
    EXPECT_FALSE(ParseKey("NoSuchKey"));
}

} // namespace
} // namespace bg::test
