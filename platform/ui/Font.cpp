/*
 * Lays out UTF-8 text as textured quads and supplies the distance-field atlas they sample. Get
 * loads a style's font file once and tries its saved atlas; Atlas rereads or bakes the pixels when
 * they are absent. Layout breaks the text into lines, then walks code points with the same
 * advances Measure uses, so alignment and wrapping agree. Metrics come from the font's bytes and
 * atlas coordinates from a separate glyph table, so layout keeps working after ReleaseAtlas drops
 * the pixels.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

namespace bg {
namespace {

constexpr float kBakeSize = 40; // pixel height the distance field is made at
constexpr int kPadding = 6;     // distance-field border around each glyph, in atlas pixels
constexpr int kAtlasWidth = 1024;
constexpr std::uint8_t kOnEdge = 128;
// About 21.3 levels per pixel, so the field falls from 128 on the outline to 0 at 6 pixels outside
// it, just where the padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;

// Latin-1 plus the punctuation and symbols the game's texts use.
std::vector<int> BakedCodepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c)
        cps.push_back(c);
    for (int c = 160; c < 256; ++c)
        cps.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191,
                  0x2192, 0x2193, 0x2605, 0x2713, 0x2715, 0x25B6})
        cps.push_back(c);
    return cps;
}

// Next code point of a UTF-8 string; malformed bytes read as U+FFFD.
int NextCodepoint(std::string_view s, std::size_t& i) {
    // Needs i inside the string. At least one byte is consumed and the result is not negative, so
    // callers' loops end and can use -1 for the end of the text.
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && b < 0xC0)
        return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    int cp = extra == 0 ? b : b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed; the next call reads it as a start of
        // its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

struct Glyph {
    Rect uv;
};

constexpr char kAtlasMagic[8] = {'b', 'g', 's', 'd', 'f', 0, 0, 1};
// Limits the pixel buffer LoadAtlas will allocate on a header's word to 1024 x 8192 bytes, 8 MiB.
constexpr int kMaxAtlasHeight = 8192;

// Written and read as raw memory, so the field order and sizes are the file format. A layout
// change needs a new kAtlasMagic, since the fingerprint does not cover it.
struct AtlasHeader {
    char magic[8];
    std::uint64_t fingerprint;
    std::int32_t height;
    std::int32_t glyphCount;
};

struct AtlasGlyph {
    std::int32_t cp;
    float u0, v0, u1, v1;
};

// FNV-1a over the font file and the bake settings: a saved atlas is used only for exactly these.
std::uint64_t Fingerprint(const std::vector<unsigned char>& fontData) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(bytes)[i];
            h *= 1099511628211ull;
        }
    };
    mix(fontData.data(), fontData.size());
    const float settings[] = {kBakeSize, kPadding, kAtlasWidth, kOnEdge, kDistanceScale};
    mix(settings, sizeof settings);
    // The character list is hashed too, so adding a symbol makes saved atlases without it fail to
    // load.
    const std::vector<int> cps = BakedCodepoints();
    mix(cps.data(), cps.size() * sizeof(int));
    return h;
}

} // namespace

struct Font::Impl {
    // What layout needs of a code point, read from the font once.
    struct Metrics {
        int resolved;  // the code point drawn ('?' for one the font lacks)
        float advance; // font units
        int box[4];    // bitmap box at the bake size (x0, y0, x1, y1; y down)
    };

    // The font info points into these bytes and does not copy them, so they must stay put and
    // unchanged while it is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsToBake = 0; // font units -> pixels at kBakeSize
    float ascent = 0, descent = 0, lineGap = 0;
    // Ordered by code point, which also fixes the order SaveAtlas writes the records in.
    std::map<int, Glyph> glyphs;
    std::vector<std::uint8_t> atlas;
    int atlasHeight = 0;
    bool baked = false;    ///< the glyphs' atlas coordinates are known
    std::string atlasFile; ///< where the atlas came from, to read it again once released
    // Caches filled from const calls: measuring or laying out text writes here, so two threads
    // must not do so on one font at once.
    mutable std::unordered_map<int, Metrics> metrics;
    mutable std::unordered_map<std::uint64_t, float> kerning;

    // The returned reference stays valid as the cache grows, because unordered_map does not move
    // its elements on a rehash. Advance and Layout rely on that when they look up another code
    // point while holding one.
    const Metrics& MetricsOf(int cp) const {
        if (auto it = metrics.find(cp); it != metrics.end())
            return it->second;
        // Cached under the code point asked for but measured as the one drawn, so a missing
        // character takes the width and box of '?'.
        Metrics m{stbtt_FindGlyphIndex(&info, cp) ? cp : '?', 0, {0, 0, 0, 0}};
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, m.resolved, &advance, &lsb);
        m.advance = static_cast<float>(advance);
        stbtt_GetCodepointBitmapBox(&info, m.resolved, unitsToBake, unitsToBake, &m.box[0], &m.box[1],
                                    &m.box[2], &m.box[3]);
        return metrics.emplace(cp, m).first->second;
    }
    // Distance from one pen position to the next, kerning included. Pass -1 as next at the end of
    // a line to leave kerning out.
    float Advance(int cp, int next, float scale) const {
        const Metrics& m = MetricsOf(cp);
        float a = m.advance;
        if (next > 0) {
            const int to = MetricsOf(next).resolved;
            // The drawn pair packed in one key, first code point in the high half: 'A' before 'V'
            // is (65 << 32) | 86. The order matters, as 'V' before 'A' may kern differently.
            const std::uint64_t key =
                (static_cast<std::uint64_t>(m.resolved) << 32) | static_cast<std::uint32_t>(to);
            auto it = kerning.find(key);
            if (it == kerning.end())
                it = kerning
                         .emplace(key,
                                  static_cast<float>(stbtt_GetCodepointKernAdvance(&info, m.resolved, to)))
                         .first;
            a += it->second;
        }
        return a * scale;
    }
    // Font units to output at a given size; at size 20 it is half of unitsToBake.
    float Scale(float size) const { return unitsToBake * size / kBakeSize; }
    void Bake();
};

// Renders each baked character the font has, packs the bitmaps and records their coordinates. It
// needs LoadFile to have succeeded, since it reads info and unitsToBake.
void Font::Impl::Bake() {
    baked = true;
    struct Pending {
        int cp;
        unsigned char* bitmap;
        int w, h, xoff, yoff;
    };
    std::vector<Pending> pending;
    for (int cp : BakedCodepoints()) {
        // Left out here because layout draws '?' in its place.
        if (!stbtt_FindGlyphIndex(&info, cp))
            continue;
        // The zero sizes matter: a character without an outline, such as the space, returns no
        // bitmap, and the copy below then runs over no rows.
        Pending p{cp, nullptr, 0, 0, 0, 0};
        p.bitmap = stbtt_GetCodepointSDF(&info, unitsToBake, cp, kPadding, kOnEdge, kDistanceScale, &p.w,
                                         &p.h, &p.xoff, &p.yoff);
        pending.push_back(p);
    }
    // Shelf packing, tallest first, with a pixel of gap so filtering never bleeds.
    std::vector<std::size_t> order(pending.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting indices rather than glyphs keeps pending and spots parallel. With falling heights,
    // the first glyph on a shelf sets its height and little is wasted above the others.
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return pending[a].h > pending[b].h; });
    struct Spot {
        int x, y;
    };
    std::vector<Spot> spots(pending.size());
    // Packing starts a pixel in from the edges. A first glyph 30 wide takes x 1 to 30, leaving 31
    // as the gap and 32 for the next.
    int x = 1, y = 1, shelf = 0;
    for (std::size_t i : order) {
        const Pending& p = pending[i];
        // The glyph and its gap would cross the right edge, so a new shelf opens below the tallest
        // glyph of this one.
        if (x + p.w + 1 > kAtlasWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        spots[i] = {x, y};
        x += p.w + 1;
        shelf = std::max(shelf, p.h);
    }
    atlasHeight = 1;
    // Rounds up to a power of two: 300 rows needed become 512.
    while (atlasHeight < y + shelf + 1)
        atlasHeight *= 2;
    atlas.assign(static_cast<std::size_t>(kAtlasWidth) * atlasHeight, 0);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        // Atlas rows are stored bottom-up; glyph rows come top-down.
        for (int row = 0; row < p.h; ++row) {
            // In an atlas 512 high, the top row of a glyph packed at y 1 lands in row 510.
            const int dstRow = atlasHeight - 1 - (spots[i].y + row);
            std::copy_n(p.bitmap + row * p.w, p.w, atlas.begin() + dstRow * kAtlasWidth + spots[i].x);
        }
        const float u0 = static_cast<float>(spots[i].x) / kAtlasWidth;
        const float u1 = static_cast<float>(spots[i].x + p.w) / kAtlasWidth;
        // Matches the flipped rows: for y 1 and height 50 in 512, v runs from 461/512 up to
        // 511/512, the top edge of row 510.
        const float v1 = 1.0f - static_cast<float>(spots[i].y) / atlasHeight;
        const float v0 = 1.0f - static_cast<float>(spots[i].y + p.h) / atlasHeight;
        glyphs[p.cp].uv = {{u0, v0}, {u1, v1}};
        stbtt_FreeSDF(p.bitmap, nullptr);
    }
}

Font::Font() : m_impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

namespace {
std::string& FontDirectory() {
    static std::string dir = std::string(BUSGAME_ASSET_DIR) + "/fonts";
    return dir;
}

// The build bakes the shipped fonts' atlases (tools/bake_font_atlas); baking one at start-up
// costs a tenth of a second.
std::string BakedAtlasPath(const std::string& fontFile) {
    // Named after the font file without its folder or extension, so "DejaVuSans-Bold.ttf" looks
    // for "DejaVuSans-Bold.sdf".
    return std::string(BUSGAME_BAKED_DIR) + "/" + std::filesystem::path(fontFile).stem().string() + ".sdf";
}
} // namespace

// Call before the first Get of a style: Get builds the path once, and a later change does not
// reload a font already tried.
void Font::SetDirectory(std::string fontDir) {
    FontDirectory() = std::move(fontDir);
}

// Returns the shared font of a style, or null when it could not be loaded. The static array owns
// it, so callers must not delete it.
Font* Font::Get(FontStyle style) {
    static std::array<std::unique_ptr<Font>, 2> fonts;
    static std::array<bool, 2> tried{};
    const auto i = static_cast<std::size_t>(style);
    if (!tried[i]) {
        // Set before loading, so a failure is logged once and not retried on each call.
        tried[i] = true;
        const std::string file =
            FontDirectory() + (style == FontStyle::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
        auto font = std::make_unique<Font>();
        std::string error;
        if (font->LoadFile(file, error)) {
            // A missing or stale atlas is no error here; Atlas bakes one when the pixels are first
            // asked for.
            font->LoadAtlas(BakedAtlasPath(file));
            fonts[i] = std::move(font);
        } else {
            Log::Error("font: {}", error);
        }
    }
    return fonts[i].get();
}

bool Font::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // Read whole at its size: layout reads the font's tables from these bytes all run long.
    m_impl->data.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(m_impl->data.data()),
                 static_cast<std::streamsize>(m_impl->data.size()))) {
        error = "cannot read " + path;
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(m_impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&m_impl->info, m_impl->data.data(), offset)) {
        error = path + " is not a TrueType font";
        return false;
    }
    // This scale makes ascent minus descent equal kBakeSize, so a text size means that height in
    // canvas terms, line gap excluded.
    m_impl->unitsToBake = stbtt_ScaleForPixelHeight(&m_impl->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_impl->info, &ascent, &descent, &gap);
    m_impl->ascent = static_cast<float>(ascent);
    m_impl->descent = static_cast<float>(descent);
    m_impl->lineGap = static_cast<float>(gap);
    return true;
}

float Font::LineHeight(float size) const {
    // Descent is normally negative, so subtracting it adds the part below the baseline. At size 20
    // the result is 20 plus the scaled gap.
    return (m_impl->ascent - m_impl->descent + m_impl->lineGap) * m_impl->Scale(size);
}

// Width on one line, reading a code point ahead so each advance can include kerning with its
// neighbour. Newlines are not broken at; BreakLines splits them off first.
float Font::Measure(std::string_view utf8, float size) const {
    const float scale = m_impl->Scale(size);
    float width = 0;
    std::size_t i = 0;
    int cp = i < utf8.size() ? NextCodepoint(utf8, i) : -1;
    while (cp >= 0) {
        const int next = i < utf8.size() ? NextCodepoint(utf8, i) : -1;
        width += m_impl->Advance(cp, next, scale);
        cp = next;
    }
    return width;
}

namespace {

// Greedy line breaking: at spaces when possible, inside a word when it alone is too wide.
std::vector<std::string> BreakLines(const Font& font, std::string_view text, float size, float width,
                                    bool wrap) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets an empty last paragraph through: "a\n" gives "a" and an empty line, and empty
    // text gives one empty line.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!wrap || font.Measure(para, size) <= width) {
            lines.emplace_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                const std::size_t space = para.find(' ', i);
                const std::string_view word =
                    para.substr(i, space == std::string_view::npos ? space : space - i);
                const std::string candidate =
                    line.empty() ? std::string(word) : line + " " + std::string(word);
                // A one-byte word is accepted on an empty line even when too wide, since it cannot
                // be cut further and the loop must move on.
                if (font.Measure(candidate, size) <= width || (line.empty() && word.size() <= 1)) {
                    line = candidate;
                } else if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                    continue; // the word starts the next line
                } else {
                    // A single word wider than the box: cut it where it overflows.
                    std::size_t cut = 0, j = 0;
                    while (j < word.size()) {
                        std::size_t k = j;
                        NextCodepoint(word, k);
                        // The cut > 0 test lets the first code point through whatever its width,
                        // so a cut takes at least one whole character and i moves forward.
                        if (cut > 0 && font.Measure(word.substr(0, k), size) > width)
                            break;
                        cut = j = k;
                    }
                    lines.emplace_back(word.substr(0, cut));
                    // The rest of the word is read again from here as a word of its own, and may
                    // be cut again or share its line with what follows.
                    i += cut;
                    continue;
                }
                i = space == std::string_view::npos ? para.size() : space + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

} // namespace

// Coordinates are y up, with glyph quads in the box's units. Lines that do not fit the box's
// height are kept and run past it.
TextLayout Font::Layout(std::string_view utf8, float size, const Rect& box, TextAlignment align,
                        VerticalAlignment vertical, bool wrap) const {
    TextLayout out;
    out.lines = BreakLines(*this, utf8, size, box.Width(), wrap);
    const float scale = m_impl->Scale(size);
    const float lineHeight = LineHeight(size);
    // Glyph boxes are in pixels at the bake size, not font units, so they need this second factor:
    // 0.5 at size 20.
    const float bakeToSize = size / kBakeSize;
    // No gap is counted below the last line: two lines of 22 with a gap of 2 make 42.
    out.size.y = lineHeight * static_cast<float>(out.lines.size()) - m_impl->lineGap * scale;
    float top = box.max.y;
    // Centres the whole block: 42 high around a centre at 50, it starts at 71 and ends at 29.
    if (vertical == VerticalAlignment::Middle)
        top = box.Center().y + out.size.y * 0.5f;
    else if (vertical == VerticalAlignment::Bottom)
        top = box.min.y + out.size.y;
    for (std::size_t l = 0; l < out.lines.size(); ++l) {
        const std::string& line = out.lines[l];
        const float width = Measure(line, size);
        out.size.x = std::max(out.size.x, width);
        float pen = box.min.x;
        if (align == TextAlignment::Center)
            pen = box.Center().x - width * 0.5f;
        else if (align == TextAlignment::Right)
            pen = box.max.x - width;
        // The baseline lies one ascent below the line's top, and each further line sits a line
        // height lower.
        const float baseline = top - m_impl->ascent * scale - lineHeight * static_cast<float>(l);
        std::size_t i = 0;
        int cp = i < line.size() ? NextCodepoint(line, i) : -1;
        while (cp >= 0) {
            const int next = i < line.size() ? NextCodepoint(line, i) : -1;
            const Impl::Metrics& m = m_impl->MetricsOf(cp);
            const int* bb = m.box;
            // Spaces and empty boxes add no quad, but the pen still advances past them below.
            if (m.resolved != ' ' && bb[2] > bb[0] && bb[3] > bb[1]) {
                // The distance field adds its padding around the glyph's bitmap box (y down).
                const float left = static_cast<float>(bb[0] - kPadding) * bakeToSize;
                // The box's lower edge counts downward, so it is negated: 2 below the baseline
                // plus 6 of padding is -8, or -4 at size 20.
                const float bottom = static_cast<float>(-(bb[3] + kPadding)) * bakeToSize;
                const Vector2 extent =
                    Vector2(bb[2] - bb[0] + 2 * kPadding, bb[3] - bb[1] + 2 * kPadding) * bakeToSize;
                const Vector2 min{pen + left, baseline + bottom};
                // Layout does not bake, so a glyph outside the table keeps its quad and gets a
                // default uv.
                const auto g = m_impl->glyphs.find(m.resolved);
                out.glyphs.push_back(
                    {{min, min + extent}, g != m_impl->glyphs.end() ? g->second.uv : Rect{}});
            }
            pen += m_impl->Advance(cp, next, scale);
            cp = next;
        }
    }
    return out;
}

bool Font::SaveAtlas(const std::string& path, std::string& error) {
    // Must come first: it loads or bakes if needed, which fills the height and glyph table the
    // header is built from.
    const std::vector<std::uint8_t>& atlas = Atlas();
    AtlasHeader header{};
    std::copy(std::begin(kAtlasMagic), std::end(kAtlasMagic), header.magic);
    header.fingerprint = Fingerprint(m_impl->data);
    header.height = m_impl->atlasHeight;
    header.glyphCount = static_cast<std::int32_t>(m_impl->glyphs.size());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    for (const auto& [cp, glyph] : m_impl->glyphs) {
        const AtlasGlyph g{cp, glyph.uv.min.x, glyph.uv.min.y, glyph.uv.max.x, glyph.uv.max.y};
        out.write(reinterpret_cast<const char*>(&g), sizeof g);
    }
    out.write(reinterpret_cast<const char*>(atlas.data()), static_cast<std::streamsize>(atlas.size()));
    // The stream keeps its failure state, so this one test also catches a failed open or an
    // earlier failed write.
    if (!out.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Font::LoadAtlas(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    AtlasHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        !std::equal(std::begin(kAtlasMagic), std::end(kAtlasMagic), header.magic) ||
        header.fingerprint != Fingerprint(m_impl->data) || header.height <= 0 ||
        header.height > kMaxAtlasHeight || header.glyphCount < 0 ||
        header.glyphCount > static_cast<std::int32_t>(BakedCodepoints().size()))
        return false;
    // Read into locals and moved in after the last check, so a rejected file leaves the font's
    // current atlas and glyphs as they were.
    std::map<int, Glyph> glyphs;
    for (std::int32_t i = 0; i < header.glyphCount; ++i) {
        AtlasGlyph g{};
        if (!in.read(reinterpret_cast<char*>(&g), sizeof g))
            return false;
        glyphs[g.cp].uv = {{g.u0, g.v0}, {g.u1, g.v1}};
    }
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(kAtlasWidth) * header.height);
    // The file must end exactly after the pixels; both a short file and one with bytes left over
    // are refused.
    if (!in.read(reinterpret_cast<char*>(atlas.data()), static_cast<std::streamsize>(atlas.size())) ||
        in.peek() != std::ifstream::traits_type::eof())
        return false;
    m_impl->glyphs = std::move(glyphs);
    m_impl->atlas = std::move(atlas);
    m_impl->atlasHeight = header.height;
    m_impl->baked = true;
    m_impl->atlasFile = path;
    return true;
}

// Prefers pixels in memory, then the file they came from, then a fresh bake. The reference refers
// to the font's own buffer, whose contents ReleaseAtlas discards.
const std::vector<std::uint8_t>& Font::Atlas() {
    if (m_impl->atlas.empty() && !(!m_impl->atlasFile.empty() && LoadAtlas(m_impl->atlasFile)))
        m_impl->Bake();
    return m_impl->atlas;
}

void Font::ReleaseAtlas() {
    // Swapping with an empty vector gives the memory back, which clear would not. Glyph
    // coordinates and the height stay, so layout goes on unaffected.
    std::vector<std::uint8_t>().swap(m_impl->atlas);
}

int Font::AtlasWidth() const {
    return kAtlasWidth;
}

int Font::AtlasHeight() const {
    // Is 0 until an atlas has been loaded or baked, so call Atlas before relying on it.
    return m_impl->atlasHeight;
}

} // namespace bg
