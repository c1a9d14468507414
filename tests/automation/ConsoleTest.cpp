/*
 * Runs small scripts through the automation console against the fixture's scene and checks what
 * they do to the game. Most tests pass a script to RunScript and judge the exit code, frame count,
 * output and error text it returns, then look at the probe, the scene, Input or Device for
 * effects. Two failure codes are kept apart: kExitExpectationFailed when the game refuses an
 * action or a condition does not hold, and kExitBadInput when the script itself is faulty. The
 * engine and probe live on between RunScript calls in one test, so the order of scripts matters.
 */
#include "platform/automation/Console.h"

#include "platform/automation/ScriptFailure.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/input/Input.h"
#include "tests/automation/ConsoleFixture.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using ::testing::HasSubstr;

// Adds nothing to the fixture; the derived name is what groups these tests under their own suite
// in GoogleTest.
class ConsoleTest : public ConsoleFixture {};

// Seconds become whole frames at 60 per second, rounded up, so 0.01 s (0.6 of a frame) still runs
// one frame. Waits add up: 2 + 60 + 1 gives 63, with the comment and blank line costing nothing.
// After quit the remaining lines are not run, which leaves 3 frames rather than 103.
TEST_F(ConsoleTest, FramesAndWaitsLetTheRightNumberOfFramesRun) {
    const struct {
        std::string script;
        std::uint64_t frames;
    } cases[] = {
        {"frames 3", 3},
        {"frames 0", 0},
        {"wait 0.5", 30}, // ceil(0.5 * 60)
        {"wait 0.01", 1},
        {"frames 2\n# comment\n\nwait 1\nframes 1", 63},
        {"frames 3\nquit\nframes 100", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, kExitOk) << run.err;
        EXPECT_EQ(run.frames, c.frames);
    }
}

// RunUntilFrame is called before each frame: an empty optional means the frame may run, a value is
// the exit code of a finished run. Here the test, not RunScript, plays the part of the main loop.
TEST_F(ConsoleTest, AWaitingConsoleRunsLinesQueuedBetweenFramesUntilQuit) {
    std::stringstream queue;
    std::ostringstream out, err;
    Console console(engine, queue, false, out, err);
    console.KeepWaitingForLines();
    EXPECT_EQ(console.RunUntilFrame(), std::nullopt) << "nothing queued yet lets the frame run";
    engine.RunFrame(1.0f / 60);
    queue << "call @Probe.Hit\nframes 2\n";
    const std::uint64_t start = Time::FrameCount();
    // The test is on whether the optional holds a value, not on the code itself, so kExitOk ends
    // the loop too. The first pass runs the call and starts the two frames; the third frame runs
    // with nothing queued, and quit is then added at start + 3. The bound of start + 5 keeps a
    // console that misses quit from looping for ever.
    while (!console.RunUntilFrame() && Time::FrameCount() < start + 5) {
        engine.RunFrame(1.0f / 60);
        if (Time::FrameCount() == start + 3)
            queue << "quit\n";
    }
    // Asking again after the end must give the same exit code, since the loop above already
    // consumed the first answer.
    EXPECT_EQ(console.RunUntilFrame(), kExitOk) << err.str();
    EXPECT_EQ(Time::FrameCount(), start + 3) << "the frames ran, then quit ended the run";
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ConsoleTest, ClickFiresOnlyWhatAPlayerCouldPress) {
    const ScriptRun ok =
        RunScript("click Canvas/Play\nexpect value @Probe.clicks 1\nexpect log \"probe hit 1\"");
    EXPECT_EQ(ok.exitCode, kExitOk) << ok.err;

    // One refusal for each reason a button cannot be used, including an ancestor that is switched
    // off. The error repeats the command as written, with its inner spaces but without the
    // indentation, as the last case shows.
    const struct {
        std::string script;
        std::string reason;
    } refusals[] = {
        {"click Canvas/Locked",
         "script:1: click Canvas/Locked: the Button on 'Canvas/Locked' is not interactable"},
        {"press Canvas/Disabled", "the Button on 'Canvas/Disabled' is disabled"},
        {"click Canvas/Panel/Deep",
         "'Canvas/Panel/Deep' is inactive (its ancestor 'Canvas/Panel' is switched off)"},
        {"click Canvas/Title", "no Button on 'Canvas/Title'"},
        {"frames 1\n  click   Canvas/Gone", "script:2: click   Canvas/Gone: no object at 'Canvas/Gone'"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, kExitExpectationFailed);
        EXPECT_THAT(run.err, HasSubstr(c.reason));
    }
    // Still the one click from the first script: a refused click or press must not reach the
    // handler.
    EXPECT_EQ(probe->clicks, 1);
}

