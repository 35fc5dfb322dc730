#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace engine::audio {

namespace {

// Sources that play or fade, stepped once a frame before Update (so isPlaying is current when
// game code looks), through a hook on the current world (see the animation step for the token).
struct Registry {
    std::vector<AudioSource*> items;
    size_t holes = 0;
    bool stepping = false;
    std::weak_ptr<int> hookToken;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void StepAll() {
    World* world = World::CurrentOrNull();
    if (!world) return;
    const float seconds = world->unscaledDeltaTime();
    AudioSystem::backend().Update(seconds);
    Registry& r = TheRegistry();
    r.stepping = true;
    const size_t count = r.items.size();
    for (size_t i = 0; i < count; ++i)
        if (AudioSource* s = r.items[i]) s->Step(seconds);
    r.stepping = false;
    if (r.holes > 0) {
        std::erase(r.items, nullptr);
        r.holes = 0;
    }
}

void EnsureHook() {
    Registry& r = TheRegistry();
    if (!r.hookToken.expired()) return;
    World* world = World::CurrentOrNull();
    if (!world) return;
    auto token = std::make_shared<int>(0);
    r.hookToken = token;
    world->AddFrameHook(FramePhase::PreUpdate, [token] { StepAll(); });
}

}  // namespace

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
    EnsureHook();
    TheRegistry().items.push_back(this);
    registered_ = true;
}

void AudioSource::Unregister() {
    if (!registered_) return;
    Registry& r = TheRegistry();
    const auto it = std::find(r.items.begin(), r.items.end(), this);
    if (it != r.items.end()) {
        if (r.stepping) {
            *it = nullptr;
            ++r.holes;
        } else {
            r.items.erase(it);
        }
    }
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
