#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Where sound goes: loads clips by name and plays voices. A voice is one play of a clip; its id
// is never reused. A missing clip is not an error: LoadClip returns null and nothing plays.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    virtual std::shared_ptr<AudioClip> LoadClip(std::string_view clipName) = 0;

    virtual uint64_t Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool mute) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void Set(uint64_t voice, float volume, bool loop, bool mute) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    // Seconds into the clip.
    virtual float Position(uint64_t voice) const = 0;
    // Once a frame, with the unscaled frame time (sound does not follow the time scale).
    virtual void Update(float seconds) = 0;
};

// A clip name is a plain asset key (engine::io::IsAssetKey): anything else (paths, separators)
// never reaches the file system.
bool IsSafeClipName(std::string_view clipName);

}  // namespace engine::audio
