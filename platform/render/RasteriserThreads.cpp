/*
 * Pins numbered threads of the running process to single cores. On Linux it lists the cores the
 * calling thread may use, walks the process's task directory and sets a one-core mask on each
 * thread whose name matches; elsewhere it places none.
 */
#include "platform/render/RasteriserThreads.h"

#ifdef __linux__
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/types.h>
#endif

namespace bg {

#ifdef __linux__

namespace {

// Cores in ascending order, or an empty list when the query fails.
std::vector<int> AllowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cores;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &set))
            cores.push_back(core);
    return cores;
}

/// The number after `prefix` in a thread's name, or -1 when the name is not the prefix and a number.
int ThreadNumber(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    int number = -1;
    const char* end = name.data() + name.size();
    const auto [last, error] = std::from_chars(name.data() + prefix.size(), end, number);
    // The digits must reach the end of the name: after the prefix "llvmpipe-", "3" gives 3 but
    // "3x" gives -1.
    return error == std::errc() && last == end ? number : -1;
}

} // namespace

int SpreadNumberedThreads(std::string_view namePrefix) {
    const std::vector<int> cores = AllowedCores();
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (cores.empty() || error)
        return 0;
    int placed = 0;
    for (const std::filesystem::directory_entry& task : tasks) {
        std::string name;
        // If the thread has ended since it was listed, the name stays empty and the thread is
        // skipped.
        std::getline(std::ifstream(task.path() / "comm"), name);
        const int number = ThreadNumber(name, namePrefix);
        if (number < 0)
            continue;
        cpu_set_t set;
        CPU_ZERO(&set);
        // With cores 2, 3 and 5 allowed, thread 4 takes index 1, core 3. The check for an empty
        // list above keeps the modulo from dividing by zero.
        CPU_SET(cores[static_cast<std::size_t>(number) % cores.size()], &set);
        const pid_t thread = std::stoi(task.path().filename().string());
        if (sched_setaffinity(thread, sizeof set, &set) == 0)
            ++placed;
    }
    return placed;
}

#else

int SpreadNumberedThreads(std::string_view) {
    return 0;
}

#endif

} // namespace bg