// The handler runs on release, not on press: the count is 0 while the button is down and 1 once it
// is up. No frame runs in between, so the pressed state is already visible to the next script
// line.
TEST_F(ConsoleTest, PressAndReleaseSplitAClick) {
    EXPECT_EQ(RunScript("press @Probe.target\n").exitCode, kExitExpectationFailed) << "no Button there";
    const ScriptRun run =
        RunScript("press Canvas/Play\nexpect pressed Canvas/Play\nexpect value @Probe.clicks 0\n"
                  "release Canvas/Play\nexpect released Canvas/Play\nexpect value @Probe.clicks 1");
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
}

TEST_F(ConsoleTest, ConditionsCompareWithWhatTheGameShows) {
    PreferenceStore::Current().SetInt("TotalCoins", 250);
    PreferenceStore::Current().SetString("PlayerName", "Ana Li");
    probe->record.stats.ratio = 0.25f;
    // Each condition is run as a one-line script; seen is the reason expected after it, and stays
    // empty where the condition holds. Numbers compare by value, so 0 equals 0.0, and floats with
    // a small tolerance: against 0.25, 0.25003 passes and 0.2502 does not. Preferences must match
    // in full, so 25 does not match 250. Spaces inside a JSON list make no difference, but text is
    // case-sensitive.
    const struct {
        std::string condition;
        bool holds;
        std::string seen;
    } cases[] = {
        {"active Canvas/Play", true, ""},
        {"active Canvas/Panel/Deep", false, "'Canvas/Panel/Deep' is inactive"},
        {"inactive Canvas/Panel", true, ""},
        {"inactive @Probe", false, "'Game' is active"},
        {"released Canvas/Play", true, ""},
        {"pressed Canvas/Play", false, "'Canvas/Play' is up"},
        {"pressed Game", false, "no Button on 'Game'"},
        {"text Canvas/Title \"Hello\"", true, ""},
        {"text @Probe.label Hello", true, ""},
        {"text Canvas/Title \"hello\"", false, "text is \"Hello\""},
        {"text Game \"x\"", false, "no Text or InputField on 'Game'"},
        {"value @Probe.name bus", true, ""},
        {"value @Probe.name \"bus\"", true, ""},
        {"value @Probe.clicks 0", true, ""},
        {"value @Probe.clicks 0.0", true, ""},
        {"value @Probe.clicks 1", false, "value is 0"},
        {"value @Probe.record.stats.ratio 0.25003", true, ""},
        {"value @Probe.record.stats.ratio 0.2502", false, "value is 0.25"},
        {"value @Probe.record.stats.values [10,20,30]", true, ""},
        {"value @Probe.record.stats.values \"[10, 20, 31]\"", false, "value is [10,20,30]"},
        {"value @Probe.label {\"ref\":\"Canvas/Title\",\"component\":\"Text\"}", true, ""},
        {"value @Probe.nothing null", true, ""},
        {"pref TotalCoins 250", true, ""},
        {"pref TotalCoins 25", false, "preference is 250"},
        {"pref PlayerName \"Ana Li\"", true, ""},
        {"pref Missing 0", false, "no preference \"Missing\""},
        {"scene Menu", true, ""},
        {"scene MM", false, "scene is \"Menu\""},
        {"timescale 1", true, ""},
        {"log \"never said\"", false, "no log line \"never said\" since the script started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const ScriptRun run = RunScript("expect " + c.condition);
        EXPECT_EQ(run.exitCode, c.holds ? kExitOk : kExitExpectationFailed) << run.err;
        if (!c.holds) {
            EXPECT_THAT(run.err, HasSubstr("script:1: expect " + c.condition + ": " + c.seen));
        }
    }
}

// Each script sees the log only from its own start. A line logged beforehand cannot satisfy it,
// while one written by an earlier command of the same script can.
TEST_F(ConsoleTest, LogConditionSeesOnlyLinesSinceTheScriptStarted) {
    Log::Info("before the script");
    EXPECT_EQ(RunScript("expect log \"before the script\"").exitCode, kExitExpectationFailed);
    EXPECT_EQ(RunScript("call @Probe.Hit\nexpect log \"probe hit 1\"").exitCode, kExitOk);
}

// The condition is checked before any frame runs, so one that already holds costs 0 frames.
// Otherwise frames run until it holds: the probe switches on the parent panel at frame 10, which
// makes Deep active well inside the 60 frames that 1 s allows.
TEST_F(ConsoleTest, WaitUntilRunsFramesUntilTheConditionHoldsOrTimesOut) {
    probe->activateTargetAtFrame = 10;
    const ScriptRun reached = RunScript("wait-until active Canvas/Panel/Deep timeout 1");
    EXPECT_EQ(reached.exitCode, kExitOk) << reached.err;
    EXPECT_EQ(reached.frames, 10u);

    const ScriptRun already = RunScript("wait-until scene Menu");
    EXPECT_EQ(already.frames, 0u);

    // This text never appears, so the full 0.5 s is used up: 0.5 * 60 = 30 frames. The error then
    // gives the last value seen.
    const ScriptRun late = RunScript("wait-until text Canvas/Title \"Bye\" timeout 0.5");
    EXPECT_EQ(late.exitCode, kExitExpectationFailed);
    EXPECT_EQ(late.frames, 30u);
    EXPECT_THAT(late.err, HasSubstr("script:1: wait-until text Canvas/Title \"Bye\" timeout 0.5: timed out "
                                    "after 0.5 s: text is \"Hello\""));
}

// The type of the field decides how a value is read: 123 becomes the string "123" for name. Lines
// take effect in order, so clicks is set to 4 and the later Hit makes it 5.
TEST_F(ConsoleTest, SetCallAndTypeChangeTheGame) {
    const ScriptRun run = RunScript("set @Probe.clicks 4\n"
                                    "set @Probe.name 123\n"
                                    "set @Probe.total 9\n"
                                    "set @Probe.record.stats.values[1] 7\n"
                                    "set @Probe.record.stats.ratio 0.75\n"
                                    "set @Probe.nothing {\"ref\":\"Canvas/Name/Label\"}\n"
                                    "call @Probe.Say \"next stop\"\n"
                                    "call @Probe.Hit\n"
                                    "type Canvas/Name \"Ana\"\n");
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(probe->clicks, 5);
    EXPECT_EQ(probe->name, "123");
    EXPECT_EQ(Probe::total, 9);
    EXPECT_EQ(probe->record.stats.values[1], 7);
    EXPECT_FLOAT_EQ(probe->record.stats.ratio, 0.75f);
    // The script names only an object; the Text component is picked because that is the type the
    // field refers to.
    EXPECT_EQ(probe->nothing.Get(), At("Canvas/Name/Label").GetComponent<Text>());
    EXPECT_EQ(probe->said, "next stop");
    EXPECT_EQ(At("Canvas/Name").GetComponent<InputField>()->text, "Ana");
    EXPECT_EQ(At("Canvas/Name/Label").GetComponent<Text>()->text, "Ana") << "SetText mirrors the label";
}

// The faked device state outlasts the script that set it, which is why the checks can follow the
// run and a second script is needed to bring the network back.
TEST_F(ConsoleTest, DeviceCommandsFakeTheDeviceAndTellTheSystems) {
    struct Recorder : EngineSystem {
        std::vector<bool> states;
        void OnAppState(bool foreground) override { states.push_back(foreground); }
    };
    auto& recorder = engine.AddSystem(std::make_unique<Recorder>());
    const std::int64_t before = Device::Current().NowTicks();
    const ScriptRun run = RunScript("device network off\ndevice memory 512\ndevice clock +3600\n"
                                    "device background\ndevice foreground");
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_FALSE(Device::Current().NetworkReachable());
    EXPECT_EQ(Device::Current().SystemMemoryMB(), 512);
    // The clock is moved relative to its current reading, so the difference is measured in
    // seconds, with 5 s of slack for time passing during the run.
    EXPECT_NEAR(static_cast<double>(Device::Current().NowTicks() - before) / Device::kTicksPerSecond, 3600,
                5);
    EXPECT_EQ(recorder.states, (std::vector<bool>{false, true}));
    RunScript("device network on");
    EXPECT_TRUE(Device::Current().NetworkReachable());
}

TEST_F(ConsoleTest, InputWordsFeedTheInputStateAndNearMeasuresDistance) {
    At("Game").GetTransform().SetPosition({3, 0, 4});
    const ScriptRun run = RunScript("key down W\ntilt 0.5 0 -1\nexpect near Game 0 0 0 5\n"
                                    "expect near Game 0 0 0 4.9");
    EXPECT_EQ(run.exitCode, kExitExpectationFailed);
    EXPECT_THAT(run.err,
                HasSubstr("script:4: expect near Game 0 0 0 4.9: it is at (3.00, 0.00, 4.00), 5.00 away"));
    // W was pressed but not released, so it is still held after the script has ended.
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_EQ(Input::Acceleration(), Vector3(0.5f, 0, -1));
    RunScript("key up W\nkey tap C");
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyDown(Key::C)) << "a tap shows as pressed in the next frame";
    EXPECT_FALSE(Input::GetKey(Key::C));
    // Input is global state; without this reset the tapped key could leak into the next test.
    Input::Reset();
}

