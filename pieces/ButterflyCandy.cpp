/*
 * Turns an activation into shots at the neighbouring cells, a delayed removal of the piece itself
 * and the launch of a flying copy. ActivateCandy goes through ThreeActivateCandy with index -1,
 * while index 1 or higher skips the shots and sends only the copy. The piece hides at once, and
 * the copy, registered with the rule manager, carries on the flight to the target.
 */
#include "pieces/ButterflyCandy.h"

#include <cmath>

#include "board/CandyMatrix.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/IngameConstData.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "pieces/ButterflyFakeCandy.h"

ButterflyCandy::ButterflyCandy(CandyType type) : Candy(type) {
    _isFusion = true;
    _isTouch = true;
}

void ButterflyCandy::OnEnable() {
    _isMissionNotGo = true;
}

void ButterflyCandy::DataReset() {
    _isVisible = true;
    _animationName = _animNameIdle;
    Candy::DataReset();
}

void ButterflyCandy::PlayFly() {
    // The width and height fusions share one flight animation, and a type not named here flies
    // like the single butterfly. DataReset puts the idle name back.
    if (_candyType == CandyType::Fusion_WidthFlying || _candyType == CandyType::Fusion_HeightFlying)
        _animationName = _animNameFlyFork;
    else if (_candyType == CandyType::Fusion_FlyingBomb)
        _animationName = _animNameFlyBoom;
    else
        _animationName = _animNameFly;
}

void ButterflyCandy::ActivateCandy(ccFinishAnimation callback) {
    ThreeActivateCandy(-1, std::move(callback));
    // Has to follow the call, which sets the flag to true. Pieces activated straight through
    // ThreeActivateCandy keep it set.
    _isNotAddScore = false;
    SoundManager::PlayEffectSound(EffectSound::sound_block_ladybug_fly);
}

void ButterflyCandy::ThreeActivateCandy(int index, ccFinishAnimation callback) {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = CurrentPhaseState();
    if (!manager || !board) return;
    _isPlayingAnimation = true;
    _ccFinishAnimation = std::move(callback);
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    manager->AddActivityCandy(this);
    // Both -1 and 0 pass, so in a fusion of three the neighbours are shot at once and not three
    // times.
    if (index <= 0) {
        const int first = board->GetEnableColumnCount();
        const int end = board->GetEnableColumnMaxCount();
        int shot = -1;
        for (const CandyMatrix& offset : IngameConstData::clstButterLinkPos) {
            // Counted before any cell is skipped, so it stays the place in the link list. If the
            // first neighbour is outside the window, the second is still shot 1 and gets the right
            // effect.
            ++shot;
            const int row = _row + offset.row;
            const int column = _column + offset.column;
            if (row < 0 || row >= board->GetCandyRowCount() || column < first || column >= end) continue;
            Candy* candy = board->GetCandy(row, column);
            // An empty cell inside the window skips the piece tests but still gets the effect and
            // the delayed hit.
            if (candy) {
                if (candy->IsPlayingAnimation()) continue;
                // Taken before the reserve call, which may cost the piece its life. The raw
                // pointer is used again only once this Ref has been found to hold.
                const engine::Ref<Candy> target(candy);
                if (candy->CheckActivateCandyReserve(_index, true)) continue;
                if (!target || manager->IsActivateChain(candy->GetIndex()) || !candy->IsDestroyable())
                    continue;
            }
            PlaySpotShot(shot,
                         candy ? candy->gameObject()->position() : board->CandyWorldPosition(row, column));
            if (candy) {
                const engine::Vector3 from = gameObject()->localPosition();
                const engine::Vector3 to = candy->gameObject()->localPosition();
                const float length = std::hypot(to.x - from.x, to.y - from.y);
                // The push points away from the butterfly: an offset of (0, -80) gives (0, -1),
                // and a piece at the same spot gets no direction.
                const engine::Vector3 away =
                    length > 0.0f ? engine::Vector3{(to.x - from.x) / length, (to.y - from.y) / length, 0.0f}
                                  : engine::Vector3::Zero();
                candy->StartMoveBackAnimation1(away, from, kButterflyPow, 0.1f, [](Candy* pushed) {
                    if (pushed) pushed->OnFinishMoveBack();
                });
            }
            manager->AddDelayRemoveVec(_index, row, column, nullptr, kButterflyRemoveDelayTime, false, true);
        }
    }
    _isNotAddScore = true;
    // Due at 0.4 s against 0.2 s for the neighbours, so their hits come before the butterfly
    // leaves its cell.
    manager->AddDelayRemoveVec(_index, _row, _column, this, kOwnRemoveDelayTime, true, true);
    _isVisible = false;
    if (index <= 0)
        if (EffectManager* effects = EffectManager::GetInstance()) {
            engine::Vector3 at = gameObject()->position();
            at.z = kSpotShotZ;
            effects->PlayPoolEffect(EffectType::fx_ladybug_spotshot_001, effects->gameObject(), at, "", 100,
                                    true, true);
        }
    MakeFakeCandy(index >= 0, index);
}

void ButterflyCandy::PlaySpotShot(int shot, engine::Vector3 at) {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return;
    at.z = kSpotShotZ;
    // Left and right take the side shot, up and down the vertical one; the second of each pair
    // is turned half a turn.
    const EffectType type =
        shot < 2 ? EffectType::fx_Ladybug_startshot_LR : EffectType::fx_Ladybug_startshot_vertical;
    EffectControl* effect = effects->PlayPoolEffect(type, effects->gameObject(), at, "", 100, true, true);
    // Shots 0 to 3 thus show as side, side turned, vertical turned and vertical.
    if (effect && (shot == 1 || shot == 2)) effect->gameObject()->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
}

void ButterflyCandy::MakeFakeCandy(bool three, int index) {
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    const PhaseState* board = CurrentPhaseState();
    if (!rules || !board) return;
    // Chosen before the copy is registered, so the copy doesn't count as a flying butterfly in its
    // own search.
    const CandyMatrix target = rules->GetButterFlyTarget(_row, _column, _index);
    // May be null, as a target cell can be empty; the flight gets both the cell and the piece.
    Candy* targetCandy = board->GetCandy(target.row, target.column);
    ButterflyFakeCandy* copy = ButterflyFakeCandy::MakeFakeCandy();
    if (!copy) return;
    copy->CopyData(this);
    copy->gameObject()->SetPosition(gameObject()->position());
    if (three)
        copy->ThreeButterflyAttackAnimation(index, target, targetCandy, true, nullptr);
    else
        copy->ButterflyAttackAnimation(target, targetCandy, nullptr);
    if (Candy* shown = copy->GetCandy()) shown->SetCandyDepth(CandyDepth::Fly, -1.0f);
    rules->AddPlayingButterfly(copy);
}

// Filters by window and lock alone. The activation also passes over pieces that are busy, chained
// or not destroyable, so this list can be longer than what gets hit.
std::vector<Candy*> ButterflyCandy::GetExpectRemove() {
    std::vector<Candy*> found;
    const PhaseState* board = CurrentPhaseState();
    if (!board) return found;
    for (const CandyMatrix& offset : IngameConstData::clstButterLinkPos) {
        const int column = _column + offset.column;
        if (column < board->GetEnableColumnCount() || column >= board->GetEnableColumnMaxCount()) continue;
        Candy* candy = board->GetCandy(_row + offset.row, column);
        if (candy && !candy->IsLockState()) found.push_back(candy);
    }
    return found;
}
