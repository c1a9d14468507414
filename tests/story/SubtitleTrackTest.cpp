/*
 * Checks how subtitle clips are blended into one text label: by a mixer given explicit weights, by
 * a track played on a timeline, and by a track read from a scene file. A clip sets the label's
 * text and colour only when its weight is above one half, and its alpha is scaled by twice the
 * excess, so 0.7 gives 0.4 and 0.5 gives nothing. With no such clip the label becomes empty and
 * transparent.
 */
#include "story/SubtitleTrack.h"
#include "platform/core/Registry.h"
#include "platform/timeline/TimelineClasses.h"
#include "platform/ui/UiClasses.h"
#include "story/StoryClasses.h"
#include "tests/scene/SceneFileTest.h"
#include "tests/timeline/TimelineFixture.h"

#include <string>

namespace {

using bg::Color;
using bg::Text;

SubtitleClipData Subtitle(std::string text, Color color) {
    return {std::move(text), color};
}

void ExpectShows(const Text& text, const std::string& shown, const Color& color) {
    EXPECT_EQ(text.text, shown);
    EXPECT_NEAR(text.color.r, color.r, 1e-5);
    EXPECT_NEAR(text.color.g, color.g, 1e-5);
    EXPECT_NEAR(text.color.b, color.b, 1e-5);
    EXPECT_NEAR(text.color.a, color.a, 1e-5);
}

class SubtitleMixerTest : public bg::test::TimelineFixture {
protected:
    SubtitleMixerTest() { label.text = "left over"; }
    void Mix(std::vector<std::pair<float, SubtitleClipData>> clips) {
        auto inputs = Playing(std::move(clips));
        mixer.ProcessFrame(&label, inputs);
    }

    Text& label = Create("Subtitle").AddComponent<Text>();
    SubtitleMixer mixer;
};

TEST_F(SubtitleMixerTest, ACrossfadeShowsTheHeavierClipFadedByItsWeightAboveHalf) {
    Mix({{0.7f, Subtitle("Welcome aboard", {1, 0.5f, 0, 0.5f})},
         {0.3f, Subtitle("Next stop", {0, 1, 1, 1})}});
    // 0.7 is 0.2 above half, doubled to 0.4, and times the clip's own alpha of 0.5 gives 0.2; the
    // 0.3 clip adds nothing.
    ExpectShows(label, "Welcome aboard", {1, 0.5f, 0, 0.4f * 0.5f});
}

TEST_F(SubtitleMixerTest, HalfWeightShowsNothingOfItsOwn) {
    Mix({{0.5f, Subtitle("Half", {1, 0, 0, 1})}});
    ExpectShows(label, "", {0, 0, 0, 0});
    // The half-weight clip comes second, yet it neither takes the text nor adds alpha: only (0.8 -
    // 0.5) * 2 = 0.6 remains.
    Mix({{0.8f, Subtitle("Heavy", {0, 1, 0, 1})}, {0.5f, Subtitle("Half", {1, 0, 0, 1})}});
    ExpectShows(label, "Heavy", {0, 1, 0, 0.6f});
}

TEST_F(SubtitleMixerTest, WithoutAnActiveClipTheTextIsEmptyAndTransparent) {
    Mix({});
    ExpectShows(label, "", {0, 0, 0, 0});
    label.text = "left over";
    Mix({{0, Subtitle("Silent", {1, 1, 1, 1})}});
    ExpectShows(label, "", {0, 0, 0, 0});

    // Built by hand because the input has to be marked as not playing; its weight of 0.9 must then
    // count for nothing.
    std::vector<bg::MixerInput<SubtitleClipData>> stopped{
        {0.9f, false, Subtitle("Not playing", {1, 1, 1, 1})}};
    mixer.ProcessFrame(&label, stopped);
    ExpectShows(label, "", {0, 0, 0, 0});
    mixer.ProcessFrame(nullptr, stopped); // unbound: nothing to do
}

TEST_F(SubtitleMixerTest, ALaterClipOverHalfWinsAndAlphasAdd) {
    Mix({{0.9f, Subtitle("First", {1, 0, 0, 1})}, {0.6f, Subtitle("Second", {0, 0, 1, 0.5f})}});
    // The first clip adds 0.8 and the second 0.2 * 0.5 = 0.1, so alpha is 0.9, while text and
    // colour come from the later clip although it is lighter.
    ExpectShows(label, "Second", {0, 0, 1, 0.8f + 0.2f * 0.5f});
}

class SubtitleTrackTest : public bg::test::TimelineFixture {
protected:
    SubtitleTrackTest() { track.binding = &label; }

