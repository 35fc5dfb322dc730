/*
 * Runs a nest of four eggs from set-up to removal. An egg piece that is hit calls StartDamage and
 * then StartOff, which sends a bird off, swaps the piece for one that ignores hits and, once no
 * egg is whole, starts one of two endings. A goal nest is removed by a delayed call, any other by
 * the completion of its finish animation. Beside this, a coroutine wiggles whole eggs; a static
 * flag shared by the nests lets one of them wiggle at a time.
 */
#include "pieces/BigMonsterNode.h"

#include <utility>
#include <vector>

#include "board/GenerateCandyData.h"
#include "board/IngameObjectFileName.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/EffectManager.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "fx/SpineVolatile.h"
#include "pieces/ShadowCandy.h"

namespace {

// Higher than the 60 of a raised nest's eggs and the 64 of the closing effect.
constexpr int kBirdSortingOrder = 90;
constexpr float kBirdShadowHeight = 300.0f;
constexpr int kEffectSortingOrder = 64;
constexpr int kNinePhaseRows = 9;
// The eggs in the order a hit visits them, as (row offset, column offset).
constexpr std::array<std::pair<int, int>, 4> kVisitOrder = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};

engine::Random& Random() {
    return engine::World::Current().random();
}

}  // namespace

BigMonsterNode::BigMonsterNode() : BigCandy2x2(CandyType::CandyType_BigMonster) {}

void BigMonsterNode::SetBigCandyNode(const CandyMatrix& cell) {
    BigCandy2x2::SetBigCandyNode(cell);
    _offCount = 0;
    _bigBigBalloonDamageFour = true;
    if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get()) {
        skeleton->state().SetAnimation(0, _animationName_NestIdle, true);
        // The callback goes through a Ref and tests it, so a completion that finds no nest does
        // nothing.
        const engine::Ref<BigMonsterNode> self(this);
        _nestListener = skeleton->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            if (BigMonsterNode* nest = self.get()) nest->OnEndedNestAnimation(entry.animationName());
        });
    }
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            engine::GameObject* anchor = GetCellAnchor(i, j);
            // An egg that is already loaded is kept, so a repeated set-up does not stack a second
            // one on the anchor.
            if (!anchor || _arrOnImage[i][j]) continue;
            engine::GameObject* egg = FxPool::LoadSpineObject(IngameObjectFileName::cCandyName_Egg, anchor);
            auto* skeleton = egg ? egg->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
            if (!skeleton) continue;
            skeleton->state().SetAnimation(0, _animationName_EggIdle, true);
            _arrOnImage[i][j] = skeleton;
        }
    }
    // Must follow the egg loading, since the override sets the order on the eggs it finds in
    // _arrOnImage.
    SetBigCandyDepth(CandyDepth::Normal);
    _idleTime = Now() + kWiggleWait;
    _eggIdle = StartCoroutine(EggIdle());
    RefreshMark();
}

void BigMonsterNode::SetBigCandyDepth(CandyDepth depth) {
    BigCandy2x2::SetBigCandyDepth(depth);
    for (const auto& line : _arrOnImage)
        for (const auto& egg : line)
            if (egg)
                if (auto* renderer = egg->gameObject()->GetComponent<engine::anim::MeshRenderer>())
                    renderer->sortingOrder = depth == CandyDepth::Normal ? 2 : 60;
}

void BigMonsterNode::StartDamage(int /*rootCandyIndex*/) {
    // StartOff sets _isPlayingAnimation when the ending begins. Without this test a late hit would
    // replace "nest_finish" on track 0, and the completion that removes the nest would not come.
    if (!_isPlayingAnimation) PlayAnimation(_animationName_NestDamage, false, _animationName_NestIdle);
    for (const auto& [i, j] : kVisitOrder) {
        // With the egg at (0, 1) broken, only (0, 0) flinches, even when both eggs of the next row
        // are whole.
        if (_onOffIndexVec[i][j] != Whole) break;
        if (engine::anim::SkeletonAnimation* egg = _arrOnImage[i][j].get()) {
            egg->state().SetAnimation(0, _animationName_EggDamage, false);
            egg->state().AddAnimation(0, _animationName_EggIdle, true, 0.0f);
        }
    }
}

