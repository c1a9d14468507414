/*
 * Drives a scene manager frame by frame and checks when a requested scene replaces the running
 * one. Each test makes a request, advances the engine with Step, and then reads the active scene's
 * name, the last error or the journal of hook calls. Take returns that journal and empties it, so
 * every expectation covers only what happened since the previous Take. A request made between
 * frames takes effect at the end of the next frame, after the old scene has run that frame.
 */
#include "tests/scene/SceneFileTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs `call` from its OnFrame, i.e. in the middle of a frame.
class EachFrame : public Behaviour {
public:
    // Must be set before the first frame, because calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> call;
    void OnFrame() override { call(); }
};

class SceneManagerTest : public SceneFileTest {
protected:
    SceneManagerTest() {
        // "Extra" gets a scene file but is not in the build list, so it can be loaded by name and
        // has no index.
        for (const char* name : {"Startup", "MM", "Level", "Extra"})
            WriteSimpleScene(name);
        EXPECT_TRUE(scenes->LoadNow("Startup"));
        // Drops the entries from loading Startup. Its first frame has not run yet, so
        // "first:Startup" still turns up in the journal after the first Step.
        Take();
    }
};

TEST_F(SceneManagerTest, LoadsByNameAndIndexAtTheEndOfTheFrameAndTheLastRequestWins) {
    EXPECT_EQ(&Scenes(), scenes);
    EXPECT_EQ(scenes->BuildList(), (std::vector<std::string>{"Startup", "MM", "Level"}));
    EXPECT_EQ(scenes->ActiveBuildIndex(), 0);

    scenes->LoadByName("Level");
    EXPECT_EQ(scenes->ActiveSceneName(), "Startup") << "nothing changes before the end of the frame";
    EXPECT_THAT(Take(), IsEmpty());
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "Level");
    EXPECT_EQ(scenes->ActiveBuildIndex(), 2);
    // Startup gets its frame before the swap and is gone before Level is created. There is no
    // "first:Level" yet, since Level's first frame is the following one.
    EXPECT_THAT(Take(), ElementsAre("first:Startup", "disabled:Startup", "destroyed:Startup", "created:Level",
                                    "enabled:Level"));

    // Both requests fall before the same Step, so index 1 (MM) replaces the request for Startup.
    scenes->LoadByName("Startup");
    scenes->LoadByIndex(1);
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "MM");
    EXPECT_EQ(scenes->ActiveBuildIndex(), 1);
    EXPECT_EQ(Find("Startup"), nullptr);

    scenes->LoadByName("Extra");
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "Extra");
    EXPECT_EQ(scenes->ActiveBuildIndex(), -1) << "a scene outside the build list";
    EXPECT_FALSE(scenes->LastError());
}

TEST_F(SceneManagerTest, AHookCanHandOverToTheNextScene) {
    Write("scenes/Startup.json",
          R"({"objects": [{"name": "Boot", "components": [{"type": "Hop", "fields": {"buildIndex": 1}}]}]})");
    // The fixture loaded the earlier Startup, so the rewritten file has to be loaded again before
    // Boot exists.
    ASSERT_TRUE(scenes->LoadNow("Startup"));
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "MM");
}

