#include "story/TextManager.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

#include <array>

namespace {

constexpr float kSilence = 10;
constexpr std::size_t kBetweenPairs = 8; // the message shown while nobody speaks

enum class Bubble { Show, Keep, Hide };

struct Line {
    Bubble bubble;
    bg::Ref<bg::AudioSource> TextManager::*voice; // null: nobody speaks
    std::size_t message;
    float wait; // seconds after the line
};

constexpr std::array<Line, 12> kCycle{{
    {Bubble::Show, &TextManager::DesiredDestinationMsg, 0, 5},
    {Bubble::Keep, &TextManager::EveryStopMsg, 1, 5},
    {Bubble::Hide, nullptr, kBetweenPairs, 15},
    {Bubble::Show, &TextManager::WaterMsg, 2, 5},
    {Bubble::Keep, &TextManager::GetWaterMsg, 3, 5},
    {Bubble::Hide, nullptr, kBetweenPairs, 15},
    {Bubble::Show, &TextManager::TurnOnACMsg, 4, 5},
    {Bubble::Keep, &TextManager::ServiceMsg, 5, 5},
    {Bubble::Hide, nullptr, kBetweenPairs, 15},
    {Bubble::Show, &TextManager::WeatherGoodMsg, 6, 5},
    {Bubble::Keep, &TextManager::ExcitedMsg, 7, 5},
    {Bubble::Hide, nullptr, kBetweenPairs, 0},
}};

} // namespace

// A fresh cycle each time the panel is shown; one still running from a mere switch of this
// behaviour is ended first, so two never talk over each other.
void TextManager::OnEnabled() {
    StopSequences("Messages");
    StartSequence("Messages", Messages());
}

void TextManager::OnDisabled() {
    Show(kBetweenPairs);
    Owner().Child(0).SetActive(false);
}

void TextManager::Show(std::size_t index) {
    Comunication->text = " " + AllMessages.at(index);
}

bg::Sequence TextManager::Messages() {
    // After the last line the cycle begins again with its silence.
    for (;;) {
        co_await bg::WaitSeconds(kSilence);
        for (const Line& line : kCycle) {
            if (line.bubble != Bubble::Keep)
                Owner().Child(0).SetActive(line.bubble == Bubble::Show);
            if (line.voice)
                (this->*line.voice)->Play();
            Show(line.message);
            if (line.wait > 0)
                co_await bg::WaitSeconds(line.wait);
        }
    }
}

void TextManager::Describe(bg::ClassBuilder<TextManager>& c) {
    c.Field("Comunication", &TextManager::Comunication)
        .Field("AllMessages", &TextManager::AllMessages)
        .Field("DesiredDestinationMsg", &TextManager::DesiredDestinationMsg)
        .Field("EveryStopMsg", &TextManager::EveryStopMsg)
        .Field("WaterMsg", &TextManager::WaterMsg)
        .Field("GetWaterMsg", &TextManager::GetWaterMsg)
        .Field("TurnOnACMsg", &TextManager::TurnOnACMsg)
        .Field("ServiceMsg", &TextManager::ServiceMsg)
        .Field("WeatherGoodMsg", &TextManager::WeatherGoodMsg)
        .Field("ExcitedMsg", &TextManager::ExcitedMsg);
}
