/*
 * Tests what the light, fader, text, time scale and agent tracks do to the things they drive. Most
 * tests build a cutscene object with a track and its clips, add the timeline last, then move its
 * time and read the bound component or the global time scale. The text tests skip the timeline and
 * hand a mixer exact weights instead. A recurring rule is that weight left over by the clips
 * belongs to the target's own value, and that the target gets its own values back when the track
 * is done.
 */
#include "platform/core/Time.h"
#include "platform/timeline/LightControlTrack.h"
#include "platform/timeline/NavAgentControlTrack.h"
#include "platform/timeline/NavSurface.h"
#include "platform/timeline/ScreenFaderTrack.h"
#include "platform/timeline/TextSwitcherTrack.h"
#include "platform/timeline/TimeDilationTrack.h"
#include "tests/timeline/TimelineFixture.h"

#include <functional>
#include <string>

namespace bg::test {
namespace {

using SampleTracksTest = TimelineFixture;

// Compares channel by channel with a small tolerance, because blended colours are sums of float
// products and a failure should name the channel that is off.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5);
    EXPECT_NEAR(actual.g, expected.g, 1e-5);
    EXPECT_NEAR(actual.b, expected.b, 1e-5);
    EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

TEST_F(SampleTracksTest, LightControlBlendsWithTheLightsOwnValuesAndRestoresThemOnDestroy) {
    Light& light = Create("Lamp").AddComponent<Light>();
    light.color = {1, 1, 0, 1};
    light.intensity = 1;
    light.bounceIntensity = 0.5f;
    light.range = 20;
    SceneObject& cutscene = Create("Cutscene");
    auto& track = cutscene.AddComponent<LightControlTrack>();
    track.binding = &light;
    // Easing in over 2 s gives the clip a weight of time / 2 at first, so time 1 lands half-way
    // between the lamp's values and the clip's.
    auto& clip = AddClip(track, 0, 4, 2);
    clip.data.color = {0, 0, 1, 1};
    clip.data.intensity = 3;
    clip.data.bounceIntensity = 1.5f;
    clip.data.range = 10;
    Timeline& timeline = AddTimeline(cutscene);

    timeline.Play();
    timeline.SetCurrentTime(1); // weight 0.5
    ExpectColor(light.color, {0.5f, 0.5f, 0.5f, 1});
    // Intensity is 0.5 x 3 + 0.5 x 1 = 2; bounce and range blend the same way, 0.75 + 0.25 = 1 and
    // 5 + 10 = 15.
    EXPECT_FLOAT_EQ(light.intensity, 2);
    EXPECT_FLOAT_EQ(light.bounceIntensity, 1);
    EXPECT_FLOAT_EQ(light.range, 15);

    Destroy(cutscene);
    Step();
    ExpectColor(light.color, {1, 1, 0, 1});
    EXPECT_FLOAT_EQ(light.intensity, 1);
    EXPECT_FLOAT_EQ(light.bounceIntensity, 0.5f);
    EXPECT_FLOAT_EQ(light.range, 20);
}

TEST_F(SampleTracksTest, ScreenFaderRestoresTheImageOnDestroyAndSurvivesALostImage) {
    SceneObject& screen = Create("Screen");
    Image& image = screen.AddComponent<Image>();
    // Transparent red makes both halves of the fade visible: red has to fall from 1 while alpha
    // rises from 0.
    image.color = {1, 0, 0, 0};
    SceneObject& cutscene = Create("Cutscene");
    auto& track = cutscene.AddComponent<ScreenFaderTrack>();
    track.binding = &image;
    AddClip(track, 0, 4, 2);
    AddTimeline(cutscene, true, TimelineWrap::Hold);

    // Sixty steps are one second, half of the 2 s ease.
    Step(60); // weight 0.5 towards opaque black
    ExpectColor(image.color, {0.5f, 0, 0, 0.5f});
    Destroy(cutscene);
    Step();
    ExpectColor(image.color, {1, 0, 0, 0});

    // A fader whose image went first stops quietly.
    SceneObject& again = Create("Again");
    auto& lost = again.AddComponent<ScreenFaderTrack>();
    lost.binding = &image;
    AddClip(lost, 0, 4);
    Timeline& second = AddTimeline(again, true);
    // The image goes while the second timeline is still playing, so stopping has no image left to
    // give a colour back to. That must pass without a logged error.
    Destroy(screen);
    Step();
    second.Stop();
    EXPECT_TRUE(Errors().empty());
}

struct SwitchCase {
    const char* name;
    std::vector<float> weights; // clips "A", "B", ... in order
    std::string text;
};

// The text's own weight is what the clips leave of 1. For 0.2 and 0.1 that is 0.7, which beats
// both clips; for 0.45 and 0.3 it is 0.25, so "A" stays. With a single weighted clip the own text
// does not compete: at 0.2 it would have 0.8, yet the clip still shows.
TEST_F(SampleTracksTest, TextSwitcherShowsTheHeaviestClipUnlessTheTextsOwnOutweighsIt) {
    const SwitchCase cases[] = {
        {"the heavier of two", {0.6f, 0.4f}, "A"},
        {"the heavier of two, second", {0.3f, 0.7f}, "B"},
        {"a tie goes to the first", {0.5f, 0.5f}, "A"},
        {"two light clips: the own text outweighs both", {0.2f, 0.1f}, "own"},
        {"two clips, the rest not heavier than the greatest", {0.45f, 0.3f}, "A"},
        {"one clip, however light", {0.2f}, "A"},
        {"one weighted clip beside a zero", {0.2f, 0}, "A"},
        {"nothing weighted", {0, 0}, "own"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new label and a new mixer for each case, because a mixer remembers the text it started
        // from and the label keeps the last one shown.
        Text& text = Create("Label").AddComponent<Text>();
        text.text = "own";
        std::vector<std::pair<float, TextSwitcherClip>> clips;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            clips.push_back({c.weights[i], TextSwitcherClip{.text = std::string(1, char('A' + i))}});
        auto inputs = Playing(std::move(clips));
        TextSwitcherMixer mixer;
        mixer.ProcessFrame(&text, inputs);
        EXPECT_EQ(text.text, c.text);
    }
}

TEST_F(SampleTracksTest, TextSwitcherFontSizeRoundsHalvesToEvenAndEverythingIsRestored) {
    struct Case {
        std::vector<std::pair<float, int>> clips; // weight, font size
        float expected;
    };
    // The text's own size is 20 and fills whatever weight the clips leave.
    const Case cases[] = {
        {{{0.5f, 13}, {0.5f, 14}}, 14}, // 13.5
        {{{0.5f, 14}, {0.5f, 15}}, 14}, // 14.5
        {{{0.5f, 15}, {0.5f, 16}}, 16}, // 15.5
        {{{0.5f, 13}}, 16},             // 16.5
        {{{0.5f, 15}}, 18},             // 17.5
        {{{0.7f, 14}, {0.3f, 15}}, 14}, // 14.3
        {{{0.25f, 14}}, 18},            // 18.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.clips));
        Text& text = Create("Label").AddComponent<Text>();
        text.text = "own";
        text.color = {1, 0, 0, 1};
        text.fontSize = 20;
        std::vector<std::pair<float, TextSwitcherClip>> clips;
        for (auto [weight, size] : c.clips)
            clips.push_back(
                {weight, TextSwitcherClip{.color = {0, 0, 1, 1}, .fontSize = size, .text = "clip"}});
        auto inputs = Playing(std::move(clips));
        TextSwitcherMixer mixer;
        mixer.ProcessFrame(&text, inputs);
        EXPECT_EQ(text.fontSize, c.expected);

        // Ending the mixer by hand stands in for the end of a timeline; it must put back the text,
        // colour and size it found before its first frame.
        mixer.OnDestroy(&text);
        EXPECT_EQ(text.text, "own");
        EXPECT_EQ(text.color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(text.fontSize, 20);
    }
}

TEST_F(SampleTracksTest, TimeDilationBlendsWithOneAndEveryWayOutLeavesTheScaleAtOne) {
    SceneObject& probe = Create("Probe");
    auto& blended = probe.AddComponent<TimeDilationTrack>();
    AddClip(blended, 0, 4, 2).data.timeScale = 0.25f;
    Timeline& timeline = AddTimeline(probe);
    timeline.Play();
    timeline.SetCurrentTime(1); // weight 0.5: 0.5 x 0.25 + 0.5 x 1
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.625f);
    timeline.Stop();

    // Each way out gets the timeline and the object that carries it, since some act on the one and
    // some on the other.
    const std::pair<const char*, std::function<void(Timeline&, SceneObject&)>> ways[] = {
        {"ends",
         [this](Timeline& t, SceneObject&) {
             // The clip slows its own clock: 1 s at half speed takes about 2 s, or 120 steps. The
             // limit of 1000 keeps a timeline that fails to end from hanging the test.
             for (int i = 0; i < 1000 && t.IsPlaying(); ++i)
                 Step();
         }},
        {"is destroyed",
         [this](Timeline&, SceneObject& o) {
             Destroy(o);
             Step();
         }},
        {"is deactivated", [](Timeline&, SceneObject& o) { o.SetActive(false); }},
        {"stops", [](Timeline& t, SceneObject&) { t.Stop(); }},
        {"pauses", [](Timeline& t, SceneObject&) { t.Pause(); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        // The odd value shows that leaving sets the scale to 1 and does not bring back the earlier
        // 0.3.
        Time::SetTimeScale(0.3f); // whatever it was before the cutscene
        SceneObject& cutscene = Create("Cutscene");
        auto& track = cutscene.AddComponent<TimeDilationTrack>();
        AddClip(track, 0, 1).data.timeScale = 0.5f;
        Timeline& t = AddTimeline(cutscene, true);
        Step(10);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
        way(t, cutscene);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    }
}

class NavTrackTest : public TimelineFixture {
protected:
    NavTrackTest() {
        // Centred on the origin, the surface reaches 10 units each way, so the stops used below
        // lie on it and x = 50 does not.
        Create("Ground").AddComponent<NavSurface>().size = {20, 20};
        agent = &walker.AddComponent<NavAgent>();
        agent->speed = 0; // stays where it is: only the destinations matter here
        track = &cutscene.AddComponent<NavAgentControlTrack>();
        track->binding = agent;
    }
    SceneObject& Place(const std::string& name, Vector3 at) {
        SceneObject& o = Create(name);
        o.GetTransform().SetPosition(at);
        return o;
    }

    SceneObject& walker = Create("Walker");
    SceneObject& cutscene = Create("Cutscene");
    NavAgent* agent = nullptr;
    NavAgentControlTrack* track = nullptr;
};

TEST_F(NavTrackTest, EachClipCopySendsItsDestinationOnce) {
    SceneObject& stop = Place("Stop", {5, 0, 0});
    SceneObject& depot = Place("Depot", {0, 0, 6});
    AddClip(*track, 0, 1).data.destination = &stop;
    auto& second = AddClip(*track, 1, 1).data;
    second.destination = &depot;
    second.destinationSet = true; // authored that way: the copy starts unsent all the same
    Timeline& timeline = AddTimeline(cutscene);

    timeline.Play();
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->Destination(), Vector3(5, 0, 0));
    // Moving the stop after the order was sent must not redirect the agent. The new place counts
    // only once another build sends again, as the end of the test shows.
    stop.GetTransform().SetPosition({-5, 0, 0});
    timeline.SetCurrentTime(0.5);
    EXPECT_EQ(agent->Destination(), Vector3(5, 0, 0)) << "sent once, not followed";
    timeline.SetCurrentTime(1.5);
    EXPECT_EQ(agent->Destination(), Vector3(0, 0, 6));
    EXPECT_FALSE(track->clips[0].data.destinationSet) << "the template is left alone";

    // Stopping drops the built clip copies with their sent marks, so the next Play starts from
    // unsent ones.
    timeline.Stop();
    timeline.Play();
    EXPECT_EQ(agent->Destination(), Vector3(-5, 0, 0)) << "a new build sends again";
}

// A destination the agent cannot take yet does not use up the clip's single send. The clip tries
// again on later frames, so the step after the agent is put on the surface gives it a path.
TEST_F(NavTrackTest, AnAgentOffTheSurfaceIsSentOnceItStandsOnOne) {
    walker.GetTransform().SetPosition({50, 0, 0});
    AddClip(*track, 0, 1).data.destination = &Place("Stop", {5, 0, 0});
    AddClip(*track, 0, 1); // no destination: nothing to send
    AddTimeline(cutscene, true);
    EXPECT_FALSE(agent->HasPath());
    Step();
    EXPECT_FALSE(agent->HasPath());
    walker.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->Destination(), Vector3(5, 0, 0));
}

} // namespace
} // namespace bg::test
