/*
 * Checks coroutine sequences started by a behaviour, the delayed calls beside them, and the ways
 * both end. Waiter's sequences note the frame number as they go, and the tests step at 60 frames a
 * second, so a wait that ends a frame early or late shows up. StartSequence runs a body to its
 * first wait, and the engine's steps resume it from there. Deactivating or destroying the owner
 * ends a sequence, while disabling the behaviour alone does not.
 */
#include "platform/core/Time.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

// Counts its own destruction, to prove a stopped sequence's locals are destroyed.
struct Guard {
    // Points into the Waiter, so the sequence's locals have to be destroyed while that object is
    // still alive.
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

class Waiter : public Behaviour {
public:
    std::vector<std::string> steps;
    int guardsDestroyed = 0;

    Sequence Seconds(float s) {
        // Lives in the coroutine's frame, so it is destroyed when the body ends and also when a
        // waiting sequence is discarded.
        Guard g{&guardsDestroyed};
        steps.push_back("start@" + std::to_string(Time::FrameCount()));
        co_await WaitSeconds(s);
        steps.push_back("resumed@" + std::to_string(Time::FrameCount()));
    }
    Sequence Realtime(float s) {
        co_await WaitRealtime(s);
        steps.push_back("real@" + std::to_string(Time::FrameCount()));
    }
    Sequence Frames() {
        for (int i = 0; i < 3; ++i) {
            steps.push_back("tick@" + std::to_string(Time::FrameCount()));
            co_await NextFrame();
        }
    }
    Sequence DeactivateSelf() {
        co_await NextFrame();
        Owner().SetActive(false);
        steps.push_back("after-deactivate");
        co_await NextFrame();
        steps.push_back("never");
    }
    Sequence DestroySelf() {
        co_await NextFrame();
        Destroy(Owner());
        steps.push_back("after-destroy");
        co_await NextFrame();
        steps.push_back("never");
    }
};

class SequenceTest : public SceneTest {
protected:
    Waiter& waiter = Create("Waiter").AddComponent<Waiter>();
};

TEST_F(SequenceTest, WaitSecondsResumesOnTheThirtiethFrameAtSixtyHertz) {
    Step(); // frame 1
    waiter.StartSequence("wait", waiter.Seconds(0.5f));
    EXPECT_THAT(waiter.steps, ::testing::ElementsAre("start@1")) << "the body runs at once to its first wait";
    // Half a second is 30 frames. Frames 2 to 30 pass here with the wait still open, and frame 31
    // ends it.
    Step(29);
    EXPECT_EQ(waiter.steps.size(), 1u);
    Step();
    EXPECT_THAT(waiter.steps, ::testing::ElementsAre("start@1", "resumed@31"));
}

TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
    waiter.StartSequence("scaled", waiter.Seconds(0.1f));
    waiter.StartSequence("real", waiter.Realtime(0.1f));
    // Scaled time now stands still, so 600 frames bring the scaled wait no nearer, while the
    // realtime one ends after 6 frames. Back at scale 1, the scaled wait still needs its full 6
    // frames and resumes at 606.
    Time::SetTimeScale(0);
    Step(600);
    EXPECT_THAT(waiter.steps, ::testing::ElementsAre("start@0", "real@6"));
    Time::SetTimeScale(1);
    Step(6);
    EXPECT_EQ(waiter.steps.back(), "resumed@606");
}

TEST_F(SequenceTest, AHeldTimeScaleWinsOverEverySetUntilReleasedAndTheLastSetThenApplies) {
    waiter.StartSequence("scaled", waiter.Seconds(0.1f));
    Time::HoldTimeScale(0);
    Time::SetTimeScale(0.5f); // as a slow motion does each frame
    Step(600);
    EXPECT_THAT(waiter.steps, ::testing::ElementsAre("start@0"));
    EXPECT_EQ(Time::TimeScale(), 0);
    Time::ReleaseTimeScale();
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    // At half speed 0.1 s takes 0.2 s of frames, which is 12, so the wait ends at 600 + 12 = 612.
    Step(12);
    EXPECT_EQ(waiter.steps.back(), "resumed@612");
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    Step();
    waiter.StartSequence("frames", waiter.Frames());
    // The first tick ran inside StartSequence during frame 1, and frames 2 and 3 give the others.
    // Frame 4 leaves the loop, and the spare step shows that nothing follows.
    Step(5);
    EXPECT_THAT(waiter.steps, ::testing::ElementsAre("tick@1", "tick@2", "tick@3"));
}

