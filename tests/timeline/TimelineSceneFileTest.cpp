/*
 * Tests that timelines and their tracks can be written in a scene file and come out of loading
 * wired up and running. A helper writes one level with fixed targets (an image, a caption, a lamp,
 * an agent and a stop) and a cutscene object whose timeline and tracks each test supplies as JSON.
 * One test loads a full cutscene and follows it from parsed fields to its effect on the targets;
 * the other feeds in faulty JSON and checks that the load fails with a useful message.
 */
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/timeline/LightControlTrack.h"
#include "platform/timeline/NavAgentControlTrack.h"
#include "platform/timeline/ScreenFaderTrack.h"
#include "platform/timeline/TextSwitcherTrack.h"
#include "platform/timeline/TimeDilationTrack.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelineClasses.h"
#include "platform/ui/UiClasses.h"
#include "tests/scene/SceneFileTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using ::testing::HasSubstr;

class TimelineSceneFileTest : public SceneFileTest {
protected:
    // Components in the file are named by type, so the classes have to be in the registry before a
    // test loads the level.
    TimelineSceneFileTest() {
        RegisterUiClasses(Registry::Global());
        Registry::Global().Add<Light>("Light");
        RegisterTimelineClasses(Registry::Global());
    }
    /// A scene whose cutscene object carries a Timeline and then `tracks` (component JSON).
    void WriteCutscene(const std::string& tracks, const std::string& timeline = R"({"type": "Timeline"})") {
        // The timeline stands before its tracks in the component list, so playing on load has to
        // find tracks that come after it. The agent's speed of 0 keeps it in place, since only its
        // destination is of interest.
        Write("scenes/Level.json", R"({"objects": [
            {"name": "Canvas", "children": [
                {"name": "Fader", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}]},
                {"name": "Caption", "components": [{"type": "Text", "fields": {"text": "own"}}]}]},
            {"name": "Lamp", "components": [{"type": "Light"}]},
            {"name": "Ground", "components": [{"type": "NavSurface", "fields": {"size": [20, 20]}}]},
            {"name": "Walker", "components": [{"type": "NavAgent", "fields": {"speed": 0}}]},
            {"name": "Stop", "transform": {"position": [3, 0, 4]}},
            {"name": "Cutscene", "components": [)" +
                                       timeline + "," + tracks + "]}]}");
    }
};

