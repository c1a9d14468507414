#pragma once
// What Device asks of the system it runs on. HostSystem.cpp serves the desktop, HostSystemWeb.cpp
// the browser.

#include <string>

namespace bg {

class ProgramLauncher;

namespace host {

/// True when the machine looks connected: a network interface besides loopback is up and has an
/// address (the browser: navigator.onLine).
bool NetworkUp();
/// Opens an already checked http(s) URL in the user's browser without waiting; false when that
/// could not start.
bool OpenWebPage(const std::string& url, ProgramLauncher& launcher);

} // namespace host
} // namespace bg
