#include "platform/core/UserDataPath.h"

#include <emscripten.h>

namespace bg {

// The page mounts its IndexedDB-backed file system here before the game starts.
std::string UserDataPath(std::string_view fileName) {
    return "/persist/" + std::string(fileName);
}

void PersistUserData() {
    EM_ASM({
        if (Module.busgamePersist)
            Module.busgamePersist();
    });
}

} // namespace bg
