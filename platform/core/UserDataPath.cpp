/*
 * Builds paths in the user's data directory from the environment, without creating anything on
 * disk.
 */
#include "platform/core/UserDataPath.h"

#include <cstdlib>
#include <filesystem>

namespace bg {

std::string UserDataPath(std::string_view fileName) {
    namespace fs = std::filesystem;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty or relative XDG_DATA_HOME is passed over in favour of HOME.
    const fs::path base = dataHome && fs::path(dataHome).is_absolute()
                              ? fs::path(dataHome)
                              : fs::path(home ? home : "") / ".local" / "share";
    return (base / "busgame" / fileName).string();
}

void PersistUserData() {}

} // namespace bg
