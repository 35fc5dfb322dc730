/*
 * Plays, fades, mutes and pre-loads the game's sounds, mostly through static calls that look up
 * the one manager. Clips come from per-manager caches, filled on demand or ahead of a stage by
 * InitPool. Music swaps between two sources so that an old track can fade while a new one starts.
 * Ordinary effects take the next source in a ring, while strong effects move sources between a
 * static idle pool and a static in-use list, which Update sweeps. The stage hooks have to be set
 * before InitPool or PlayInGameBGM, since both read them.
 */
#include "fx/SoundManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "core/LocalData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "social/ChampionsLeagueData.h"

using engine::GameObject;
using engine::Ref;
using engine::audio::AudioSource;

namespace {

constexpr const char* kBgmMute = "BGM_MUTE";
constexpr const char* kSoundMute = "SOUND_MUTE";
// FadeOutBGM lowers the volume by this much per interval, so a track at 0.55 takes about ten
// steps, roughly one second.
constexpr float kFadeStep = 0.05f;
constexpr float kFadeInterval = 0.1f;

// A function-local static is built on the first call, so hooks can be set before any manager
// exists, and they outlive the manager.
SoundManager::StageQueries& Queries() {
    static SoundManager::StageQueries queries;
    return queries;
}

SoundManager::SoundLoader& Loader() {
    static SoundManager::SoundLoader loader;
    return loader;
}

SoundManager::ClipPtr LoadSound(std::string_view name) {
    if (name.empty()) return nullptr;
    // A loader that is set replaces the audio system entirely: a null clip from it is not looked
    // up there again.
    if (const auto& loader = Loader()) return loader(name);
    return engine::audio::AudioSystem::LoadClip(name);
}

// The manager, made on first use; none without a running world.
SoundManager* Manager() {
    if (!engine::World::CurrentOrNull()) return nullptr;
    return SoundManager::GetInstance();
}

bool MuteKey(const char* key) {
    // The default of 0 means not muted until a choice has been stored.
    return engine::io::PreferenceStore::GetInt(key, 0) > 0;
}

void SetMuteKey(const char* key, bool mute) {
    engine::io::PreferenceStore::SetInt(key, mute ? 1 : 0);
    engine::io::PreferenceStore::Save();
}

AudioSource* NewSource(GameObject* object, float volume) {
    AudioSource* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->volume = volume;
    return source;
}

bool IsBossStage() {
    const auto& q = Queries();
    const StageInfo* info = q.getStageInfo ? q.getStageInfo() : nullptr;
    return info && info->GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN;
}

bool IsPossible(CandyType type) {
    const auto& q = Queries();
    return q.isPossibleCandyType && q.isPossibleCandyType(type);
}

bool IsChampionsStage() {
    return LocalData::championsData && LocalData::championsData->GetChampionsIngameMode();
}

int RandomHalf() {
    // Callers use the result to index two entries, so it has to be 0 or 1. It also needs a running
    // world.
    return engine::World::Current().random().Range(0, 2);
}

}  // namespace

void SoundManager::SetStageQueries(StageQueries queries) {
    // Replaces all three hooks together, so one left unset in the argument becomes unset here.
    Queries() = std::move(queries);
}

void SoundManager::SetSoundLoader(SoundLoader loader) {
    // Affects later loads only; clips already cached stay. An empty loader brings back the audio
    // system default.
    Loader() = std::move(loader);
}

// Covers the class-level state alone: the loader, the stage hooks, and a manager's clip caches and
// waiting list stay as they are.
void SoundManager::ResetStatics() {
    _dicStrongPool.clear();
    _dicStrongUsedList.clear();
    _ingameBGMPlayCount = {{BGMState::bgm_stage_normal_1, 1},
                           {BGMState::bgm_stage_normal_2, 1},
                           {BGMState::bgm_stage_normal_3, 1}};
    _championBGMPlayCount = {{BGMState::bgm_stage_champ_1, 1}, {BGMState::bgm_stage_champ_2, 1}};
    _sourceStrong.reset();
    lastPlayedBgm = BGMState::None;
    nextPlayedBgm = BGMState::None;
}

