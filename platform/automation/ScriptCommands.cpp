/*
 * Holds the table of script commands and the handlers behind it. The console looks up a line's
 * first word here and passes the remaining words to the entry's run function; some entries add a
 * check function that sees only the words, so it can judge a line without touching the game.
 * Handlers act on the engine, input, device or SDKs, or leave a wait in the console. They throw
 * BadInput for a faulty line and Expectation when the game is not in a state to obey, which gives
 * the script different exit codes.
 */
#include "platform/automation/ScriptCommands.h"

#include "platform/automation/Console.h"
#include "platform/automation/ScriptConditions.h"
#include "platform/automation/ScriptValue.h"
#include "platform/automation/StateDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Registry.h"
#include "platform/core/detail/FieldJson.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/SdkConsole.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/vehicle/Autopilot.h"

#include <fstream>
#include <utility>

namespace bg {
namespace {

// In seconds of unscaled time, for a wait-until without a timeout of its own.
constexpr double kDefaultWaitUntilTimeout = 600;

// Serves both the check and the run of "frames". The sign is tested before the cast, since -1
// would otherwise become a huge unsigned count.
std::uint64_t FrameCountArg(const ScriptArgs& args) {
    const int count = args.Integer(0);
    if (count < 0)
        throw ScriptFailure::BadInput(args[0].column, "expected a frame count of 0 or more");
    return static_cast<std::uint64_t>(count);
}

double SecondsArg(const ScriptArgs& args, std::size_t i) {
    const double seconds = args.Number(i);
    if (seconds < 0)
        throw ScriptFailure::BadInput(args[i].column, "expected seconds of 0 or more");
    return seconds;
}

// "COND... [timeout SECONDS]" split into the condition and its timeout.
std::pair<ScriptArgs, double> ConditionAndTimeout(const ScriptArgs& args) {
    const std::size_t n = args.Size();
    // At least three words are needed so that the condition keeps one. With the four words "a b
    // timeout 5" the condition is "a b" and the limit 5 seconds. A quoted "timeout" stays part of
    // the condition.
    if (n >= 3 && !args[n - 2].quoted && args[n - 2].text == "timeout")
        return {args.First(n - 2), SecondsArg(args, n - 1)};
    return {args, kDefaultWaitUntilTimeout};
}

// Judges the condition once, right now; WaitUntilCommand evaluates the same kind of condition
// again and again over frames.
void Expect(Console& console, const ScriptArgs& args) {
    const ConditionResult result = EvaluateCondition(console, args);
    if (!result.holds)
        throw ScriptFailure::Expectation(result.seen);
}

void WaitUntilCommand(Console& console, const ScriptArgs& args) {
    const auto [condition, timeout] = ConditionAndTimeout(args);
    // The poll runs on later frames, after this call has returned, and `args` is only a view, so
    // the closure owns a copy of the words. The view handed to EvaluateCondition is rebuilt from
    // that copy on each poll. Capturing the console by reference works because the console itself
    // holds the wait.
    std::vector<ScriptToken> words(condition.Tokens().begin(), condition.Tokens().end());
    console.WaitUntil(
        [&console, words = std::move(words), end = condition.EndColumn()] {
            return EvaluateCondition(console, ScriptArgs(words, end));
        },
        timeout);
}

// Keeps the text alone: columns and quoting are lost, so an SDK command's failure cannot point at
// a word.
std::vector<std::string> Words(const ScriptArgs& args) {
    std::vector<std::string> words;
    for (const ScriptToken& t : args.Tokens())
        words.push_back(t.text);
    return words;
}

// The simulated SDKs' console words: a step they cannot take fails the script like an unmet
// expectation.
template <bool (*Run)(const std::vector<std::string>&, std::string&)>
void SdkCommand(Console&, const ScriptArgs& args) {
    // `Run` is a template argument, so each SDK's function yields a plain handler that fits the
    // command table.
    std::string error;
    if (!Run(Words(args), error))
        throw ScriptFailure::Expectation(error);
}

// The choice index decides the edges: 0 is down, 1 is up, 2 is tap. Anything but 1 presses the
// key, and a tap releases it straight after.
void KeyCommand(Console&, const ScriptArgs& args) {
    const std::size_t action = args.Choice(0, {"down", "up", "tap"});
    const std::optional<Key> key = ParseKey(args[1].text);
    if (!key)
        throw ScriptFailure::BadInput(args[1].column, "unknown key '" + args[1].text + "'");
    // A tap is down and up before the next frame: that frame sees both edges.
    Input::SetKey(*key, action != 1);
    if (action == 2)
        Input::SetKey(*key, false);
}

// Makes the same tests as KeyCommand without sending input. The word lists of the two must stay
// alike, or a line could pass here and fail when run.
void CheckKey(const ScriptArgs& args) {
    args.Choice(0, {"down", "up", "tap"});
    if (!ParseKey(args[1].text))
        throw ScriptFailure::BadInput(args[1].column, "unknown key '" + args[1].text + "'");
}

void TiltCommand(Console&, const ScriptArgs& args) {
    Input::SetAcceleration({args.Number(0), args.Number(1), args.Number(2)});
}

// Searches the active scene only, not the kept one. The object must be active, but the pilot's own
// enabled state is not tested: one that was switched off must still be found to be switched on
// again.
void AutopilotCommand(Console& console, const ScriptArgs& args) {
    const bool on = args.Choice(0, {"off", "on"}) == 1;
    Autopilot* pilot = nullptr;
    console.GetEngine().ActiveScene().Visit([&](SceneObject& o) {
        if (auto* a = o.GetComponent<Autopilot>(); a && o.ActiveInHierarchy())
            pilot = a;
        return pilot == nullptr;
    });
    if (!pilot)
        throw ScriptFailure::Expectation("no active vehicle with an autopilot in the scene");
    pilot->SetEnabled(on);
}

// Without a way to draw (headless with no EGL), the script says so and goes on.
void Screenshot(Console& console, const ScriptArgs& args) {
    RenderSystem* render = console.GetEngine().FindSystem<RenderSystem>();
    if (!render)
        console.Note("screenshot: unavailable (no renderer)");
    else if (!render->Screenshot(args[0].text))
        console.Note("screenshot: unavailable: " + render->LastError());
}

// Looks at the first word only; the values after it are judged by RunAdsCommand when the line
// runs.
void CheckAdsWord(const ScriptArgs& args) {
    args.Choice(0, {"fill", "latency", "jitter", "fail", "close-after", "close", "click", "reward", "paid"});
}

void CheckConsentWord(const ScriptArgs& args) {
    args.Choice(0, {"accept", "decline", "status"});
}

// Demands only that the button exists. Release uses this directly, so a button that was disabled
// or hidden after its press can still be released. When the path is found, `target.object` is set,
// because ResolveObject has already refused plain fields; the message below relies on that.
Button& ButtonAt(Console& console, const ScriptToken& path) {
    const PathTarget target = console.Paths().ResolveObject(path);
    if (!target.Found())
        throw ScriptFailure::Expectation(target.missing);
    Button* button = target.Find<Button>();
    if (!button)
        throw ScriptFailure::Expectation("no Button on '" + target.object->Path() + "'");
    return *button;
}

// Refuses, saying why, what a player could not press either.
Button& FireableButtonAt(Console& console, const ScriptToken& path) {
    Button& button = ButtonAt(console, path);
    const std::string where = "the Button on '" + button.Owner().Path() + "'";
    // The first obstacle found is the one reported: inactive object, then disabled component, then
    // not interactable.
    if (!button.Owner().ActiveInHierarchy())
        throw ScriptFailure::Expectation(DescribeActivity(button.Owner()));
    if (!button.Enabled())
        throw ScriptFailure::Expectation(where + " is disabled");
    if (!button.interactable)
        throw ScriptFailure::Expectation(where + " is not interactable");
    return button;
}

// Splits at the first dot: "@Car.Reset" at column 6 has its dot at index 4, giving class "Car",
// operation "Reset" and name column 11. Faults in the line itself are tested before the instance
// is looked for, so a wrong name is bad input whether or not the component is in the scene.
void Call(Console& console, const ScriptArgs& args) {
    const ScriptToken& path = args[0];
    const std::size_t dot = path.text.find('.');
    if (!path.text.starts_with('@') || dot == std::string::npos)
        throw ScriptFailure::BadInput(path.column, "expected @Class.Operation");
    const ClassInfo& info = console.Paths().Class(path.text.substr(1, dot - 1), path.column + 1);
    const std::string name = path.text.substr(dot + 1);
    const OperationInfo* operation = info.FindOperation(name);
    const int nameColumn = path.column + static_cast<int>(dot) + 1;
    if (!operation)
        throw ScriptFailure::BadInput(nameColumn, info.name + " has no operation '" + name + "'");
    if (!operation->takesString && args.Size() > 1)
        throw ScriptFailure::BadInput(args[1].column, info.name + "." + name + " takes no argument");
    // This may be a disabled instance or one on an inactive object when there is no live one; the
    // operation is called on it all the same.
    Component* instance = console.Paths().Instance(info);
    if (!instance)
        throw ScriptFailure::Expectation("no " + info.name + " in the scene");
    // An operation that takes a string gets an empty one when the argument is left out.
    const std::string argument = args.Size() > 1 ? args[1].text : "";
    Lifecycle::Guarded(*instance, [&] { operation->call(info.self(instance), argument); });
}

// Reads references in console values at once, against the scenes as they are now.
class ImmediateRefs : public FieldReadContext {
public:
    explicit ImmediateRefs(Engine& engine) : m_engine(engine) {}

