#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cSingletonObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Routine.h"
#include "fx/BGMState.h"
#include "fx/EffectSound.h"
#include "pieces/CandyType.h"

class StageInfo;
class PhaseInfo;

// Plays the background music and the sound effects of the whole game. A persistent manager:
// made on first use and kept across scene loads. Music plays on one of two music sources at
// volume 0.55 and fades out on the other; effects rotate over ten sources at volume 1; strong
// sounds play on pooled sources of their own. Clips are named after their enum members and
// loaded on first use through the sound loader (cached, a missing clip cached as missing).
// The mute choices live in the preferences "BGM_MUTE" and "SOUND_MUTE" (1 muted), saved at once.
class SoundManager : public cSingletonObject<SoundManager> {
public:
    static constexpr int TOTAL_SOUND_SOURCE = 10;
    static constexpr float bgmVolume = 0.55f;
    static constexpr float effectSound = 1.0f;

    using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;
    using SoundLoader = std::function<ClipPtr(std::string_view)>;

    // What the pre-load and the in-game track choice read of the stage being played; the stage
    // controller plugs these in. Unset hooks read as a normal stage with no piece kinds.
    struct StageQueries {
        std::function<const StageInfo*()> getStageInfo;
        std::function<bool(CandyType)> isPossibleCandyType;
        std::function<const PhaseInfo*(int)> getPhaseInfo;
    };
    static void SetStageQueries(StageQueries queries);
    // The clip loader (the resource loader plugs in here); the default asks the audio system.
    static void SetSoundLoader(SoundLoader loader);

    // Class-level state, kept for the life of the application (not saved).
    static inline std::vector<engine::Ref<engine::audio::AudioSource>> _dicStrongPool;
    static inline std::vector<engine::Ref<engine::audio::AudioSource>> _dicStrongUsedList;
    static inline std::vector<std::pair<BGMState, int>> _ingameBGMPlayCount = {
        {BGMState::bgm_stage_normal_1, 1},
        {BGMState::bgm_stage_normal_2, 1},
        {BGMState::bgm_stage_normal_3, 1}};
    static inline std::vector<std::pair<BGMState, int>> _championBGMPlayCount = {
        {BGMState::bgm_stage_champ_1, 1}, {BGMState::bgm_stage_champ_2, 1}};
    static inline engine::Ref<engine::audio::AudioSource> _sourceStrong;
    static inline BGMState lastPlayedBgm = BGMState::None;
    static inline BGMState nextPlayedBgm = BGMState::None;
    // Back to the start values (tests; the application never forgets them).
    static void ResetStatics();

    // Music.
    static void PlayBGM(BGMState state, bool loop, BGMState next);
    static void StopBGM();
    static void StopBGM_immediate();
    static void PlayInGameBGM();
    static int GetPlayCount(BGMState state);

    // Effects.
    static void PlayEffectSound(EffectSound sound, float delayTime = 0.0f);
    static void PlayStrongEffectSound(EffectSound sound, float delayTime = 0.0f);
    // A new root object named after the sound, with a source playing it; the caller owns it.
    static engine::audio::AudioSource* CreateAudioSource(EffectSound sound);
    static void StopEffectSound(EffectSound sound);
    static void StopAllSound();

    // Mute choices.
    static bool GetMuteBgm();
    static bool GetMuteSound();
    static void SetMuteBgm(bool mute);
    static void SetMuteSound(bool mute);
    static bool SetToggleBgm();
    static bool SetToggleSound();

    // Pre-loading the clips of the stage being loaded.
    using CandySoundTable = std::vector<std::pair<std::vector<CandyType>, std::vector<EffectSound>>>;
    static void InitPool();
    static void InitNormalPool(SoundManager& manager);
    static void InitMissionPool(SoundManager& manager);
    static void InitCandyPool(SoundManager& manager);
    static void CandyTypeEffectSoundPoolInit(SoundManager& manager, const CandySoundTable& table);
    template <class T, size_t N>
    static std::vector<T> GetKeyList(const T (&array)[N]) {
        return std::vector<T>(array, array + N);
    }
    template <class T, size_t N>
    static std::vector<T> GetValueList(const T (&array)[N]) {
        return std::vector<T>(array, array + N);
    }

    // Instance operations.
    void CreatePool(EffectSound sound);
    void AddEffectSoundDic(EffectSound sound, ClipPtr clip);
    void ClearEffectSoundDic();
    void ClearStrongSound();
    engine::audio::AudioSource* GetSoundSource();
    void SetNextSoundIndex();
    void InitAudioSources();
    engine::Routine FadeOutBGM();

    bool IsEffectSoundCached(EffectSound sound) const {
        return effectSoundDic.find(sound) != effectSoundDic.end();
    }
    size_t effectSoundCacheSize() const { return effectSoundDic.size(); }
    engine::audio::AudioSource* bgmSourceNow() const { return bgmSource.get(); }
    engine::audio::AudioSource* stopBgmSourceNow() const { return stopBgmSource.get(); }
    const std::vector<engine::Ref<engine::audio::AudioSource>>& soundSources() const {
        return soundSourceList;
    }
    int soundSourceIndex() const { return _soundSourceIndex; }

    void Start() override;
    void Update() override;

private:
    ClipPtr BgmClip(BGMState state);
    ClipPtr EffectClip(EffectSound sound);
    engine::Routine DelayedPlay(engine::Ref<engine::audio::AudioSource> source, ClipPtr clip,
                                EffectSound sound, float delayTime, bool strong);
    static void TraceSound(EffectSound sound, bool strong);

    std::map<BGMState, ClipPtr> bgmDic;
    std::map<EffectSound, ClipPtr> effectSoundDic;
    int _bgmCount = 0;
    int _effectSoundCount = 0;
    engine::Ref<engine::GameObject> soundSourceObject;
    engine::Ref<engine::audio::AudioSource> stopBgmSource;
    engine::Ref<engine::audio::AudioSource> bgmSource;
    std::vector<engine::Ref<engine::audio::AudioSource>> soundSourceList;
    int _soundSourceIndex = 0;
    EffectSound _lastPlayedEffectSound = EffectSound::None;
    float _lastPlayedTime = -1.0f;
    int64_t _lastPlayedFrame = -1;
    engine::RoutineHandle fadeRoutine_;
    // Strong sources waiting out a delay before they play; they are not idle.
    std::vector<engine::Ref<engine::audio::AudioSource>> strongWaiting_;
};
