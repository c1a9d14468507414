/*
 * Works out a sound file's playing time from its container structure. ReadClipLength loads the
 * file and picks a parser by the first four bytes, not by the extension. Both parsers hop from
 * block to block by the stored sizes, then divide a count of sample frames by the sample rate, and
 * return nothing when they found no rate.
 */
#include "platform/audio/ClipLength.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace bg {
namespace {

using Bytes = std::vector<unsigned char>;

// Reads from the highest byte down, so 44 AC 00 00 (hex) gives 0xAC44, or 44100. There is no
// bounds check: the caller makes sure that `width` bytes exist at `at`.
std::uint64_t LittleEndian(const Bytes& b, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

bool TagAt(const Bytes& b, std::size_t at, std::string_view tag) {
    // The size test must come first, as it keeps memcmp inside the buffer; callers also rely on it
    // for short and empty files.
    return at + tag.size() <= b.size() && std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

std::optional<double> WavLength(const Bytes& b) {
    if (!TagAt(b, 8, "WAVE"))
        return std::nullopt;
    std::uint64_t rate = 0, blockAlign = 0;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". Each has a 4-byte tag and a
    // 4-byte size, which the loop condition guarantees are present.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = LittleEndian(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (TagAt(b, at, "fmt ") && size >= 16 && body + 16 <= b.size()) {
            rate = LittleEndian(b, body + 4, 4);
            blockAlign = LittleEndian(b, body + 12, 2);
        } else if (TagAt(b, at, "data")) {
            // The format chunk has to come before the data; without it there is nothing to divide
            // by.
            if (rate == 0 || blockAlign == 0)
                return std::nullopt;
            // Streamed files may leave the size unset; what follows the header is the data then.
            const std::size_t bytes = std::min(size, b.size() - body);
            // 88200 bytes at 2 bytes a frame and 44100 frames a second give 1 s. The integer
            // division drops an incomplete last frame.
            return static_cast<double>(bytes / blockAlign) / static_cast<double>(rate);
        }
        // Chunks are padded to an even size: a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Walks the pages: the vorbis identification header gives the rate, the last page's granule
// position the number of samples.
std::optional<double> OggVorbisLength(const Bytes& b) {
    constexpr std::size_t kHeader = 27;
    constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
    std::uint64_t rate = 0, samples = 0;
    for (std::size_t at = 0; TagAt(b, at, "OggS") && at + kHeader <= b.size();) {
        // Byte 26 holds the number of entries in the segment table, which follows the 27-byte
        // header; the page body starts after that table.
        const std::size_t segments = b[at + 26];
        const std::size_t body = at + kHeader + segments;
        if (body > b.size())
            return std::nullopt;
        // A page stores no total body size; it is the sum of the table's entries, each 0..255.
        std::size_t length = 0;
        for (std::size_t i = 0; i < segments; ++i)
            length += b[at + kHeader + i];
        // The rate follows the 7-byte packet tag, a 4-byte version and a 1-byte channel count,
        // hence offset 12.
        if (rate == 0 && TagAt(b, body, "\x01vorbis") && body + 16 <= b.size())
            rate = LittleEndian(b, body + 12, 4);
        // A granule of all ones marks a page on which no packet ends, so the last real position is
        // kept.
        if (const std::uint64_t granule = LittleEndian(b, at + 6, 8); granule != kNoGranule)
            samples = granule;
        at = body + length;
    }
    if (rate == 0)
        return std::nullopt;
    return static_cast<double>(samples) / static_cast<double>(rate);
}

} // namespace

std::optional<double> ReadClipLength(const std::filesystem::path& file) {
    // Opening at the end makes tellg give the file size; if it fails with -1, the buffer is empty
    // and matches neither tag below.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // Read whole in one call: a byte-at-a-time read of every clip was a tenth of a level's load.
    Bytes bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    if (TagAt(bytes, 0, "RIFF"))
        return WavLength(bytes);
    if (TagAt(bytes, 0, "OggS"))
        return OggVorbisLength(bytes);
    return std::nullopt;
}

} // namespace bg
