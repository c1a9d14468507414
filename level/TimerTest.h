#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

#include <string>

/// The level's time limit: counts down in scaled time, shows "mm:ss" and fails the level once
/// when the time is used up. It stands still while the level manager's clock does not run
/// (paused, passengers being let off, level ended). Published as `Instance` when created.
class TimerTest : public bg::Behaviour {
public:
    static inline bg::Ref<TimerTest> Instance;

    bg::Ref<bg::Text> levelTime; ///< remaining time; at the start, the limit in seconds
    bg::Ref<bg::Text> levelNo;   ///< the level number
    std::string str;             ///< the limit text read back from levelTime
    float timer = 0;             ///< seconds left; may go below zero
    float timerMinuts = 0;
    float timerSeconds = 0;
    bool isTimer = false; ///< the timer may still fail the level

    /// Writes the current level's limit, in seconds, into levelTime (levels 1 to 5 only).
    void LevelsTimer();

    static void Describe(bg::ClassBuilder<TimerTest>& c);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    void Show();
    bg::Sequence loadFail();
};