void BigMonsterNode::StartOff(int row, int column) {
    if (!IsContainPos(row, column)) return;
    // The check above keeps both offsets at 0 or 1: with the main cell at (3, 4), the cell (4, 4)
    // is entry [1][0].
    _onOffIndexVec[row - _row][column - _column] = Breaking;
    StageManager* manager = StageManager::PeekInstance();
    EffectManager* effects = EffectManager::GetInstance();
    bool anyWhole = false;
    for (const auto& [i, j] : kVisitOrder) {
        // The loop runs through all four eggs without an early exit, so anyWhole also counts whole
        // eggs that come after the breaking one.
        if (_onOffIndexVec[i][j] == Whole) anyWhole = true;
        if (_onOffIndexVec[i][j] != Breaking) continue;
        engine::GameObject* anchor = GetCellAnchor(i, j);
        // This call also sets _scale, which the flight's mirroring below reads, so it has to come
        // first.
        const std::string bird = GetFlyBirdAnimationName(row);
        if (effects && anchor) {
            if (SpineVolatile* flight =
                    effects->StartVolatileSpine(IngameObjectFileName::cCandyName_Bird, bird, "default",
                                                anchor->position(), nullptr, 0.0f, true)) {
                flight->gameObject()->SetLocalScale({_scale, 1.0f, 1.0f});
                if (auto* renderer =
                        flight->gameObject()->GetComponentInChildren<engine::anim::MeshRenderer>())
                    renderer->sortingOrder = kBirdSortingOrder;
                // The bird's shadow follows its shadow bone and goes back to its pool with it.
                if (ShadowCandy* shadow =
                        ShadowCandy::CreateBard(flight->gameObject(), kBirdShadowHeight,
                                                flight->skeletonAnimation(), GetShadowBone(bird))) {
                    const engine::Ref<ShadowCandy> held(shadow);
                    flight->SetShadow([held] {
                        if (ShadowCandy* own = held.get()) own->Release();
                    });
                }
            }
        }
        if (engine::anim::SkeletonAnimation* egg = _arrOnImage[i][j].get()) {
            egg->state().SetAnimation(0, _animationName_EggBroken, false);
            if (effects) {
                // The shell effects take the nest's current drawing order, so they stay level with
                // it when its depth changes; 2 is the order for Normal.
                const int order = _meshRender ? _meshRender->sortingOrder : 2;
                effects->PlayPoolEffect(EffectType::nest_egg_effect_01, egg->gameObject(),
                                        {0.0f, 0.0f, -0.5f}, "", order);
                effects->PlayPoolEffect(EffectType::nest_egg_effect_02, egg->gameObject(),
                                        {0.0f, 0.0f, -1.0f}, "", order);
            }
        }
        // Marked before the board calls below, so that another pass over the eggs would not break
        // this one twice.
        _onOffIndexVec[i][j] = Broken;
        SoundManager::PlayEffectSound(EffectSound::sound_block_prison_unlock);
        ++_offCount;
        if (manager) {
            const int r = _row + i;
            const int c = _column + j;
            // The egg piece has to leave before its successor can take the cell.
            manager->RemoveCandy(r, c, false, true, true);
            GenerateCandyData empty;
            // SetData takes the column before the row, the reverse of the board calls around it.
            empty.SetData(CandyType::CandyType_BigMonsterEggNull, ColorType::ColorType_None, c, r);
            manager->AppearCandy(manager->GetPhaseIndex(), r, c, empty, true);
        }
    }
    RefreshMark();
    if (anyWhole) return;
    _isPlayingAnimation = true;
    if (manager && manager->IsMissionCandyTypeSet(static_cast<int>(_candyType))) {
        // Raises the count of pending collect animations; OnFinishedCollectAnimation lowers it
        // again, so the two calls must stay paired.
        manager->AddCollectAnimationCount(1);
        PlayAnimation(_animationName_NestBrokenFly, false);
        const engine::Ref<BigMonsterNode> self(this);
        _collectInvoke = Invoke(kCollectDelay, [self] {
            if (BigMonsterNode* nest = self.get()) nest->OnDelayNestCollect();
        });
        SoundManager::PlayStrongEffectSound(EffectSound::sound_block_prison_break_2);
        return;
    }
    // Its completion reaches OnEndedNestAnimation through the listener added at set-up, and that
    // is what removes the nest on this path.
    PlayAnimation(_animationName_NestFinish, false);
    if (effects && _skeletonAnimation && gameObject()->parent())
        effects->PlayPoolEffect(EffectType::nest_egg_effect_03, gameObject()->parent(),
                                _skeletonAnimation->gameObject()->position(), "", kEffectSortingOrder, true);
}

