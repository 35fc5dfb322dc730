/*
 * Runs a cannon that stores hits and later turns plain candies into volleyballs. ActivateCandy
 * adds to _waitingActivateCount; at the hand-over OnShotOctopusList picks random targets for the
 * whole group and shares them out, ShotOctopus books them, and OnActivate launches one flying copy
 * per target. When a copy lands, OnFinishShot swaps the candy for the ball. Two counts in
 * StageManager span these steps: octopuses that have been hit, and shots still planned or in
 * flight. Whatever is added to them must be taken off again on each way out.
 */
#include "pieces/OctopusCandy.h"

#include <algorithm>
#include <random>
#include <utility>

#include "board/EndTurnActionManager.h"
#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageInfo.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/ConfigManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "missions/FinishInfo.h"
#include "pieces/OctopusFakeCandy.h"

namespace {

// Seconds from the hand-over to the launch.
constexpr float kLaunchDelay = 0.2f;

}  // namespace

// Hits charge the octopus instead of removing it, so it takes impact yet is not destroyable. As it
// is passable, a diving jack goes past it but does not land there.
OctopusCandy::OctopusCandy() : BlockerCandy(CandyType::CandyType_Octopus) {
    _isFixed = true;
    _isDestroyable = false;
    _isImpact = true;
    _isPassable = true;
    _isCanUsingIce = false;
}

void OctopusCandy::Awake() {
    BlockerCandy::Awake();
    // The skeleton is a child of its own, so that turning it (an inverted octopus) leaves the
    // piece's tile, collider and effects as they are.
    if (!GetSkeletonAnimation()) {
        const std::string asset = GetSkeletonName();
        engine::GameObject* spine = engine::GameObject::Create(asset, gameObject());
        spine->AddComponent<engine::anim::SkeletonAnimation>(asset);
    }
    LoadSpineCandy();
    SetCandyDepth(CandyDepth::Normal, -1.0f);
    if (engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation()) {
        // The listener holds a reference and not a bare pointer, so an event after the octopus is
        // gone finds null.
        const engine::Ref<OctopusCandy> self(this);
        _shotListener = skeleton->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            OctopusCandy* octopus = self.get();
            if (octopus && entry.animationName() == "shot") octopus->HidePowGather();
        });
    }
}

engine::Vector3 OctopusCandy::MouthPoint(float z) const {
    const engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    const engine::anim::Bone* bone = skeleton ? skeleton->skeleton().FindBone(kBoneName) : nullptr;
    if (!bone) return {0.0f, 0.0f, z};
    // Turning the skeleton half round mirrors x, so a bone at (30, 12) is at (-30, 12) on an
    // inverted octopus.
    return {_invert ? -bone->x : bone->x, bone->y, z};
}

void OctopusCandy::Play(const std::string& animation, bool loop, const std::string& next) {
    PlayAnimation(animation, loop, next);
    engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    if (!skeleton) return;
    // The track is set outright, so calling Play again with the same animation starts it over; a
    // next animation is queued behind it as a loop.
    skeleton->state().SetAnimation(0, animation, loop);
    if (!next.empty()) skeleton->state().AddAnimation(0, next, true, 0.0f);
}

void OctopusCandy::ShowPowGather() {
    const engine::Vector3 mouth = MouthPoint(-50.0f);
    EffectControl* effect = _effectPowGather.get();
    if (!effect) {
        // Kept by the octopus (not auto-removed): it is shown again at every charge and goes back
        // to the effect pool with the piece.
        effect = PlayEffectOn(EffectType::fx_octo_canon_00, mouth, GetSortOrder(), false);
        _effectPowGather = effect;
    }
    if (!effect) return;
    effect->gameObject()->SetLocalPosition(mouth);
    effect->SetSortLayer(GetSortOrder());
    effect->gameObject()->SetActive(true);
}

void OctopusCandy::HidePowGather() {
    if (EffectControl* effect = _effectPowGather.get()) effect->gameObject()->SetActive(false);
}

void OctopusCandy::Update() {
    EffectControl* effect = _effectPowGather.get();
    // The mouth moves with the skeleton, so a visible glow follows it each frame; a hidden one is
    // left alone and is placed again by ShowPowGather.
    if (!effect || !effect->gameObject()->activeSelf()) return;
    effect->gameObject()->SetLocalPosition(MouthPoint(-50.0f));
}

