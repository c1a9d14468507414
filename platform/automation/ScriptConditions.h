#pragma once

#include "platform/automation/ScriptArgs.h"
#include "platform/automation/ScriptTable.h"

#include <string>
#include <vector>

namespace bg {

class Console;
class SceneObject;

/// A condition's verdict, with what was seen for the failure message.
struct ConditionResult {
    bool holds = false;
    std::string seen;
};

using ConditionCheck = ConditionResult (*)(Console& console, const ScriptArgs& args);

/// The conditions `expect` and `wait-until` take: active, inactive, text, value, pref, scene,
/// timescale, log.
const std::vector<ScriptEntry<ConditionCheck>>& ScriptConditions();
/// Evaluates the condition named by call[0]; throws ScriptFailure (bad input) for a bad one.
ConditionResult EvaluateCondition(Console& console, const ScriptArgs& call);
/// Checks the condition's words without evaluating it; throws ScriptFailure (bad input).
void CheckCondition(const ScriptArgs& call);
/// "'Canvas/Play' is active", or inactive and which object on its way up switched it off.
std::string DescribeActivity(const SceneObject& object);

} // namespace bg
