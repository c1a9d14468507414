/*
 * Checks how a clip's length is read from its file, how clips are found by name, and how a clip
 * field is read from and written to JSON. The length tests write small files of a known shape, so
 * the expected seconds are the ones put in. The lookup and field tests use the game's own sounds
 * instead, and fail if those are not found. AssetContext takes the scene loader's place between
 * the field reader and AudioClip::Find.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLength.h"
#include "platform/core/Registry.h"
#include "platform/core/detail/FieldJson.h"
#include "tests/audio/TestClips.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <string_view>

namespace bg::test {
namespace {

// A length is the data bytes divided by the bytes per second. Mono at 16 kHz for 0.25 s is 4000
// frames of 2 bytes, so 8000 / 32000 gives 0.25. Every case comes to a whole number of frames; a
// shape that did not would be rounded by WriteWav and miss the exact comparison.
TEST(ClipLengthTest, WavLengthComesFromFormatAndDataChunks) {
    struct Case {
        const char* name;
        WavShape shape;
    };
    // The 3-byte chunk is followed by one byte of padding that its size does not count. A reader
    // that skips only 3 bytes would take "xdat" for the next chunk's name and never find the data.
    const Case cases[] = {
        {"mono 8 kHz", {.rate = 8000, .channels = 1, .seconds = 0.5}},
        {"stereo 44.1 kHz", {.rate = 44100, .channels = 2, .seconds = 1.0}},
        {"chunk before the data", {.rate = 16000, .channels = 1, .seconds = 0.25, .extraChunkBytes = 10}},
        {"odd chunk padded", {.rate = 16000, .channels = 1, .seconds = 0.25, .extraChunkBytes = 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file("case.wav");
        WriteWav(file.Path(), c.shape);
        const std::optional<double> length = ReadClipLength(file.Path());
        ASSERT_TRUE(length);
        EXPECT_DOUBLE_EQ(*length, c.shape.seconds);
    }
}

TEST(ClipLengthTest, FilesThatAreNotSoundsHaveNoLength) {
    // The missing file is only a path: nothing creates it, and TempFile ignores the error when it
    // removes a file that is not there.
    const TempFile text("notes.ogg"), headerOnly("header.wav"), missing("missing.wav");
    std::ofstream(text.Path()) << "not a sound";
    // The size is passed by hand because the header holds zero bytes, at which a plain string
    // write would stop. Each stream is a temporary, so its file is closed and complete before the
    // reads below.
    std::ofstream(headerOnly.Path(), std::ios::binary).write("RIFF\0\0\0\0WAVE", 12);
    EXPECT_FALSE(ReadClipLength(text.Path()));
    EXPECT_FALSE(ReadClipLength(headerOnly.Path())) << "no data chunk";
    EXPECT_FALSE(ReadClipLength(missing.Path()));
    EXPECT_EQ(AudioClip::Load(text.Path()), nullptr);
}

// Every sound the game's scenes name, with the loops' lengths fixed by tools/make-sounds.
TEST(GameSoundsTest, EverySoundIsThereWithItsLength) {
    constexpr std::array<std::string_view, 20> kSounds{"music_level",
                                                       "music_menu",
                                                       "checkpoint",
                                                       "hit",
                                                       "crowd",
                                                       "death",
                                                       "button_tap",
                                                       "door",
                                                       "engine_loop",
                                                       "fuel_pump",
                                                       "voice_welcome",
                                                       "voice_destination_reached",
                                                       "passenger_destination",
                                                       "passenger_every_stop",
                                                       "passenger_water",
                                                       "passenger_buy_water",
                                                       "passenger_air_conditioning",
                                                       "passenger_service",
                                                       "passenger_weather",
                                                       "passenger_excited"};
    for (std::string_view name : kSounds) {
        SCOPED_TRACE(name);
        const std::shared_ptr<AudioClip> clip = AudioClip::Find(std::string(name));
        // Ends the whole test at the first sound not found, as the lines below use the clip; the
        // names after it then go unchecked.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.05);
        EXPECT_LT(clip->Length(), 20.0);
    }
    // These three names are also in kSounds, so the loop has already shown that they are found and
    // can be used without a null check.
    EXPECT_NEAR(AudioClip::Find("engine_loop")->Length(), 2.0, 1e-4);
    EXPECT_NEAR(AudioClip::Find("music_level")->Length(), 16.0, 1e-4);
    EXPECT_NEAR(AudioClip::Find("music_menu")->Length(), 12.0, 1e-4);
}

// The app hands Find to the scene loader as its "audio" resolver.
static_assert(std::is_constructible_v<std::function<std::shared_ptr<void>(const std::string&)>,
                                      decltype(&AudioClip::Find)>);

// The first comparison is of pointers, so it asks for the same clip object and not just an equal
// one. "hit" is a known name, so a null for "hit.ogg" and "../audio/hit" shows that a name is not
// taken as a path.
TEST(AudioClipTest, FindSharesOneClipPerNameAndStaysInsideTheFolder) {
    EXPECT_EQ(AudioClip::Find("hit"), AudioClip::Find("hit"));
    for (const char* bad : {"", "nope", "../audio/hit", "hit.ogg", ".."}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(AudioClip::Find(bad), nullptr);
    }
}

// Resolves assets the way the scene loader does, and remembers the kinds asked for.
class AssetContext : public FieldReadContext {
public:
    std::vector<std::string> kinds;
    // Does nothing, since a clip is resolved at once through Asset and leaves no reference to
    // settle later.
    void DeferRef(const Json&, std::function<bool(SceneObject&, const std::string&)>, std::string) override {}
    // The kind is noted before the lookup, so a request that fails is recorded too. An unknown
    // name throws instead of giving null, which keeps it apart from a JSON null that clears the
    // field.
    std::shared_ptr<void> Asset(std::string_view kind, const std::string& name) override {
        kinds.emplace_back(kind);
        if (auto clip = AudioClip::Find(name))
            return clip;
        throw FieldError("a known audio clip, got '" + name + "'");
    }
};

TEST(AudioClipTest, ClipFieldsReadNamesThroughTheAudioAssetKind) {
    const TypeOps& ops = TypeOf<std::shared_ptr<AudioClip>>();
    AssetContext ctx;
    std::shared_ptr<AudioClip> field;
    ops.read(&field, Json("door"), ctx);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Name(), "door");
    EXPECT_THAT(ctx.kinds, ::testing::ElementsAre("audio"));
    EXPECT_EQ(WriteField(ops, &field), Json("door"));

    // The field still holds "door" here, so this shows that null empties a field and does not just
    // leave it alone.
    ops.read(&field, Json(nullptr), ctx);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(WriteField(ops, &field), Json(nullptr));

    // The number is of the wrong type for a clip, while the unknown name is a proper string that
    // AssetContext refuses.
    EXPECT_THROW(ops.read(&field, Json(3), ctx), FieldError);
    EXPECT_THROW(ops.read(&field, Json("no_such_sound"), ctx), FieldError);
}

} // namespace
} // namespace bg::test
