/*
 * Checks the order in which behaviour hooks run as objects are created, switched, moved, destroyed
 * and quit, and how an engine hands out its systems. The lifecycle tests attach Recorder
 * components, whose hooks append lines such as "enabled:Bus" to one static journal. A test acts,
 * steps the engine where frames matter, and compares what Take() drained with the expected order,
 * so lines from the set-up have to be drained before the act being measured. The
 * EngineServicesTest cases build their own Engine, since they also check what happens while none
 * is running.
 */
#include "tests/support/Recorder.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public SceneTest {
protected:
    // The journal is static, so lines left by an earlier test in the same process would otherwise
    // head this test's first Take().
    LifecycleTest() { Recorder::journal.clear(); }
    // Moves the journal out and leaves an empty one, so a call returns just the hooks that ran
    // since the previous call.
    std::vector<std::string> Take() { return std::exchange(Recorder::journal, {}); }
};

TEST_F(LifecycleTest, FrameOrderFromCreationToDestruction) {
    SceneObject& bus = Create("Bus");
    Recorder& r = bus.AddComponent<Recorder>();
    // Without this flag the per-step hooks leave no line, which lets other tests step freely and
    // see just the state changes.
    r.recordFrames = true;
    EXPECT_THAT(Take(), ElementsAre("created:Bus", "enabled:Bus"));

    Step(); // 1/60 s: no fixed step yet (0.02 s)
    EXPECT_THAT(Take(), ElementsAre("first:Bus", "frame:Bus", "late:Bus"));
    // Two frames of 1/60 s make about 0.033 s, past the 0.02 s fixed step, so one physics step
    // runs ahead of the frame hook.
    Step();
    EXPECT_THAT(Take(), ElementsAre("physics:Bus", "frame:Bus", "late:Bus"));

    Destroy(bus);
    EXPECT_THAT(Take(), IsEmpty()) << "destruction waits for the end of the frame";
    // The 0.013 s left over plus this frame's 0.017 s covers one more physics step. The doomed
    // object still gets its whole frame before it is disabled and destroyed.
    Step();
    EXPECT_THAT(Take(), ElementsAre("physics:Bus", "frame:Bus", "late:Bus", "disabled:Bus", "destroyed:Bus"));
    EXPECT_EQ(ActiveScene().Find("Bus"), nullptr);
}

TEST_F(LifecycleTest, ActivationChangesFollowTheTable) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& parent, SceneObject& child, Recorder& childRecorder)> act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // what, act, hooks in order
        {"deactivating the parent disables children first",
         [](SceneObject& p, SceneObject&, Recorder&) { p.SetActive(false); },
         {"disabled:Child", "disabled:Parent"}},
        {"reactivating runs enabled parent first, no second created",
         [](SceneObject& p, SceneObject&, Recorder&) {
             p.SetActive(false);
             p.SetActive(true);
         },
         {"disabled:Child", "disabled:Parent", "enabled:Parent", "enabled:Child"}},
        {"disabling the behaviour alone",
         [](SceneObject&, SceneObject&, Recorder& r) { r.SetEnabled(false); },
         {"disabled:Child"}},
        {"deactivating an already inactive child's parent changes nothing for it",
         [](SceneObject& p, SceneObject& c, Recorder&) {
             // The child is off before its parent, so its one disabled line comes from its own
             // switch and the parent's switch adds only the parent's line.
             c.SetActive(false);
             p.SetActive(false);
         },
         {"disabled:Child", "disabled:Parent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& parent = Create("Parent");
        parent.AddComponent<Recorder>();
        SceneObject& child = Create("Child", &parent);
        Recorder& childRecorder = child.AddComponent<Recorder>();
        // Passes the first-active hook, so that its lines are drained here and do not mix with
        // those of the act.
        Step();
        Take();
        c.act(parent, child, childRecorder);
        EXPECT_EQ(Take(), c.expected);
        Destroy(parent);
        // Removal happens at the end of this frame; draining afterwards keeps its hook lines out
        // of the next case.
        Step();
        Take();
    }
}