void OctopusCandy::DataReset() {
    // Nothing of a pooled octopus carries on: its hit mark leaves the count of hit octopuses.
    if (_damage) {
        if (StageManager* manager = StageManager::PeekInstance(); manager && manager->IsOctopusShot())
            manager->MinusOctopusShotCount(1);
    }
    if (EffectControl* effect = _effectPowGather.get()) {
        if (EffectManager* effects = EffectManager::PeekInstance())
            effects->ReturnObject(std::string(EffectTypeName(EffectType::fx_octo_canon_00)),
                                  effect->gameObject());
    }
    // The reference is dropped after the return, so the next charge asks for a new effect instead
    // of moving one the pool may have lent elsewhere.
    _effectPowGather.reset();
    BlockerCandy::DataReset();
    _waitingActivateCount = 0;
    _attackCount = 0;
    _sleeping = false;
    _sleepingAnim = false;
    _damage = false;
    _invert = false;
}

// Takes back what ActivateCandy stored, the hit mark with its share of the stage count and the
// number of hits; the sleeping state stays.
void OctopusCandy::DropCharge() {
    if (_damage) {
        if (StageManager* manager = StageManager::PeekInstance(); manager && manager->IsOctopusShot())
            manager->MinusOctopusShotCount(1);
    }
    _damage = false;
    _waitingActivateCount = 0;
}

void OctopusCandy::SetCandyData(const GenerateCandyData& data) {
    const auto index = static_cast<size_t>(GenerateCandyData::NewDataList::OctopusInvert);
    if (data.lstNewData.size() > index) _invert = data.lstNewData[index] == "1";
    BlockerCandy::SetCandyData(data);
}

void OctopusCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    Play(_sleeping ? "sleep" : "idle", true);
    // An inverted octopus faces the other way: its skeleton is turned half a turn about the
    // vertical axis (and back for a pooled one that is not).
    if (engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation())
        skeleton->gameObject()->SetLocalRotation(_invert ? engine::Quaternion::Euler(0.0f, 180.0f, 0.0f)
                                                         : engine::Quaternion::Identity());
}

std::string OctopusCandy::GetStateWord() const {
    return _sleeping ? std::to_string(_waitingActivateCount) + " zz" : "";
}

void OctopusCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    // Counted even while asleep, but a sleeping octopus shows no charge and takes no hit mark.
    ++_waitingActivateCount;
    if (_sleeping) return;
    Play("damage01", false, "damage02");
    ShowPowGather();
    // _damage lets each octopus count once: three hits make _waitingActivateCount 3 but raise the
    // stage's count by 1.
    if (!_damage) {
        if (StageManager* manager = StageManager::PeekInstance()) manager->AddOctopusShotCount(1);
        _damage = true;
    }
    SoundManager::PlayEffectSound(EffectSound::sound_block_octocannon_damage);
}

int OctopusCandy::GetSumWaitingActivateCount(const std::vector<engine::Ref<Candy>>& list) {
    int sum = 0;
    for (const engine::Ref<Candy>& ref : list)
        if (const auto* octopus = dynamic_cast<const OctopusCandy*>(ref.get()))
            sum += octopus->_waitingActivateCount;
    return sum;
}

void OctopusCandy::GetCandyList(const PhaseState& phase, std::vector<Candy*>* plain,
                                std::vector<Candy*>* balls) {
    // The fixed order, column by column, matters: the seeded choice depends on each candy's place
    // in the list.
    for (int column = 0; column < phase.GetEnableColumnMaxCount(); ++column) {
        for (int row = 0; row < phase.GetCandyRowCount(); ++row) {
            Candy* candy = phase.GetCandy(row, column);
            if (!candy) continue;
            if (candy->GetCandyType() == CandyType::CandyType_BeachVolleyball) {
                if (balls) balls->push_back(candy);
            } else if (candy->GetCandyType() == CandyType::CandyType_Color && !candy->IsLockState()) {
                if (plain) plain->push_back(candy);
            }
        }
    }
}

std::vector<Candy*> OctopusCandy::GetChoiceColoryCandy(const std::vector<Candy*>& list, int count,
                                                       unsigned seed) {
    // Gives each candy a random key and takes the smallest: keys 50, 10 and 30 for A, B and C with
    // count 2 choose B, then C. The same seed and list give the same choice, and a count above the
    // list's size returns the whole list.
    std::minstd_rand generator(seed);
    std::vector<std::pair<unsigned, Candy*>> keyed;
    keyed.reserve(list.size());
    for (Candy* candy : list)
        keyed.emplace_back(static_cast<unsigned>(generator()), candy);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Candy*> chosen;
    for (size_t i = 0; i < keyed.size() && static_cast<int>(i) < count; ++i)
        chosen.push_back(keyed[i].second);
    return chosen;
}

