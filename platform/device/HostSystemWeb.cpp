#include "platform/device/HostSystem.h"

#include <emscripten.h>

namespace bg::host {

bool NetworkUp() {
    return EM_ASM_INT({ return typeof navigator != 'undefined' && navigator.onLine ? 1 : 0; }) != 0;
}

// A new tab, cut off from the game's page.
bool OpenWebPage(const std::string& url, ProgramLauncher&) {
    return EM_ASM_INT(
               {
                   if (typeof window == 'undefined')
                       return 0;
                   window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); // null by design with noopener
                   return 1;
               },
               url.c_str()) != 0;
}

} // namespace bg::host