// Two switches gate the hooks: created needs just an active object, enabled needs the object and
// the behaviour both on, and first-active then waits for the next frame.
TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActive) {
    SceneObject& holder = Create("Holder");
    holder.SetActive(false);
    Recorder& r = holder.AddComponent<Recorder>();
    r.SetEnabled(false);
    Step();
    EXPECT_THAT(Take(), IsEmpty());

    holder.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("created:Holder")) << "created even while the behaviour is disabled";
    Step();
    EXPECT_THAT(Take(), IsEmpty()) << "no first-active while disabled";

    r.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("enabled:Holder"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("first:Holder"));
    r.SetEnabled(false);
    r.SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("disabled:Holder", "enabled:Holder")) << "first-active runs once";
}

// Destroying a component waits for the end of the frame, as destroying an object does, so the Ref
// still reads as set until the step has run.
TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject& bus = Create("Bus");
    Recorder& r = bus.AddComponent<Recorder>();
    Ref<Recorder> ref = &r;
    Step();
    Take();
    Destroy(r);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_THAT(Take(), ElementsAre("disabled:Bus", "destroyed:Bus"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(bus.ComponentCount(), 0u);
    EXPECT_EQ(ActiveScene().Find("Bus"), &bus);
}

// Keeper takes its own object out of the scene while the roots are being started. A walk by index
// over the shrinking list would let Loader slide into the place of Ads and be skipped.
TEST_F(LifecycleTest, SceneLoadStartsEveryRootEvenWhenOneMovesToTheKeptScene) {
    struct Keeper : Behaviour {
        void OnCreated() override { Engine::Get().KeepAcrossLoads(Owner()); }
    };
    auto scene = std::make_unique<Scene>("Next");
    scene->CreateObject("Ads").AddComponent<Keeper>();
    scene->CreateObject("Loader").AddComponent<Recorder>();
    engine.ReplaceActiveScene(std::move(scene));
    EXPECT_THAT(Take(), ElementsAre("created:Loader", "enabled:Loader"));
    EXPECT_NE(engine.KeptScene().Find("Ads"), nullptr);
}

// Selection's hook moves its later sibling Markers from Setup to Bus, a root created before Setup.
// Markers must still get its hooks, once, and Manager, which moves up a place among Setup's
// children, must not be skipped.
TEST_F(LifecycleTest, ActivationReachesAChildThatAnEarlierSiblingMovedAway) {
    struct Mover : Behaviour {
        void OnCreated() override {
            SceneObject& markers = *Owner().Parent()->FindChild("Markers");
            markers.SetParent(Engine::Get().ActiveScene().Find("Bus"));
        }
    };
    auto scene = std::make_unique<Scene>("Level");
    scene->CreateObject("Bus");
    SceneObject& setup = scene->CreateObject("Setup");
    // Mover's hook dereferences the Markers child, which does not exist yet. That works because
    // hooks wait until ReplaceActiveScene starts the filled scene.
    scene->CreateObject("Selection", &setup).AddComponent<Mover>();
    scene->CreateObject("Markers", &setup).AddComponent<Recorder>();
    scene->CreateObject("Manager", &setup).AddComponent<Recorder>();
    engine.ReplaceActiveScene(std::move(scene));
    EXPECT_THAT(Take(),
                ElementsAre("created:Markers", "enabled:Markers", "created:Manager", "enabled:Manager"));
}

// The behaviour on the inactive object gets no quit line, and the second Quit() adds none for A
// either.
TEST_F(LifecycleTest, QuitReachesLiveBehavioursOnce) {
    Create("A").AddComponent<Recorder>();
    SceneObject& off = Create("Off");
    off.AddComponent<Recorder>();
    off.SetActive(false);
    Step();
    Take();
    engine.Quit();
    engine.Quit();
    EXPECT_THAT(Take(), ElementsAre("quit:A"));
}

// Switches a behaviour off and on again from its own frame hook, once.
class Switcher : public Behaviour {
public:
    // Must be set before armed is, since OnFrame uses it unchecked.
    Behaviour* target = nullptr;
    bool armed = false;
    void OnFrame() override {
        // The flag is cleared as it is read, so one arming gives one toggle and later frames leave
        // the target alone.
        if (!std::exchange(armed, false))
            return;
        target->SetEnabled(false);
        target->SetEnabled(true);
    }
};

TEST_F(LifecycleTest, PerStepHooksReachEveryBehaviourThatUsesThemInTheOrderTheyBecameLive) {
    Create("Plain").AddComponent<Behaviour>(); // leaves every hook as it is
    Recorder& bus = Create("Bus").AddComponent<Recorder>();
    bus.recordFrames = true;
    Switcher& switcher = Create("Switcher").AddComponent<Switcher>();
    switcher.target = &bus;
    Create("Driver").AddComponent<Recorder>().recordFrames = true;
    // Two steps pass first-active and carry the fixed-step clock over 0.02 s. About 0.013 s is
    // then left over, 0.01 s after the third step and 0.007 s after the fourth, so each frame
    // measured below holds exactly one physics step.
    Step();
    Step();
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAre("physics:Bus", "physics:Driver", "frame:Bus", "frame:Driver", "late:Bus",
                                    "late:Driver"));
    // Switched on again, the bus is live anew, after the driver, and its frame comes round again.
    switcher.armed = true;
    // The bus has already had its frame when Switcher toggles it, so rejoining at the end of the
    // order gives it a second frame line in this step, and the late hooks already use the new
    // order.
    Step();
    EXPECT_THAT(Take(), ElementsAre("physics:Bus", "physics:Driver", "frame:Bus", "disabled:Bus",
                                    "enabled:Bus", "frame:Driver", "frame:Bus", "late:Driver", "late:Bus"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("physics:Driver", "physics:Bus", "frame:Driver", "frame:Bus",
                                    "late:Driver", "late:Bus"));
}

TEST(EngineServicesTest, ARequiredSystemOrEngineThatIsMissingFailsNamingIt) {
    struct Clock : EngineSystem {};
    struct Radio : EngineSystem {};
    // Returns the text of the std::logic_error that the call throws, or a fixed phrase if it
    // returns normally.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    // Has to run before the engine below is built, since Get() fails only while no engine is
    // running.
    EXPECT_EQ(message([] { Engine::Get(); }), "no engine is running");
    Engine engine;
    Clock& clock = engine.AddSystem(std::make_unique<Clock>());
    EXPECT_EQ(&engine.System<Clock>(), &clock);
    EXPECT_EQ(engine.FindSystem<Radio>(), nullptr);
    EXPECT_THAT(message([&] { engine.System<Radio>(); }), testing::StartsWith("the running engine has no "));
    EXPECT_THAT(message([&] { engine.System<Radio>(); }), testing::HasSubstr("Radio"));
}

// Guards against lookups remembered too long: a null found before AddSystem must not stick, and a
// pointer from a destroyed engine must not come back from the next one.
TEST(EngineServicesTest, ASystemIsFoundOnlyInTheEngineThatHasItAndOnceItWasAdded) {
    struct Clock : EngineSystem {};
    struct Radio : EngineSystem {};
    Radio* first = nullptr;
    {
        Engine engine;
        EXPECT_EQ(engine.FindSystem<Radio>(), nullptr);
        first = &engine.AddSystem(std::make_unique<Radio>());
        EXPECT_EQ(engine.FindSystem<Radio>(), first) << "a system added after a lookup that failed";
        EXPECT_EQ(Engine::FindRunningSystem<Radio>(), first);
    }
    EXPECT_EQ(Engine::FindRunningSystem<Radio>(), nullptr) << "no engine runs";
    Engine next;
    EXPECT_EQ(next.FindSystem<Radio>(), nullptr) << "the last engine's system is gone with it";
    // Clock goes in first so that Radio takes a different place than in the first engine; a
    // remembered position would now lead to Clock.
    next.AddSystem(std::make_unique<Clock>());
    Radio& second = next.AddSystem(std::make_unique<Radio>());
    EXPECT_EQ(next.FindSystem<Radio>(), &second);
}

} // namespace
} // namespace bg::test
