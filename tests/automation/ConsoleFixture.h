/*
 * Builds a small menu scene in code and runs console scripts against it without a window or scene
 * files. RunScript feeds a script to a Console and lets the engine run one frame each time the
 * console asks for it, then returns the exit code, the frames used and both outputs. Probe is the
 * script's target: it offers fields, a static and operations by name, and keeps what was done to
 * it for the test to check.
 */
#pragma once
// An in-code menu scene for the console tests:
//   Canvas/Play      Button, click calls Probe.Hit on Game
//   Canvas/Locked    Button, not interactable
//   Canvas/Disabled  Button, component disabled
//   Canvas/Panel     switched off; Canvas/Panel/Deep holds a Button
//   Canvas/Title     Text "Hello"
//   Canvas/Name      InputField mirrored into Canvas/Name/Label
//   Game             Probe (label -> Canvas/Title, target -> Canvas/Panel)

#include "platform/automation/Console.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClasses.h"
#include "tests/support/MemoryPreferences.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace bg::test {

// Sits inside ProbeRecord, so that a list and a number can be reached two records deep in a Probe.
struct ProbeStats {
    float ratio = 0.5f;
    std::vector<int> values{10, 20, 30};
    static void Describe(RecordBuilder<ProbeStats>& r) {
        r.Field("ratio", &ProbeStats::ratio).Field("values", &ProbeStats::values);
    }
};

struct ProbeRecord {
    ProbeStats stats;
    Ref<Text> display;
    static void Describe(RecordBuilder<ProbeRecord>& r) {
        r.Field("stats", &ProbeRecord::stats).Field("display", &ProbeRecord::display);
    }
};

// The members are public so that tests can compare what a script read or changed with the real
// values.
class Probe : public Behaviour {
public:
    int clicks = 0;
    std::string name = "bus";
    Ref<Text> label;
    Ref<SceneObject> target;
    // BuildScene leaves this unset, which gives scripts a reference that points at nothing.
    Ref<Text> nothing;
    ProbeRecord record;
    // Shared by all probes and kept between tests in one process, so the fixture's constructor
    // sets it back to 0.
    static inline int total = 0;
    std::string said;
    std::uint64_t activateTargetAtFrame = 0; ///< not registered: set by the tests

    void Hit() {
        ++clicks;
        Log::Info("probe hit {}", clicks);
    }
    void Say(std::string words) { said = std::move(words); }

    // Fields and operations are known by these names, and BuildScene's click entry spells "Hit" as
    // text, so a rename here must be made there too. The member said is not registered; tests read
    // it directly.
    static void Describe(ClassBuilder<Probe>& c) {
        c.Field("clicks", &Probe::clicks)
            .Field("name", &Probe::name)
            .Field("label", &Probe::label)
            .Field("target", &Probe::target)
            .Field("nothing", &Probe::nothing)
            .Field("record", &Probe::record)
            .Static("total", &total)
            .Operation("Hit", &Probe::Hit)
            .Operation("Say", &Probe::Say);
    }

protected:
    // Compares for equality, so the target is switched on in one frame only, and a frame number
    // already past has no effect. It lets something appear while a script waits.
    void OnFrame() override {
        if (Time::FrameCount() == activateTargetAtFrame)
            target->SetActive(true);
    }
};

struct ScriptRun {
    int exitCode;
    std::uint64_t frames; ///< frames the script let run
    std::string out;
    std::string err;
};

class ConsoleFixture : public ::testing::Test {
protected:
    // The scene is replaced before BuildScene, which fills whichever scene is active, and the
    // classes are registered before any of them is used.
    ConsoleFixture() {
        RegisterUiClasses(Registry::Global());
        Registry::Global().Add<Probe>("Probe");
        Probe::total = 0;
        engine.ReplaceActiveScene(std::make_unique<Scene>("Menu", 1));
        BuildScene();
    }

    ScriptRun RunScript(const std::string& script, bool readAhead = true) {
        std::istringstream in(script);
        std::ostringstream out;
        std::ostringstream err;
        Console console(engine, in, readAhead, out, err);
        // The frame count may not start at 0, so the frames reported are the difference from here.
        const std::uint64_t start = Time::FrameCount();
        // An empty result means that the script needs a frame to pass; a value is its exit code.
        // The limit is 100000 frames of 1/60 s, about 27 minutes of game time, after which the
        // test fails with exit code -1 and does not hang.
        for (int guard = 0; guard < 100000; ++guard) {
            if (const std::optional<int> code = console.RunUntilFrame())
                return {*code, Time::FrameCount() - start, out.str(), err.str()};
            engine.RunFrame(1.0f / 60);
        }
        ADD_FAILURE() << "the script never ended";
        return {-1, 0, out.str(), err.str()};
    }

    // The path must exist, as the result of Find is used without a check.
    SceneObject& At(std::string_view path) const { return *engine.Find(path); }

    MemoryPreferences prefs; // before the engine, which may still write while it unloads
    Engine engine;
    // Must stay below engine: members are set up in order, and this one calls AddSystem on it. The
    // engine owns the device.
    Device& device = engine.AddSystem(std::make_unique<Device>());
    // Points into the scene that BuildScene fills, so it is valid only while that scene's Game
    // object lives.
    Probe* probe = nullptr;

private:
    void BuildScene() {
        Scene& scene = engine.ActiveScene();
        // Canvas and Game come first because later objects need them, as parent or as the target
        // of Play's click.
        SceneObject& canvas = scene.CreateObject("Canvas");
        SceneObject& game = scene.CreateObject("Game");
        auto& play = scene.CreateObject("Play", &canvas).AddComponent<Button>();
        play.onClick.push_back({Ref<SceneObject>(game), "Probe", "Hit", ""});
        scene.CreateObject("Locked", &canvas).AddComponent<Button>().interactable = false;
        scene.CreateObject("Disabled", &canvas).AddComponent<Button>().SetEnabled(false);
        SceneObject& panel = scene.CreateObject("Panel", &canvas);
        scene.CreateObject("Deep", &panel).AddComponent<Button>();
        // Only the panel itself is switched off. Deep is inactive through its parent and becomes
        // active again with it.
        panel.SetActive(false);
        auto& title = scene.CreateObject("Title", &canvas).AddComponent<Text>();
        title.text = "Hello";
        SceneObject& name = scene.CreateObject("Name", &canvas);
        auto& field = name.AddComponent<InputField>();
        field.textComponent = &scene.CreateObject("Label", &name).AddComponent<Text>();
        probe = &game.AddComponent<Probe>();
        probe->label = &title;
        probe->target = &panel;
        probe->record.display = &title;
    }
};

} // namespace bg::test
