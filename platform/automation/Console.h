#pragma once

#include "platform/automation/PathResolver.h"
#include "platform/automation/ScriptConditions.h"
#include "platform/automation/ScriptTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace bg {

class Engine;
class ScriptFailure;

/// The automation console: runs a script, one command per line, between frames. The caller's
/// loop calls RunUntilFrame before every frame. Messages go to `err` as "script:LINE: ...".
class Console {
public:
    /// With `readAhead` the whole script is read and checked first, so a bad line ends the run
    /// before any frame; without it (standard input) lines are read when they are needed.
    Console(Engine& engine, std::istream& script, bool readAhead, std::ostream& out, std::ostream& err);

    /// Runs commands until one lets frames run. Returns nullopt to have one frame run (then call
    /// again), or the exit code once the script has ended: 0 at its end or at `quit`, 1 for a
    /// failed expectation, 2 for a bad line.
    std::optional<int> RunUntilFrame();

    // For the command and condition handlers.
    Engine& GetEngine() const { return m_engine; }
    const PathResolver& Paths() const { return m_paths; }
    std::ostream& Out() const { return m_out; }
    /// Writes "script:LINE: message" for the running line.
    void Note(const std::string& message) const;
    /// Index of the first log line captured after the script started.
    std::size_t LogStart() const { return m_logStart; }
    /// Lets `count` frames run before the next line.
    void WaitFrames(std::uint64_t count);
    /// Lets frames run until `seconds` of unscaled time have passed.
    void WaitSeconds(double seconds);
    /// Lets frames run until `poll` holds; fails with what it saw once `timeoutSeconds` of
    /// unscaled time have passed.
    void WaitUntil(std::function<ConditionResult()> poll, double timeoutSeconds);
    /// Ends the script with `exitCode` once the running line is done.
    void End(int exitCode) { m_exitCode = exitCode; }
    /// Running out of lines then lets frames run instead of ending the script: lines appended to
    /// the stream later run in their turn (a front end's command queue, read line by line).
    void KeepWaitingForLines() { m_awaitingLines = true; }

private:
    struct Line {
        int number;
        std::string text;
        std::vector<ScriptToken> tokens;
    };
    struct Wait {
        std::function<ConditionResult()> poll;
        double deadline;       ///< unscaled clock at which the wait ends
        bool failAtDeadline;   ///< the script fails then, instead of going on
        double timeoutSeconds; ///< for the message
    };

    bool ReadLine();
    const Line* NextLine();
    void Run(const Line& line);
    bool WaitIsOver();
    void Report(const ScriptFailure& failure) const;

    Engine& m_engine;
    PathResolver m_paths;
    std::istream& m_script;
    bool m_readAhead;
    std::ostream& m_out;
    std::ostream& m_err;
    std::size_t m_logStart;
    std::vector<Line> m_lines;
    int m_lineNumber = 0; ///< lines read from the stream so far
    std::size_t m_next = 0;
    std::size_t m_current = 0;
    bool m_started = false;
    std::optional<Wait> m_wait;
    std::optional<int> m_exitCode;
    bool m_awaitingLines = false;
};

} // namespace bg
