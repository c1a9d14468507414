#pragma once

#include "platform/core/FieldType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bg {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

/// An RGBA8 image shared by name (materials and UI images hold it through shared_ptr). Edits to
/// the pixels become visible once MarkChanged() bumps the version the renderer uploads by.
class Texture {
public:
    /// `rgba` holds width * height pixels, rows bottom-up (missing ones are white).
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    /// A texture whose pixels `paint` makes when they are first read: headless runs, which never
    /// read them, skip the work. The first read may come from any thread (start-up paints ahead on
    /// one); a read meanwhile on another waits for it.
    Texture(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> paint);

    /// The name scene data use.
    const std::string& Name() const { return m_name; }
    /// Size in pixels.
    int Width() const { return m_width; }
    /// See Width.
    int Height() const { return m_height; }
    /// Rows bottom-up (GL order), 4 bytes per pixel.
    const std::vector<std::uint8_t>& Pixels() const;
    /// Pixels to edit in place; call MarkChanged after.
    std::vector<std::uint8_t>& MutablePixels();
    /// Makes renderers upload the pixels again.
    void MarkChanged() { ++m_version; }
    /// Changes with every MarkChanged.
    std::uint64_t Version() const { return m_version; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;

    /// Reads a PNG (or any format stb_image knows); null with `error` set on failure.
    static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string name, std::string& error);

private:
    std::string m_name;
    int m_width;
    int m_height;
    mutable std::vector<std::uint8_t> m_pixels;
    mutable std::function<std::vector<std::uint8_t>()> m_paint; ///< until the pixels are first read
    mutable std::once_flag m_painted;
    const bool m_painter; ///< made by m_paint rather than given
    std::uint64_t m_version = 1;
};

/// Textures in scene data are names resolved through FieldReadContext::Asset("texture", name).
template <> struct FieldCodec<std::shared_ptr<Texture>> {
    static constexpr const char* kName = "texture";
    static void Read(std::shared_ptr<Texture>& f, const Json& v, FieldReadContext& ctx);
    static void Write(const std::shared_ptr<Texture>& f, Json& out);
};

} // namespace bg
