#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bg {

/// Writes RGBA pixels (rows bottom-up, as GL reads them) as a PNG; false with `error` set.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp,
              std::string& error);

} // namespace bg
