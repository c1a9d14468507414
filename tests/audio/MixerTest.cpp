// The sound-device path, through SDL's dummy and disk drivers: they open without sound hardware
// and run the mixer's callback, so decoding and the resampling effect really run.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/audio/TestClips.h"
#include "tests/support/SceneTest.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace bg::test {
namespace {

// The engine's audio on SDL's dummy device, opened as `Output` says.
template <AudioOutput Output> class DummyDeviceTest : public SceneTest {
protected:
    DummyDeviceTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = &engine.AddSystem(std::make_unique<AudioSystem>(Output));
    }
    AudioSystem* audio;
};
using MixerTest = DummyDeviceTest<AudioOutput::Device>;
using LateMixerTest = DummyDeviceTest<AudioOutput::DeviceLater>;

TEST_F(MixerTest, EveryGameSoundDecodesAndPlaysAtAnyPitch) {
    if (!audio->HasDevice())
        GTEST_SKIP() << "SDL's dummy audio driver is not available";
    SceneObject& speaker = Create("Speaker");
    AudioSource& engineSound = speaker.AddComponent<AudioSource>();
    engineSound.clip = AudioClip::Find("engine_loop");
    engineSound.loop = true;
    engineSound.Play();
    for (const char* name : {"music_level", "hit", "door", "voice_welcome", "passenger_water", "crowd",
                             "horn", "brake_hiss", "reverse_beep"})
        engineSound.PlayOneShot(AudioClip::Find(name), 0.5f);
    for (int frame = 0; frame < 12; ++frame) {
        engineSound.pitch = 0.6f + 0.2f * static_cast<float>(frame); // revving up past the maximum
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // let the device mix
    }
    EXPECT_TRUE(engineSound.IsPlaying());
    engineSound.Stop();
    Step();
    for (const LogLine& line : Log::Captured())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

TEST_F(MixerTest, PlayingTimeIsTheSameWithADevice) {
    AudioSource& source = Create("Speaker").AddComponent<AudioSource>();
    source.clip = AudioClip::Find("hit"); // 0.35 s: 21 frames
    source.Play();
    Step(20);
    EXPECT_TRUE(source.IsPlaying());
    Step();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(LateMixerTest, SoundsStillPlayingWhenTheDeviceOpensAreHeardOnIt) {
    AudioSource& source = Create("Speaker").AddComponent<AudioSource>();
    source.clip = AudioClip::Find("engine_loop");
    source.loop = true;
    source.Play();
    // A clip with no file left to decode: started on the device, it would log a warning.
    source.PlayOneShot(SilentClip("blip", kDt));
    Step(2);
    EXPECT_FALSE(audio->HasDevice());
    EXPECT_EQ(audio->DecodedBytes(), 0u);
    Step();
    if (!audio->HasDevice())
        GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_GT(audio->DecodedBytes(), 0u) << "the loop started on the device";
    EXPECT_TRUE(source.IsPlaying());
    for (const LogLine& line : Log::Captured())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

// The clips are found by name only, so that the shared set and the scenes' sources are all that
// hold them, as in the game.
TEST_F(MixerTest, ASceneChangeFreesTheDecodedSoundNoSceneNeeds) {
    if (!audio->HasDevice())
        GTEST_SKIP() << "SDL's dummy audio driver is not available";
    auto playOnce = [&](SceneObject& at, const char* clip, bool loop = false) {
        AudioSource& source = at.AddComponent<AudioSource>();
        source.clip = AudioClip::Find(clip);
        source.loop = loop;
        const std::size_t before = audio->DecodedBytes();
        source.Play();
        Step();
        return audio->DecodedBytes() - before;
    };
    SceneObject& kept = Create("Music");
    engine.KeepAcrossLoads(kept);
    const std::size_t playing = playOnce(kept, "engine_loop", true);
    SceneObject& speaker = Create("Speaker");
    const std::size_t held = playOnce(speaker, "horn");
    const std::size_t dropped = playOnce(speaker, "door") + playOnce(speaker, "hit");
    ASSERT_GT(held, 0u);
    ASSERT_GT(dropped, 0u);

    auto next = std::make_unique<Scene>("Next");
    AudioSource& waiting = next->CreateObject("Radio").AddComponent<AudioSource>();
    waiting.playOnAwake = false;
    waiting.clip = AudioClip::Find("horn");
    engine.ReplaceActiveScene(std::move(next));
    EXPECT_EQ(audio->DecodedBytes(), playing + held);

    // A clip freed decodes again when played.
    EXPECT_GT(playOnce(engine.ActiveScene().CreateObject("Again"), "door"), 0u);
}

// Frequency of the loud stretch of a 16-bit mono 44.1 kHz recording (the device the mixer opens),
// from its zero crossings.
double HeardFrequency(const std::vector<std::int16_t>& samples) {
    std::optional<std::size_t> first;
    std::size_t last = 0, crossings = 0;
    std::int16_t previous = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::int16_t s = samples[i];
        if (std::abs(s) < 2000)
            continue;
        if (!first)
            first = i;
        else if ((s > 0) != (previous > 0))
            ++crossings;
        last = i;
        previous = s;
    }
    const double seconds = first ? static_cast<double>(last - *first) / 44100 : 0;
    return seconds > 0 ? crossings / 2.0 / seconds : 0;
}

// Records what the mixer plays through SDL's disk driver.
std::vector<std::int16_t> Record(const std::shared_ptr<AudioClip>& clip, float pitch) {
    const TempFile file("mixer-out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.Path().c_str(), 1);
    {
        Engine engine;
        if (!engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Device)).HasDevice())
            return {};
        AudioSource& source = engine.ActiveScene().CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.pitch = pitch;
        source.Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file.Path(), std::ios::binary);
    std::vector<std::int16_t> samples;
    for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);)
        samples.push_back(s);
    return samples;
}

TEST(MixerOutputTest, PitchScalesTheFrequencyHeard) {
    const TempFile file("tone.wav");
    WriteWav(file.Path(), {.rate = 44100, .seconds = 1.0, .toneHz = 300});
    const std::shared_ptr<AudioClip> tone = AudioClip::Load(file.Path());
    for (const float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        const std::vector<std::int16_t> samples = Record(tone, pitch);
        if (samples.empty())
            GTEST_SKIP() << "SDL's disk audio driver is not available";
        ASSERT_GT(samples.size(), 44100u / 10) << "the device recorded too little to measure";
        EXPECT_NEAR(HeardFrequency(samples), 300 * pitch, 15);
    }
}

} // namespace
} // namespace bg::test
