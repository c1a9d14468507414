#include "story/TextManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace bg::test {
namespace {

constexpr float kVoiceSeconds = 4;

// The passenger-messages panel, inactive as in the level scene: the manager, its speech bubble
// (first child) with the text line and nine messages; the eight voice lines sit elsewhere.
class TextManagerTest : public SceneTest {
protected:
    TextManagerTest() {
        engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
        panel = &Create("MessagesPanel");
        panel->SetActive(false);
        manager = &panel->AddComponent<TextManager>();
        bubble = &Create("Bubble", panel);
        bubble->SetActive(false);
        text = &Create("Text", panel).AddComponent<Text>();
        manager->Comunication = text;
        for (int i = 0; i <= 8; ++i)
            manager->AllMessages.push_back("m" + std::to_string(i));
        Ref<AudioSource> TextManager::*fields[] = {
            &TextManager::DesiredDestinationMsg, &TextManager::EveryStopMsg, &TextManager::WaterMsg,
            &TextManager::GetWaterMsg,           &TextManager::TurnOnACMsg,  &TextManager::ServiceMsg,
            &TextManager::WeatherGoodMsg,        &TextManager::ExcitedMsg};
        SceneObject& speakers = Create("Voices");
        for (std::size_t i = 0; i < voices.size(); ++i) {
            auto& voice = Create("Voice" + std::to_string(i), &speakers).AddComponent<AudioSource>();
            voice.clip = std::make_shared<AudioClip>("voice", "", kVoiceSeconds);
            voice.playOnAwake = false;
            manager->*fields[i] = &voice;
            voices[i] = &voice;
        }
    }
    /// The index of the one voice line playing, or -1.
    int Speaking() const {
        int speaking = -1;
        for (std::size_t i = 0; i < voices.size(); ++i)
            if (voices[i]->IsPlaying())
                speaking = speaking == -1 ? static_cast<int>(i) : -2;
        return speaking;
    }
    /// Runs until `seconds` after `from`.
    void RunTo(double from, double seconds) {
        Simulate(static_cast<float>(from + seconds - Time::TimeSinceStart()));
    }

    SceneObject* panel = nullptr;
    TextManager* manager = nullptr;
    SceneObject* bubble = nullptr;
    Text* text = nullptr;
    std::array<AudioSource*, 8> voices{};
};

TEST_F(TextManagerTest, PairsOfLinesFollowTenSecondsOfSilenceAndTheCycleRepeatsEvery95Seconds) {
    struct Moment {
        double at; // seconds after the panel was shown
        bool bubble;
        const char* text;
        int voice;
    };
    const std::vector<Moment> moments = {
        {9.5, false, "", -1},      {12, true, " m0", 0},   {17, true, " m1", 1},   {25, false, " m8", -1},
        {37, true, " m2", 2},      {42, true, " m3", 3},   {50, false, " m8", -1}, {62, true, " m4", 4},
        {67, true, " m5", 5},      {75, false, " m8", -1}, {87, true, " m6", 6},   {92, true, " m7", 7},
        {104.5, false, " m8", -1}, {107, true, " m0", 0},  {112, true, " m1", 1},  {120, false, " m8", -1},
        {187, true, " m7", 7},     {202, true, " m0", 0},
    };
    const double shown = Time::TimeSinceStart();
    panel->SetActive(true);
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        RunTo(shown, m.at);
        EXPECT_EQ(bubble->ActiveSelf(), m.bubble);
        EXPECT_EQ(text->text, m.text);
        EXPECT_EQ(Speaking(), m.voice);
    }
}

TEST_F(TextManagerTest, HidingThePanelEndsTheTalkAndShowingItStartsAgainFromTheSilence) {
    double shown = Time::TimeSinceStart();
    panel->SetActive(true);
    RunTo(shown, 17);
    ASSERT_EQ(text->text, " m1");

    panel->SetActive(false);
    EXPECT_FALSE(bubble->ActiveSelf());
    EXPECT_EQ(text->text, " m8");
    EXPECT_EQ(Speaking(), 1) << "the voice line is not stopped";

    Simulate(20);
    shown = Time::TimeSinceStart();
    panel->SetActive(true);
    RunTo(shown, 9.5);
    EXPECT_FALSE(bubble->ActiveSelf());
    EXPECT_EQ(text->text, " m8");
    EXPECT_EQ(Speaking(), -1);
    RunTo(shown, 12);
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_EQ(text->text, " m0") << "from the first pair, not where it stopped";
    EXPECT_EQ(Speaking(), 0);
}

TEST_F(TextManagerTest, SwitchingOnlyTheBehaviourKeepsOneCycle) {
    const double shown = Time::TimeSinceStart();
    panel->SetActive(true);
    RunTo(shown, 3);
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    RunTo(shown, 12);
    EXPECT_EQ(text->text, " m8") << "the restarted cycle is still silent";
    RunTo(shown, 15);
    EXPECT_EQ(text->text, " m0");
    EXPECT_EQ(Speaking(), 0);
}

} // namespace
} // namespace bg::test
