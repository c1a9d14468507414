/*
 * Checks when an AudioSource counts as playing, with a silent AudioSystem, so the results depend
 * on counted frames and not on a device. A test gets a source from Speaker, starts it, steps the
 * engine and looks on both sides of the frame where the sound should end. A half-second clip lasts
 * 30 frames at pitch 1, and most of the frame numbers follow from that. The last test runs without
 * an AudioSystem.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Registry.h"
#include "platform/core/detail/FieldJson.h"
#include "tests/audio/TestClips.h"
#include "tests/support/SceneTest.h"

namespace bg::test {
namespace {

// The clips come from SilentClip, whose files are gone once their length is read. That works only
// because the silent output has nothing to decode, so a test that needs a device belongs on
// another fixture.
class AudioSourceTest : public SceneTest {
protected:
    AudioSourceTest() {
        engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
        RegisterAudioClasses(Registry::Global());
    }

    /// A source that waits to be played, on an active object.
    AudioSource& Speaker(std::shared_ptr<AudioClip> clip, SceneObject* object = nullptr) {
        // The source is filled in before AddComponent, because adding it to an active object may
        // already enable it, and playOnAwake must be off by then.
        auto source = std::make_unique<AudioSource>();
        source->clip = std::move(clip);
        source->playOnAwake = false;
        SceneObject& owner = object ? *object : Create("Speaker");
        return static_cast<AudioSource&>(owner.AddComponent(std::move(source)));
    }

    std::shared_ptr<AudioClip> halfSecond = SilentClip("half", 0.5);
    std::shared_ptr<AudioClip> oneSecond = SilentClip("one", 1.0);
};

// The frames are 30 divided by the pitch: 15 at pitch 2 and 60 at pitch 0.5. Each case makes a
// source of its own, so nothing carries over from the case before.
TEST_F(AudioSourceTest, ClipPlaysForItsLengthInFramesScaledByPitch) {
    struct Case {
        float pitch;
        int frames;
    };
    for (const Case c : {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        AudioSource& source = Speaker(halfSecond);
        source.pitch = c.pitch;
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        Step(c.frames - 1);
        EXPECT_TRUE(source.IsPlaying()) << "one frame before the end";
        Step();
        EXPECT_FALSE(source.IsPlaying()) << "ends on its last frame";
    }
}

// The second Play comes at frame 20, so the end moves from frame 30 to frame 50. The check at
// frame 49 would fail if Play let the first run go on.
TEST_F(AudioSourceTest, PlayAgainRestartsFromTheStart) {
    AudioSource& source = Speaker(halfSecond);
    source.Play();
    Step(20);
    source.Play();
    Step(29);
    EXPECT_TRUE(source.IsPlaying());
    Step();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedOrUntilTheEndOfThePassAfterLoopIsCleared) {
    AudioSource& source = Speaker(halfSecond);
    source.loop = true;
    source.Play();
    // Ten whole passes of 30 frames, so the check falls just where a pass ends and the next must
    // begin.
    Step(300);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    Step();
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    Step(40); // 10 frames into the second pass
    source.loop = false;
    // 40 + 19 is frame 59, one before the second pass ends at frame 60.
    Step(19);
    EXPECT_TRUE(source.IsPlaying()) << "the pass in progress plays out";
    Step();
    EXPECT_FALSE(source.IsPlaying());
}

// The clip ends at frame 30. The one-shot starts at frame 10 and lasts 60 frames, so it ends at
// frame 70: still playing after 10 + 20 + 39 = 69, silent one step later.
TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopEndsThemAll) {
    AudioSource& source = Speaker(halfSecond);
    source.Play();
    Step(10);
    source.PlayOneShot(oneSecond);
    Step(20);
    EXPECT_TRUE(source.IsPlaying()) << "the clip ended, the one-shot plays on";
    Step(39);
    EXPECT_TRUE(source.IsPlaying());
    Step();
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    source.PlayOneShot(oneSecond);
    source.PlayOneShot(halfSecond);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

// At time scale 0 scaled time stands still, so a count based on it would never end the clip. It
// still ends on frame 30.
TEST_F(AudioSourceTest, CountsUnscaledTimeSoAPausedGameKeepsItsSounds) {
    AudioSource& source = Speaker(halfSecond);
    Time::SetTimeScale(0);
    source.Play();
    Step(29);
    EXPECT_TRUE(source.IsPlaying());
    Step();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnTheFirstEnableOnly) {
    SceneObject& object = Create("Radio");
    // The object is switched off before the source is added, which leaves time to turn playOnAwake
    // back on, after Speaker cleared it, before the first enable.
    object.SetActive(false);
    AudioSource& source = Speaker(halfSecond, &object);
    source.playOnAwake = true;
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "deactivating stops the sound";
    object.SetActive(true);
    EXPECT_FALSE(source.IsPlaying()) << "a second enable does not play again";
}

TEST_F(AudioSourceTest, DisabledSourceWarnsAndStaysSilent) {
    AudioSource& source = Speaker(halfSecond);
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling stops the sound";
    source.Play();
    source.PlayOneShot(oneSecond);
    EXPECT_FALSE(source.IsPlaying());
    // Refusing to play is logged but is not an error, so the list of errors must stay empty.
    EXPECT_TRUE(Log::Contains(
        "AudioSource on 'Speaker': Play does nothing while the source is disabled or inactive"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AudioSourceTest, PlayingStateIsAFieldThatCopiesDoNotFake) {
    AudioSource& source = Speaker(halfSecond);
    const ClassInfo* info = source.Class();
    ASSERT_NE(info, nullptr);
    // Reads the state through the registered field, by name and address, as generic code would,
    // and not through IsPlaying.
    auto isPlaying = [&](AudioSource& s) {
        const FieldLocation at = LocateField(*info, info->self(&s), "isPlaying");
        return WriteField(*at.type, at.address);
    };
    source.Play();
    EXPECT_EQ(isPlaying(source), Json(true));

    // The copy is made while the original plays. It must share the clip, yet report silence both
    // from the method and from the field, as no sound was started for it.
    SceneObject& copy = Instantiate(source.Owner());
    AudioSource& copied = *copy.GetComponent<AudioSource>();
    EXPECT_EQ(copied.clip, halfSecond);
    EXPECT_FALSE(copied.IsPlaying());
    EXPECT_EQ(isPlaying(copied), Json(false));

    Step(30);
    EXPECT_EQ(isPlaying(source), Json(false));
}

// A looping sound never ends by itself, so the system would still be counting it when its source
// goes. The steps give the system frames to run in afterwards.
TEST_F(AudioSourceTest, DestroyedSourceLeavesTheSystemClean) {
    AudioSource& source = Speaker(halfSecond);
    source.loop = true;
    source.Play();
    Destroy(source.Owner());
    Step(2);
    EXPECT_TRUE(Errors().empty());
}

// Uses a bare Engine and not the fixture, whose constructor would add the AudioSystem.
TEST(AudioSourceWithoutSystemTest, PlayCountsNothing) {
    Engine engine;
    const std::shared_ptr<AudioClip> clip = SilentClip("lonely", 0.5);
    auto source = std::make_unique<AudioSource>();
    source->clip = clip;
    AudioSource& s = static_cast<AudioSource&>(
        engine.ActiveScene().CreateObject("Speaker").AddComponent(std::move(source)));
    EXPECT_FALSE(s.IsPlaying()) << "a sound nothing counts would never end";
}

} // namespace
} // namespace bg::test
