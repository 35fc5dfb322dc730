/*
 * Holds the one backend in use and a cache of clips by name, both created on first use with a null
 * backend in place. Switching backends empties the cache along with the swap.
 */
#include "engine/audio/AudioSystem.h"

#include <map>

#include "engine/audio/SdlAudioBackend.h"

namespace engine::audio {

namespace {

struct System {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

System& TheSystem() {
    static System system;
    return system;
}

}  // namespace

AudioBackend& AudioSystem::backend() {
    return *TheSystem().backend;
}

NullAudioBackend& AudioSystem::UseNull() {
    System& s = TheSystem();
    auto fresh = std::make_unique<NullAudioBackend>();
    NullAudioBackend& ref = *fresh;
    ref.SetRecording(true);
    // Cached clips belong to the backend that loaded them: one from the null backend carries no
    // samples, so the device backend would refuse to start it.
    s.clips.clear();
    s.backend = std::move(fresh);
    return ref;
}

bool AudioSystem::UseSdl(const std::filesystem::path& soundFolder) {
    auto device = SdlAudioBackend::Open(soundFolder);
    // Nothing has been touched yet, so a failed open leaves the current backend and its cache as
    // they were.
    if (!device) return false;
    System& s = TheSystem();
    s.clips.clear();
    s.backend = std::move(device);
    return true;
}

NullAudioBackend* AudioSystem::null() {
    return dynamic_cast<NullAudioBackend*>(TheSystem().backend.get());
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view clipName) {
    System& s = TheSystem();
    if (auto it = s.clips.find(clipName); it != s.clips.end()) return it->second;
    auto clip = s.backend->LoadClip(clipName);
    s.clips.emplace(std::string(clipName), clip);
    return clip;
}

void AudioSystem::ClearClipCache() {
    TheSystem().clips.clear();
}

}  // namespace engine::audio
