/*
 * Tests text layout and the glyph atlas behind it. The layout tests measure a string first and
 * derive the box from that width, so they hold without fixed glyph sizes. The atlas tests look up
 * the baked pixels through the coordinates a layout returns, then save, reload and release atlases
 * and expect the same bytes back. Those last ones load their own fonts from the asset folder, so
 * the shared font of the fixture is not touched by them.
 */
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace bg::test {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Get(FontStyle::Regular);
        // A fatal failure in SetUp keeps the test's body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(font, nullptr) << "the shipped font is missing from assets/fonts";
    }
    Font* font = nullptr;
};

TEST_F(FontTest, WrapsAtSpacesToFitTheBoxAndKeepsExplicitBreaks) {
    const float size = 32;
    // One unit of slack lets "Next stop: Market" fit while " Square" does not, so the wrap has a
    // single possible place.
    const float width = font->Measure("Next stop: Market", size) + 1;
    const Rect box{{0, 0}, {width, 500}};
    const TextLayout l = font->Layout("Next stop: Market Square\nThank you", size, box, TextAlignment::Left,
                                      VerticalAlignment::Top, true);
    EXPECT_EQ(l.lines, (std::vector<std::string>{"Next stop: Market", "Square", "Thank you"}));
    EXPECT_LE(l.size.x, width);
    // Y grows upwards, so the text runs down from the box's top edge and the lowest glyph has the
    // smallest y.
    for (const GlyphQuad& g : l.glyphs)
        EXPECT_GE(g.box.max.y, box.max.y - 3 * font->LineHeight(size) - size)
            << "glyphs stay within three lines";

    const TextLayout unwrapped = font->Layout("Next stop: Market Square", size, box, TextAlignment::Left,
                                              VerticalAlignment::Top, false);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
}

TEST_F(FontTest, CutsAWordWiderThanTheBox) {
    const float size = 30;
    // The half unit of slack admits "Pass" but not a fifth letter. With no space to wrap at, the
    // word itself has to be cut.
    const float width = font->Measure("Pass", size) + 0.5f;
    const TextLayout l = font->Layout("Passengers", size, {{0, 0}, {width, 300}}, TextAlignment::Left,
                                      VerticalAlignment::Top, true);
    ASSERT_GE(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0], "Pass");
    std::string joined;
    for (const std::string& line : l.lines)
        joined += line;
    // Joining the pieces shows that cutting neither drops a letter nor adds a hyphen.
    EXPECT_EQ(joined, "Passengers");
}

TEST_F(FontTest, AlignmentPlacesTheLineInTheBox) {
    const Rect box{{100, 0}, {500, 100}};
    const float width = font->Measure("Go", 40);
    auto left = [&](TextAlignment a) {
        const TextLayout l = font->Layout("Go", 40, box, a, VerticalAlignment::Middle, false);
        return l.glyphs.front().box.min.x;
    };
    // Glyph boxes include a small distance-field margin; compare the offsets between alignments.
    const float atLeft = left(TextAlignment::Left);
    // The room left over is the box's 400 less the text's width; centring moves the line by half
    // of it and right alignment by all of it.
    EXPECT_NEAR(left(TextAlignment::Center) - atLeft, (box.Width() - width) / 2, 0.5f);
    EXPECT_NEAR(left(TextAlignment::Right) - atLeft, box.Width() - width, 0.5f);
    EXPECT_NEAR(atLeft, 100, 12);

    auto middleOf = [&](VerticalAlignment v) {
        const TextLayout l = font->Layout("Go", 40, box, TextAlignment::Left, v, false);
        return (l.glyphs.front().box.min.y + l.glyphs.front().box.max.y) / 2;
    };
    // With y growing upwards, text at the top has the greater middle.
    EXPECT_GT(middleOf(VerticalAlignment::Top), middleOf(VerticalAlignment::Middle));
    EXPECT_GT(middleOf(VerticalAlignment::Middle), middleOf(VerticalAlignment::Bottom));
}

