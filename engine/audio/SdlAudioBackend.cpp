/*
 * Plays clips through an SDL audio device by mixing all voices in software. Open starts the
 * device, LoadClip converts WAV files to the device's rate and channel count, and Start adds a
 * voice that Mix then reads on SDL's audio thread. The voice map is shared between that thread and
 * the callers, so the public voice methods take the device lock around it. Because clips are
 * already in the output layout, Mix only scales and adds samples.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/io/Folders.h"
#include "engine/io/Log.h"

namespace engine::audio {

namespace {

// SDL gives the length in bytes, while Mix counts single samples over all channels: 4096 bytes are
// 2048 samples, or 1024 stereo frames. SDL holds the device lock during the callback, so Mix takes
// none itself.
void Callback(void* userdata, Uint8* stream, int length) {
    static_cast<SdlAudioBackend*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream),
                                                 length / static_cast<int>(sizeof(int16_t)));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::filesystem::path soundFolder,
                                                       std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        Log::Warning("audio: no sound device (", why, "); sound stays silent");
        return std::unique_ptr<SdlAudioBackend>();
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    auto backend = std::make_unique<SdlAudioBackend>(std::move(soundFolder));
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // The callback keeps this raw pointer. It stays good when the unique_ptr is returned, because
    // only ownership moves and not the object.
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // Rate and channel count may differ from the request, but not the format, so the callback can
    // rely on 16-bit samples.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        // Copy the message before shutting the subsystem down, as SDL's error buffer can be
        // overwritten by later calls.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    backend->device_ = device;
    backend->frequency_ = have.freq;
    backend->channels_ = have.channels;
    // SDL opens a device paused. Mix divides by channels_, so the values the device really has are
    // stored before callbacks begin.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(std::filesystem::path soundFolder)
    : folder_(soundFolder.empty() ? io::Folders::PackagedPath() / "Sound" : std::move(soundFolder)) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing the device ends the callbacks before the voices and the mix buffer are destroyed.
    // Without a device, Open has already released the subsystem on its failure path.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Lock() const {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioBackend::Unlock() const {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

std::shared_ptr<AudioClip> SdlAudioBackend::LoadClip(std::string_view clipName) {
    if (!IsSafeClipName(clipName)) return nullptr;
    const std::filesystem::path path = folder_ / (std::string(clipName) + ".wav");
    auto reportOnce = [&](const std::string& why) {
        // emplace succeeds only for a name not yet in the map, so each clip is logged once however
        // often it is requested.
        if (reported_.emplace(std::string(clipName), true).second)
            Log::Info("audio: clip ", clipName, " is silent (", why, ")");
        return std::shared_ptr<AudioClip>();
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return reportOnce("no file " + path.string());

    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length)) return reportOnce(SDL_GetError());
    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(channels_), frequency_);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        return reportOnce(SDL_GetError());
    }
    // SDL converts in place, so the buffer must have room for the growth. Going from mono at 22050
    // to stereo at 44100, 1000 bytes need at least 4000.
    std::vector<Uint8> data(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(data.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = data.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) return reportOnce(SDL_GetError());
    // A built value of 0 means the file already matches the device, so no conversion ran and
    // len_cvt is not used.
    const size_t bytes = built > 0 ? static_cast<size_t>(cvt.len_cvt) : length;

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(clipName);
    clip->frequency = frequency_;
    clip->channels = channels_;
    clip->samples.resize(bytes / sizeof(int16_t));
    std::memcpy(clip->samples.data(), data.data(), clip->samples.size() * sizeof(int16_t));
    // A frame is one sample per channel: 88200 stereo samples are 44100 frames, which last 1
    // second at 44100.
    const size_t frames = clip->samples.size() / static_cast<size_t>(channels_);
    clip->length = static_cast<float>(frames) / static_cast<float>(frequency_);
    return clip;
}

uint64_t SdlAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool mute) {
    if (!clip || clip->samples.empty()) return 0;
    Lock();
    const uint64_t id = ++lastVoice_;
    voices_[id] = Voice{clip, 0, volume, loop, mute};
    Unlock();
    return id;
}

void SdlAudioBackend::Stop(uint64_t voice) {
    Lock();
    voices_.erase(voice);
    Unlock();
}

void SdlAudioBackend::Set(uint64_t voice, float volume, bool loop, bool mute) {
    Lock();
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = volume;
        it->second.loop = loop;
        it->second.mute = mute;
    }
    Unlock();
}

bool SdlAudioBackend::IsPlaying(uint64_t voice) const {
    Lock();
    const bool playing = voices_.find(voice) != voices_.end();
    Unlock();
    return playing;
}

float SdlAudioBackend::Position(uint64_t voice) const {
    Lock();
    float seconds = 0.0f;
    if (auto it = voices_.find(voice); it != voices_.end())
        seconds = static_cast<float>(it->second.frame) / static_cast<float>(frequency_);
    Unlock();
    return seconds;
}

void SdlAudioBackend::Mix(int16_t* out, int sampleCount) {
    std::vector<int32_t>& sum = mix_;
    // Sums are 32-bit so that loud voices can add up past the 16-bit range before the final clamp:
    // 30000 + 10000 is written as 32767.
    sum.assign(static_cast<size_t>(std::max(0, sampleCount)), 0);
    const size_t channels = static_cast<size_t>(channels_);
    const size_t frames = sum.size() / channels;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const std::vector<int16_t>& samples = v.clip->samples;
        const size_t clipFrames = samples.size() / channels;
        // A muted voice still advances through its clip, so unmuting resumes where the sound would
        // have been.
        const float gain = v.mute ? 0.0f : std::clamp(v.volume, 0.0f, 1.0f);
        bool finished = false;
        for (size_t f = 0; f < frames; ++f) {
            if (v.frame >= clipFrames) {
                if (!v.loop || clipFrames == 0) {
                    finished = true;
                    break;
                }
                // Wrapping inside the frame loop lets a looping clip restart in the middle of a
                // buffer without a gap.
                v.frame = 0;
            }
            for (size_t c = 0; c < channels; ++c)
                sum[f * channels + c] += static_cast<int32_t>(samples[v.frame * channels + c] * gain);
            ++v.frame;
        }
        // The second test catches a clip whose last frame ends exactly with this buffer, so
        // IsPlaying turns false now and not one callback later.
        if (finished || (!v.loop && v.frame >= clipFrames))
            it = voices_.erase(it);
        else
            ++it;
    }
    for (size_t i = 0; i < sum.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
}

}  // namespace engine::audio
