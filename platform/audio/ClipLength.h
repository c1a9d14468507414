#pragma once

#include <filesystem>
#include <optional>

namespace bg {

/// Length in seconds of a PCM .wav or an Ogg Vorbis file, read from its headers without decoding,
/// so that clips know their length with no sound device. Nothing for a file it cannot read.
std::optional<double> ReadClipLength(const std::filesystem::path& file);

} // namespace bg
