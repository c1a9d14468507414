/*
 * Checks for a live network interface and starts the desktop's URL opener, keeping no state of its
 * own.
 */
#include "platform/device/HostSystem.h"

#include "platform/device/ProgramLauncher.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace bg::host {

bool NetworkUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool reachable = false;
    // The loop ends through its condition, not a return, so the list is freed.
    for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        const bool hasAddress =
            i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        const unsigned flags = i->ifa_flags;
        reachable = hasAddress && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable;
}

bool OpenWebPage(const std::string& url, ProgramLauncher& launcher) {
    // True means the opener started, not that a page appeared.
    return launcher.Launch("xdg-open", {url}); // the desktop's opener for the user's choice of browser
}

} // namespace bg::host