void BigMonsterNode::OnEndedNestAnimation(const std::string& name) {
    // The listener hears every completed animation of the nest, so others are filtered out by
    // name. A negative row means the block has been removed already.
    if (name != _animationName_NestFinish || _row < 0) return;
    _isPlayingAnimation = false;
    const int row = _row;
    const int column = _column;
    Hide();
    AfterMonsterRemoveAnimation(row, column);
    if (_eggIdle.IsRunning()) StopCoroutine(_eggIdle);
}

void BigMonsterNode::OnDelayNestCollect() {
    _collectInvoke = 0;
    if (_row < 0) return;
    // Raises the nest and its eggs above the board's normal order before the effect plays.
    SetBigCandyDepth(CandyDepth::Fly);
    if (EffectManager* effects = EffectManager::GetInstance();
        effects && _skeletonAnimation && gameObject()->parent())
        effects->PlayPoolEffect(EffectType::nest_egg_effect_03, gameObject()->parent(),
                                _skeletonAnimation->gameObject()->position(), "", kEffectSortingOrder, true);
    // The row and column are handed over here because the removal resets them to -10.
    AfterMonsterRemoveAnimation(_row, _column);
    OnFinishedCollectAnimation();
}

void BigMonsterNode::OnFinishedCollectAnimation() {
    _isPlayingAnimation = false;
    Hide();
    if (_eggIdle.IsRunning()) StopCoroutine(_eggIdle);
    StageManager* manager = StageManager::PeekInstance();
    if (manager && manager->GetCurPhaseState()) {
        manager->SetLastUpdated(true);
        manager->ReduceCollectAnimationCount(1);
    }
}

// Picks front views for the two rows at either end of the board and mostly side views between
// them. Besides returning the name it sets _scale and advances the pick state, so it is not a
// plain query. Without a board it returns the first front view and leaves _scale alone.
std::string BigMonsterNode::GetFlyBirdAnimationName(int row) {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!board) return _animName_BirdFront[0];
    const int rows = board->GetCandyRowCount();
    const auto front = [this] {
        // The first pick is random; after that the two front views alternate.
        _frontIndex = _frontIndex < 0 ? Random().Range(0, 2) : (_frontIndex + 1) % 2;
        return _animName_BirdFront[static_cast<size_t>(_frontIndex)];
    };
    if (row == 0 || row == 1) {
        _scale = 1.0f;
        return front();
    }
    if (row >= rows - 2) {
        _scale = -1.0f;
        return front();
    }
    // A weighted draw in which each result adds to its own weight. The weights start at 1 and 1;
    // after one unmirrored bird they are 2 and 1, so a draw of 0 or 1 out of 0 to 2 gives
    // unmirrored again.
    const int a = Random().Range(0, _arrMidScaleCount[0] + _arrMidScaleCount[1]);
    if (a < _arrMidScaleCount[0]) {
        _scale = 1.0f;
        ++_arrMidScaleCount[0];
    } else {
        _scale = -1.0f;
        ++_arrMidScaleCount[1];
    }
    // Starts at 0 or 1, then moves on by 1 or 2, so the same view does not come twice running.
    // From 4 it goes to 5, or to 6, which wraps to 0.
    _sideIndex = _sideIndex < 0 ? Random().Range(0, 2) : _sideIndex + Random().Range(1, 3);
    if (_sideIndex > 5) _sideIndex = 0;
    if (rows == kNinePhaseRows && (row == 2 || row == 6)) {
        if (_sideIndex <= 1) return "bird_front_2";
        // The narrowed index is stored, so the next pick moves on from it: 3 becomes 1
        // ("bird_side_2"), and the next step leads to 2 or 3.
        _sideIndex = _sideIndex <= 3 ? 1 : 4;
    }
    return _animName_BirdSide[static_cast<size_t>(_sideIndex)];
}

// The name and bone arrays run in parallel and must keep the same order: "bird_side_5" has index 4
// and gets "bird_side_shadow_1".
std::string BigMonsterNode::GetShadowBone(const std::string& animationName) const {
    std::string bone;
    for (size_t i = 0; i < _animName_BirdFront.size(); ++i)
        if (_animName_BirdFront[i] == animationName) bone = _shadowBirdFront[i];
    for (size_t i = 0; i < _animName_BirdSide.size(); ++i)
        if (_animName_BirdSide[i] == animationName) bone = _shadowBirdSide[i];
    return bone;
}

