#include "level/LevelSeletion.h"
#include "level/Objective.h"
#include "level/TextTypeWritter.h"

#include "tests/level/LevelTest.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace bg::test {
namespace {

using LevelSetupTest = LevelTest;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(LevelSetupTest, OnlyTheChosenLevelAndBusComeOnWithTheBusAtTheLevelsStart) {
    struct Case {
        int level, bus;
    };
    const std::vector<Case> cases = {{3, 2}, {1, 1}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " bus " + std::to_string(c.bus));
        MM_::levelNo = c.level;
        MM_::carNumber = c.bus;
        LoadLevelScene();
        Level l = BuildLevel();
        SceneObject& bus = *l.buses[c.bus - 1];
        // The seat markers are authored inside the bus where it stands in the scene.
        const Vector3 seatInBus = bus.GetTransform().InverseTransformPoint(l.seat->GetTransform().Position());
        l.root->SetActive(true);

        for (int i = 0; i < kLevelCount; ++i)
            EXPECT_EQ(l.levelRoots[i]->ActiveSelf(), i == c.level - 1) << "level root " << i + 1;
        for (int i = 0; i < kBusCount; ++i)
            EXPECT_EQ(l.buses[i]->ActiveSelf(), i == c.bus - 1) << "bus " << i + 1;
        EXPECT_EQ(BusCollision::Instance.Get(), bus.GetComponent<BusCollision>());
        const Transform& start = l.starts[c.level - 1]->GetTransform();
        ExpectNear(bus.GetTransform().Position(), start.Position());
        ExpectNear(bus.GetTransform().EulerAngles(), start.EulerAngles());
        EXPECT_EQ(l.seats->Parent(), &bus);
        ExpectNear(l.seat->GetTransform().Position(), bus.GetTransform().TransformPoint(seatInBus));
        EXPECT_TRUE(l.environment->ActiveSelf());
        EXPECT_EQ(LevelSeletion::Instance.Get(),
                  l.root->FindChild("LevelSelection")->GetComponent<LevelSeletion>());
    }
}

TEST_F(LevelSetupTest, ABusNumberOutsideOneToThreeLeavesEveryBusOff) {
    MM_::levelNo = 2;
    MM_::carNumber = 4;
    Level l = StartedLevel();
    for (SceneObject* bus : l.buses)
        EXPECT_FALSE(bus->ActiveSelf());
    EXPECT_TRUE(l.levelRoots[1]->ActiveSelf());
    EXPECT_EQ(l.seats->Parent()->Name(), "Seating");
    EXPECT_TRUE(l.environment->ActiveSelf());
}

TEST_F(LevelSetupTest, ALevelNumberOutsideTheScenesLevelsLeavesThemOffAndSaysSoAsInformation) {
    for (int level : {0, 6}) {
        SCOPED_TRACE(level);
        MM_::levelNo = level;
        MM_::carNumber = 1;
        LoadLevelScene();
        const std::size_t logMark = Log::Captured().size();
        Level l = StartedLevel();
        for (SceneObject* root : l.levelRoots)
            EXPECT_FALSE(root->ActiveSelf());
        ASSERT_GT(Log::Captured().size(), logMark);
        EXPECT_THAT(Log::Captured()[logMark].text, testing::HasSubstr("no level " + std::to_string(level)));
        EXPECT_EQ(Log::Captured()[logMark].level, LogLevel::Info) << "bad input, not a failure";
    }
}

TEST_F(LevelSetupTest, TheObjectiveIsTheLevelsInstructionAfterOneSpace) {
    struct Case {
        int level;
        std::string text; // "" : nothing written
    };
    const std::vector<Case> cases = {{1, " Drive the passengers of route 1"},
                                     {4, " Drive the passengers of route 4"},
                                     {5, " Drive the passengers of route 5"},
                                     {6, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MM_::levelNo = c.level;
        LoadLevelScene();
        Level l = StartedLevel();
        l.objectivePanel->SetActive(true); // as the end of the intro does
        Step();
        EXPECT_EQ(Objective::Instance.Get(), l.objective);
        EXPECT_EQ(TextTypeWritter::Instance.Get(), l.typewriter);
        EXPECT_EQ(l.typewriter->m_text, c.text);
        Simulate(3);
        EXPECT_EQ(l.objectiveText->text, c.text) << "typed out in full";
    }
}

TEST_F(LevelSetupTest, DismissingTheObjectiveShowsTheEngineButton) {
    Level l = StartedLevel();
    l.objectivePanel->SetActive(true);
    Step();
    l.objective->DisableObjective();
    EXPECT_FALSE(l.objective->Owner().ActiveSelf());
    EXPECT_FALSE(l.objectivePanel->ActiveSelf());
    EXPECT_TRUE(l.engineButton->ActiveSelf());
}

// The typewriter alone, stepped with frames of chosen lengths.
class TypewriterTest : public SceneTest {
protected:
    TextTypeWritter& Make(const std::string& text, float interval) {
        SceneObject& object = Create("Text");
        label = &object.AddComponent<Text>();
        TextTypeWritter& typewriter = object.AddComponent<TextTypeWritter>();
        typewriter.m_text = text;
        typewriter.m_characterInterval = interval;
        return typewriter;
    }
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
        Destroy(typewriter.Owner());
        engine.RunFrame(0);
    }
}

} // namespace
} // namespace bg::test