// ---- set-up -------------------------------------------------------------------------------

void SoundManager::Start() {
    // InitAudioSources is public and may have run before Start; an existing music source shows
    // that it has.
    if (!bgmSource) InitAudioSources();
}

void SoundManager::InitAudioSources() {
    GameObject* object = gameObject();
    if (!object) return;
    // Sources already on the object are adopted in order, the first for music and the second for
    // fade-outs. An adopted source keeps its own volume until PlayBGM sets it.
    const auto existing = object->GetComponents<AudioSource>();
    bgmSource = existing.size() > 0 ? existing[0] : NewSource(object, bgmVolume);
    stopBgmSource = existing.size() > 1 ? existing[1] : NewSource(object, bgmVolume);
    if (soundSourceList.size() >= TOTAL_SOUND_SOURCE) return;
    if (!soundSourceObject) {
        GameObject* holder = object->Find("SoundSources");
        if (!holder) {
            holder = GameObject::Create("SoundSources", object);
            holder->SetLocalPosition({0.0f, 0.0f, 0.0f});
        }
        soundSourceObject = holder;
    }
    // Tops the list up rather than rebuilding it: with 4 entries it adds 6.
    while (soundSourceList.size() < TOTAL_SOUND_SOURCE)
        soundSourceList.emplace_back(NewSource(soundSourceObject.get(), effectSound));
}

