/*
 * Checks what the real level scene switches on, moves and writes for the level and bus numbers
 * chosen in the menu, then how the objective's typewriter spends frame time. The scene tests call
 * Load with those numbers or its defaults and look objects up by scene path, where numbering
 * starts at 1 although the loops and the instruction list start at 0. The typewriter tests need no
 * scene: Make builds a label and a typewriter on one object, and frames of chosen length drive
 * them.
 */
#include "level/LevelSeletion.h"
#include "level/Objective.h"
#include "level/TextTypeWritter.h"

#include "route/BusCollision.h"
#include "tests/support/GameSceneTest.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr int kLevelCount = 5;
constexpr int kBusCount = 3;

// The level scene as it loads with the menu's choices.
class LevelSetupTest : public GameSceneTest {
protected:
    static std::string BusPath(int bus) { return "Buses/Bus_" + std::to_string(bus); }
    static std::string LevelPath(int level) { return "Levels/Level" + std::to_string(level); }
    static std::string StartPath(int level) { return "StartPoints/Start" + std::to_string(level); }
};

// Compares component by component within 0.001 and without wrap-around, so angles of 0 and
// 359.9999 degrees would count as different.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(LevelSetupTest, OnlyTheChosenLevelAndBusComeOnWithTheBusAtTheLevelsStart) {
    struct Case {
        int level, bus;
    };
    // With no bus chosen nothing moves: the seat markers stand where they are authored.
    Load("Level", {.bus = 4});
    // Holds Seat1's position in each bus's own space, taken while buses and seats stand at their
    // authored poses. The check below turns it back into world space at the start point, so it
    // passes only if the seats kept that offset when they were attached and then travelled with
    // the bus.
    std::array<Vector3, kBusCount> seatInBus;
    for (int i = 0; i < kBusCount; ++i)
        seatInBus[i] =
            At(BusPath(i + 1))
                .GetTransform()
                .InverseTransformPoint(At("Seating/Sitting_Points/Seat1").GetTransform().Position());

    // Levels 3 and 5 go with a different bus number, so swapping the two choices would show;
    // together the cases use every bus and both end levels.
    const std::vector<Case> cases = {{3, 2}, {1, 1}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " bus " + std::to_string(c.bus));
        // No frame is run after this, so everything below must already be in place when the load
        // returns.
        Load("Level", {.level = c.level, .bus = c.bus});
        SceneObject& bus = At(BusPath(c.bus));

        // For level 3 only i == 2 expects true, which is the root named Level3.
        for (int i = 0; i < kLevelCount; ++i)
            EXPECT_EQ(ActiveSelf(LevelPath(i + 1)), i == c.level - 1) << "level root " << i + 1;
        for (int i = 0; i < kBusCount; ++i)
            EXPECT_EQ(ActiveSelf(BusPath(i + 1)), i == c.bus - 1) << "bus " << i + 1;
        EXPECT_EQ(BusCollision::Instance.Get(), bus.GetComponent<BusCollision>());
        const Transform& start = At(StartPath(c.level)).GetTransform();
        ExpectNear(bus.GetTransform().Position(), start.Position());
        ExpectNear(bus.GetTransform().EulerAngles(), start.EulerAngles());
        SceneObject& seats = At(BusPath(c.bus) + "/Sitting_Points");
        EXPECT_EQ(seats.Parent(), &bus);
        ExpectNear(seats.FindChild("Seat1")->GetTransform().Position(),
                   bus.GetTransform().TransformPoint(seatInBus[c.bus - 1]));
        EXPECT_TRUE(ActiveSelf("Environment"));
        EXPECT_EQ(LevelSeletion::Instance.Get(), &Get<LevelSeletion>("LevelSelection"));
    }
}

TEST_F(LevelSetupTest, ABusNumberOutsideOneToThreeLeavesEveryBusOff) {
    Load("Level", {.level = 2, .bus = 4});
    Step();
    for (int i = 1; i <= kBusCount; ++i)
        EXPECT_FALSE(ActiveSelf(BusPath(i)));
    EXPECT_TRUE(ActiveSelf(LevelPath(2)));
    // With no bus to take them, the seats stay under their authored parent, while the level and
    // the environment come on regardless.
    EXPECT_EQ(At("Seating/Sitting_Points").Parent()->Name(), "Seating");
    EXPECT_TRUE(ActiveSelf("Environment"));
}

TEST_F(LevelSetupTest, ALevelNumberOutsideTheScenesLevelsLeavesThemOffAndSaysSoAsInformation) {
    // These are the nearest numbers on either side of the valid range 1 to 5.
    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        // Cleared before the load, so the search below sees only what this pass logged.
        Log::ClearCaptured();
        Load("Level", {.level = level});
        Step();
        for (int i = 1; i <= kLevelCount; ++i)
            EXPECT_FALSE(ActiveSelf(LevelPath(i)));
        const auto& lines = Log::Captured();
        const auto said = std::find_if(lines.begin(), lines.end(), [&](const LogLine& line) {
            return line.text.find("no level " + std::to_string(level)) != std::string::npos;
        });
        // Must be an ASSERT: with no matching line, said is the end iterator and the next check
        // would dereference it.
        ASSERT_NE(said, lines.end());
        EXPECT_EQ(said->level, LogLevel::Info) << "bad input, not a failure";
    }
}