    // Takes a value such as {"ref": "Canvas/Menu", "component": "Button"}, finds the object and
    // binds it before returning, so nothing stays deferred. The errors name what was wanted, as
    // Set puts "expected " in front of them.
    void DeferRef(const Json& value, std::function<bool(SceneObject&, const std::string&)> bind,
                  std::string expected) override {
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
            throw FieldError("{\"ref\": \"path\"} or null, got " + JsonKind(value));
        const std::string path = value["ref"].get<std::string>();
        // Fetched as Json instead of as a string, so that a value of the wrong type reaches the
        // test below and gets a FieldError, the only exception Set catches here. Without a
        // "component" key, `bind` receives an empty name.
        const Json component = value.value("component", Json(""));
        if (!component.is_string())
            throw FieldError("a class name as \"component\", got " + JsonKind(component));
        SceneObject* object = m_engine.Find(path);
        if (!object)
            throw FieldError("an object at '" + path + "'");
        if (!bind(*object, component.get<std::string>()))
            throw FieldError(expected + " on '" + path + "'");
    }
    std::shared_ptr<void> Asset(std::string_view kind, const std::string&) override {
        throw FieldError("no " + std::string(kind) + ": setting shared assets is not available yet");
    }

private:
    Engine& m_engine;
};

// The field is tested before Found because an empty reference reports itself as missing although
// its field is known, and it must stay assignable. Without a field, a missing target is an unmet
// expectation, while a path that leads to an object or component is a bad line.
void Set(Console& console, const ScriptArgs& args) {
    const PathTarget target = console.Paths().Resolve(args[0]);
    if (!target.field.type) {
        if (!target.Found())
            throw ScriptFailure::Expectation(target.missing);
        throw ScriptFailure::BadInput(args[0].column, "expected a field path (@Class.field)");
    }
    // A word like 12 could be a number or text, so ScriptValue is told when the field is a string.
    const Json value = ScriptValue(args[1], target.field.type == &TypeOf<std::string>());
    ImmediateRefs refs(console.GetEngine());
    try {
        target.field.type->read(target.field.address, value, refs);
    } catch (const FieldError& e) {
        throw ScriptFailure::BadInput(args[1].column, std::string("expected ") + e.what());
    }
}

// Applies the same activity and enabled tests as FireableButtonAt, so a script cannot type into a
// field that is hidden or disabled.
void Type(Console& console, const ScriptArgs& args) {
    const PathTarget target = console.Paths().ResolveObject(args[0]);
    if (!target.Found())
        throw ScriptFailure::Expectation(target.missing);
    InputField* field = target.Find<InputField>();
    if (!field)
        throw ScriptFailure::Expectation("no InputField on '" + target.object->Path() + "'");
    if (!field->Owner().ActiveInHierarchy())
        throw ScriptFailure::Expectation(DescribeActivity(field->Owner()));
    if (!field->Enabled())
        throw ScriptFailure::Expectation("the InputField on '" + field->Owner().Path() + "' is disabled");
    field->SetText(args[1].text);
}

// Used by both the check and the run of "device memory", so the two reject 0 and negative sizes
// alike.
int MemoryArg(const ScriptArgs& args) {
    const int mb = args.Integer(0);
    if (mb <= 0)
        throw ScriptFailure::BadInput(args[0].column, "expected megabytes above 0");
    return mb;
}

// A second table, for the word after "device"; its counts cover only what follows that word. In
// "device network on" the outer entry sees two words and this one sees one, so a subcommand with
// two arguments would also need the outer limit of 2 raised.
const std::vector<ScriptEntry<CommandRun>>& DeviceCommands() {
    static const std::vector<ScriptEntry<CommandRun>> kCommands = {
        {"network", "device network on|off", 1, 1,
         [](Console&, const ScriptArgs& a) {
             Device::Current().FakeNetwork(a.Choice(0, {"off", "on"}) == 1);
         },
         [](const ScriptArgs& a) {
             a.Choice(0, {"off", "on"});
         }},
        {"memory", "device memory MB", 1, 1,
         [](Console&, const ScriptArgs& a) { Device::Current().FakeSystemMemoryMB(MemoryArg(a)); },
         [](const ScriptArgs& a) { MemoryArg(a); }},
        {"clock", "device clock +SECONDS|-SECONDS", 1, 1,
         [](Console&, const ScriptArgs& a) { Device::Current().AdvanceClock(a.Number(0)); },
         [](const ScriptArgs& a) { a.Number(0); }},
        {"foreground", "device foreground", 0, 0,
         [](Console& c, const ScriptArgs&) { c.GetEngine().SetForeground(true); }},
        {"background", "device background", 0, 0,
         [](Console& c, const ScriptArgs&) { c.GetEngine().SetForeground(false); }},
    };
    return kCommands;
}

// The text is built in full before any output starts. Without a file name it goes to the console's
// stream and is flushed, so a program reading that stream gets it at once.
void Dump(Console& console, const ScriptArgs& args) {
    const std::string text = JsonText(StateDump::Capture(console.GetEngine(), Registry::Global()), 2) + "\n";
    if (args.Size() == 0) {
        console.Out() << text << std::flush;
        return;
    }
    std::ofstream file(args[0].text);
    // A stream that failed to open also fails this write, so one test covers a path that cannot be
    // opened.
    if (!(file << text))
        throw ScriptFailure::BadInput(args[0].column, "cannot write '" + args[0].text + "'");
}

} // namespace

// Each entry gives the word, its usage, the least and greatest number of arguments, the run
// function and, for some, a check. Where the check is absent, as for click, call and set, the
// handler finds faults in the path or value only when the line runs. The table is built on the
// first call and lives until the program ends, so references to its entries stay valid.
const std::vector<ScriptEntry<CommandRun>>& ScriptCommands() {
    static const std::vector<ScriptEntry<CommandRun>> kCommands = {
        {"frames", "frames N", 1, 1, [](Console& c, const ScriptArgs& a) { c.WaitFrames(FrameCountArg(a)); },
         [](const ScriptArgs& a) { FrameCountArg(a); }},
        {"wait", "wait SECONDS", 1, 1,
         [](Console& c, const ScriptArgs& a) { c.WaitSeconds(SecondsArg(a, 0)); },
         [](const ScriptArgs& a) { SecondsArg(a, 0); }},
        {"expect", "expect CONDITION", 1, kAnyCount, Expect, CheckCondition},
        {"wait-until", "wait-until CONDITION [timeout SECONDS]", 1, kAnyCount, WaitUntilCommand,
         [](const ScriptArgs& a) { CheckCondition(ConditionAndTimeout(a).first); }},
        {"click", "click PATH", 1, 1,
         [](Console& c, const ScriptArgs& a) { FireableButtonAt(c, a[0]).Click(); }},
        {"press", "press PATH", 1, 1,
         [](Console& c, const ScriptArgs& a) { FireableButtonAt(c, a[0]).Press(); }},
        {"release", "release PATH", 1, 1,
         [](Console& c, const ScriptArgs& a) { ButtonAt(c, a[0]).Release(); }},
        {"call", "call @Class.Operation [ARGUMENT]", 1, 2, Call},
        {"set", "set @Class.field VALUE", 2, 2, Set},
        {"type", "type PATH \"TEXT\"", 2, 2, Type},
        {"device", "device network|memory|clock|foreground|background ...", 1, 2,
         [](Console& c, const ScriptArgs& a) {
             // `a` starts at the subcommand, "device" itself having been removed by the console;
             // From(1) then leaves only the subcommand's own arguments.
             LookUp(DeviceCommands(), a, "device command").run(c, a.From(1));
         },
         [](const ScriptArgs& a) { LookUp(DeviceCommands(), a, "device command"); }},
        {"dump", "dump [FILE]", 0, 1, Dump},
        {"screenshot", "screenshot FILE", 1, 1, Screenshot},
        {"quit", "quit", 0, 0, [](Console& c, const ScriptArgs&) { c.End(kExitOk); }},
        {"key", "key down|up|tap NAME", 2, 2, KeyCommand, CheckKey},
        {"tilt", "tilt X Y Z", 3, 3, TiltCommand,
         [](const ScriptArgs& a) {
             // Reads all three axes for their errors alone, so a malformed one is reported at its
             // own column.
             for (std::size_t i = 0; i < 3; ++i)
                 a.Number(i);
         }},
        {"autopilot", "autopilot on|off", 1, 1, AutopilotCommand,
         [](const ScriptArgs& a) {
             a.Choice(0, {"off", "on"});
         }},
        {"ads",
         "ads fill|latency|jitter|fail|close-after VALUE | close | click | reward | paid CURRENCY VALUE", 1,
         3, SdkCommand<RunAdsCommand>, CheckAdsWord},
        {"consent", "consent accept|decline | consent status STATE", 1, 2, SdkCommand<RunConsentCommand>,
         CheckConsentWord},
    };
    return kCommands;
}

} // namespace bg