void SoundManager::Update() {
    AudioSource* music = bgmSource.get();
    // Starts the queued track once a non-looping one has ended. The queued track loops with
    // nothing behind it, so a queue is one track long. PlayBGM overwrites nextPlayedBgm before its
    // mute check, so this fires once even when the music is muted.
    if (music && !music->loop && !music->isPlaying() && nextPlayedBgm != BGMState::None)
        PlayBGM(nextPlayedBgm, true, BGMState::None);

    // Erasing moves the next entry into slot i, so i advances only when the entry stays.
    for (size_t i = 0; i < _dicStrongUsedList.size();) {
        const Ref<AudioSource>& source = _dicStrongUsedList[i];
        // A source waiting out its delay is not playing yet. Without this test it would go back to
        // the pool and could be given to another strong sound before its own was heard.
        const bool waiting =
            std::find(strongWaiting_.begin(), strongWaiting_.end(), source) != strongWaiting_.end();
        if (!source) {
            _dicStrongUsedList.erase(_dicStrongUsedList.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!waiting && !source->isPlaying()) {
            // The copy has to come before the erase, because source is a reference into the list
            // being changed.
            _dicStrongPool.push_back(source);
            _dicStrongUsedList.erase(_dicStrongUsedList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// ---- clips --------------------------------------------------------------------------------

SoundManager::ClipPtr SoundManager::BgmClip(BGMState state) {
    if (const auto it = bgmDic.find(state); it != bgmDic.end()) return it->second;
    ClipPtr clip = LoadSound(BGMStateName(state));
    bgmDic.emplace(state, clip);
    return clip;
}

SoundManager::ClipPtr SoundManager::EffectClip(EffectSound sound) {
    if (const auto it = effectSoundDic.find(sound); it != effectSoundDic.end()) return it->second;
    ClipPtr clip = LoadSound(EffectSoundName(sound));
    AddEffectSoundDic(sound, clip);
    return clip;
}

void SoundManager::CreatePool(EffectSound sound) {
    // An entry means the load was tried, not that it worked: a null clip counts, so a failed load
    // is not repeated until ClearEffectSoundDic.
    if (effectSoundDic.find(sound) != effectSoundDic.end()) return;
    AddEffectSoundDic(sound, LoadSound(EffectSoundName(sound)));
}

void SoundManager::AddEffectSoundDic(EffectSound sound, ClipPtr clip) {
    effectSoundDic[sound] = std::move(clip);
    // Taken from the map size instead of being incremented, so replacing a clip does not count it
    // twice.
    _effectSoundCount = static_cast<int>(effectSoundDic.size());
}

void SoundManager::ClearEffectSoundDic() {
    effectSoundDic.clear();
    _effectSoundCount = 0;
}

// ---- music --------------------------------------------------------------------------------

void SoundManager::PlayBGM(BGMState state, bool loop, BGMState next) {
    // Recorded before any early return, so both fields hold what was asked for even when the music
    // is muted or the clip is missing.
    lastPlayedBgm = state;
    nextPlayedBgm = next;
    SoundManager* m = Manager();
    if (!m || GetMuteBgm()) return;
    AudioSource* source = m->bgmSource.get();
    if (!source) return;
    ClipPtr clip = m->BgmClip(state);
    // With no clip the source is left untouched, so a track already playing goes on.
    if (!clip) return;
    source->SetClip(clip);
    source->mute = false;
    // Set on each play because a source coming back from a fade-out has its volume near 0.05.
    source->volume = bgmVolume;
    source->loop = loop;
    source->Play();
    engine::Trace::Event("bgm", {{"name", std::string(BGMStateName(state))}, {"loop", loop}});
}

void SoundManager::StopBGM() {
    SoundManager* m = Manager();
    if (!m || !m->bgmSource || !m->stopBgmSource) return;
    engine::Trace::Event("bgm.stop", {{"name", std::string(BGMStateName(lastPlayedBgm))}, {"fade", true}});
    // A stop asked for while nothing plays leaves the sources as they are: swapping then would
    // hand the fading track back to the music slot, where it would play on.
    if (m->bgmSource->isPlaying()) {
        // The playing track now sits in stopBgmSource, where FadeOutBGM lowers it, and the music
        // slot is free for the next PlayBGM without waiting for the fade.
        std::swap(m->bgmSource, m->stopBgmSource);
        // A track still fading from an earlier stop was on its way out: it ends now instead of
        // playing on, unattended, in the music slot.
        if (m->bgmSource->isPlaying()) m->bgmSource->Stop();
    }
    // A track queued to follow must not start once the music was asked to stop.
    nextPlayedBgm = BGMState::None;
    if (m->fadeRoutine_.IsRunning()) return;  // the fade in progress takes the new source over
    m->fadeRoutine_ = m->StartCoroutine(m->FadeOutBGM());
}

engine::Routine SoundManager::FadeOutBGM() {
    for (;;) {
        // Read again on each pass and not kept across the wait, so when StopBGM swaps in another
        // track during a fade, this same routine carries on with that track from its own volume.
        AudioSource* source = stopBgmSource.get();
        if (!source) co_return;
        // Stops the source rather than step to zero or below: 0.15 goes down to about 0.10, while
        // 0.03 ends the fade.
        if (source->volume > kFadeStep) {
            source->volume -= kFadeStep;
            co_await engine::WaitSeconds(kFadeInterval);
        } else {
            source->Stop();
            co_return;
        }
    }
}

void SoundManager::StopBGM_immediate() {
    SoundManager* m = Manager();
    // Has to be cleared along with the stop, or Update would see a stopped, non-looping source and
    // start the queued track. It is done even without a manager, since the field is static.
    nextPlayedBgm = BGMState::None;
    if (!m || !m->bgmSource) return;
    m->bgmSource->Stop();
    engine::Trace::Event("bgm.stop", {{"name", std::string(BGMStateName(lastPlayedBgm))}, {"fade", false}});
}

// Counts start at 1, so 1 means a track not chosen yet, and 0 means one that is not counted, such
// as bgm_stage_guardian.
int SoundManager::GetPlayCount(BGMState state) {
    for (const auto& [track, count] : _ingameBGMPlayCount)
        if (track == state) return count;
    for (const auto& [track, count] : _championBGMPlayCount)
        if (track == state) return count;
    return 0;
}

void SoundManager::PlayInGameBGM() {
    BGMState chosen;
    // The boss stage is tested first, so it wins over champions mode; its single track is not
    // counted.
    if (IsBossStage()) {
        chosen = BGMState::bgm_stage_guardian;
    } else if (IsChampionsStage()) {
        auto& counts = _championBGMPlayCount;
        const int c1 = counts[0].second, c2 = counts[1].second;
        size_t pick;
        // Random while the counts are at most 2 apart, otherwise the track chosen less often.
        // Counts of 4 and 2 are still random; 5 and 2 force the second track, giving 5 and 3. From
        // equal starting counts the gap therefore stays within 3.
        if (std::abs(c1 - c2) <= 2)
            pick = static_cast<size_t>(RandomHalf());
        else
            pick = c1 < c2 ? 0 : 1;
        ++counts[pick].second;
        chosen = counts[pick].first;
    } else {
        auto& counts = _ingameBGMPlayCount;
        // Finds the track chosen most often, which is then left out of the draw. The strict
        // comparison keeps the earliest on a tie: at 1, 1, 1 the first track is left out, so the
        // first choice is the second or third; at 1, 2, 1 the second is left out.
        size_t most = 0;
        for (size_t i = 1; i < counts.size(); ++i)
            if (counts[i].second > counts[most].second) most = i;
        std::vector<size_t> others;
        for (size_t i = 0; i < counts.size(); ++i)
            if (i != most) others.push_back(i);
        // Leaving one of three out gives exactly two candidates, matching the two values
        // RandomHalf is used for. Adding a track to the list would need a wider draw here.
        const size_t pick = others[static_cast<size_t>(RandomHalf())];
        ++counts[pick].second;
        chosen = counts[pick].first;
    }
    // The choice was counted above, before this call, so it counts even when the music is muted.
    PlayBGM(chosen, true, BGMState::None);
}

// ---- effects ------------------------------------------------------------------------------

void SoundManager::TraceSound(EffectSound sound, bool strong) {
    nlohmann::json fields{{"name", std::string(EffectSoundName(sound))}};
    // The field is left out for ordinary sounds rather than written as false.
    if (strong) fields["strong"] = true;
    engine::Trace::Event("sound", fields);
}

AudioSource* SoundManager::GetSoundSource() {
    // Also covers an empty list, where index 0 is already out of range, as before InitAudioSources
    // has run.
    if (_soundSourceIndex < 0 || _soundSourceIndex >= static_cast<int>(soundSourceList.size()))
        return nullptr;
    return soundSourceList[_soundSourceIndex].get();
}

void SoundManager::SetNextSoundIndex() {
    ++_soundSourceIndex;
    // Wraps to the start: with ten sources, 9 is followed by 0.
    if (_soundSourceIndex >= static_cast<int>(soundSourceList.size())) _soundSourceIndex = 0;
}

engine::Routine SoundManager::DelayedPlay(Ref<AudioSource> source, ClipPtr clip, EffectSound sound,
                                          float delayTime, bool strong) {
    co_await engine::WaitSeconds(delayTime);
    // From here on Update may reclaim the source. There is no suspension between this line and
    // Play, so it is not seen as idle in between. Ordinary effects are never in this list, and for
    // them nothing is removed.
    std::erase(strongWaiting_, source);
    AudioSource* s = source.get();
    if (!s) co_return;
    // The source may have been handed another sound meanwhile; this one is what was asked for.
    if (s->clip() != clip) {
        // Keeps the source's current mute setting across the clip change.
        const bool mute = s->mute;
        s->SetClip(clip);
        s->mute = mute;
    }
    s->Play();
    TraceSound(sound, strong);
}

void SoundManager::PlayEffectSound(EffectSound sound, float delayTime) {
    SoundManager* m = Manager();
    // A muted effect is dropped here, before a source is used, unlike a strong one, which is
    // played on a muted source.
    if (!m || GetMuteSound()) return;
    const int64_t frame = engine::World::Current().frameCount();
    // The same sound asked for again in one frame plays once. Only the last sound is remembered,
    // so A, B, A within a frame plays three times.
    if (sound == m->_lastPlayedEffectSound && frame == m->_lastPlayedFrame) return;
    ClipPtr clip = m->EffectClip(sound);
    if (!clip) return;
    AudioSource* source = m->GetSoundSource();
    if (!source) return;
    // The source is taken even if it is still playing: with ten sources, the eleventh effect
    // reuses the first one's.
    source->SetClip(clip);
    source->mute = false;
    if (delayTime == 0.0f) {
        source->Play();
        TraceSound(sound, false);
    } else {
        m->StartCoroutine(m->DelayedPlay(source, clip, sound, delayTime, false));
    }
    // Reached only when a clip and a source were found, so a failed request neither blocks another
    // try in this frame nor uses up a source.
    m->_lastPlayedEffectSound = sound;
    m->_lastPlayedTime = engine::World::Current().time();
    m->_lastPlayedFrame = frame;
    // Moves on at once, even for a delayed sound, so the next effect takes a different source
    // while this one waits.
    m->SetNextSoundIndex();
}

void SoundManager::PlayStrongEffectSound(EffectSound sound, float delayTime) {
    SoundManager* m = Manager();
    if (!m) return;
    _sourceStrong.reset();
    // References in the pool may have gone dead with their objects, so entries are taken from the
    // front until a live one turns up.
    while (!_dicStrongPool.empty() && !_sourceStrong) {
        _sourceStrong = _dicStrongPool.front();
        _dicStrongPool.erase(_dicStrongPool.begin());
    }
    if (!_sourceStrong) {
        // A new source is made only when the pool has no live one, so their number follows the
        // most strong sounds in use at once. Each gets its own child object under the manager.
        GameObject* holder = GameObject::Create("StrongEffectSound", m->gameObject());
        _sourceStrong = NewSource(holder, effectSound);
    }
    AudioSource* source = _sourceStrong.get();
    // Listed as used before the clip is checked: if the clip is missing, the source is simply idle
    // and Update returns it to the pool.
    _dicStrongUsedList.push_back(_sourceStrong);
    ClipPtr clip = m->EffectClip(sound);
    source->SetClip(clip);
    // The mute choice is read at the request, so a muted strong sound still runs and is traced,
    // silently.
    source->mute = GetMuteSound();
    if (!clip) return;
    if (delayTime == 0.0f) {
        source->Play();
        TraceSound(sound, true);
    } else {
        // Has to be marked before Update next runs, or the silent source would be reclaimed during
        // its delay; DelayedPlay removes the mark.
        m->strongWaiting_.push_back(_sourceStrong);
        m->StartCoroutine(m->DelayedPlay(_sourceStrong, clip, sound, delayTime, true));
    }
}

// Null means there is no world. Without a manager or a clip the caller still gets a source, just
// one that is not playing. It belongs to neither the effect ring nor the strong lists, so
// StopEffectSound and StopAllSound do not reach it.
AudioSource* SoundManager::CreateAudioSource(EffectSound sound) {
    if (!engine::World::CurrentOrNull()) return nullptr;  // no scene to put the object in
    GameObject* object = GameObject::Create(std::string(EffectSoundName(sound)));
    AudioSource* source = NewSource(object, effectSound);
    SoundManager* m = Manager();
    if (!m) return source;
    ClipPtr clip = m->EffectClip(sound);
    source->SetClip(clip);
    source->mute = GetMuteSound();
    if (clip) {
        source->Play();
        TraceSound(sound, false);
    }
    return source;
}

void SoundManager::StopEffectSound(EffectSound sound) {
    SoundManager* m = Manager();
    if (!m) return;
    const auto it = m->effectSoundDic.find(sound);
    // Looks only in the cache and never loads: without a cached clip there is nothing to compare
    // the sources with.
    if (it == m->effectSoundDic.end() || !it->second) return;
    engine::Trace::Event("sound.stop", {{"name", std::string(EffectSoundName(sound))}});
    for (const auto& source : m->soundSourceList)
        if (source && source->clip() == it->second && source->isPlaying()) source->Stop();
}

void SoundManager::StopAllSound() {
    SoundManager* m = Manager();
    if (!m) return;
    for (const auto& source : m->soundSourceList)
        if (source) source->Stop();
}

void SoundManager::ClearStrongSound() {
    // Live sources go to the pool whether or not they have finished, and dead references are
    // dropped.
    for (const auto& source : _dicStrongUsedList)
        if (source) _dicStrongPool.push_back(source);
    _dicStrongUsedList.clear();
    strongWaiting_.clear();
}

// ---- mute ---------------------------------------------------------------------------------

bool SoundManager::GetMuteBgm() {
    return MuteKey(kBgmMute);
}

bool SoundManager::GetMuteSound() {
    return MuteKey(kSoundMute);
}

void SoundManager::SetMuteBgm(bool mute) {
    SetMuteKey(kBgmMute, mute);
    // Unmuting starts nothing by itself; music returns with the next PlayBGM.
    if (mute) StopBGM_immediate();
}

void SoundManager::SetMuteSound(bool mute) {
    SetMuteKey(kSoundMute, mute);
    if (mute) StopAllSound();
}

bool SoundManager::SetToggleBgm() {
    SetMuteBgm(!GetMuteBgm());
    // Reads the stored choice back, so the caller gets what the preferences now hold.
    return GetMuteBgm();
}

bool SoundManager::SetToggleSound() {
    SetMuteSound(!GetMuteSound());
    return GetMuteSound();
}

// ---- pre-loading --------------------------------------------------------------------------

void SoundManager::InitPool() {
    SoundManager* m = Manager();
    if (!m) return;
    // Emptied first, so the cache does not pile up clips from stage to stage, and loads that
    // failed earlier get another try. A sound outside the sets below is still loaded when first
    // played.
    m->ClearEffectSoundDic();
    InitNormalPool(*m);
    InitMissionPool(*m);
    InitCandyPool(*m);
}

void SoundManager::InitNormalPool(SoundManager& manager) {
    using enum EffectSound;
    static const EffectSound common[] = {sound_block_basic_del_1,
                                         sound_ui_click,
                                         sound_ui_block_gain,
                                         sound_ui_block_gain_ok,
                                         sound_ui_star_on,
                                         sound_block_bomb_use,
                                         sound_block_firecracker_use,
                                         sound_block_squeezer_use,
                                         sound_block_mix_special,
                                         sound_block_ladybug_fly,
                                         sound_block_del_2,
                                         sound_block_del_3,
                                         sound_block_del_4,
                                         sound_block_del_5,
                                         sound_ui_lobby_star_stamp1,
                                         sound_ui_lobby_star_stamp2,
                                         sound_ui_lobby_star_stamp3,
                                         sound_block_squeezer_use2,
                                         sound_block_no_use};
    for (EffectSound sound : GetValueList(common))
        manager.CreatePool(sound);
    // Depends on the stage hook being set by now; without it the boss sounds are not pre-loaded.
    // They may overlap with the mission table, as sound_block_freeze does, and CreatePool skips
    // the repeat.
    if (IsBossStage()) {
        static const EffectSound boss[] = {sound_obj_guardian_appear,    sound_obj_guardian_eat1,
                                           sound_obj_guardian_defence_1, sound_obj_guardian_defence_2,
                                           sound_obj_guardian_attack_1,  sound_block_freeze};
        for (EffectSound sound : GetValueList(boss))
            manager.CreatePool(sound);
    }
}

void SoundManager::InitMissionPool(SoundManager& manager) {
    using enum CandyType;
    using S = EffectSound;
    // Each row pairs piece kinds with the sounds they need. A sound may stand in several rows, as
    // sound_block_glass_del does for CandyType_GlassCup and CandyType_Oven; it is loaded once.
    static const CandySoundTable table = {
        {{CandyType_RescueCandy, CandyType_RescueCandyInCage}, {S::sound_block_bird_del}},
        {{CandyType_Twice}, {S::sound_block_x2}},
        {{CandyType_Octopus}, {S::sound_block_octocannon_damage, S::sound_block_octocannon_shot}},
        {{CandyType_Box, static_cast<CandyType>(151), static_cast<CandyType>(152),
          static_cast<CandyType>(153)},
         {S::sound_block_chest2, S::sound_block_chest}},
        {{CandyType_BeachVolleyball}, {S::sound_block_orageball}},
        {{CandyType_CanBoxMission}, {S::sound_block_lemon, S::sound_block_lemon_del}},
        {{CandyType_Clam}, {S::sound_block_plants, S::sound_block_plants_del}},
        {{CandyType_BigFiveColorMission}, {S::sound_block_pudding, S::sound_block_pudding_del}},
        {{CandyType_GlassCup}, {S::sound_block_glass, S::sound_block_glass_del}},
        {{CandyType_Oven}, {S::sound_block_oven_del, S::sound_block_glass_del}},
        {{CandyType_PopcornBox}, {S::sound_block_popcorn}},
        {{CandyType_Rock}, {S::sound_block_rock_del}},
        {{CandyType_Windmill}, {S::sound_block_pinwheel, S::sound_block_pinwheel_del}},
        {{CandyType_CanBox}, {S::sound_block_lemon, S::sound_block_lemon_del}},
        {{CandyType_Monster_SnowMan}, {S::sound_block_yeti_attack}},
        {{CandyType_BigFiveColor}, {S::sound_block_pudding, S::sound_block_pudding_del}},
        {{CandyType_Jewel}, {S::sound_block_jewel_del}},
        {{CandyType_Honey}, {S::sound_block_honey_dmg1, S::sound_block_honey_del}},
        {{CandyType_HotAirBalloon}, {S::sound_block_airballoon1, S::sound_block_airballoon2}},
        {{CandyType_Pierrot}, {S::sound_block_pierrot1, S::sound_block_pierrot2}},
        {{CandyType_Bamboo}, {S::sound_block_amboo1, S::sound_block_amboo2}},
        {{CandyType_NewSnowman}, {S::sound_block_snowman, S::sound_block_freeze}},
        {{CandyType_BadBlock}, {S::sound_block_spoiled1, S::sound_block_spoiled2}},
        {{CandyType_Flower},
         {S::sound_block_bud1, S::sound_block_bud2, S::sound_block_bud3, S::sound_block_bud3_fly}},
        {{CandyType_StandColor}, {S::sound_block_stand}},
        {{CandyType_Carrot}, {S::sound_block_pot1, S::sound_block_pot2}},
        {{CandyType_Cheese}, {S::sound_block_cheese1, S::sound_block_cheese2}},
        {{CandyType_Pumpkin}, {S::sound_block_lantern1, S::sound_block_lantern2}},
    };
    CandyTypeEffectSoundPoolInit(manager, table);
}

void SoundManager::CandyTypeEffectSoundPoolInit(SoundManager& manager, const CandySoundTable& table) {
    for (const auto& [kinds, sounds] : table) {
        // One possible kind is enough to load the whole row: if only CandyType_RescueCandyInCage
        // can appear, its row still counts. With the hook unset no kind is possible, and no row is
        // loaded.
        const bool possible = std::any_of(kinds.begin(), kinds.end(), IsPossible);
        if (!possible) continue;
        for (EffectSound sound : sounds)
            manager.CreatePool(sound);
    }
}

void SoundManager::InitCandyPool(SoundManager& manager) {
    const auto& q = Queries();
    if (!q.getPhaseInfo) return;
    // Phases are asked for from 0 upwards with no upper bound, so the hook has to return null past
    // the last phase to end the loop.
    for (int phase = 0;; ++phase) {
        const PhaseInfo* info = q.getPhaseInfo(phase);
        if (!info) break;
        if (info->GetBigMonsterMatrixVec().empty()) continue;
        // Each phase with a non-empty matrix asks for these two again; after the first, CreatePool
        // returns without loading.
        manager.CreatePool(EffectSound::sound_block_prison_unlock);
        manager.CreatePool(EffectSound::sound_block_prison_break_2);
    }
}