TEST_F(LevelSetupTest, TheObjectiveIsTheLevelsInstructionAfterOneSpace) {
    for (int level : {1, 4, 5, 6}) {
        SCOPED_TRACE(level);
        Load("Level", {.level = level});
        Step();
        const Objective& objective = Get<Objective>("Canvas/ObjectivePanel/Card/Content");
        // Guards the indexing below, which relies on one instruction for each level.
        ASSERT_EQ(objective.Instructions.size(), static_cast<std::size_t>(kLevelCount));
        // Level 4 expects a space followed by Instructions[3]. Level 6 has no instruction, so it
        // expects an empty text without even the space, and the list is not indexed.
        const std::string text = level <= kLevelCount ? " " + objective.Instructions[level - 1] : "";
        At("Canvas/ObjectivePanel").SetActive(true); // as the end of the intro does
        Step();
        const auto& typewriter = Get<TextTypeWritter>("Canvas/ObjectivePanel/Card/Content/ObjectiveText");
        EXPECT_EQ(Objective::Instance.Get(), &objective);
        EXPECT_EQ(TextTypeWritter::Instance.Get(), &typewriter);
        EXPECT_EQ(typewriter.m_text, text);
        // Waits one interval for each byte plus a spare second; size() counts bytes, so characters
        // of several bytes only lengthen the wait.
        Simulate(typewriter.m_characterInterval * static_cast<float>(text.size()) + 1);
        EXPECT_EQ(Get<Text>("Canvas/ObjectivePanel/Card/Content/ObjectiveText").text, text)
            << "typed out in full";
    }
}

TEST_F(LevelSetupTest, DismissingTheObjectiveShowsTheEngineButton) {
    Load("Level");
    Step();
    At("Canvas/ObjectivePanel").SetActive(true);
    Step();
    auto& objective = Get<Objective>("Canvas/ObjectivePanel/Card/Content");
    objective.DisableObjective();
    // Both the content and the panel around it must have their own flag off; a content object
    // hidden merely through its parent would fail here.
    EXPECT_FALSE(objective.Owner().ActiveSelf());
    EXPECT_FALSE(ActiveSelf("Canvas/ObjectivePanel"));
    EXPECT_TRUE(ActiveSelf("Canvas/DrivingHud/ControlBtns/EngineButton"));
}

// The typewriter alone, stepped with frames of chosen lengths.
class TypewriterTest : public SceneTest {
protected:
    // The label is added first because the typewriter finds it on its own object, and the test
    // expects that link before any frame has run. Text and interval are set before the first frame
    // uses them.
    TextTypeWritter& Make(const std::string& text, float interval) {
        SceneObject& object = Create("Text");
        label = &object.AddComponent<Text>();
        TextTypeWritter& typewriter = object.AddComponent<TextTypeWritter>();
        typewriter.m_text = text;
        typewriter.m_characterInterval = interval;
        return typewriter;
    }
    // Set by Make to the newest label; it is good only until that object is destroyed.
    Text* label = nullptr;
};

TEST_F(TypewriterTest, TypesOneCharacterPerIntervalAndCarriesTheRestOver) {
    struct Case {
        const char* what;
        std::string text;
        float interval;
        std::vector<float> frames;
        std::vector<std::string> shown; // after each frame
    };
    // With an interval of 0.25, frames of 0.375, 0.375 and 0.25 go like this: the first types one
    // character and leaves 0.125, the second makes 0.5 and types two, the third types one more.
    // The frames used with that interval are multiples of 0.125, which floats hold exactly, so
    // reaching an interval is not blurred by rounding.
    const std::vector<Case> cases = {
        {"short frames", "abc", 0.25f, {0.125f, 0.125f, 0.125f, 0.125f}, {"", "a", "a", "ab"}},
        {"a long frame types several", "abcdef", 0.25f, {1.0f, 0.125f}, {"abcd", "abcd"}},
        {"the leftover carries over", "abcdef", 0.25f, {0.375f, 0.375f, 0.25f}, {"a", "abc", "abcd"}},
        {"it stops at the end", "ab", 0.25f, {0.25f, 2.0f, 1.0f}, {"a", "ab", "ab"}},
        {"an interval of 0 types it all at once", "abcdef", 0, {0.001f}, {"abcdef"}},
        {"characters of several bytes come whole",
         "a\xC3\xA9z",
         0.25f,
         {0.25f, 0.25f, 0.25f},
         {"a", "a\xC3\xA9", "a\xC3\xA9z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTypeWritter& typewriter = Make(c.text, c.interval);
        EXPECT_EQ(TextTypeWritter::Instance.Get(), &typewriter);
        EXPECT_EQ(typewriter.m_label.Get(), label) << "found on its own object";
        std::vector<std::string> shown;
        for (float frame : c.frames) {
            engine.RunFrame(frame);
            shown.push_back(label->text);
        }
        EXPECT_EQ(shown, c.shown);
        // The old typewriter has to be gone before the next case makes one and expects Instance to
        // point to it; the frame of length 0 adds no typing time.
        Destroy(typewriter.Owner());
        engine.RunFrame(0);
    }
}

} // namespace
} // namespace bg::test
