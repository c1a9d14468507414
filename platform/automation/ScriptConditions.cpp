/*
 * Answers yes-or-no questions about the running game for console scripts, pairing each answer with
 * text that says what was found. EvaluateCondition and CheckCondition both go through LookUp on
 * one table, which tests the name, the argument count and any extra check before a condition
 * function runs, so those functions index their arguments without testing the size. A path that
 * leads to no object gives a failed result carrying the resolver's own text, while input that
 * cannot be judged throws ScriptFailure.
 */
#include "platform/automation/ScriptConditions.h"

#include "platform/automation/Console.h"
#include "platform/automation/ScriptValue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/sdk/SdkConsole.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <optional>

namespace bg {
namespace {

// Inclusive margin for comparing a float scale with a written decimal: for a wanted 0.5, a scale
// of 0.50005 passes and 0.5002 does not.
constexpr double kTimeScaleTolerance = 1e-4;

std::string Quoted(const std::string& text) {
    return JsonText(text);
}

// A path that resolves to nothing fails for either value of wantActive, so "inactive" does not
// hold for an object that is missing.
ConditionResult Activity(Console& console, const ScriptArgs& args, bool wantActive) {
    const PathTarget target = console.Paths().ResolveObject(args[0]);
    if (!target.Found())
        return {false, target.missing};
    return {target.object->ActiveInHierarchy() == wantActive, DescribeActivity(*target.object)};
}

std::optional<std::string> TextOf(const PathTarget& target) {
    // The input field is tried first, so an object carrying both components is compared by the
    // field's text and its label is ignored.
    if (auto* field = target.Find<InputField>())
        return field->text;
    if (auto* label = target.Find<Text>())
        return label->text;
    return std::nullopt;
}

ConditionResult TextIs(Console& console, const ScriptArgs& args) {
    const PathTarget target = console.Paths().ResolveObject(args[0]);
    if (!target.Found())
        return {false, target.missing};
    const std::optional<std::string> text = TextOf(target);
    if (!text)
        return {false, "no Text or InputField on '" + target.object->Path() + "'"};
    return {*text == args[1].text, "text is " + Quoted(*text)};
}

ConditionResult ValueIs(Console& console, const ScriptArgs& args) {
    const PathTarget target = console.Paths().Resolve(args[0]);
    // Without a field there are two cases: the path found nothing, which is a plain failed result,
    // or it named something that is not a field, which is bad input at the path's column. The
    // table entry has no extra check, so the second case shows up when the condition runs, not in
    // CheckCondition.
    if (!target.field.type) {
        if (!target.Found())
            return {false, target.missing};
        throw ScriptFailure::BadInput(args[0].column, "expected a field path (@Class.field)");
    }
    const Json actual = WriteField(*target.field.type, target.field.address);
    return {MatchesScriptValue(actual, args[1]), "value is " + JsonText(actual)};
}

ConditionResult PrefIs(Console&, const ScriptArgs& args) {
    for (const PreferenceEntry& e : PreferenceStore::Current().Entries())
        if (e.key == args[0].text) {
            // The stored kind decides the comparison: an integer 5 matches the word 5 as a number,
            // while a text preference must equal the word character for character, so "5" does not
            // match 5.0.
            const Json actual = e.isInt ? Json(e.intValue) : Json(e.text);
            return {MatchesScriptValue(actual, args[1]), "preference is " + JsonText(actual)};
        }
    return {false, "no preference " + Quoted(args[0].text)};
}

ConditionResult SceneIs(Console& console, const ScriptArgs& args) {
    const std::string& name = console.GetEngine().ActiveScene().Name();
    return {name == args[0].text, "scene is " + Quoted(name)};
}

ConditionResult TimeScaleIs(Console&, const ScriptArgs& args) {
    const float scale = Time::TimeScale();
    return {std::abs(scale - args.Number(0)) <= kTimeScaleTolerance, "time scale is " + JsonText(scale)};
}

ConditionResult Near(Console& console, const ScriptArgs& args) {
    const PathTarget target = console.Paths().ResolveObject(args[0]);
    if (!target.Found())
        return {false, target.missing};
    const Vector3 point(args.Number(1), args.Number(2), args.Number(3));
    const Vector3 at = target.object->GetTransform().Position();
    // The radius is inclusive: an object at (3, 4, 0) measured from the origin is 5 away and
    // passes with radius 5. The message rounds to two decimals, but the comparison uses the
    // unrounded distance.
    const float distance = glm::length(at - point);
    return {distance <= args.Number(4),
            fmt::format("it is at ({:.2f}, {:.2f}, {:.2f}), {:.2f} away", at.x, at.y, at.z, distance)};
}

ConditionResult Pressed(Console& console, const ScriptArgs& args, bool wantPressed) {
    const PathTarget target = console.Paths().ResolveObject(args[0]);
    if (!target.Found())
        return {false, target.missing};
    const Button* button = target.Find<Button>();
    if (!button)
        return {false, "no Button on '" + target.object->Path() + "'"};
    const std::string name = "'" + target.object->Path() + "'";
    // Either a real press or a held look counts as pressed, so "released" holds only when both are
    // false. Returning wantPressed directly works because the button is known to be down here: it
    // is true for "pressed" and false for "released".
    if (button->IsPressed())
        return {wantPressed, name + " is pressed"};
    if (button->LooksHeld())
        return {wantPressed, name + " is shown held down"};
    return {!wantPressed, name + " is up"};
}

// The text is worded for the failing case and is returned unchanged when the line was found, so it
// means something only when holds is false.
ConditionResult LogHas(Console& console, const ScriptArgs& args) {
    return {Log::Contains(args[0].text, console.LogStart()),
            "no log line " + Quoted(args[0].text) + " since the script started"};
}

// Taking the check as a template argument makes each instantiation an ordinary function of the
// ConditionCheck type, which a table entry can store as a plain pointer.
template <bool (*Check)(const std::vector<std::string>&, SdkConditionResult&, std::string&)>
ConditionResult SdkCondition(Console&, const ScriptArgs& args) {
    std::vector<std::string> words;
    for (const ScriptToken& t : args.Tokens())
        words.push_back(t.text);
    SdkConditionResult result;
    std::string error;
    // A false return means the question could not be answered and ends the script with exit code 1
    // and no column. A condition that was answered but does not hold comes back through
    // result.holds instead.
    if (!Check(words, result, error))
        throw ScriptFailure::Expectation(error);
    return {result.holds, result.seen};
}

} // namespace

const std::vector<ScriptEntry<ConditionCheck>>& ScriptConditions() {
    // Lambdas without captures convert to the function pointers an entry holds, which lets two
    // names share one function with opposite flags. The optional last member runs inside LookUp,
    // before the condition and without a Console.
    static const std::vector<ScriptEntry<ConditionCheck>> kConditions = {
        {"active", "active PATH", 1, 1, [](Console& c, const ScriptArgs& a) { return Activity(c, a, true); }},
        {"inactive", "inactive PATH", 1, 1,
         [](Console& c, const ScriptArgs& a) { return Activity(c, a, false); }},
        {"text", "text PATH \"TEXT\"", 2, 2, TextIs},
        {"value", "value @Class.field VALUE", 2, 2, ValueIs},
        {"pref", "pref KEY VALUE", 2, 2, PrefIs},
        {"scene", "scene NAME", 1, 1, SceneIs},
        {"timescale", "timescale VALUE", 1, 1, TimeScaleIs, [](const ScriptArgs& a) { a.Number(0); }},
        {"pressed", "pressed PATH", 1, 1,
         [](Console& c, const ScriptArgs& a) { return Pressed(c, a, true); }},
        {"released", "released PATH", 1, 1,
         [](Console& c, const ScriptArgs& a) { return Pressed(c, a, false); }},
        {"log", "log \"TEXT\"", 1, 1, LogHas},
        {"ad", "ad showing KIND | ad none | ad loaded KIND | ad banners COUNT", 1, 2,
         SdkCondition<CheckAdCondition>},
        {"consent", "consent dialog | consent status STATE", 1, 2, SdkCondition<CheckConsentCondition>},
        {"analytics", "analytics \"EVENT NAME\"", 1, 1, SdkCondition<CheckAnalyticsCondition>},
        {"near", "near PATH X Y Z RADIUS", 5, 5, Near,
         [](const ScriptArgs& a) {
             // Index 0 is the path, so 1 to 4 cover X, Y, Z and RADIUS. The returned numbers are
             // dropped here; Near reads them again when it runs.
             for (std::size_t i = 1; i < 5; ++i)
                 a.Number(i);
         }},
    };
    return kConditions;
}

ConditionResult EvaluateCondition(Console& console, const ScriptArgs& call) {
    // LookUp needs the name in call[0], but the condition gets the words after it: in "near Player
    // 1 2 3 0.5", args[0] is Player and args.Number(4) is 0.5.
    return LookUp(ScriptConditions(), call, "condition").run(console, call.From(1));
}

void CheckCondition(const ScriptArgs& call) {
    LookUp(ScriptConditions(), call, "condition");
}

std::string DescribeActivity(const SceneObject& object) {
    const std::string name = "'" + object.Path() + "'";
    if (object.ActiveInHierarchy())
        return name + " is active";
    if (!object.ActiveSelf())
        return name + " is inactive (switched off itself)";
    // Walks upwards and names the nearest ancestor that is switched off: with both Canvas and
    // Canvas/Menu off, Canvas/Menu/Play reports Canvas/Menu.
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        if (!o->ActiveSelf())
            return name + " is inactive (its ancestor '" + o->Path() + "' is switched off)";
    return name + " is inactive";
}

} // namespace bg
