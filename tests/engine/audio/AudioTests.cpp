/*
 * Checks clip playback, looping, fades and missing clips through a null backend that records what
 * is played, then loads and mixes a real WAV file through the SDL backend. In the null tests time
 * moves only when the world steps, 0.02 s a frame, so sounds end on known frames. The SDL test
 * instead calls Mix itself and reads the samples it produced.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace engine::audio;

namespace {

// The backend is switched through static calls and shared by all sources, so each test starts by
// installing a null one and keeps a borrowed pointer to it.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { backend = &AudioSystem::UseNull(); }
    void TearDown() override { AudioSystem::UseNull(); }

    AudioSource* MakeSource(const std::string& clipName, float seconds) {
        // The length is set before the clip is loaded, since the test supplies no file to take it
        // from.
        backend->SetClipLength(clipName, seconds);
        auto* source = GameObject::Create("source")->AddComponent<AudioSource>();
        source->SetClip(AudioSystem::LoadClip(clipName));
        return source;
    }

    World world;
    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioTest, AClipEndsOnTimeUnlessItLoops) {
    AudioSource* once = MakeSource("once", 0.5f);
    AudioSource* looped = MakeSource("looped", 0.5f);
    looped->loop = true;
    once->Play();
    looped->Play();
    // 24 frames are 0.48 s, just short of the clip's 0.5 s; the 25th ends it.
    world.RunFrames(24);
    EXPECT_TRUE(once->isPlaying());
    world.Step();  // 0.5 s
    EXPECT_FALSE(once->isPlaying());
    world.RunFrames(100);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_LT(looped->time(), 0.5f);
    ASSERT_EQ(backend->plays().size(), 2u);
    EXPECT_EQ(backend->plays()[0].clip, "once");
    EXPECT_TRUE(backend->plays()[1].loop);

    // Loop switched off while playing: it ends with the cycle it is in.
    looped->loop = false;
    // A full cycle is 25 frames, so 26 are enough wherever in its cycle the sound was.
    world.RunFrames(26);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, FadesRunOnUnscaledTimeAndCanStopAtTheEnd) {
    AudioSource* music = MakeSource("music", 60.0f);
    music->volume = 1.0f;
    music->loop = true;
    music->Play();
    world.SetTimeScale(0.0f);  // a paused game still fades its music
    music->FadeTo(0.2f, 0.5f);
    // 10 frames are 0.2 s, 40% of the fade: 1.0 - 0.8 * 0.4 = 0.68.
    world.RunFrames(10);
    EXPECT_NEAR(music->volume, 0.68f, 1e-4f);
    world.RunFrames(15);
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
    EXPECT_FALSE(music->isFading());
    EXPECT_TRUE(music->isPlaying());

    music->FadeOut(0.2f);
    // The fade lasts 10 frames. The source still plays after 9 and stops on the 10th, whereas
    // FadeTo above left it playing.
    world.RunFrames(9);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(backend->plays().size(), 0u);
    world.Step();
    EXPECT_FALSE(music->isPlaying());

    // Stop and disabling end a sound at once.
    music->Play();
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(backend->playingCount(), 0u);
}

TEST_F(AudioTest, MissingOrUnsafeClipsAreSilent) {
    backend->MarkMissing("sound_gone");
    for (const char* name : {"sound_gone", "", "../prefs", "a/b", ".hidden", "x y"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AudioSystem::LoadClip(name), nullptr);
    }
    auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
    source->SetClip(nullptr);
    // Playing without a clip does nothing: the source stays stopped and the backend records no
    // play.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->plays().empty());
    // A missing clip is remembered as missing.
    EXPECT_EQ(AudioSystem::LoadClip("sound_gone"), nullptr);
}

// Writes a 44-byte header and then 16-bit mono PCM samples. The RIFF size leaves out its own first
// 8 bytes, hence 36 + bytes: 4410 samples make 8820 bytes of data and a size of 8856. Numbers go
// out in the host's byte order, which must be little-endian for WAV.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& monoSamples, int rate) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(monoSamples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(monoSamples.data()), bytes);
}

TEST(SdlAudioTest, DeviceOpensOrFailsCleanlyAndClipsMixAtTheirVolume) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::TempFolder folder("sdl_audio");
    std::string error;
    {
        // Either outcome passes, but a failed open must give a reason in error.
        auto device = SdlAudioBackend::Open(folder.Path(), &error);
        if (device) {
            EXPECT_EQ(device->name(), "sdl");
            EXPECT_EQ(device->LoadClip("not_there"), nullptr);  // optional content: silent
        } else {
            EXPECT_FALSE(error.empty());
        }
    }

    // Loading and mixing, on a backend without a device (the callback is not running).
    WriteWav(folder / "beep.wav", std::vector<int16_t>(44100 / 10, 10000), 44100);
    SdlAudioBackend backend(folder.Path());
    // The default device format: 44.1 kHz stereo.
    auto clip = backend.LoadClip("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, 0.1f, 1e-3f);
    EXPECT_EQ(backend.LoadClip("../beep"), nullptr);
    const uint64_t voice = backend.Start(clip, 0.5f, false, false);
    // Room for 1024 stereo frames; Mix is given the count of single samples, 2048.
    std::vector<int16_t> out(2 * 1024);
    backend.Mix(out.data(), static_cast<int>(out.size()));
    // Sample value 10000 at volume 0.5 gives 5000, with a little room for rounding.
    EXPECT_NEAR(out[0], 5000, 2);
    EXPECT_TRUE(backend.IsPlaying(voice));
    backend.Set(voice, 0.5f, false, true);
    backend.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out[0], 0);  // muted
    // The voice moves on while muted: six mixes in all cover 6144 frames, more than the clip's
    // 4410.
    for (int i = 0; i < 4; ++i)
        backend.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_FALSE(backend.IsPlaying(voice));  // 0.1 s is 4410 frames: done
}

}  // namespace
