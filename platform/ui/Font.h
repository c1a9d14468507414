#pragma once

#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

enum class FontStyle { Regular, Bold };

/// One glyph of laid-out text: where it goes (text units, y up) and where it sits in the atlas.
struct GlyphQuad {
    Rect box;
    Rect uv;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    std::vector<std::string> lines;
    /// Width of the widest line and total height, in text units.
    Vector2 size{0};
};

/// A TrueType font read with stb_truetype. Layout needs only the metrics; the signed-distance
/// atlas the renderer draws from (one channel, distance 0.5 on the outline) is built on first use.
class Font {
public:
    /// An empty font; LoadFile before use (or use Get).
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The shipped font of a style (assets/fonts/DejaVuSans*.ttf), loaded on first use; null
    /// when the file is missing (logged once).
    static Font* Get(FontStyle style);
    /// Where Get() looks for font files; defaults to the build's asset folder.
    static void SetDirectory(std::string fontDir);

    /// Reads a .ttf file; false with `error` set when it cannot be used.
    bool LoadFile(const std::string& path, std::string& error);

    /// Distance between baselines for a font size (the line's pixel height).
    float LineHeight(float size) const;
    /// Width of one line of text without wrapping.
    float Measure(std::string_view utf8, float size) const;
    /// Lays `utf8` out inside `box` (text units, y up). With `wrap`, lines break at spaces (or
    /// inside words longer than the box) to fit its width; "\n" always breaks. Atlas coordinates
    /// are filled once Atlas() has been built.
    TextLayout Layout(std::string_view utf8, float size, const Rect& box, TextAlignment align,
                      VerticalAlignment vertical, bool wrap) const;

    /// Writes the atlas (baking it first) with a fingerprint of the font file and of how it was
    /// baked; false with `error` set when the file cannot be written.
    bool SaveAtlas(const std::string& path, std::string& error);
    /// Takes an atlas saved from this same font with the same baking, so that it need not be
    /// baked here; false (the atlas is baked on first use) when the file is missing, stale or
    /// damaged.
    bool LoadAtlas(const std::string& path);

    /// The signed-distance atlas, rows bottom-up; built on the first call (and after
    /// ReleaseAtlas, read again or built the same).
    const std::vector<std::uint8_t>& Atlas();
    /// Lets the atlas's pixels go (a renderer keeps its own copy once uploaded); layout keeps
    /// the glyphs' atlas coordinates.
    void ReleaseAtlas();
    /// Size of the atlas in texels (the height is known once it is built).
    int AtlasWidth() const;
    /// See AtlasWidth.
    int AtlasHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace bg
