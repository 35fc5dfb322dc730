#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine::audio {

// Plays a clip on its object: volume, looping, mute, stop and fades. Changes of volume, loop
// and mute reach the playing sound within the frame they are made (at the latest in the next
// audio step). Disabling or destroying the source stops its sound. Fades run on unscaled time.
class AudioSource : public CloneableComponent<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    // Setting a clip stops whatever the source was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip that plays.
    float time() const;

    // Moves the volume to `target` over `seconds`; with stopAtEnd the source stops when it
    // gets there. A new fade, Play or Stop ends a fade in progress.
    void FadeTo(float target, float seconds, bool stopAtEnd = false);
    void FadeOut(float seconds) { FadeTo(0.0f, seconds, true); }
    bool isFading() const { return fadeSeconds_ > 0.0f; }

    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void OnEnable() override;
    void OnDisable() override;

    // The audio step (once a frame): fades, and the backend told of changes.
    void Step(float unscaledSeconds);

private:
    void Sync();
    void Register();
    void Unregister();

    std::shared_ptr<AudioClip> clip_;
    uint64_t voice_ = 0;
    float fadeFrom_ = 0.0f;
    float fadeTo_ = 0.0f;
    float fadeSeconds_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    bool fadeStop_ = false;
    bool registered_ = false;
    float syncedVolume_ = -1.0f;
    bool syncedLoop_ = false;
    bool syncedMute_ = false;
};

}  // namespace engine::audio
