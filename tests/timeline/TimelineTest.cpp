/*
 * Tests the timeline itself: its clock, its play states, what happens at its end, its duration and
 * how it treats clip data and copies. The fixture builds an image and a fader track but no
 * timeline, so each test adds its own with the settings it needs, after the tracks. From there the
 * path is the same: playing builds the tracks, steps or a set time move the clock, the fader
 * writes the image, and the image's red tells where the timeline stands. Stopping rewinds and
 * gives the image its colour back.
 */
#include "platform/core/Instantiate.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/timeline/ScreenFaderTrack.h"
#include "platform/timeline/TextSwitcherTrack.h"
#include "platform/timeline/TimelineClasses.h"
#include "platform/ui/UiClasses.h"
#include "tests/timeline/TimelineFixture.h"

namespace bg::test {
namespace {

// A white image faded to black by one clip over [0, 2) that eases in over all of it: the image's
// red channel reads 1 - weight, so the timeline's time is visible as 1 - time / 2.
class TimelineTest : public TimelineFixture {
protected:
    TimelineTest() {
        image = &Create("Fader").AddComponent<Image>();
        track = &cutscene.AddComponent<ScreenFaderTrack>();
        track->binding = image;
        AddClip(*track, 0, 2, 2);
    }
    float Red() const { return image->color.r; }