// The whole output is parsed as one JSON document, so a stray word printed by the run would fail
// the test.
TEST_F(ConsoleTest, DumpWritesTheStateAsJson) {
    PreferenceStore::Current().SetInt("TotalCoins", 250);
    Probe::total = 3;
    At("Canvas/Name/Label").GetComponent<Text>()->text = "caf\xe9"; // not UTF-8: must not end the dump
    const ScriptRun run = RunScript("frames 2\ndump");
    ASSERT_EQ(run.exitCode, kExitOk) << run.err;
    const Json dump = Json::parse(run.out);
    EXPECT_EQ(dump["scene"], "Menu");
    EXPECT_EQ(dump["frame"], 2);
    EXPECT_EQ(dump["preferences"]["TotalCoins"], 250);
    EXPECT_EQ(dump["statics"]["Probe"]["total"], 3);
    // Objects are looked up by position: Canvas first, the probe's object second, and Panel and
    // the title as children 3 and 4 of Canvas. Reordering the fixture's scene breaks these
    // lookups.
    const Json& canvas = dump["objects"][0];
    EXPECT_EQ(canvas["name"], "Canvas");
    const Json& panel = canvas["children"][3];
    EXPECT_EQ(panel["name"], "Panel");
    EXPECT_FALSE(panel["active"]);
    // Deep is switched on itself although its parent is off, so the dump must keep activeSelf
    // apart from active.
    EXPECT_TRUE(panel["children"][0]["activeSelf"]);
    EXPECT_EQ(canvas["children"][4]["components"][0]["fields"]["text"], "Hello");
    const Json& game = dump["objects"][1]["components"][0];
    EXPECT_EQ(game["class"], "Probe");
    EXPECT_EQ(game["fields"]["label"]["ref"], "Canvas/Title");
    EXPECT_EQ(game["fields"]["record"]["stats"]["values"], Json::parse("[10,20,30]"));
}