int OctopusCandy::GetMissionCount() {
    // Returned when volleyballs are no goal of the stage, which leaves the octopuses a wide
    // allowance.
    constexpr int kNoTarget = 99;
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || manager->GetStageInfo().GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN)
        return kNoTarget;
    const std::map<int, int> live = manager->GetLiveMissionState(Clear1Tag::COMPLETE1_BLOCKCOUNT);
    const auto it = live.find(static_cast<int>(CandyType::CandyType_BeachVolleyball));
    return it != live.end() ? it->second : kNoTarget;
}

bool OctopusCandy::BoardBusy() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return false;
    const EndTurnActionManager* actions = EndTurnActionManager::PeekInstance();
    return (actions && actions->IsPlayingSnowManAnimation()) || manager->IsDropingCandys() ||
           manager->IsFakeCandy() || manager->IsActivityCandys() || manager->IsActivateChain() ||
           manager->GetIsPlayingBossStateDieOrAttack();
}

void OctopusCandy::ShotOctopusList(std::vector<engine::Ref<Candy>> list) {
    StartCoroutine(OnShotOctopusList(std::move(list)));
}

engine::Routine OctopusCandy::OnShotOctopusList(std::vector<engine::Ref<Candy>> list) {
    const int sum = GetSumWaitingActivateCount(list);
    if (sum == 0) co_return;
    // Waits for the board to settle, since targets are chosen from the pieces lying there.
    while (BoardBusy())
        co_await engine::WaitFrame();
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) {
        if (manager) manager->MinusOctopusShotFakeCandyCount(manager->GetLiveOctopusShotFakeCandyCount());
        co_return;
    }
    std::vector<Candy*> plain;
    std::vector<Candy*> balls;
    GetCandyList(*phase, &plain, &balls);
    // The octopuses' own order of targets, seeded from the run's random source so runs repeat.
    const auto seed = static_cast<unsigned>(engine::World::Current().random().Range(0, 1000));
    std::vector<Candy*> choice = GetChoiceColoryCandy(plain, sum, seed);
    // Balls already on the board count against the goal: a goal value of 5 with 2 lying there
    // allows 3. If the hits sum to 4, the octopuses of this round go to sleep, as the round uses
    // up the allowance.
    int allowance = GetMissionCount() - static_cast<int>(balls.size());
    const bool sleep = allowance <= sum;
    for (const engine::Ref<Candy>& ref : list) {
        auto* octopus = dynamic_cast<OctopusCandy*>(ref.get());
        if (!octopus) continue;
        // Earlier octopuses take their share first: with 3 allowed and two hits on each of two
        // octopuses, the first gets 2 and the second 1. The lower bound of 0 covers more balls
        // than the goal needs.
        const int share = std::max(0, std::min(octopus->_waitingActivateCount, allowance));
        allowance -= share;
        // Too few plain candies cut the share further, and the targets handed out are erased so no
        // two octopuses aim at the same one.
        const auto take = std::min(static_cast<size_t>(share), choice.size());
        std::vector<Candy*> targets(choice.begin(), choice.begin() + static_cast<std::ptrdiff_t>(take));
        choice.erase(choice.begin(), choice.begin() + static_cast<std::ptrdiff_t>(take));
        octopus->ShotOctopus(std::move(targets), sleep);
        // The mark goes only after ShotOctopus has booked its shots, so the hit does not drop out
        // of the stage's counts before its shots are in them.
        if (octopus->_damage) {
            octopus->_damage = false;
            manager->MinusOctopusShotCount(1);
        }
    }
}

void OctopusCandy::ShotOctopus(std::vector<Candy*> targets, bool sleep) {
    _sleeping = sleep;
    std::vector<engine::Ref<Candy>> kept(targets.begin(), targets.end());
    // With no targets the octopus is not marked busy, yet OnActivate still runs to change the
    // animation and clear the hits.
    if (!kept.empty()) _isPlayingAnimation = true;
    _attackCount += static_cast<int>(kept.size());
    // Each booked shot is taken off once: when its copy lands, or in OnActivate if it never
    // leaves.
    if (StageManager* manager = StageManager::PeekInstance())
        manager->AddOctopusShotFakeCandyCount(static_cast<int>(kept.size()));
    StartCoroutine(OnActivate(kLaunchDelay, std::move(kept)));
}

