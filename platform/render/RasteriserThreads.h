#pragma once

#include <string_view>

namespace bg {

/// Gives each of this process's threads named `namePrefix` followed by a number N a core of its
/// own: the N-th (modulo their count) of the cores the calling thread may run on. Software
/// rasterisers draw a frame on such threads; left to the scheduler, two of them are at times
/// queued on one core for several milliseconds while another core idles. Returns how many
/// threads it placed (0 where the system cannot say which threads there are).
int SpreadNumberedThreads(std::string_view namePrefix);

} // namespace bg
