#pragma once

#include <cstdint>
#include <vector>

namespace bg {

/// The next mipmap level of an image with `channels` bytes per pixel: half its width and height
/// (rounded down, at least 1), each pixel the rounded mean of the 2 x 2 pixels it covers (fewer
/// along an odd edge).
std::vector<std::uint8_t> HalfSizeImage(const std::uint8_t* pixels, int width, int height, int channels);

} // namespace bg