    // The object is created by its initializer, before the constructor's body runs, so the track
    // can be added to it there.
    SceneObject& cutscene = Create("Cutscene");
    Image* image = nullptr;
    ScreenFaderTrack* track = nullptr;
};

TEST_F(TimelineTest, PlayEvaluatesAtOnceAndTheClockIsScaledGameTime) {
    Timeline& timeline = AddTimeline(cutscene);
    EXPECT_FALSE(timeline.IsPlaying());
    timeline.Play();
    EXPECT_TRUE(timeline.IsPlaying());
    EXPECT_FLOAT_EQ(Red(), 1) << "evaluated at time 0 at once";

    // Thirty steps are half a second, so the weight is 0.25 and red 0.75.
    Step(30);
    EXPECT_NEAR(timeline.CurrentTime(), 0.5, 1e-5);
    EXPECT_NEAR(Red(), 0.75f, 1e-4);

    Time::SetTimeScale(0);
    Step(30);
    EXPECT_NEAR(timeline.CurrentTime(), 0.5, 1e-5) << "a time scale of 0 holds it";
    // At half scale thirty steps add only 0.25 s: time 0.75, weight 0.375, red 0.625.
    Time::SetTimeScale(0.5f);
    Step(30);
    EXPECT_NEAR(timeline.CurrentTime(), 0.75, 1e-5);
    EXPECT_NEAR(Red(), 0.625f, 1e-4);
}

TEST_F(TimelineTest, PauseHoldsResumeContinuesAndStopRewindsAndRestores) {
    Timeline& timeline = AddTimeline(cutscene);
    timeline.Play();
    Step(30);
    timeline.Pause();
    EXPECT_TRUE(timeline.IsPaused());
    EXPECT_FALSE(timeline.IsPlaying());
    // These steps must leave no trace: after resuming, thirty more bring the time to 1.0, not 1.5.
    Step(30);
    EXPECT_NEAR(timeline.CurrentTime(), 0.5, 1e-5);
    EXPECT_NEAR(Red(), 0.75f, 1e-4) << "a paused timeline keeps what it showed";

    timeline.Resume();
    Step(30);
    EXPECT_NEAR(timeline.CurrentTime(), 1.0, 1e-5);

    timeline.Stop();
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_FALSE(timeline.IsPaused());
    EXPECT_EQ(timeline.CurrentTime(), 0);
    EXPECT_FLOAT_EQ(Red(), 1) << "the fader gave the image its colour back";
    timeline.Resume();
    EXPECT_FALSE(timeline.IsPlaying()) << "a stopped timeline does not resume";

    // A time set while stopped is kept by Play, so the first evaluation is at 1.5, weight 0.75.
    timeline.SetCurrentTime(1.5);
    timeline.Play();
    EXPECT_NEAR(Red(), 0.25f, 1e-4) << "plays from where it was put";
}

TEST_F(TimelineTest, WrapModesAtTheEnd) {
    struct Case {
        TimelineWrap wrap;
        bool playing;
        double time;
        float red;
    };
    // After 2.5 s of a 2 s timeline: None has stopped and restored; Hold shows its last instant,
    // where the clip that ends with it still counts; Loop is half a second into its second round.
    for (const Case& c : {Case{TimelineWrap::None, false, 0, 1}, Case{TimelineWrap::Hold, true, 2, 0},
                          Case{TimelineWrap::Loop, true, 0.5, 0.75f}}) {
        SCOPED_TRACE(FieldCodec<TimelineWrap>::NameOf(c.wrap));
        SceneObject& object = Create("Wrap");
        auto& fader = object.AddComponent<ScreenFaderTrack>();
        // The cases share the fixture's image, whose own track stays idle because its object has
        // no timeline here.
        fader.binding = image;
        AddClip(fader, 0, 2, 2);
        Timeline& timeline = AddTimeline(object, false, c.wrap);
        timeline.Play();
        Step(150);
        EXPECT_EQ(timeline.IsPlaying(), c.playing);
        EXPECT_NEAR(timeline.CurrentTime(), c.time, 1e-4);
        EXPECT_NEAR(Red(), c.red, 1e-4);
        // Hold and Loop are still playing at this point and would go on writing the image;
        // stopping also makes it white again for the next case.
        timeline.Stop();
    }
}

TEST_F(TimelineTest, PlaysOnAwakeWhenEnabledAndStopsWhenDeactivated) {
    Timeline& timeline = AddTimeline(cutscene, true);
    EXPECT_TRUE(timeline.IsPlaying());
    Step(60);
    EXPECT_NEAR(Red(), 0.5f, 1e-4);

    // Deactivating acts like Stop, restoring the image at once without a step. Activating again
    // counts as a fresh awake, so the timeline starts over from 0 rather than at the second it had
    // reached.
    cutscene.SetActive(false);
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_FLOAT_EQ(Red(), 1);
    cutscene.SetActive(true);
    EXPECT_TRUE(timeline.IsPlaying());
    EXPECT_EQ(timeline.CurrentTime(), 0) << "plays again from the start";

    SceneObject& idle = Create("Idle");
    EXPECT_FALSE(AddTimeline(idle, false).IsPlaying());
}

TEST_F(TimelineTest, DurationIsTheLatestClipEndUnlessSetAndDisabledTracksAreNotPlayed) {
    auto& later = cutscene.AddComponent<ScreenFaderTrack>();
    later.binding = &Create("Other").AddComponent<Image>();
    AddClip(later, 1, 4);
    later.SetEnabled(false);
    Timeline& timeline = AddTimeline(cutscene);
    // A duration of 0 means it is worked out from the clips. The later clip ends at 1 + 4 = 5 and
    // counts even though its track is disabled.
    EXPECT_EQ(timeline.Duration(), 5);
    timeline.duration = 3;
    EXPECT_EQ(timeline.Duration(), 3);

    later.binding->color = {1, 1, 1, 1};
    timeline.Play();
    // Time 1.5 lies inside the disabled track's clip, which has no ease and would turn its image
    // fully black if it were played.
    timeline.SetCurrentTime(1.5);
    EXPECT_FLOAT_EQ(later.binding->color.r, 1) << "a disabled track is muted";
    EXPECT_NEAR(Red(), 0.25f, 1e-4);
}

TEST_F(TimelineTest, EachBuildPlaysCopiesOfTheClipDataTemplates) {
    Text& label = Create("Label").AddComponent<Text>();
    auto& switcher = cutscene.AddComponent<TextSwitcherTrack>();
    switcher.binding = &label;
    AddClip(switcher, 0, 2).data.text = "Harbour";
    Timeline& timeline = AddTimeline(cutscene);
    timeline.Play();
    EXPECT_EQ(label.text, "Harbour");

    // Changing the template while the timeline runs must not reach the clip being played; the edit
    // shows only after Stop and Play have built it anew.
    switcher.clips[0].data.text = "Station";
    Step();
    EXPECT_EQ(label.text, "Harbour") << "the built timeline plays its own copy";
    timeline.Stop();
    timeline.Play();
    EXPECT_EQ(label.text, "Station") << "a new build copies the template again";
}

TEST_F(TimelineTest, CopiesOfATimelineBindInsideTheCopy) {
    RegisterUiClasses(Registry::Global());
    RegisterTimelineClasses(Registry::Global());
    SceneObject& original = Create("Intro");
    SceneObject& screen = Create("Screen", &original);
    auto& fader = original.AddComponent<ScreenFaderTrack>();
    // The binding points at a child of the object being copied. The copy has to point at its own
    // child, or playing it would fade the original's screen.
    fader.binding = &screen.AddComponent<Image>();
    AddClip(fader, 0, 1);
    AddTimeline(original);

    SceneObject& copy = Instantiate(original);
    auto* copied = copy.GetComponent<ScreenFaderTrack>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->clips.size(), 1u);
    EXPECT_EQ(copied->binding.Get(), copy.FindChild("Screen")->GetComponent<Image>());
    // Without an ease the clip has full weight at time 0, so playing the copy blackens its image
    // at once while the original's stays white.
    copy.GetComponent<Timeline>()->Play();
    EXPECT_EQ(copied->binding->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(fader.binding->color, (Color{1, 1, 1, 1}));
}

} // namespace
} // namespace bg::test
