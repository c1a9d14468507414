#include "platform/anim/StateSounds.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/SceneTest.h"

#include <memory>

namespace bg::test {
namespace {

class StateSoundsTest : public SceneTest {
protected:
    StateSoundsTest() { engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent)); }
};

TEST_F(StateSoundsTest, TheDoorHissesEachTimeItStartsToOpenOrClose) {
    SceneObject& door = Create("FrontDoor");
    auto& animator = door.AddComponent<Animator>();
    animator.states = {"DoorOpen", "DoorClose"};
    auto& hiss = Create("DoorSound", &door).AddComponent<AudioSource>();
    hiss.clip = AudioClip::Find("door");
    auto& cues = door.AddComponent<StateSounds>();
    cues.sounds = {{"DoorOpen", &hiss}, {"DoorClose", &hiss}};
    Step();
    EXPECT_FALSE(hiss.IsPlaying()) << "a door standing shut is silent";

    struct Case {
        const char* state;
        bool heard;
    };
    for (const Case& c : {Case{"DoorOpen", true}, Case{"DoorOpen", false}, Case{"DoorClose", true}}) {
        SCOPED_TRACE(c.state);
        hiss.Stop();
        animator.Play(c.state);
        Step();
        EXPECT_EQ(hiss.IsPlaying(), c.heard) << "played again while open: nothing moves, nothing heard";
    }
}

} // namespace
} // namespace bg::test
