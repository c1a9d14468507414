#include "platform/device/ProgramLauncher.h"

#include "platform/core/Log.h"

namespace bg {

// A page cannot start programs; nothing is ever running.
ProgramLauncher::~ProgramLauncher() = default;

bool ProgramLauncher::Launch(const std::string& program, const std::vector<std::string>&) {
    Log::Warning("Could not start {}: the browser starts no programs", program);
    return false;
}

std::size_t ProgramLauncher::Reap() {
    return m_running.size();
}

} // namespace bg
