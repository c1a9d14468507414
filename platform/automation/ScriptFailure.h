#pragma once

#include <stdexcept>
#include <string>

namespace bg {

/// Process exit codes of a scripted run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectationFailed = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitLoadFailed = 3;

/// Ends a script: a line that cannot run (bad syntax, unknown command or argument: exit code 2,
/// with the column of the fault) or a step whose expectation did not hold (exit code 1).
class ScriptFailure : public std::runtime_error {
public:
    ScriptFailure(int exitCode, int column, const std::string& message)
        : std::runtime_error(message), m_exitCode(exitCode), m_column(column) {}

    /// A fault in the script text at `column` (1-based).
    static ScriptFailure BadInput(int column, const std::string& message) {
        return {kExitBadInput, column, message};
    }
    /// The game was not in the state the script expected; `seen` says what it was instead.
    static ScriptFailure Expectation(const std::string& seen) { return {kExitExpectationFailed, 0, seen}; }

    int ExitCode() const { return m_exitCode; }
    /// 0 when the failure has no position in the line.
    int Column() const { return m_column; }

private:
    int m_exitCode;
    int m_column;
};

} // namespace bg
