#pragma once
// Writes small PCM .wav files (silence or a sine) for tests that need clips of an exact length.

#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>

#include <unistd.h>

namespace bg::test {

struct WavShape {
    int rate = 8000;
    int channels = 1;
    double seconds = 0.5;
    int extraChunkBytes = -1; ///< a "LIST" chunk of this size before the data; -1 for none
    double toneHz = 0;        ///< a sine at half scale in every channel; 0 for silence
};

/// A path in the test's temporary folder, apart from other test processes running at once; the
/// file is removed when this goes.
class TempFile {
public:
    explicit TempFile(const std::string& name)
        : m_path(std::filesystem::path(::testing::TempDir()) /
                 ("busgame-" + std::to_string(::getpid()) + "-" + name)) {}
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void WriteWav(const std::filesystem::path& file, const WavShape& shape) {
    const auto frames = static_cast<std::uint32_t>(shape.seconds * shape.rate + 0.5);
    const std::uint32_t blockAlign = 2u * static_cast<std::uint32_t>(shape.channels);
    const std::uint32_t dataBytes = frames * blockAlign;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(0); // left unset, as streamed writers do; readers must not need it
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(shape.channels));
    u32(static_cast<std::uint32_t>(shape.rate));
    u32(static_cast<std::uint32_t>(shape.rate) * blockAlign);
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(16);
    if (shape.extraChunkBytes >= 0) {
        out.write("LIST", 4);
        u32(static_cast<std::uint32_t>(shape.extraChunkBytes));
        // Odd-sized chunks are padded to an even length.
        out.write(
            std::string(static_cast<std::size_t>(shape.extraChunkBytes + (shape.extraChunkBytes & 1)), 'x')
                .data(),
            shape.extraChunkBytes + (shape.extraChunkBytes & 1));
    }
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const double phase = 2 * std::numbers::pi * shape.toneHz * f / shape.rate;
        const auto sample = static_cast<std::int16_t>(shape.toneHz > 0 ? 16384 * std::sin(phase) : 0);
        for (int c = 0; c < shape.channels; ++c)
            u16(static_cast<std::uint16_t>(sample));
    }
}

/// A silent clip of exactly `seconds`. Its file is gone once the length is read, which suits
/// tests without a sound device: nothing decodes it.
inline std::shared_ptr<AudioClip> SilentClip(const std::string& name, double seconds) {
    const TempFile file(name + ".wav");
    WriteWav(file.Path(), {.seconds = seconds});
    return AudioClip::Load(file.Path());
}

} // namespace bg::test
