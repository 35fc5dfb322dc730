/*
 * Simulates playback with a map of voices whose positions advance by the seconds passed to Update.
 * A voice counts as playing exactly as long as it is in the map: Stop removes it, and so does
 * Update when it runs out.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/io/AssetKey.h"

namespace engine::audio {

bool IsSafeClipName(std::string_view clipName) {
    return io::IsAssetKey(clipName);
}

std::shared_ptr<AudioClip> NullAudioBackend::LoadClip(std::string_view clipName) {
    if (!IsSafeClipName(clipName) || missing_.find(clipName) != missing_.end()) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(clipName);
    const auto it = lengths_.find(clipName);
    clip->length = it == lengths_.end() ? defaultLength_ : it->second;
    return clip;
}

uint64_t NullAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool mute) {
    if (!clip) return 0;
    // Incrementing first makes 1 the first id, which leaves 0 free to mean that nothing was
    // started.
    const uint64_t id = ++lastVoice_;
    voices_[id] = Voice{clip, 0.0f, volume, loop, mute};
    if (recording_) plays_.push_back(Play{clip->name, volume, loop, mute, id});
    return id;
}

void NullAudioBackend::Stop(uint64_t voice) {
    voices_.erase(voice);
}

void NullAudioBackend::Set(uint64_t voice, float volume, bool loop, bool mute) {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    it->second.loop = loop;
    it->second.mute = mute;
}

bool NullAudioBackend::IsPlaying(uint64_t voice) const {
    return voices_.find(voice) != voices_.end();
}

float NullAudioBackend::Position(uint64_t voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.position;
}

float NullAudioBackend::VoiceVolume(uint64_t voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

size_t NullAudioBackend::playingCount() const {
    return voices_.size();
}

void NullAudioBackend::Update(float seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.position += seconds;
        const float length = v.clip->length;
        if (v.position + 1e-4f >= length) {  // frame times are float sums of the step
            // A looping voice keeps its overshoot: with length 1, position 1.25 becomes 0.25. A
            // looping clip of length 0 is removed like a finished one, since fmod by zero would
            // give NaN.
            if (v.loop && length > 0.0f) {
                v.position = std::fmod(v.position, length);
            } else {
                // erase returns the following voice, so the loop must skip its own increment.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine::audio
