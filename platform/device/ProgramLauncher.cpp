#include "platform/device/ProgramLauncher.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace bg {

static_assert(std::is_same_v<pid_t, int>, "m_running stores process ids as int");

// Children are collected on the next launch (and at exit) rather than from a SIGCHLD handler, so
// the game never owns a process-wide signal disposition.
ProgramLauncher::~ProgramLauncher() {
    Reap();
}

bool ProgramLauncher::Launch(const std::string& program, const std::vector<std::string>& args) {
    Reap();
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        Log::Warning("Could not start {}: {}", program, std::strerror(err));
        return false;
    }
    m_running.push_back(pid);
    return true;
}

std::size_t ProgramLauncher::Reap() {
    std::erase_if(m_running, [](pid_t pid) {
        const pid_t result = waitpid(pid, nullptr, WNOHANG);
        // -1 other than EINTR means the child is gone (already collected elsewhere).
        return result == pid || (result < 0 && errno != EINTR);
    });
    return m_running.size();
}

} // namespace bg