engine::Vector3 BigMonsterNode::GetEggPosition(int row, int column) const {
    // A removed nest contains no cell, so it answers with its own position as well.
    if (!IsContainPos(row, column)) return gameObject()->position();
    const engine::GameObject* anchor = GetCellAnchor(row - _row, column - _column);
    return anchor ? anchor->position() : gameObject()->position();
}

int BigMonsterNode::GetEggState(int rowOffset, int columnOffset) const {
    if (rowOffset < 0 || rowOffset > 1 || columnOffset < 0 || columnOffset > 1) return -1;
    return _onOffIndexVec[static_cast<size_t>(rowOffset)][static_cast<size_t>(columnOffset)];
}

engine::anim::SkeletonAnimation* BigMonsterNode::GetEggSkeleton(int rowOffset, int columnOffset) const {
    if (rowOffset < 0 || rowOffset > 1 || columnOffset < 0 || columnOffset > 1) return nullptr;
    return _arrOnImage[static_cast<size_t>(rowOffset)][static_cast<size_t>(columnOffset)].get();
}

std::string BigMonsterNode::GetStateMark() const {
    int whole = 0;
    for (const auto& line : _onOffIndexVec)
        for (const int state : line)
            whole += state == Whole ? 1 : 0;
    // The row is negative before set-up too, but _offCount is then -1, so only a removed nest with
    // broken eggs gets an empty mark.
    return _row < 0 && _offCount > 0 ? std::string() : "nest " + std::to_string(whole);
}

void BigMonsterNode::DataReset() {
    _onOffIndexVec = {{{Whole, Whole}, {Whole, Whole}}};
    // The shared flag is cleared only by the nest that holds it; otherwise a second nest could
    // start while another still wiggles.
    if (_wiggling) _idlePlay = false;
    _wiggling = false;
}

// If the flag stayed set, the EggIdle loops of the remaining nests would wait for it forever.
void BigMonsterNode::OnDisable() {
    // A nest that goes while its egg wiggles hands the wiggle on.
    if (_wiggling) _idlePlay = false;
    _wiggling = false;
}

engine::Routine BigMonsterNode::EggIdle() {
    while (true) {
        co_await engine::WaitFrame();
        // No wait lies between this test and the claim below, so two nests cannot both take the
        // flag.
        if (Now() < _idleTime || _idlePlay) continue;
        _idlePlay = true;
        _wiggling = true;
        std::vector<std::pair<int, int>> whole;
        for (const auto& [i, j] : kVisitOrder)
            if (_onOffIndexVec[i][j] == Whole) whole.emplace_back(i, j);
        if (!whole.empty()) {
            const auto [i, j] = whole[static_cast<size_t>(Random().Range(0, static_cast<int>(whole.size())))];
            const engine::Vector3 direction = Random().Range(0, 2) == 0 ? engine::Vector3{0.0f, 2.0f, 0.0f}
                                                                        : engine::Vector3{2.0f, 0.0f, 0.0f};
            engine::anim::SkeletonAnimation* egg = _arrOnImage[i][j].get();
            // With no egg to move, the turn ends at once and the flag is released below.
            if (egg) co_await Wiggle(egg->gameObject(), direction);
        }
        onFinishEggIdle();
    }
}

engine::Routine BigMonsterNode::Wiggle(engine::GameObject* egg, engine::Vector3 direction) {
    const engine::Ref<engine::GameObject> object(egg);
    const engine::Vector3 start = egg->localPosition();
    float elapsed = 0.0f;
    while (elapsed < kWiggleTime) {
        co_await engine::WaitFrame();
        elapsed += engine::Time::unscaledDeltaTime();
        // The egg can disappear during the wait above, so it is tested again after each frame.
        if (!object) co_return;
        // Capped at 1 so that a long last frame does not run past the end of the curve.
        const float t = std::min(elapsed / kWiggleTime, 1.0f);
        const float eased = t * t;
        // The cubic curve from the start back to it through start + d and start - d.
        const float k = 3.0f * eased * (1.0f - eased) * (1.0f - 2.0f * eased);
        // At 0.25 s t is 0.5, eased 0.25 and k 0.28125, so a direction of 2 moves the egg by
        // 0.5625. k falls to 0 at eased 0.5, then turns negative for the swing to the other side.
        object->SetLocalPosition(start + direction * k);
    }
    if (object) object->SetLocalPosition(start);
}

void BigMonsterNode::onFinishEggIdle() {
    _idlePlay = false;
    _wiggling = false;
    // The wait counts from the end of a wiggle, which gives other nests a chance at the flag.
    _idleTime = Now() + kWiggleWait;
}
