#include "story/TextManager.h"

#include "platform/audio/AudioSource.h"
#include "tests/support/GameSceneTest.h"

#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr const char* kPanel = "Canvas/MessagesPanel";
constexpr const char* kBubble = "Canvas/MessagesPanel/Bubble";
constexpr std::size_t kVoices = 8;

// The passenger-messages panel of the level scene, shown as a pick-up stop shows it; the
// bubble holds the text line, the voice lines sit under the game manager.
class TextManagerTest : public GameSceneTest {
protected:
    TextManagerTest() { Load("Level"); }

    TextManager& Manager() const { return Get<TextManager>(kPanel); }
    const std::string& Said() const { return Manager().Comunication->text; }
    /// The text of message `index` as the bubble shows it.
    std::string Message(std::size_t index) const { return " " + Manager().AllMessages.at(index); }
    /// The index of the one voice line playing, -1 for none, -2 for more than one.
    int Speaking() const {
        const TextManager& m = Manager();
        const std::array<const Ref<AudioSource>*, kVoices> voices{
            &m.DesiredDestinationMsg, &m.EveryStopMsg, &m.WaterMsg,       &m.GetWaterMsg,
            &m.TurnOnACMsg,           &m.ServiceMsg,   &m.WeatherGoodMsg, &m.ExcitedMsg};
        int speaking = -1;
        for (std::size_t i = 0; i < voices.size(); ++i)
            if ((*voices[i])->IsPlaying())
                speaking = speaking == -1 ? static_cast<int>(i) : -2;
        return speaking;
    }
    /// Shows the panel; returns when.
    double Show() {
        At(kPanel).SetActive(true);
        return Time::TimeSinceStart();
    }
    /// Runs until `seconds` after `from`.
    void RunTo(double from, double seconds) {
        Simulate(static_cast<float>(from + seconds - Time::TimeSinceStart()));
    }
};

TEST_F(TextManagerTest, PairsOfLinesFollowTenSecondsOfSilenceAndTheCycleRepeatsEvery95Seconds) {
    ASSERT_EQ(Manager().AllMessages.size(), 9u);
    struct Moment {
        double at; // seconds after the panel was shown
        bool bubble;
        int message; // -1: the text line as the scene has it
        int voice;
    };
    const std::vector<Moment> moments = {
        {9.5, false, -1, -1},  {12, true, 0, 0},   {17, true, 1, 1},   {25, false, 8, -1},
        {37, true, 2, 2},      {42, true, 3, 3},   {50, false, 8, -1}, {62, true, 4, 4},
        {67, true, 5, 5},      {75, false, 8, -1}, {87, true, 6, 6},   {92, true, 7, 7},
        {104.5, false, 8, -1}, {107, true, 0, 0},  {112, true, 1, 1},  {120, false, 8, -1},
        {187, true, 7, 7},     {202, true, 0, 0},
    };
    const std::string before = Said();
    const double shown = Show();
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        RunTo(shown, m.at);
        EXPECT_EQ(ActiveSelf(kBubble), m.bubble);
        EXPECT_EQ(Said(), m.message < 0 ? before : Message(static_cast<std::size_t>(m.message)));
        EXPECT_EQ(Speaking(), m.voice);
    }
}

TEST_F(TextManagerTest, HidingThePanelEndsTheTalkAndShowingItStartsAgainFromTheSilence) {
    double shown = Show();
    RunTo(shown, 17);
    ASSERT_EQ(Said(), Message(1));

    At(kPanel).SetActive(false);
    EXPECT_FALSE(ActiveSelf(kBubble));
    EXPECT_EQ(Said(), Message(8));
    EXPECT_EQ(Speaking(), 1) << "the voice line is not stopped";

    Simulate(20);
    shown = Show();
    RunTo(shown, 9.5);
    EXPECT_FALSE(ActiveSelf(kBubble));
    EXPECT_EQ(Said(), Message(8));
    EXPECT_EQ(Speaking(), -1);
    RunTo(shown, 12);
    EXPECT_TRUE(ActiveSelf(kBubble));
    EXPECT_EQ(Said(), Message(0)) << "from the first pair, not where it stopped";
    EXPECT_EQ(Speaking(), 0);
}

TEST_F(TextManagerTest, SwitchingOnlyTheBehaviourKeepsOneCycle) {
    const double shown = Show();
    RunTo(shown, 3);
    Manager().SetEnabled(false);
    Manager().SetEnabled(true);
    RunTo(shown, 12);
    EXPECT_EQ(Said(), Message(8)) << "the restarted cycle is still silent";
    RunTo(shown, 15);
    EXPECT_EQ(Said(), Message(0));
    EXPECT_EQ(Speaking(), 0);
}

} // namespace
} // namespace bg::test