TEST_F(TimelineSceneFileTest, LoadsTracksBindingsAndClipsAndPlaysOnLoad) {
    WriteCutscene(R"(
        {"type": "ScreenFaderTrack", "fields": {"binding": {"ref": "Canvas/Fader"}, "clips": [
            {"start": 1, "duration": 2, "easeIn": 1, "easeOut": 0.5}]}},
        {"type": "TextSwitcherTrack", "fields": {"binding": {"ref": "Canvas/Caption"}, "clips": [
            {"start": 0, "duration": 4, "data": {"text": "Harbour", "fontSize": 20, "color": "#ff0000"}}]}},
        {"type": "LightControlTrack", "enabled": false, "fields": {"binding": {"ref": "Lamp"}, "clips": [
            {"data": {"intensity": 2, "bounceIntensity": 0.5, "range": 4}}]}},
        {"type": "NavAgentControlTrack", "fields": {"binding": {"ref": "Walker"}, "clips": [
            {"duration": 1, "data": {"destination": {"ref": "Stop"}}}]}},
        {"type": "TimeDilationTrack", "fields": {"clips": [
            {"start": 0, "duration": 2, "extrapolateAfter": true, "data": {"timeScale": 0.5}}]}})",
                  R"({"type": "Timeline", "fields": {"wrapMode": "Hold", "duration": 6}})");
    ASSERT_TRUE(scenes->LoadNow("Level")) << scenes->LastError()->Describe();

    // References are paths through the object tree, and each must arrive as a pointer to the
    // component of the kind the track binds, here the Image on the Fader object.
    auto& fader = Get<ScreenFaderTrack>("Cutscene");
    EXPECT_EQ(fader.binding.Get(), &Get<Image>("Canvas/Fader"));
    ASSERT_EQ(fader.clips.size(), 1u);
    EXPECT_EQ(fader.clips[0].start, 1);
    EXPECT_EQ(fader.clips[0].easeOut, 0.5f);
    EXPECT_EQ(fader.clips[0].data.color, (Color{0, 0, 0, 1})) << "data left out keeps its defaults";
    const auto& light = Get<LightControlTrack>("Cutscene").clips.at(0);
    // The lamp's clip gives neither a duration nor a colour, so both show their defaults.
    EXPECT_EQ(light.duration, 1);
    EXPECT_EQ(light.data.bounceIntensity, 0.5f);
    EXPECT_EQ(light.data.color, (Color{1, 1, 1, 1}));

    const Timeline& timeline = Get<Timeline>("Cutscene");
    EXPECT_TRUE(timeline.IsPlaying()) << "plays on awake";
    EXPECT_EQ(timeline.wrapMode, TimelineWrap::Hold);
    // The written duration wins over the clips, the latest of which ends at 4.
    EXPECT_EQ(timeline.Duration(), 6);
    const Text& caption = Get<Text>("Canvas/Caption");
    // No step has run yet: loading alone evaluates the timeline at time 0, where the caption,
    // agent and time scale clips are already active.
    EXPECT_EQ(caption.text, "Harbour");
    EXPECT_EQ(caption.fontSize, 20);
    EXPECT_EQ(caption.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(Get<NavAgent>("Walker").Destination(), Vector3(3, 0, 4));
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(Get<Light>("Lamp").intensity, 1) << "the disabled track is muted";

    // The fader's clip starts at 1 and eases in for 1 s, so it is full at 2, and its ease out
    // begins only at 2.5. The time scale clip ends at 2 too, and without its extrapolation the
    // scale would go back to 1.
    Simulate(4); // 2 s of timeline time at half speed: the fader is at weight 1
    EXPECT_EQ(Get<Image>("Canvas/Fader").color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "extrapolated past its end";
}

// A field that a kind of track lacks is an error rather than being skipped, so a mistyped or
// misplaced field cannot go unnoticed. For a wrong binding the message has to name the wanted
// kind, and for a wrong wrap mode the accepted names.
TEST_F(TimelineSceneFileTest, FaultsNameTheFieldAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string tracks;
        std::string timeline;
        std::string message;
    };
    const std::string plain = R"({"type": "Timeline"})";
    const Case cases[] = {
        {"ease on a kind that does not blend",
         R"({"type": "NavAgentControlTrack", "fields": {"clips": [{"easeIn": 1}]}})", plain,
         "unknown field 'easeIn'"},
        {"extrapolation on a kind that does not extrapolate",
         R"({"type": "ScreenFaderTrack", "fields": {"clips": [{"extrapolateAfter": true}]}})", plain,
         "unknown field 'extrapolateAfter'"},
        {"a binding to the wrong kind of component",
         R"({"type": "ScreenFaderTrack", "fields": {"binding": {"ref": "Canvas/Caption"}}})", plain, "Image"},
        {"a binding on a kind that binds nothing",
         R"({"type": "TimeDilationTrack", "fields": {"binding": {"ref": "Lamp"}}})", plain,
         "unknown field 'binding'"},
        {"a clip data field of another kind",
         R"({"type": "TextSwitcherTrack", "fields": {"clips": [{"data": {"timeScale": 2}}]}})", plain,
         "unknown field 'timeScale'"},
        {"an unknown wrap mode", R"({"type": "TimeDilationTrack"})",
         R"({"type": "Timeline", "fields": {"wrapMode": "Sometimes"}})", "one of None, Hold, Loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same level file, so it has to be written before the load that
        // is meant to fail.
        WriteCutscene(c.tracks, c.timeline);
        ASSERT_FALSE(scenes->LoadNow("Level"));
        EXPECT_THAT(scenes->LastError()->Describe(), HasSubstr(c.message));
        // The error also has to say which object holds the fault, in all of the cases the
        // cutscene.
        EXPECT_THAT(scenes->LastError()->objectPath, "Cutscene");
    }
}

} // namespace
} // namespace bg::test
