#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

// The headless backend: silent, with every clip known (1 second unless told otherwise, or
// missing when marked so). It plays voices on the frame clock so a clip that is not looping ends
// on time. When recording (AudioSystem::UseNull, for tests) it also keeps a list of what was
// started; the backend a headless run starts with keeps none, so a long run does not grow it.
class NullAudioBackend : public AudioBackend {
public:
    struct Play {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        bool mute = false;
        uint64_t voice = 0;
    };

    std::string_view name() const override { return "null"; }
    std::shared_ptr<AudioClip> LoadClip(std::string_view clipName) override;

    uint64_t Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool mute) override;
    void Stop(uint64_t voice) override;
    void Set(uint64_t voice, float volume, bool loop, bool mute) override;
    bool IsPlaying(uint64_t voice) const override;
    float Position(uint64_t voice) const override;
    void Update(float seconds) override;

    // Content stand-ins for tests.
    void SetClipLength(std::string_view clipName, float seconds) {
        lengths_[std::string(clipName)] = seconds;
    }
    void SetDefaultClipLength(float seconds) { defaultLength_ = seconds; }
    void MarkMissing(std::string_view clipName) { missing_.insert(std::string(clipName)); }

    void SetRecording(bool recording) { recording_ = recording; }
    const std::vector<Play>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    // The volume a voice plays at now (0 when it has stopped).
    float VoiceVolume(uint64_t voice) const;
    size_t playingCount() const;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float position = 0.0f;
        float volume = 1.0f;
        bool loop = false;
        bool mute = false;
    };

    std::map<std::string, float, std::less<>> lengths_;
    std::set<std::string, std::less<>> missing_;
    float defaultLength_ = 1.0f;
    std::map<uint64_t, Voice> voices_;
    uint64_t lastVoice_ = 0;
    bool recording_ = false;
    std::vector<Play> plays_;
};

}  // namespace engine::audio