TEST_F(FontTest, AtlasCoordinatesPointAtBakedGlyphs) {
    const std::vector<std::uint8_t>& atlas = font->Atlas();
    // The atlas holds one byte for each pixel, row after row, which is what the lookup below
    // relies on.
    ASSERT_EQ(atlas.size(), static_cast<std::size_t>(font->AtlasWidth()) * font->AtlasHeight());
    const TextLayout l =
        font->Layout("Aé€", 40, {{0, 0}, {400, 100}}, TextAlignment::Left, VerticalAlignment::Top, false);
    // The three characters take one, two and three bytes in UTF-8, so three glyphs mean the text
    // was read by character and not by byte.
    ASSERT_EQ(l.glyphs.size(), 3u);
    auto at = [&](int x, int y) { return atlas[static_cast<std::size_t>(y) * font->AtlasWidth() + x]; };
    for (const GlyphQuad& g : l.glyphs) {
        // Inside the outline the distance is above the edge value; the padded corners are outside.
        const int x0 = static_cast<int>(g.uv.min.x * static_cast<float>(font->AtlasWidth()));
        const int x1 = static_cast<int>(g.uv.max.x * static_cast<float>(font->AtlasWidth()));
        const int y0 = static_cast<int>(g.uv.min.y * static_cast<float>(font->AtlasHeight()));
        const int y1 = static_cast<int>(g.uv.max.y * static_cast<float>(font->AtlasHeight()));
        ASSERT_LT(x0, x1);
        ASSERT_LT(y0, y1);
        int peak = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                peak = std::max(peak, static_cast<int>(at(x, y)));
        EXPECT_GT(peak, 160);
        EXPECT_LT(at(x0 + 1, y0 + 1), 128);
        // As the end is exclusive, minus 2 is one pixel in from the last, matching the plus 1 at
        // the other corner.
        EXPECT_LT(at(x1 - 2, y1 - 2), 128);
    }
}

// A saved atlas is taken only by the font it was baked from, and only whole.
TEST_F(FontTest, SavedAtlasIsTakenOnlyWholeAndByItsOwnFont) {
    const std::string fonts = std::string(BUSGAME_ASSET_DIR) + "/fonts/";
    const std::string saved = ::testing::TempDir() + "font-test-atlas.sdf";
    std::string error;
    Font baker;
    ASSERT_TRUE(baker.LoadFile(fonts + "DejaVuSans.ttf", error)) << error;
    ASSERT_TRUE(baker.SaveAtlas(saved, error)) << error;
    // The whole file is kept in memory so that each case can write it back at the length it needs.
    const std::vector<std::uint8_t> bytes = [&] {
        std::ifstream in(saved, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    const auto writeSaved = [&](std::size_t length) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on file
        // before the atlas is loaded.
        std::ofstream(saved, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
    };
    // The bold font gets a complete file that belongs to another font; the last two get the right
    // font with a file one byte short and one cut off after ten bytes.
    const struct {
        const char* font;
        std::size_t length;
        bool taken;
    } cases[] = {{"DejaVuSans.ttf", bytes.size(), true},
                 {"DejaVuSans-Bold.ttf", bytes.size(), false},
                 {"DejaVuSans.ttf", bytes.size() - 1, false},
                 {"DejaVuSans.ttf", 10, false}};
    for (const auto& c : cases) {
        writeSaved(c.length);
        Font loaded;
        // Loading the font must succeed in all the cases, so a refusal can only come from the
        // atlas.
        ASSERT_TRUE(loaded.LoadFile(fonts + c.font, error)) << error;
        EXPECT_EQ(loaded.LoadAtlas(saved), c.taken) << c.font << ", " << c.length << " bytes";
        if (!c.taken)
            continue;
        const Rect box{{0, 0}, {400, 100}};
        // Gathers the corners of each glyph's texture rectangle. Atlas() is called first, so that
        // both fonts have their atlas in hand before the coordinates are compared.
        const auto uvs = [&](Font& f) {
            f.Atlas();
            std::vector<float> out;
            for (const GlyphQuad& g :
                 f.Layout("Aé€", 40, box, TextAlignment::Left, VerticalAlignment::Top, false).glyphs)
                out.insert(out.end(), {g.uv.min.x, g.uv.min.y, g.uv.max.x, g.uv.max.y});
            return out;
        };
        EXPECT_EQ(uvs(loaded), uvs(baker));
        EXPECT_EQ(loaded.Atlas(), baker.Atlas());
        EXPECT_EQ(loaded.AtlasHeight(), baker.AtlasHeight());
    }
    std::remove(saved.c_str());
}

// The renderer lets an uploaded atlas go; a later reader (another renderer) gets the same one back,
// read again from its file or baked again.
TEST_F(FontTest, ReleasedAtlasComesBackTheSame) {
    const std::string fonts = std::string(BUSGAME_ASSET_DIR) + "/fonts/";
    const std::string saved = ::testing::TempDir() + "font-test-released.sdf";
    std::string error;
    // One font took its atlas from the file and the other baked it, which covers both ways of
    // getting it back.
    Font fromFile, baked;
    ASSERT_TRUE(baked.LoadFile(fonts + "DejaVuSans.ttf", error)) << error;
    ASSERT_TRUE(baked.SaveAtlas(saved, error)) << error;
    ASSERT_TRUE(fromFile.LoadFile(fonts + "DejaVuSans.ttf", error)) << error;
    ASSERT_TRUE(fromFile.LoadAtlas(saved));
    // This is a copy, because the font's own atlas is released before the comparison.
    const std::vector<std::uint8_t> before = baked.Atlas();
    for (Font* f : {&fromFile, &baked}) {
        f->ReleaseAtlas();
        EXPECT_EQ(f->Atlas(), before);
    }
    std::remove(saved.c_str());
}

} // namespace
} // namespace bg::test