TEST_F(ConsoleTest, BadLinesStopTheScriptBeforeAnyFrameWithLineAndColumn) {
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"frames 1\nclik Canvas/Play", "script:2: column 1: unknown command 'clik'"},
        {"frames", "script:1: column 7: missing argument; usage: frames N"},
        {"frames 1 2", "script:1: column 10: too many arguments; usage: frames N"},
        {"frames -1", "script:1: column 8: expected a frame count of 0 or more"},
        {"wait soon", "script:1: column 6: expected a number, got 'soon'"},
        {"expect sceen MM", "script:1: column 8: unknown condition 'sceen'"},
        {"wait-until scene MM timeout x", "script:1: column 29: expected a number, got 'x'"},
        {"device network maybe", "script:1: column 16: expected off or on, got 'maybe'"},
        {"device warp", "script:1: column 8: unknown device command 'warp'"},
        {"text Canvas/Title \"x", "script:1: column 19: unterminated string"},
        {"key tap Spaceship", "script:1: column 9: unknown key 'Spaceship'"},
        {"frames 1\nautopilot maybe", "script:2: column 11: expected off or on, got 'maybe'"},
        {"expect near Bus 1 2 3", "script:1: column 22: missing argument; usage: near PATH X Y Z RADIUS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, kExitBadInput);
        EXPECT_EQ(run.frames, 0u);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

// These lines are well formed, but their faults show only against the registered classes and the
// scene. They still give kExitBadInput, not a failed expectation. Columns can point inside a word:
// in "expect value @Nope.x 1" the path starts at 14 and the class name at 15.
TEST_F(ConsoleTest, FaultsFoundWhileRunningAreScriptFaultsToo) {
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"expect value @Nope.x 1", "script:1: column 15: unknown class 'Nope'"},
        {"expect value Canvas/Title 1", "script:1: column 14: expected a field path (@Class.field)"},
        {"set @Probe.clicks many", "script:1: column 19: expected an integer, got a string"},
        {"set @Probe.label {\"ref\":\"Canvas/Play\"}", "expected a reference to Text on 'Canvas/Play'"},
        {"call @Probe.Jump", "script:1: column 13: Probe has no operation 'Jump'"},
        {"call @Probe.Hit now", "script:1: column 17: Probe.Hit takes no argument"},
        {"expect active @Probe.clicks", "'@Probe.clicks' names a field, not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, kExitBadInput);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

TEST_F(ConsoleTest, StandardInputIsReadLineByLine) {
    // Read line by line, a bad line is found only when reached, after the frames before it.
    const ScriptRun run = RunScript("frames 4\nbogus", false);
    EXPECT_EQ(run.exitCode, kExitBadInput);
    EXPECT_EQ(run.frames, 4u);
    EXPECT_THAT(run.err, HasSubstr("script:2: column 1: unknown command 'bogus'"));
}

// A missing renderer is reported on the error stream but does not fail the run: the next line
// still gets its frame and the exit code stays kExitOk.
TEST_F(ConsoleTest, ScreenshotWithoutARendererSaysSoAndGoesOn) {
    const ScriptRun run = RunScript("screenshot shot.png\nframes 1");
    EXPECT_EQ(run.exitCode, kExitOk);
    EXPECT_EQ(run.frames, 1u);
    EXPECT_THAT(run.err, HasSubstr("script:1: screenshot: unavailable (no renderer)"));
}

} // namespace
} // namespace bg::test