TEST_F(SceneManagerTest, BadRequestsFailAndKeepTheActiveScene) {
    struct Case {
        const char* what;
        std::function<void()> request;
        std::string file;    // suffix of the file the error names
        std::string message; // part of the message
    };
    // The list holds three scenes, so 0 to 2 are valid and 3 is the first index past the end.
    // "../build" leads to the existing build.json, which must still be refused as a scene.
    const std::vector<Case> cases = {
        // what, request, file, message
        {"build index past the list", [&] { scenes->LoadByIndex(3); }, "build.json",
         "a build index below 3, got 3"},
        {"negative build index", [&] { scenes->LoadByIndex(-1); }, "build.json", "got -1"},
        {"unknown scene name", [&] { scenes->LoadByName("Nowhere"); }, "scenes/Nowhere.json",
         "no such scene file"},
        {"a name that is a path", [&] { scenes->LoadByName("../build"); }, "build.json",
         "no such scene file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.request();
        Step();
        ASSERT_TRUE(scenes->LastError());
        EXPECT_THAT(scenes->LastError()->file, ::testing::EndsWith(c.file));
        EXPECT_THAT(scenes->LastError()->message, HasSubstr(c.message));
        EXPECT_TRUE(Log::Contains("Scene load failed: " + scenes->LastError()->Describe()));
        EXPECT_EQ(scenes->ActiveSceneName(), "Startup");
        EXPECT_NE(Find("Startup"), nullptr);
    }

    // Truncated JSON makes the load fail inside the call, without a Step. IsDone is true as well,
    // so code that polls it stops waiting.
    Write("scenes/Level.json", "{");
    const AsyncSceneLoad failed = scenes->LoadAsync("Level");
    EXPECT_TRUE(failed.Failed());
    EXPECT_TRUE(failed.IsDone());
    EXPECT_EQ(failed.Progress(), 0.0f);
    EXPECT_THAT(scenes->LastError()->file, ::testing::EndsWith("scenes/Level.json"));
}

TEST_F(SceneManagerTest, MissingBuildListIsAnError) {
    std::filesystem::remove(dir / "build.json");
    // The list is read during construction, so the file has to be removed first.
    SceneManager other(engine, dir.string());
    ASSERT_TRUE(other.LastError());
    EXPECT_THAT(other.LastError()->file, ::testing::EndsWith("build.json"));
    EXPECT_THAT(other.BuildList(), IsEmpty());
}

TEST_F(SceneManagerTest, LoadAsyncHoldsTheBuiltSceneUntilActivationIsAllowed) {
    AsyncSceneLoad load = scenes->LoadAsync("Level");
    EXPECT_FALSE(load.AllowActivation());
    EXPECT_FLOAT_EQ(load.Progress(), 0.9f);
    EXPECT_FALSE(load.IsDone());
    Step(3);
    EXPECT_EQ(scenes->ActiveSceneName(), "Startup");
    EXPECT_THAT(Take(), ElementsAre("first:Startup")) << "the held scene runs no hooks";

    // Permission given between frames is honoured by the very next Step.
    load.SetAllowActivation(true);
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "Level");
    EXPECT_FLOAT_EQ(load.Progress(), 1.0f);
    EXPECT_TRUE(load.IsDone());
    EXPECT_THAT(Take(),
                ElementsAre("disabled:Startup", "destroyed:Startup", "created:Level", "enabled:Level"));
}

TEST_F(SceneManagerTest, ActivationAllowedMidFrameSwapsOnTheNextFrame) {
    AsyncSceneLoad load = scenes->LoadAsync("MM");
    // Permission arrives while a frame is running, so that frame ends without a swap and the next
    // one performs it.
    Find("Startup")->AddComponent<EachFrame>().call = [&load] { load.SetAllowActivation(true); };
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "Startup");
    EXPECT_FALSE(load.IsDone());
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "MM");
    EXPECT_TRUE(load.IsDone());
}

TEST_F(SceneManagerTest, ALaterRequestCancelsAHeldLoad) {
    AsyncSceneLoad load = scenes->LoadAsync("Level");
    scenes->LoadByName("MM");
    // The request for MM has already replaced the held load, so allowing it has no effect and its
    // IsDone stays false.
    load.SetAllowActivation(true);
    Step(3);
    EXPECT_EQ(scenes->ActiveSceneName(), "MM");
    EXPECT_FALSE(load.IsDone());
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoads) {
    SceneObject& radio = ActiveScene().CreateObject("Radio");
    radio.AddComponent<Recorder>();
    engine.KeepAcrossLoads(radio);
    Take();

    scenes->LoadByIndex(1);
    Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "MM");
    // Comparing addresses shows that the same object survived, not a copy of it.
    EXPECT_EQ(engine.Find("Radio"), &radio);
    EXPECT_EQ(engine.Find("Startup"), nullptr);
    const std::vector<std::string> journal = Take();
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("destroyed:Radio")));
    EXPECT_THAT(journal, ::testing::Contains("destroyed:Startup"));
}

} // namespace
} // namespace bg::test
