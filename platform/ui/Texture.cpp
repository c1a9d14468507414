/*
 * Holds RGBA pixels that are either given at construction or painted once on first read, and loads
 * them from image files. The codec at the end writes a texture as its name and reads it back
 * through the context's assets, with null standing for no texture.
 */
#include "platform/ui/Texture.h"

#include "platform/core/detail/FieldJson.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include <cstring>
#include <utility>

namespace bg {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : m_name(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(rgba)), m_painter(false) {
    // A 2x2 texture needs 16 bytes: 12 given bytes gain one opaque white pixel, and bytes past 16
    // are dropped.
    m_pixels.resize(static_cast<std::size_t>(width) * height * 4, 255);
}

Texture::Texture(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> paint)
    : m_name(std::move(name)), m_width(width), m_height(height), m_paint(std::move(paint)), m_painter(true) {}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    // m_painter is const, so threads can test it without a lock, unlike m_paint, which is emptied
    // inside the call.
    if (m_painter)
        std::call_once(m_painted, [this] {
            m_pixels = std::exchange(m_paint, nullptr)();
            m_pixels.resize(static_cast<std::size_t>(m_width) * m_height * 4, 255);
        });
    return m_pixels;
}

std::vector<std::uint8_t>& Texture::MutablePixels() {
    // Paints first; otherwise a later first read would overwrite the edits.
    Pixels();
    return m_pixels;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string name, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Gives the bottom-up rows that Pixels() promises.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = path + ": " + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(std::move(name), w, h, std::move(pixels));
}

void FieldCodec<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& f, const Json& v,
                                                FieldReadContext& ctx) {
    if (v.is_null()) {
        f.reset();
        return;
    }
    if (!v.is_string())
        throw FieldError("a texture name, got " + JsonKind(v));
    // The cast is unchecked and relies on the "texture" kind yielding a Texture.
    f = std::static_pointer_cast<Texture>(ctx.Asset("texture", v.get<std::string>()));
}

void FieldCodec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& f, Json& out) {
    out = f ? Json(f->Name()) : Json(nullptr);
}

} // namespace bg