    Text& label = Create("Subtitle").AddComponent<Text>();
    bg::SceneObject& cutscene = Create("Cutscene");
    SubtitleTrack& track = cutscene.AddComponent<SubtitleTrack>();
};

TEST_F(SubtitleTrackTest, OverlappingClipsCrossfadeByTheirEaseWeights) {
    AddClip(track, 0, 2, 0, 1).data.subtitleData = Subtitle("Tickets, please", {1, 1, 0, 1});
    // Runs from 1 to 3 s and eases in over the same second in which the first clip, 0 to 2 s,
    // eases out.
    AddClip(track, 1, 2, 1, 0).data.subtitleData = Subtitle("Thank you", {1, 1, 1, 1});
    bg::Timeline& timeline = AddTimeline(cutscene);
    timeline.Play();
    ExpectShows(label, "Tickets, please", {1, 1, 0, 1});
    timeline.SetCurrentTime(1.3); // weights 0.7 and 0.3
    ExpectShows(label, "Tickets, please", {1, 1, 0, 0.4f});
    timeline.SetCurrentTime(1.75); // 0.25 and 0.75
    ExpectShows(label, "Thank you", {1, 1, 1, 0.5f});
    timeline.SetCurrentTime(2.5);
    ExpectShows(label, "Thank you", {1, 1, 1, 1});
}

TEST_F(SubtitleTrackTest, DefaultClipsSayASubtitleInWhiteAndMayHoldPastTheirEnd) {
    auto& clip = AddClip(track, 0, 1);
    clip.extrapolateAfter = true;
    AddClip(track, 3, 1).data.subtitleData.text = "Later";
    bg::Timeline& timeline = AddTimeline(cutscene);
    timeline.Play();
    ExpectShows(label, "A Subtitle", {1, 1, 1, 1});
    // In the gap between the first clip's end at 1 s and the next start at 3 s, where only the
    // extrapolation keeps the text up.
    timeline.SetCurrentTime(2);
    ExpectShows(label, "A Subtitle", {1, 1, 1, 1});
    timeline.SetCurrentTime(3.5);
    ExpectShows(label, "Later", {1, 1, 1, 1});
}

TEST_F(SubtitleTrackTest, ABuiltTimelineShowsItsCopyOfTheTemplate) {
    AddClip(track, 0, 2).data.subtitleData.text = "Before";
    bg::Timeline& timeline = AddTimeline(cutscene, true);
    // Changes the template after the timeline was added: the running timeline keeps its copy, and
    // the new text appears only once it is stopped and played again.
    track.clips[0].data.subtitleData.text = "After";
    Step();
    EXPECT_EQ(label.text, "Before");
    timeline.Stop();
    timeline.Play();
    EXPECT_EQ(label.text, "After");
}

class SubtitleSceneFileTest : public bg::test::SceneFileTest {};

TEST_F(SubtitleSceneFileTest, SubtitleClipsAreWrittenWithTheirDataTemplate) {
    // The scene file names its components by type, so their classes must be registered before it
    // is loaded.
    bg::RegisterUiClasses(bg::Registry::Global());
    bg::RegisterTimelineClasses(bg::Registry::Global());
    RegisterStoryClasses(bg::Registry::Global());
    Write("scenes/Level.json", R"({"objects": [
        {"name": "Subtitle", "components": [{"type": "Text"}]},
        {"name": "Intro", "components": [
            {"type": "Timeline", "fields": {"wrapMode": "Hold"}},
            {"type": "SubtitleTrack", "fields": {"binding": {"ref": "Subtitle"}, "clips": [
                {"start": 0, "duration": 3, "easeIn": 0.5, "easeOut": 0.5, "extrapolateBefore": true,
                 "data": {"subtitleData": {"text": "Hold on tight", "color": [1, 1, 0.8, 1]}}}]}}]}]})");
    ASSERT_TRUE(scenes->LoadNow("Level")) << scenes->LastError()->Describe();
    const auto& clip = Get<SubtitleTrack>("Intro").clips.at(0);
    EXPECT_EQ(clip.easeIn, 0.5f);
    EXPECT_TRUE(clip.extrapolateBefore);
    EXPECT_EQ(clip.data.subtitleData.text, "Hold on tight");
    // One second is past the 0.5 s ease in and before the ease out starts at 2.5 s, so the clip
    // has full weight.
    Simulate(1);
    ExpectShows(Get<Text>("Subtitle"), "Hold on tight", {1, 1, 0.8f, 1});
}

} // namespace
