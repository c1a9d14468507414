#include "platform/ui/Font.h"

#include <gtest/gtest.h>

namespace bg::test {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Get(FontStyle::Regular);
        ASSERT_NE(font, nullptr) << "the shipped font is missing from assets/fonts";
    }
    Font* font = nullptr;
};

TEST_F(FontTest, WrapsAtSpacesToFitTheBoxAndKeepsExplicitBreaks) {
    const float size = 32;
    const float width = font->Measure("Next stop: Market", size) + 1;
    const Rect box{{0, 0}, {width, 500}};
    const TextLayout l = font->Layout("Next stop: Market Square\nThank you", size, box, TextAlignment::Left,
                                      VerticalAlignment::Top, true);
    EXPECT_EQ(l.lines, (std::vector<std::string>{"Next stop: Market", "Square", "Thank you"}));
    EXPECT_LE(l.size.x, width);
    for (const GlyphQuad& g : l.glyphs)
        EXPECT_GE(g.box.max.y, box.max.y - 3 * font->LineHeight(size) - size)
            << "glyphs stay within three lines";

    const TextLayout unwrapped = font->Layout("Next stop: Market Square", size, box, TextAlignment::Left,
                                              VerticalAlignment::Top, false);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
}

TEST_F(FontTest, CutsAWordWiderThanTheBox) {
    const float size = 30;
    const float width = font->Measure("Pass", size) + 0.5f;
    const TextLayout l = font->Layout("Passengers", size, {{0, 0}, {width, 300}}, TextAlignment::Left,
                                      VerticalAlignment::Top, true);
    ASSERT_GE(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0], "Pass");
    std::string joined;
    for (const std::string& line : l.lines)
        joined += line;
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
    EXPECT_NEAR(left(TextAlignment::Center) - atLeft, (box.Width() - width) / 2, 0.5f);
    EXPECT_NEAR(left(TextAlignment::Right) - atLeft, box.Width() - width, 0.5f);
    EXPECT_NEAR(atLeft, 100, 12);

    auto middleOf = [&](VerticalAlignment v) {
        const TextLayout l = font->Layout("Go", 40, box, TextAlignment::Left, v, false);
        return (l.glyphs.front().box.min.y + l.glyphs.front().box.max.y) / 2;
    };
    EXPECT_GT(middleOf(VerticalAlignment::Top), middleOf(VerticalAlignment::Middle));
    EXPECT_GT(middleOf(VerticalAlignment::Middle), middleOf(VerticalAlignment::Bottom));
}

TEST_F(FontTest, AtlasCoordinatesPointAtBakedGlyphs) {
    const std::vector<std::uint8_t>& atlas = font->Atlas();
    ASSERT_EQ(atlas.size(), static_cast<std::size_t>(font->AtlasWidth()) * font->AtlasHeight());
    const TextLayout l =
        font->Layout("Aé€", 40, {{0, 0}, {400, 100}}, TextAlignment::Left, VerticalAlignment::Top, false);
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
        EXPECT_LT(at(x1 - 2, y1 - 2), 128);
    }
}

} // namespace
} // namespace bg::test
