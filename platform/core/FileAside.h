#pragma once

#include <string>
#include <string_view>

namespace bg {

/// Replaces the file at `path` with `content`, creating its folder: written beside it and renamed
/// over it, so a crash mid-write never leaves half a file. False with `error` set on failure.
bool WriteFileAside(const std::string& path, std::string_view content, std::string& error);

} // namespace bg