engine::Routine OctopusCandy::OnActivate(float delay, std::vector<engine::Ref<Candy>> targets) {
    while (BoardBusy())
        co_await engine::WaitFrame();
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    if (targets.empty()) {
        if (_sleeping && !_sleepingAnim) {
            Play("sleep01", false, "sleep");
            _sleepingAnim = true;
        } else if (!_sleeping) {
            Play("idle", true);
        }
    } else {
        SoundManager::PlayEffectSound(EffectSound::sound_block_octocannon_shot);
        // _sleepingAnim lets the fall asleep play once; here it follows the shot.
        const bool fallAsleep = _sleeping && !_sleepingAnim;
        Play("shot", false, fallAsleep ? "sleep01" : "idle");
        if (fallAsleep) _sleepingAnim = true;
    }
    co_await engine::WaitSeconds(delay);
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) {
        if (manager) manager->MinusOctopusShotFakeCandyCount(_attackCount);
        _attackCount = 0;
        _waitingActivateCount = 0;
        _isPlayingAnimation = false;
        co_return;
    }
    const float unit = FakeCandy::WorldUnit();
    engine::World& world = engine::World::Current();
    // The swing point and the launch offset (x negated unless inverted) come from the settings.
    const OctopusCandyConfig& config = ConfigManager::GetOctopus();
    // For row 4, column 3 and a pow of 2 the swing point is row 2, column 5, or row 6, column 5
    // when inverted.
    const engine::Vector3 centre =
        phase->CandyWorldPosition(_invert ? _row + config.pow : _row - config.pow, _column + config.pow);
    const engine::Vector3 offset{_invert ? config.startPos.x : -config.startPos.x, config.startPos.y,
                                 config.startPos.z};
    const engine::Vector3 here = gameObject()->position();
    int launched = 0;
    for (const engine::Ref<Candy>& ref : targets) {
        Candy* target = ref.get();
        // Stops at the first target that has gone or left the board; it and the ones after it are
        // not launched, and their booking is withdrawn after the loop.
        if (!target || target->GetRow() < 0 || target->GetColumn() < 0) break;
        engine::Vector3 p2 = centre;
        p2.x += world.random().Range(-0.15f, 0.15f) * unit;
        p2.y += world.random().Range(-0.15f, 0.15f) * unit;
        const engine::Vector3 p4 = target->gameObject()->position();
        // The second control point is pushed away from the target by a tenth of the distance: from
        // x = 0 to a target at 5 it shifts by -0.5, besides the random spread.
        engine::Vector3 p3 = p2;
        p3.x += world.random().Range(-0.1f, 0.1f) * unit + 0.1f * (here.x - p4.x);
        p3.y += world.random().Range(-0.1f, 0.1f) * unit + 0.1f * (here.y - p4.y);
        OctopusFakeCandy* copy = OctopusFakeCandy::MakeFakeCandy();
        if (!copy) break;
        GenerateCandyData record;
        record.SetData(CandyType::CandyType_BeachVolleyball, ColorType::ColorType_None, _column, _row);
        copy->CopyData(record);
        copy->SliceFlyCandy();
        copy->gameObject()->SetLocalPosition(LocalPosition() + offset);
        // The flight can outlast the octopus. Then the landing callback only takes the shot off
        // the count and places no ball.
        const engine::Ref<OctopusCandy> self(this);
        copy->ShotOctopus(target, _invert, [self](FakeCandy* landed) {
            if (OctopusCandy* octopus = self.get()) {
                octopus->OnFinishShot(landed);
            } else if (StageManager* stage = StageManager::PeekInstance()) {
                stage->MinusOctopusShotFakeCandyCount(1);
            }
        });
        copy->Fly(copy->gameObject()->position(), p2, p3, p4);
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayPoolEffect(EffectType::fx_octo_canon_01, gameObject(),
                                    copy->gameObject()->position(), "", 100, true, true);
        // Compared with the booking after the loop: 3 booked and 1 launched withdraw 2.
        ++launched;
    }
    // Shots that could not leave are no longer planned.
    if (launched < _attackCount) manager->MinusOctopusShotFakeCandyCount(_attackCount - launched);
    _waitingActivateCount = 0;
    _attackCount = 0;
    _isPlayingAnimation = false;
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void OctopusCandy::OnFinishShot(FakeCandy* copy) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !copy) return;
    manager->MinusOctopusShotFakeCandyCount(1);
    const int row = copy->GetRow();
    const int column = copy->GetColumn();
    const GenerateCandyData record = copy->GetGenerateData();
    // The candy must leave before the ball appears, since both use the same cell.
    manager->RemoveCandy(row, column, false, false, true);
    if (!manager->IsOctopusShot()) manager->CandyAnimationFinished();
    Candy* ball = manager->AppearCandy(_curPhaseStateIndex, row, column, record, true);
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) {
        // Marks the cell and its four neighbours for an update, because the ball changes what they
        // border on.
        rules->SetMarkUpdate(row, column);
        rules->SetUpDownLeftRightMarkUpdate(row, column);
    }
    if (ball) {
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayPoolEffect(EffectType::fx_octo_canon_03, effects->gameObject(),
                                    ball->gameObject()->position(), "", 100, true, true);
    }
}
