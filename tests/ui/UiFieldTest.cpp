// Scene data reading of the UI's own field types.
#include "platform/core/detail/FieldJson.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Textures.h"

#include <gtest/gtest.h>

namespace bg::test {
namespace {

// Answers asset requests from Textures and records each as "kind:name", so a test sees what a
// codec asked for as well as what it got. A name Textures does not know throws FieldError instead
// of yielding null.
class TextureContext : public FieldReadContext {
public:
    void DeferRef(const Json&, std::function<bool(SceneObject&, const std::string&)>, std::string) override {}
    std::shared_ptr<void> Asset(std::string_view kind, const std::string& name) override {
        asked.push_back(std::string(kind) + ":" + name);
        if (auto t = Textures::Find(name))
            return t;
        throw FieldError("a known texture");
    }
    std::vector<std::string> asked;
};

TEST(UiFieldTest, EnumsReadByNameOrNumberAndNameWhatTheyExpect) {
    TextureContext ctx;
    TextAlignment a = TextAlignment::Center;
    FieldCodec<TextAlignment>::Read(a, Json("Right"), ctx);
    EXPECT_EQ(a, TextAlignment::Right);
    FieldCodec<TextAlignment>::Read(a, Json(0), ctx);
    EXPECT_EQ(a, TextAlignment::Left);
    EXPECT_EQ(WriteValue(TextAlignment::Center), Json("Center"));
    try {
        // A failed read throws FieldError, and its text lists the accepted names and quotes the
        // bad input.
        FieldCodec<TextAlignment>::Read(a, Json("Middle"), ctx);
        FAIL();
    } catch (const FieldError& e) {
        EXPECT_STREQ(e.what(), "one of Left, Center, Right, got 'Middle'");
    }
    EXPECT_THROW(FieldCodec<TextAlignment>::Read(a, Json(3), ctx), FieldError);
}

TEST(UiFieldTest, TexturesAreSharedByName) {
    // 2 x 2 pixels of 4 bytes each make the 16 bytes.
    Textures::Add(std::make_shared<Texture>("UiTestDot", 2, 2, std::vector<std::uint8_t>(16, 200)));
    TextureContext ctx;
    Image a, b;
    FieldCodec<std::shared_ptr<Texture>>::Read(a.texture, Json("UiTestDot"), ctx);
    FieldCodec<std::shared_ptr<Texture>>::Read(b.texture, Json("UiTestDot"), ctx);
    // Both reads go through the context; sharing comes from Textures returning the same object,
    // not from the codec skipping the second request.
    EXPECT_EQ(ctx.asked, (std::vector<std::string>{"texture:UiTestDot", "texture:UiTestDot"}));
    ASSERT_TRUE(a.texture);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(WriteValue(a.texture), Json("UiTestDot"));
    // Null is a legal value that clears the field, while a number is an error.
    FieldCodec<std::shared_ptr<Texture>>::Read(a.texture, Json(nullptr), ctx);
    EXPECT_FALSE(a.texture);
    EXPECT_THROW(FieldCodec<std::shared_ptr<Texture>>::Read(a.texture, Json(3), ctx), FieldError);
    EXPECT_EQ(Textures::Find("../secret"), nullptr) << "names never reach outside the texture folder";
}

} // namespace
} // namespace bg::test
