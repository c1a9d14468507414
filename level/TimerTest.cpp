/*
 * Runs a level's countdown. The limit starts as text in the time label, is parsed once into a
 * float, and from then on each frame writes the label anew from that float. Level number and label
 * are therefore read only at the start, and the per-frame code works on the remaining seconds
 * alone. When they run out, a one-time flag is cleared and a sequence stops game time and reports
 * the failure to the level manager.
 */
#include "level/TimerTest.h"

#include "level/GameManagr_ForBus.h"
#include "menu/MM_.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr std::array kLimits{"270", "280", "290", "300", "310"}; // seconds, by level
constexpr float kFailHold = 2.1f;

int ParseWholeNumber(const std::string& text) {
    int value = 0;
    // The end pointer is checked as well as the error, because from_chars stops quietly at the
    // first non-digit: "270" gives 270, "270s" throws.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("the level time '" + text + "' is not a whole number");
    return value;
}

// Two digits at least, the sign in front: 4 -> "04", -1 -> "-01".
std::string TwoDigits(float wholeNumber) {
    const long long value = static_cast<long long>(wholeNumber);
    // The sign is written apart from the number since the padding width would count it, turning -1
    // into "-1".
    return fmt::format("{}{:02}", value < 0 ? "-" : "", std::llabs(value));
}

} // namespace

void TimerTest::OnCreated() {
    Instance = this;
}

void TimerTest::LevelsTimer() {
    if (MM_::levelNo >= 1 && MM_::levelNo <= static_cast<int>(kLimits.size()))
        levelTime->text = kLimits[MM_::levelNo - 1];
}

void TimerTest::OnFirstActive() {
    // The limit must be in the label before it is read back, and parsed before the first Show,
    // whose "04:30" is no whole number.
    LevelsTimer();
    str = levelTime->text;
    timer = static_cast<float>(ParseWholeNumber(str));
    isTimer = true;
    levelNo->text = " " + std::to_string(MM_::levelNo);
}

void TimerTest::OnFrame() {
    // Read without requiring it: the timer runs on in a scene without a manager.
    const GameManagr_ForBus* manager = GameManagr_ForBus::Instance.Get();
    const bool running = !manager || manager->LevelClockRuns();
    if (running)
        timer -= bg::Time::DeltaTime();
    if (running && timer <= 0 && isTimer) {
        // Cleared before the sequence starts, so later frames at zero cannot start it again.
        isTimer = false;
        // Used up, the time shows as none left rather than counting on below zero.
        timer = 0;
        StartSequence("loadFail", loadFail());
    }
    Show();
}

void TimerTest::Show() {
    // For 270 seconds this gives 4 and 30, shown as "04:30".
    timerMinuts = std::floor(timer / 60);
    timerSeconds = std::floor(std::fmod(timer, 60.0f));
    levelTime->text = TwoDigits(timerMinuts) + ":" + TwoDigits(timerSeconds);
}

bg::Sequence TimerTest::loadFail() {
    bg::Time::SetTimeScale(0);
    GameManagr_ForBus::Instance->LevelFail();
    co_await bg::WaitSeconds(kFailHold);
}

void TimerTest::Describe(bg::ClassBuilder<TimerTest>& c) {
    c.Field("levelTime", &TimerTest::levelTime)
        .Field("levelNo", &TimerTest::levelNo)
        .Field("str", &TimerTest::str)
        .Field("timer", &TimerTest::timer)
        .Field("timerMinuts", &TimerTest::timerMinuts)
        .Field("timerSeconds", &TimerTest::timerSeconds)
        .Field("isTimer", &TimerTest::isTimer);
}
