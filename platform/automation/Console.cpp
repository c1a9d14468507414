/*
 * Runs script lines between frames: RunUntilFrame takes a line, finds its command in the table and
 * runs it, until a wait is pending, input runs dry or an exit code is set. Commands never block;
 * they store a Wait, which the next call polls before taking another line. A ScriptFailure thrown
 * while reading, running or polling ends up in one handler, which prints it and fixes the exit
 * code. m_current ties each message to its line, so it must be set before anything that can throw.
 */
#include "platform/automation/Console.h"

#include "platform/automation/ScriptCommands.h"
#include "platform/automation/ScriptFailure.h"
#include "platform/automation/ScriptValue.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/detail/FieldJson.h"

#include <istream>
#include <limits>
#include <ostream>

namespace bg {
namespace {

// Headless frames add up a float frame length; this absorbs the rounding so that a wait of
// s seconds at frame length dt takes ceil(s/dt) frames.
constexpr double kClockTolerance = 1e-4;
// Deadline of a frame wait: no clock value reaches it, so only the poll can end that wait.
constexpr double kNever = std::numeric_limits<double>::infinity();

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The end column is one past the text: for "click" it is 6, where a missing argument is reported.
// The result only views `tokens`, which must outlive it.
ScriptArgs CallOf(const std::vector<ScriptToken>& tokens, const std::string& text) {
    return {tokens, static_cast<int>(text.size()) + 1};
}

} // namespace

Console::Console(Engine& engine, std::istream& script, bool readAhead, std::ostream& out, std::ostream& err)
    : m_engine(engine), m_paths(engine), m_script(script), m_readAhead(readAhead), m_out(out), m_err(err),
      m_logStart(Log::Written()) {}

// Once an exit code is set, later calls return it again and run nothing.
std::optional<int> Console::RunUntilFrame() {
    if (m_exitCode)
        return m_exitCode;
    try {
        if (!std::exchange(m_started, true) && m_readAhead)
            while (ReadLine()) {
            }
        // A wait that is already over costs no frame: after "frames 0" the poll holds at once and
        // the next line runs in the same call.
        while (!m_wait || WaitIsOver()) {
            m_wait.reset();
            const Line* line = NextLine();
            if (!line && m_awaitingLines)
                return std::nullopt;
            if (!line)
                return m_exitCode = kExitOk;
            Run(*line);
            if (m_exitCode)
                return m_exitCode;
        }
        return std::nullopt;
    } catch (const ScriptFailure& failure) {
        Report(failure);
        m_exitCode = failure.ExitCode();
        return m_exitCode;
    }
}

bool Console::ReadLine() {
    std::string text;
    while (std::getline(m_script, text)) {
        // A fault found while reading is reported against this line.
        m_current = m_lines.size();
        m_lines.push_back({++m_lineNumber, std::move(text), {}});
        Line& line = m_lines.back();
        line.tokens = TokenizeScriptLine(line.text);
        // Blank lines are dropped after being counted, so reported numbers still match the script.
        if (line.tokens.empty()) {
            m_lines.pop_back();
            continue;
        }
        LookUp(ScriptCommands(), CallOf(line.tokens, line.text), "command");
        return true;
    }
    if (m_awaitingLines)
        m_script.clear(); // only the end of what was queued so far: later lines may be appended
    return false;
}

// The pointer is good only until ReadLine appends again, which may move the vector's contents.
const Console::Line* Console::NextLine() {
    if (m_next == m_lines.size() && (m_readAhead || !ReadLine()))
        return nullptr;
    m_current = m_next++;
    return &m_lines[m_current];
}

void Console::Run(const Line& line) {
    const ScriptArgs call = CallOf(line.tokens, line.text);
    LookUp(ScriptCommands(), call, "command").run(*this, call.From(1));
}

// At frame count 10, a count of 3 holds once the counter reaches 13.
void Console::WaitFrames(std::uint64_t count) {
    const std::uint64_t until = Time::FrameCount() + count;
    m_wait = Wait{[until] { return ConditionResult{Time::FrameCount() >= until, ""}; }, kNever, false, 0};
}

void Console::WaitSeconds(double seconds) {
    m_wait = Wait{[] { return ConditionResult{}; }, Time::RealtimeSinceStart() + seconds, false, seconds};
}

void Console::WaitUntil(std::function<ConditionResult()> poll, double timeoutSeconds) {
    m_wait = Wait{std::move(poll), Time::RealtimeSinceStart() + timeoutSeconds, true, timeoutSeconds};
}

// The condition is polled before the clock is compared, so one that comes true on the very frame
// the deadline passes still succeeds. With a deadline of 5.1, a clock at 5.09995 already counts as
// there.
bool Console::WaitIsOver() {
    const ConditionResult result = m_wait->poll();
    if (result.holds)
        return true;
    if (Time::RealtimeSinceStart() + kClockTolerance < m_wait->deadline)
        return false;
    if (m_wait->failAtDeadline)
        throw ScriptFailure::Expectation("timed out after " + JsonText(m_wait->timeoutSeconds) +
                                         " s: " + result.seen);
    return true;
}

void Console::Note(const std::string& message) const {
    m_err << "script:" << m_lines[m_current].number << ": " << message << std::endl;
}

void Console::Report(const ScriptFailure& failure) const {
    const Line& line = m_lines[m_current];
    if (failure.Column() > 0)
        Note("column " + std::to_string(failure.Column()) + ": " + failure.what());
    else
        Note(Trimmed(line.text) + ": " + failure.what());
}

} // namespace bg
