#include "platform/device/HostSystem.h"

#include <emscripten.h>

namespace bg::host {

// A page asks the browser; under node (tests, scripts) the desktop's rule: an interface up that is
// not the loopback.
bool NetworkUp() {
    return EM_ASM_INT({
               if (typeof navigator != 'undefined' && 'onLine' in navigator)
                   return navigator.onLine ? 1 : 0;
               if (typeof require != 'function')
                   return 0;
               const interfaces = Object.values(require('os').networkInterfaces()).flat();
               return interfaces.some(function(i) { return !i.internal; }) ? 1 : 0;
           }) != 0;
}

// A new tab, cut off from the game's page.
bool OpenWebPage(const std::string& url, ProgramLauncher&) {
    return EM_ASM_INT(
               {
                   if (typeof window == 'undefined')
                       return 0;
                   window.open(UTF8ToString($0), '_blank',
                               'noopener,noreferrer'); // null by design with noopener
                   return 1;
               },
               url.c_str()) != 0;
}

} // namespace bg::host
