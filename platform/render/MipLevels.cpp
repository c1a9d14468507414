/*
 * Shrinks an image by averaging 2 x 2 blocks, channel by channel, into a new tightly packed
 * buffer.
 */
#include "platform/render/MipLevels.h"

#include <algorithm>
#include <cstddef>

namespace bg {

std::vector<std::uint8_t> HalfSizeImage(const std::uint8_t* pixels, int width, int height, int channels) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * channels);
    auto at = [&](int x, int y, int c) {
        return pixels[(static_cast<std::size_t>(y) * width + x) * channels + c];
    };
    for (int y = 0; y < h; ++y) {
        // The clamp matters when a side is 1 pixel long: both samples then read that same pixel.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            // The bytes are summed as int, so they cannot overflow; adding 2 rounds to nearest, so
            // 0, 0, 1, 1 gives 1.
            for (int c = 0; c < channels; ++c)
                out[(static_cast<std::size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>(
                    (at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

} // namespace bg
