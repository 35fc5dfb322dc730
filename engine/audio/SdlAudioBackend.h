#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

// The window build's backend: one SDL2 audio device, mixed in its callback. Clips are WAV
// files "<name>.wav" in the sound folder (the packaged assets' "Sound" folder unless given),
// converted to the device's format when loaded. Sound files are optional content: a clip whose
// file is missing or unreadable is silent (logged once).
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device; null (with the reason in *error) when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::filesystem::path soundFolder = {},
                                                 std::string* error = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view name() const override { return "sdl"; }
    std::shared_ptr<AudioClip> LoadClip(std::string_view clipName) override;

    uint64_t Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool mute) override;
    void Stop(uint64_t voice) override;
    void Set(uint64_t voice, float volume, bool loop, bool mute) override;
    bool IsPlaying(uint64_t voice) const override;
    float Position(uint64_t voice) const override;
    void Update(float) override {}

    // Mixes into a buffer of 16-bit samples (the device callback; public for tests).
    void Mix(int16_t* out, int sampleCount);

    // A backend without a device (nothing is heard; Mix can be called by hand); Open gives one
    // with a device. An empty folder means the packaged assets' "Sound" folder.
    explicit SdlAudioBackend(std::filesystem::path soundFolder = {});

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        size_t frame = 0;
        float volume = 1.0f;
        bool loop = false;
        bool mute = false;
    };

    void Lock() const;
    void Unlock() const;

    uint32_t device_ = 0;
    int frequency_ = 44100;
    int channels_ = 2;
    std::filesystem::path folder_;
    std::map<uint64_t, Voice> voices_;
    uint64_t lastVoice_ = 0;
    std::map<std::string, bool, std::less<>> reported_;
    std::vector<int32_t> mix_;
};

}  // namespace engine::audio
