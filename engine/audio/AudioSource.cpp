/*
 * Ties each source to at most one backend voice, with voice_ at 0 while there is none. Play and
 * FadeTo enter the source in a shared registry, and StepAll walks it every frame: the backend
 * advances first, then each source moves its fade, pushes changed settings and notices a voice
 * that has ended. A source with neither voice nor fade drops out of the registry until it is
 * needed again.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/SteppedRegistry.h"
#include "engine/scene/World.h"

namespace engine::audio {

namespace {

void StepAll();

// Sources that play or fade, stepped once a frame before Update (so isPlaying is current when
// game code looks).
SteppedRegistry<AudioSource>& TheRegistry() {
    static SteppedRegistry<AudioSource> registry(FramePhase::PreUpdate, &StepAll);
    return registry;
}

void StepAll() {
    World* world = World::CurrentOrNull();
    if (!world) return;
    const float seconds = world->unscaledDeltaTime();
    AudioSystem::backend().Update(seconds);
    TheRegistry().Step([seconds](AudioSource& s) { s.Step(seconds); });
}

}  // namespace

// Voice, fade and registration stay behind, so a copy begins silent. With a copied voice id,
// destroying the copy would stop the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : CloneableComponent(other),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_) {}

AudioSource::~AudioSource() {
    if (voice_ != 0) AudioSystem::backend().Stop(voice_);
    Unregister();
}

void AudioSource::Register() {
    if (registered_) return;
    TheRegistry().Add(this);
    registered_ = true;
}

void AudioSource::Unregister() {
    if (!registered_) return;
    TheRegistry().Remove(this);
    registered_ = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    AudioBackend& backend = AudioSystem::backend();
    if (voice_ != 0) backend.Stop(voice_);
    voice_ = 0;
    fadeSeconds_ = 0.0f;
    if (!clip_) return;
    voice_ = backend.Start(clip_, volume, loop, mute);
    // Remember what the backend was just given, so Sync stays quiet until a field really changes.
    syncedVolume_ = volume;
    syncedLoop_ = loop;
    syncedMute_ = mute;
    Register();
}

void AudioSource::Stop() {
    if (voice_ != 0) AudioSystem::backend().Stop(voice_);
    voice_ = 0;
    fadeSeconds_ = 0.0f;
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && AudioSystem::backend().IsPlaying(voice_);
}

float AudioSource::time() const {
    return voice_ != 0 ? AudioSystem::backend().Position(voice_) : 0.0f;
}

void AudioSource::FadeTo(float target, float seconds, bool stopAtEnd) {
    if (seconds <= 0.0f) {
        volume = target;
        fadeSeconds_ = 0.0f;
        if (stopAtEnd)
            Stop();
        else
            Sync();
        return;
    }
    // The fade starts from the present volume, so replacing one midway causes no jump. It also
    // runs without a voice.
    fadeFrom_ = volume;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0.0f;
    fadeStop_ = stopAtEnd;
    Register();
}

void AudioSource::Sync() {
    if (voice_ == 0) return;
    if (volume == syncedVolume_ && loop == syncedLoop_ && mute == syncedMute_) return;
    AudioSystem::backend().Set(voice_, volume, loop, mute);
    syncedVolume_ = volume;
    syncedLoop_ = loop;
    syncedMute_ = mute;
}

void AudioSource::Step(float unscaledSeconds) {
    if (fadeSeconds_ > 0.0f) {
        fadeElapsed_ += unscaledSeconds;
        // Fading from 1 to 0 over 2 seconds, 0.5 elapsed gives t = 0.25 and volume 0.75. The small
        // tolerance lets summed frame times finish on the expected frame.
        const float t = fadeElapsed_ + 1e-4f >= fadeSeconds_ ? 1.0f : fadeElapsed_ / fadeSeconds_;
        volume = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
        if (t >= 1.0f) {
            fadeSeconds_ = 0.0f;
            if (fadeStop_) Stop();
        }
    }
    Sync();
    if (voice_ != 0 && !AudioSystem::backend().IsPlaying(voice_)) voice_ = 0;
    if (voice_ == 0 && fadeSeconds_ <= 0.0f) Unregister();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unregister();
}

}  // namespace engine::audio
