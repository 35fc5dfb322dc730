#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine::audio {

// The process's sound output. The null backend serves unless the window build asks for the
// device at start-up (UseSdl); tests use the null one.
class AudioSystem {
public:
    static AudioBackend& backend();
    // Back to a fresh null backend that records what is started (clips cached so far are forgotten).
    static NullAudioBackend& UseNull();
    // Opens the sound device; false (the null backend stays) when there is none.
    static bool UseSdl(const std::filesystem::path& soundFolder = {});
    // The null backend when it is the one in use; null otherwise.
    static NullAudioBackend* null();

    // A clip by name, loaded once and cached (a missing clip is cached as missing: null).
    static std::shared_ptr<AudioClip> LoadClip(std::string_view clipName);
    static void ClearClipCache();
};

}  // namespace engine::audio
