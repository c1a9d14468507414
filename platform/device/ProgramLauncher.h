#pragma once
// Starts helper programs such as the desktop's URL opener without waiting for them.

#include <cstddef>
#include <string>
#include <vector>

namespace bg {

class ProgramLauncher {
public:
    ProgramLauncher() = default;
    ProgramLauncher(const ProgramLauncher&) = delete;
    ProgramLauncher& operator=(const ProgramLauncher&) = delete;
    ~ProgramLauncher();

    /// Starts `program` (looked up on PATH) with `args` as its argument vector, never through a shell,
    /// and returns at once; false (with a warning) when it could not be started.
    bool Launch(const std::string& program, const std::vector<std::string>& args);
    /// Collects launched programs that have ended, without blocking; returns how many still run.
    std::size_t Reap();

private:
    std::vector<int> m_running;
};

} // namespace bg
