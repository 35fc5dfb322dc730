/*
 * Drives SoundManager frame by frame in a hand-stepped world, with a null audio backend that
 * records each clip start instead of making sound. A test calls the static play and stop
 * functions, steps the world, then checks the sources, the backend's list of plays and the
 * manager's static tables. Music moves between two sources so that one can fade while the other
 * plays, short effects share ten rotating sources, and strong effects take theirs from a pool.
 * Preferences, stage queries, play counts and the backend are global, so each test has to set them
 * up before it asks for the manager and put them back afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "core/LocalData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "social/ChampionsLeagueData.h"
#include "tests/support/TempFolder.h"

using engine::World;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::NullAudioBackend;
using engine::io::PreferenceStore;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // The preference file lives in the test's own folder, so mute choices saved by one test cannot
    // reach another. The backend, statics and queries are replaced before GetInstance, so the
    // manager starts from them.
    void SetUp() override {
        PreferenceStore::ResetForTests(folder / "prefs.json");
        backend = &AudioSystem::UseNull();
        SoundManager::ResetStatics();
        SoundManager::SetStageQueries({});
        SoundManager::SetSoundLoader({});
        // One frame lasts 0.02 s, so 50 steps make a second; the frame counts in the tests below
        // rest on that.
        world = std::make_unique<World>(engine::WorldOptions{true, 0.02f, 7});
        manager = SoundManager::GetInstance();
        world->Step();  // the sources are set up before the manager's first frame
    }
    // The world goes first, so its objects are destroyed while the backend and stage queries they
    // ran with are still in place. The globals are put back after that.
    void TearDown() override {
        world.reset();
        LocalData::championsData.reset();
        SoundManager::SetStageQueries({});
        AudioSystem::UseNull();
        PreferenceStore::ResetForTests();
    }

    // The clip names started on the backend since the last call.
    std::vector<std::string> Started() {
        std::vector<std::string> names;
        for (const auto& play : backend->plays())
            names.push_back(play.clip);
        // Clearing makes each call report a fresh stretch of time. A test that wants to ignore
        // earlier sounds has to call this, or ClearPlays, before the part it checks.
        backend->ClearPlays();
        return names;
    }

    // The two raw pointers own nothing: the backend belongs to AudioSystem, and the manager is the
    // one handed out by GetInstance. Neither may be used once TearDown has run.
    testsupport::TempFolder folder{"sound_manager"};
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<World> world;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, MusicFadesOutInAboutASecondAndANewTrackPlaysAtOnce) {
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    // Taken before the stop, because the two sources change roles there: this one becomes
    // stopBgmSourceNow(), and bgmSourceNow() then gives the other.
    AudioSource* playing = manager->bgmSourceNow();
    ASSERT_TRUE(playing && playing->isPlaying());
    EXPECT_FLOAT_EQ(playing->volume, 0.55f);
    EXPECT_TRUE(playing->loop);

    SoundManager::StopBGM();
    EXPECT_EQ(manager->stopBgmSourceNow(), playing);
    std::vector<float> volumes;
    int stoppedAfter = -1;
    // The loop ends at the stop or after 80 frames (1.6 s). If the source never stops,
    // stoppedAfter stays -1 and the lower bound below fails.
    for (int frame = 1; frame <= 80 && stoppedAfter < 0; ++frame) {
        world->Step();
        volumes.push_back(playing->volume);
        if (!playing->isPlaying()) stoppedAfter = frame;
        // Frame 20 is 0.4 s into the fade. The new track must neither wait for the old one nor
        // disturb its volume.
        if (frame == 20) SoundManager::PlayBGM(BGMState::bgm_bonus_point, false, BGMState::None);
    }
    // Ten steps of 0.05 every 0.1 s: the source stops about a second after the request.
    EXPECT_GE(stoppedAfter, 50);
    // Ten waits of 0.1 s are 50 frames; the other six leave room for each wait ending on a whole
    // frame.
    EXPECT_LE(stoppedAfter, 56);
    // The volume may stay level between two steps but must not rise, as it would if the new
    // track's volume were set on the fading source.
    for (size_t i = 1; i < volumes.size(); ++i)
        EXPECT_LE(volumes[i], volumes[i - 1]);
    // Ten steps take 0.55 down to 0.05, which is where the source is cut; 1e-5 absorbs the float
    // error of the subtractions.
    EXPECT_LE(volumes.back(), 0.05f + 1e-5f);
    AudioSource* other = manager->bgmSourceNow();
    EXPECT_NE(other, playing);
    EXPECT_TRUE(other->isPlaying());  // started during the fade, at full music volume
    EXPECT_FLOAT_EQ(other->volume, 0.55f);
    EXPECT_EQ(SoundManager::lastPlayedBgm, BGMState::bgm_bonus_point);
}

TEST_F(SoundManagerTest, StoppingTwiceStillStopsTheMusicAndQueuedTracksDoNotRestartIt) {
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    world->RunFrames(5);
    SoundManager::StopBGM();
    // 15 frames are 0.3 s, so about 0.7 s of the first fade is left when the second stop arrives.
    world->RunFrames(15);
    SoundManager::StopBGM();  // while the first fade runs
    world->RunFrames(80);
    EXPECT_FALSE(manager->bgmSourceNow()->isPlaying());
    EXPECT_FALSE(manager->stopBgmSourceNow()->isPlaying());

    // A new track stopped while the old one still fades: neither plays on.
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    SoundManager::StopBGM();
    // After 0.2 s the old track is still fading, so the next start and stop leave both sources
    // with music to end. That is why both are checked.
    world->RunFrames(10);
    SoundManager::PlayBGM(BGMState::bgm_stage_normal_1, true, BGMState::None);
    SoundManager::StopBGM();
    world->RunFrames(80);
    EXPECT_FALSE(manager->bgmSourceNow()->isPlaying());
    EXPECT_FALSE(manager->stopBgmSourceNow()->isPlaying());

    // A track that ends by itself hands over to the next one, looping...
    backend->SetClipLength("bgm_bonus_point", 0.2f);
    // The third argument names the track to follow. The clip lasts 0.2 s, or 10 frames, so the 12
    // frames below leave two for the hand-over.
    SoundManager::PlayBGM(BGMState::bgm_bonus_point, false, BGMState::bgm_main);
    world->RunFrames(12);
    EXPECT_EQ(SoundManager::lastPlayedBgm, BGMState::bgm_main);
    EXPECT_TRUE(manager->bgmSourceNow()->isPlaying());
    EXPECT_TRUE(manager->bgmSourceNow()->loop);

    // ...but not once the music was asked to stop.
    SoundManager::PlayBGM(BGMState::bgm_bonus_point, false, BGMState::bgm_main);
    SoundManager::StopBGM();
    EXPECT_EQ(SoundManager::nextPlayedBgm, BGMState::None);
    // Long enough for the 0.2 s clip to end and a whole fade to pass, so a follow-up track would
    // have shown in lastPlayedBgm by now.
    world->RunFrames(80);
    EXPECT_EQ(SoundManager::lastPlayedBgm, BGMState::bgm_bonus_point);
    EXPECT_FALSE(manager->bgmSourceNow()->isPlaying());
    EXPECT_FALSE(manager->stopBgmSourceNow()->isPlaying());
}

TEST_F(SoundManagerTest, InGameTrackFollowsThePlayCounts) {
    // The counts stand in the row order of the play count table, and allowed is the full set of
    // tracks that may come up for them.
    struct Case {
        bool champions;
        std::vector<int> counts;
        std::set<BGMState> allowed;
    };
    // Of the three normal tracks the one with the highest count is left out, the first of them on
    // a tie: {1, 3, 3} drops normal_2, and {1, 1, 1} drops normal_1. The two champions tracks both
    // stay open at a gap of 1 (3 and 4), while gaps of 3 and 4 force the one played less.
    const std::vector<Case> cases = {
        {false, {1, 1, 1}, {BGMState::bgm_stage_normal_2, BGMState::bgm_stage_normal_3}},
        {false, {1, 3, 3}, {BGMState::bgm_stage_normal_1, BGMState::bgm_stage_normal_3}},
        {false, {5, 2, 9}, {BGMState::bgm_stage_normal_1, BGMState::bgm_stage_normal_2}},
        {true, {1, 4}, {BGMState::bgm_stage_champ_1}},
        {true, {6, 2}, {BGMState::bgm_stage_champ_2}},
        {true, {3, 4}, {BGMState::bgm_stage_champ_1, BGMState::bgm_stage_champ_2}},
    };
    LocalData::championsData = std::make_unique<ChampionsLeagueData>();
    for (const Case& c : cases) {
        std::set<BGMState> seen;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            // Picking raises a count and sets lastPlayedBgm, so without this reset one seed's pick
            // would affect the next.
            SoundManager::ResetStatics();
            world->random().Seed(seed);
            // Called for its effect, with the result dropped: the argument decides whether the
            // champions tracks are in use, and must agree with the table chosen below.
            LocalData::championsData->GetChampionsIngameMode(c.champions);
            auto& table =
                c.champions ? SoundManager::_championBGMPlayCount : SoundManager::_ingameBGMPlayCount;
            for (size_t i = 0; i < c.counts.size(); ++i)
                table[i].second = c.counts[i];
            SoundManager::PlayInGameBGM();
            const BGMState chosen = SoundManager::lastPlayedBgm;
            seen.insert(chosen);
            size_t index = 0;
            // The scan has no end check: it relies on the chosen track being in the table of the
            // current mode.
            while (table[index].first != chosen)
                ++index;
            // Compared with the count the case set, so a track counted twice fails as well as one
            // not counted.
            EXPECT_EQ(table[index].second, c.counts[index] + 1);
        }
        EXPECT_EQ(seen, c.allowed);  // every allowed track came up across the seeds, and nothing else
    }

    // A boss stage always plays the guardian track and counts nothing.
    StageInfo boss;
    boss.eGameMode = GameMode::GAMEMODE_KILLGUARDIAN;
    SoundManager::SetStageQueries({[&] { return &boss; }, {}, {}});
    // The guardian track below shows that the stage query set just before outlives this reset,
    // while the play counts go back to their starting values.
    SoundManager::ResetStatics();
    SoundManager::PlayInGameBGM();
    EXPECT_EQ(SoundManager::lastPlayedBgm, BGMState::bgm_stage_guardian);
    // The last case left champions mode on, so this is a count that an ordinary pick could have
    // raised. It still reads 1, its value after a reset.
    EXPECT_EQ(SoundManager::GetPlayCount(BGMState::bgm_stage_champ_1), 1);
}

TEST_F(SoundManagerTest, EffectsRotateOverTenSourcesOncePerFrame) {
    using enum EffectSound;
    // Eleven different sounds for ten sources. They have to differ, because a repeat within one
    // frame could be dropped and the rotation would not wrap.
    const EffectSound sounds[] = {sound_ui_click,     sound_ui_play,     sound_ui_stamp,
                                  sound_ui_scroll,    sound_ui_star_on,  sound_ui_continue,
                                  sound_ui_stageopen, sound_ui_stagetab, sound_ui_lack_turn,
                                  sound_ui_3buff,     sound_ui_chamstab};
    for (EffectSound s : sounds)
        SoundManager::PlayEffectSound(s, 0.0f);
    const auto& sources = manager->soundSources();
    ASSERT_EQ(sources.size(), 10u);
    // The eleventh sound cut the first one off and took its source.
    EXPECT_EQ(sources[0]->clip()->name, "sound_ui_chamstab");
    EXPECT_EQ(sources[1]->clip()->name, "sound_ui_play");
    // The index names the source to be used next: after 11 starts over 10 sources it is 1.
    EXPECT_EQ(manager->soundSourceIndex(), 1);
    EXPECT_EQ(backend->playingCount(), 10u);
    EXPECT_EQ(Started().size(), 11u);

    // The same sound twice in a frame starts once; in the next frame again, on the next source.
    SoundManager::PlayEffectSound(sound_ui_click, 0.0f);
    SoundManager::PlayEffectSound(sound_ui_click, 0.0f);
    world->Step();
    SoundManager::PlayEffectSound(sound_ui_click, 0.0f);
    EXPECT_EQ(Started(), (std::vector<std::string>{"sound_ui_click", "sound_ui_click"}));
    EXPECT_EQ(sources[1]->clip()->name, "sound_ui_click");
    EXPECT_EQ(sources[2]->clip()->name, "sound_ui_click");

    // ...also while the game's clock stands still.
    world->SetTimeScale(0.0f);
    SoundManager::PlayEffectSound(sound_ui_stamp, 0.0f);
    world->Step();
    // Scaled time has not moved since the first stamp, so a rule that compared it would drop this
    // call; the frame count has moved.
    SoundManager::PlayEffectSound(sound_ui_stamp, 0.0f);
    EXPECT_EQ(Started().size(), 2u);
    world->SetTimeScale(1.0f);

    // A delayed sound plays its own clip even when its source was handed on meanwhile.
    SoundManager::PlayEffectSound(sound_mission_fail, 0.5f);
    // Ten starts hand every source on once, including the one reserved for the delayed sound. The
    // sum gives ten different sounds, at offsets 0-3, 10-13, 20 and 21, so the once-per-frame rule
    // drops none.
    for (int i = 0; i < 10; ++i)
        SoundManager::PlayEffectSound(
            static_cast<EffectSound>(static_cast<int>(sound_block_del_2) + i % 4 + (i / 4) * 10), 0.0f);
    backend->ClearPlays();
    // 26 frames are 0.52 s, just past the 0.5 s delay.
    world->RunFrames(26);
    EXPECT_EQ(Started(), (std::vector<std::string>{"sound_mission_fail"}));

    // A missing clip plays nothing and stays missing; stopping a sound that never loaded is harmless.
    backend->MarkMissing("sound_ui_adreward");
    SoundManager::PlayEffectSound(sound_ui_adreward, 0.0f);
    SoundManager::StopEffectSound(sound_deco_unrock);
    EXPECT_TRUE(Started().empty());
    // Unlike sound_deco_unrock, this sound was started by the loop above, at i = 0.
    SoundManager::StopEffectSound(sound_block_del_2);
    SoundManager::StopAllSound();
    EXPECT_EQ(backend->playingCount(), 0u);
}

TEST_F(SoundManagerTest, StrongSoundsUsePooledSourcesThatReturnWhenDone) {
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_special, 0.0f);
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_special,
                                        0.0f);  // no once-per-frame rule
    // Both calls fall in the same frame with the same sound, and each gets its own source.
    EXPECT_EQ(SoundManager::_dicStrongUsedList.size(), 2u);
    EXPECT_EQ(Started().size(), 2u);
    // A delayed one keeps its source while it waits.
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_2bomb, 2.0f);
    // 51 frames are 1.02 s. The two sources of the finished clips are back in the pool, while the
    // third waits for its 2 s delay and still counts as used.
    world->RunFrames(51);  // the 1 s clips are over
    EXPECT_EQ(SoundManager::_dicStrongPool.size(), 2u);
    EXPECT_EQ(SoundManager::_dicStrongUsedList.size(), 1u);
    // Frame 101, or 2.02 s, is just past the delay, so the waiting clip has started and is still
    // running when the pool is cleared below.
    world->RunFrames(50);
    EXPECT_EQ(Started(), (std::vector<std::string>{"sound_block_mix_2bomb"}));
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_special, 0.0f);
    EXPECT_EQ(SoundManager::_dicStrongPool.size(), 1u);  // taken from the pool, not made
    manager->ClearStrongSound();
    // One source was waiting in the pool and two were in use, the late clip's and the new one's;
    // clearing brings all three together.
    EXPECT_EQ(SoundManager::_dicStrongPool.size(), 3u);
    EXPECT_TRUE(SoundManager::_dicStrongUsedList.empty());
}

TEST_F(SoundManagerTest, MuteChoicesHoldAcrossARestart) {
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    // The toggle returns the new state, so true means the music is now muted.
    EXPECT_TRUE(SoundManager::SetToggleBgm());
    EXPECT_FALSE(manager->bgmSourceNow()->isPlaying());  // muting stops the music at once
    SoundManager::SetMuteSound(true);

    // A restart: the store reads the file again.
    PreferenceStore::ResetForTests(folder / "prefs.json");
    // The test makes no save call, so these answers depend on the setters having written the
    // choice to the file themselves.
    EXPECT_TRUE(SoundManager::GetMuteBgm());
    EXPECT_TRUE(SoundManager::GetMuteSound());
    backend->ClearPlays();
    SoundManager::PlayBGM(BGMState::bgm_stage_normal_1, true, BGMState::None);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click, 0.0f);
    EXPECT_TRUE(backend->plays().empty());
    EXPECT_EQ(SoundManager::lastPlayedBgm, BGMState::bgm_stage_normal_1);  // kept for the unmute
    // A muted ordinary effect is not started at all, but a strong one is started with its source
    // muted, so it shows up in the backend's list.
    SoundManager::PlayStrongEffectSound(EffectSound::sound_ui_lack_turn, 0.0f);
    ASSERT_EQ(backend->plays().size(), 1u);
    EXPECT_TRUE(backend->plays()[0].mute);  // runs, silently
    AudioSource* own = SoundManager::CreateAudioSource(EffectSound::sound_block_squeezer_use);
    EXPECT_TRUE(own->mute);
    EXPECT_EQ(own->gameObject()->name(), "sound_block_squeezer_use");

    EXPECT_FALSE(SoundManager::SetToggleBgm());
    SoundManager::SetMuteSound(false);
    PreferenceStore::ResetForTests(folder / "prefs.json");
    EXPECT_FALSE(SoundManager::GetMuteBgm());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PreferenceStore::GetInt("SOUND_MUTE", -1), 0);
    SoundManager::PlayBGM(SoundManager::lastPlayedBgm, true, BGMState::None);
    EXPECT_TRUE(manager->bgmSourceNow()->isPlaying());
}

TEST_F(SoundManagerTest, PreloadFollowsTheStage) {
    StageInfo stage;
    PhaseInfo plain, nest;
    nest._bigMonsterMatrixVec.push_back(CandyMatrix{});
    std::vector<const PhaseInfo*> phases = {&plain};
    // The stage has flowers and no other queried candy. The phase query returns null past the last
    // phase, and it reads the vector by reference, so a phase added later is seen by the next
    // pre-load.
    SoundManager::SetStageQueries(
        {[&] { return &stage; }, [](CandyType t) { return t == CandyType::CandyType_Flower; },
         [&](int i) { return i < static_cast<int>(phases.size()) ? phases[i] : nullptr; }});
    // Cached by hand first, so its absence below shows that InitPool clears the cache before
    // filling it.
    manager->CreatePool(EffectSound::sound_deco_unrock);  // emptied by the pre-load
    SoundManager::InitPool();
    EXPECT_EQ(manager->effectSoundCacheSize(), 19u + 4u);
    EXPECT_TRUE(manager->IsEffectSoundCached(EffectSound::sound_block_bud3_fly));
    EXPECT_FALSE(manager->IsEffectSoundCached(EffectSound::sound_deco_unrock));

    stage.eGameMode = GameMode::GAMEMODE_KILLGUARDIAN;
    phases.push_back(&nest);
    SoundManager::InitPool();
    // 23 sounds become 31: the eight new ones come from the guardian mode and from the phase with
    // a big monster in it.
    EXPECT_EQ(manager->effectSoundCacheSize(), 19u + 6u + 4u + 2u);
    EXPECT_TRUE(manager->IsEffectSoundCached(EffectSound::sound_block_prison_break_2));
}

TEST_F(SoundManagerTest, TheTraceNamesWhatPlays) {
    engine::Trace::CaptureForTests(true);
    SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click, 0.0f);
    SoundManager::PlayStrongEffectSound(EffectSound::sound_stage_fail, 0.0f);
    // Taken before capturing is switched off again. The switch is global, so it is turned back
    // before the checks.
    const auto events = engine::Trace::TakeCaptured();
    engine::Trace::CaptureForTests(false);
    std::vector<std::string> lines;
    for (const auto& e : events)
        lines.push_back(e.value("ev", "") + ":" + e.value("name", ""));
    // A missing key reads as an empty string, so an incomplete event shows up here as a mismatch.
    // The order is that of the calls.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"bgm:bgm_main", "sound:sound_ui_click", "sound:sound_stage_fail"}));
}

TEST(EffectSoundTest, NamesMatchTheirMembers) {
    EXPECT_EQ(kEffectSoundCount, 140);
    EXPECT_EQ(EffectSoundName(EffectSound::sound_ui_click), "sound_ui_click");
    EXPECT_EQ(EffectSoundName(EffectSound::sound_ui_adreward), "sound_ui_adreward");
    // The fixed numbers hold the order of the enum: a member added or removed ahead of these two
    // shifts them and fails here.
    EXPECT_EQ(static_cast<int>(EffectSound::sound_ui_stamp), 30);
    EXPECT_EQ(static_cast<int>(EffectSound::sound_mission_fail), 123);
    EXPECT_EQ(EffectSoundFromName("sound_block_x2"), EffectSound::sound_block_x2);
    EXPECT_EQ(EffectSoundFromName("nope"), std::nullopt);
    // 140 equals the member count and is the first value without a name; it gives an empty string,
    // while an unknown name gives nullopt.
    EXPECT_EQ(EffectSoundName(static_cast<EffectSound>(140)), "");
    EXPECT_EQ(BGMStateName(BGMState::bgm_stage_normal_3), "bgm_stage_normal_3");
}

}  // namespace