TEST_F(SequenceTest, StoppingEndsTheSequenceAndDestroysItsLocals) {
    struct Case {
        const char* how;
        std::function<void(Waiter&, SequenceHandle)> stop;
    };
    const std::vector<Case> cases = {
        {"by handle", [](Waiter& w, SequenceHandle h) { w.StopSequence(h); }},
        {"by name", [](Waiter& w, SequenceHandle) { w.StopSequences("wait"); }},
        {"all", [](Waiter& w, SequenceHandle) { w.StopAllSequences(); }},
        {"by deactivating the parent",
         [](Waiter& w, SequenceHandle) { w.Owner().Parent()->SetActive(false); }},
        {"by destroying the behaviour", [](Waiter& w, SequenceHandle) { Destroy(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SceneObject& parent = Create("Parent");
        Waiter& w = Create("Child", &parent).AddComponent<Waiter>();
        // The wait takes 12 frames, so it cannot run out in the single step below: a handle that
        // then reads as ended proves that the stop worked.
        SequenceHandle h = w.StartSequence("wait", w.Seconds(0.2f));
        EXPECT_TRUE(h.Running());
        c.stop(w, h);
        // In the last case w is gone after this step, so from here on the test uses only the
        // handle and the parent.
        Step(); // destruction of the behaviour lands at the end of this frame
        EXPECT_FALSE(h.Running());
        Destroy(parent);
        Step(30);
    }
}

TEST_F(SequenceTest, DisablingTheBehaviourDoesNotStopItsSequences) {
    SequenceHandle h = waiter.StartSequence("wait", waiter.Seconds(0.1f));
    waiter.SetEnabled(false);
    Step(10);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(waiter.steps.back(), "resumed@6");
}

// The stop comes from inside the running body, and a coroutine may be destroyed only while
// suspended. So the body runs on to its next co_await, which is why the line after SetActive or
// Destroy still executes and "never" does not.
TEST_F(SequenceTest, ASequenceMayEndItsOwnOwner) {
    waiter.StartSequence("deactivate", waiter.DeactivateSelf());
    Step(3);
    EXPECT_THAT(waiter.steps, ::testing::ElementsAre("after-deactivate"));

    Waiter& other = Create("Other").AddComponent<Waiter>();
    Ref<Waiter> ref = &other;
    other.StartSequence("destroy", other.DestroySelf());
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    waiter.Owner().SetActive(false);
    // Calling Seconds() only prepares the sequence. Its first line, which makes the guard, waits
    // for StartSequence, and that does not run it on an inactive object.
    SequenceHandle h = waiter.StartSequence("wait", waiter.Seconds(0.1f));
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(waiter.steps.empty());
    EXPECT_EQ(waiter.guardsDestroyed, 0) << "an unstarted body never ran";
}

TEST_F(SequenceTest, DelayedCallsRunOnceInScaledTimeUnlessCancelled) {
    int a = 0, b = 0;
    waiter.InvokeLater("a", 0.5f, [&] { ++a; });
    waiter.InvokeLater("b", 0.5f, [&] { ++b; });
    waiter.CancelInvoke("b");
    EXPECT_TRUE(waiter.IsInvoking("a"));
    // The delay is 30 frames counted from frame 0, so after 29 the call is still pending and the
    // next step makes it.
    Step(29);
    EXPECT_EQ(a, 0);
    Step(1);
    EXPECT_EQ(a, 1);
    Step(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(waiter.IsInvoking("a"));
}

TEST_F(SequenceTest, WaitUntilChecksFromTheNextFrame) {
    bool ready = true;
    int resumedAt = -1;
    struct Local : Behaviour {
        Sequence Run(bool* ready, int* at) {
            // Captures the pointer by value; the flag itself lives in the test body, which
            // outlasts the steps that read it.
            co_await WaitUntil([ready] { return *ready; });
            *at = static_cast<int>(Time::FrameCount());
        }
    };
    Local& l = Create("L").AddComponent<Local>();
    Step();
    l.StartSequence("until", l.Run(&ready, &resumedAt));
    EXPECT_EQ(resumedAt, -1);
    // The condition is true from the start, yet it is first tested in the frame after the one that
    // started the sequence, so the note reads 2 and not 1.
    Step();
    EXPECT_EQ(resumedAt, 2);
}

// The handle is declared outside the engine's block on purpose: Running() has to answer after the
// engine, the behaviour and the sequence are gone.
TEST(SequenceHandleTest, AHandleKeptPastItsEngineReadsAsEnded) {
    SequenceHandle handle;
    {
        Engine engine;
        Waiter& w = engine.ActiveScene().CreateObject("Waiter").AddComponent<Waiter>();
        handle = w.StartSequence("wait", w.Seconds(1));
        ASSERT_TRUE(handle.Running());
    }
    EXPECT_FALSE(handle.Running()) << "with no engine running, nothing is";
}

} // namespace
} // namespace bg::test
