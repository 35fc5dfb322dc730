// Making, moving and removing pieces: the stage controller's operations on single pieces of the
// live board.

#include "board/GenerateCandyData.h"
#include "board/IngameMidNode.h"
#include "board/PhaseState.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "fx/EffectSound.h"
#include "ingame_ui/IngameFrontNode.h"
#include "missions/BossMissionNode.h"
#include "missions/MissionFakeCandy.h"
#include "pieces/Candy.h"
#include "pieces/PieceFactory.h"

namespace {

// Row and column of a piece that stands on no cell.
constexpr int kOffBoard = -10000;

// Covers the cell itself and its four neighbours, since a change in one cell can alter the marks
// of the pieces beside it.
void RefreshMarksAround(int row, int column) {
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) {
        rules->SetMarkUpdate(row, column);
        rules->SetUpDownLeftRightMarkUpdate(row, column);
    }
}

}  // namespace

// Sends the piece and its copies to the goal icon, amount flights in all. False comes back before
// the piece or its cell is touched, so RemoveCandy can go on with an ordinary removal; after true
// the cell is already released and must not be removed again.
bool StageManager::SendToMissionIcon(Candy* pTargetCandy, int slot, int amount) {
    PhaseState* board = _currPhaseState;
    MissionFakeCandy* first = MissionFakeCandy::MakeFakeCandy();
    if (!first || !board) return false;
    engine::Vector3 target;
    if (const IngameFrontNode* hud = GetIngameFrontNode())
        if (const engine::GameObject* icon = hud->GetMissionIconPosition(slot)) target = icon->position();
    // Looks the manager up at landing time instead of capturing this, because the flight may
    // outlast the manager; with none left, the landing does nothing.
    const auto land = [](FakeCandy* copy) {
        if (StageManager* manager = StageManager::PeekInstance()) manager->AfterCollectFakeCandy(copy);
    };
    // Read before the flight starts, as the copy is taken from the piece and the cell still has to
    // be released afterwards.
    const int row = pTargetCandy->GetRow();
    const int column = pTargetCandy->GetColumn();
    first->CopyCandy(pTargetCandy);
    const auto fly = [&](MissionFakeCandy* copy, Candy* piece) {
        if (const IngameFrontNode* hud = GetIngameFrontNode())
            copy->SetMoveTargetInCollectAnimation(hud->GetMissionIconPosition(slot));
        // The piece may run the flight in its own way. Only when it declines, or when there is no
        // piece as for the extra copies, does the copy fly by itself with land as its ending.
        if (!piece || !piece->CollectAnimation(copy, target)) copy->CollectAnimation(target, land);
        copy->ResetRowColumn();
        // Each flight adds one, so an amount of 3 normally adds 3.
        AddCollectAnimationCount(1);
    };
    fly(first, pTargetCandy);
    board->ReleaseCandyPos(row, column, -1);
    // Starts at 1 because the first copy is already on its way: an amount of 3 makes two more
    // here, an amount of 1 none.
    for (int extra = 1; extra < amount; ++extra) {
        MissionFakeCandy* copy = MissionFakeCandy::MakeFakeCandy();
        if (!copy) break;
        Candy* shown = first->GetCandy();
        if (shown) copy->CopyData(shown);
        copy->SetFakeFinishAnimation(nullptr);
        fly(copy, nullptr);
    }
    return true;
}

// True only for plain colour pieces on a boss stage during play. A missing boss node reads as
// State_None and still passes; only a happy or ended boss refuses.
bool StageManager::FeedsTheBoss(CandyType type) const {
    if (_stageInfo.GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN || type != CandyType::CandyType_Color)
        return false;
    if (_gameState != GameState::Started && _gameState != GameState::TutorialStarted) return false;
    const BossMissionNode* boss = GetBossMissionNode();
    const BossState state = boss ? boss->bossState() : BossState::State_None;
    return state != BossState::State_Happy && state != BossState::State_End;
}

// Takes a piece for the data, prepares it and sets it on the given phase's board, which need not
// be the current one. Null means the data was empty, the phase has no board or no piece could be
// taken; the boards are then unchanged.
Candy* StageManager::AppearCandy(int phaseIndex, int row, int column, const GenerateCandyData& candyData,
                                 bool uiUpdate) {
    if (candyData.IsEmpty()) return nullptr;
    PhaseState* board = GetPhaseState(phaseIndex);
    if (!board) return nullptr;
    Candy* candy = PieceFactory::TakeCandy(candyData.candyType);
    if (!candy) return nullptr;

    // Off and on again, so that the kind's enabling code runs for every piece taken.
    engine::GameObject* object = candy->gameObject();
    object->SetActive(false);
    object->SetActive(true);
    // The piece knows its board before it counts itself on it.
    candy->SetPhaseStateIndex(phaseIndex);
    candy->CalledWhenMakingCandy(uiUpdate);
    IngameMidNode* node = board->GetIngameMidNode();
    if (engine::GameObject* container = node ? node->GetCandyContainer() : nullptr)
        object->SetParent(container, true);
    candy->SetCandyData(candyData);
    // Parks the piece on no real cell until SetCandyPos gives it its place, so a row and column
    // left from earlier cannot be mistaken for its position.
    candy->SetRow(kOffBoard);
    candy->SetColumn(kOffBoard);
    board->SetCandyPos(row, column, candy, AnimationType::AnimationType_None, true, true, false, {});
    _isLastMoved = true;
    return candy;
}

// One of three ends awaits the piece: a flight to its goal icon, a trip to the boss, or plain
// removal from the board. The tallies are written first, and the finish checks run on them before
// the piece is taken off.
void StageManager::RemoveCandy(Candy* pTargetCandy, bool isNeedNearbyActivate, bool isRemoveIncrease,
                               int removeCount, bool waitingBossRule, bool playSound) {
    PhaseState* board = _currPhaseState;
    if (!pTargetCandy || !board) return;

    // LineDelete and the steps after it may move or end the piece. The Ref shows whether it still
    // exists, and the copied cell, index and kind stay valid for the tallies and the final check.
    const engine::Ref<Candy> target(pTargetCandy);
    const int row = pTargetCandy->GetRow();
    const int column = pTargetCandy->GetColumn();
    const int index = pTargetCandy->GetIndex();
    const CandyType type = pTargetCandy->GetCandyType();
    const ColorType color = pTargetCandy->GetColorType();
    const bool counting = IsRemovalCounting();

    LineDelete(pTargetCandy);
    _isLastUpdated = true;
    _isLastMoved = true;
    if (!target) return;

    bool removeAnimation = true;
    // A removal that must not count towards goals goes into the separate uncounted tallies and
    // plays no removal animation.
    if (!isRemoveIncrease || pTargetCandy->GetFusionChildActive()) {
        if (counting) {
            // The key is the sum of both enum values: a type of value 100 with a colour of value 3
            // would be filed under 103.
            const auto key = static_cast<CandyType>(static_cast<int>(type) + static_cast<int>(color));
            _stageState.RecordRemovedCandyUnCount(key);
            board->RecordRemovedCandyUnCount(key);
        }
        removeAnimation = false;
    } else {
        // Only colour pieces are multiplied by the combo: at a multiplier of 3 one such piece
        // counts as three, any other kind as one.
        const int amount = type == CandyType::CandyType_Color ? _comboMultiplier : 1;
        const int slot = _stageInfo.GetMissionIndex(type, color);
        const bool isGoalPiece = slot >= 0 || type == CandyType::CandyType_CanBoxMission;
        bool flying = false;
        if (!isGoalPiece) {
            if (FeedsTheBoss(type)) {
                // On a boss stage a plain candy that is no goal piece goes to the boss instead of
                // playing its own removal.
                if (waitingBossRule) {
                    GoBossBasket(pTargetCandy, isNeedNearbyActivate);
                } else {
                    // The last argument tells whether the whole blow reaches the shield number: 4
                    // pieces at a multiplier of 2 make 8, enough for a shield of 8 but not of 9.
                    CandyFlyingToBoss(pTargetCandy, isNeedNearbyActivate,
                                      removeCount * _comboMultiplier >= _stageInfo.GetBossShieldNum());
                }
                removeAnimation = false;
            }
        } else if (counting && !pTargetCandy->IsMissionNotGo()) {
            // A goal piece flies to its goal icon; the panel counts it as its copies land.
            flying = SendToMissionIcon(pTargetCandy, slot, amount);
        }
        // A goal piece that does not fly has no landing to update the panel, so its amount is
        // shown at once. Doing this for a flying piece too would count it twice there.
        if (isGoalPiece && counting && !flying) {
            _stageState.RecordRemovedCandyCountForUI(type, color, amount);
            board->RecordRemovedCandyCountForUI(type, color, amount);
        }
        // The real tallies do not wait for the copies to land, so the finish checks right below
        // already include this piece.
        if (counting) {
            _stageState.RecordRemovedCandyCount(type, color, amount);
            board->RecordRemovedCandyCount(type, color, amount);
            if (PhaseInfo* info = GetCurPhaseInfo()) info->CheckFinishInfo();
            CheckFinishInfo();
        }
        if (flying) {
            // The board piece travels with its copy and is not removed from the board again.
            if (type == CandyType::CandyType_Color)
                StageHud::PlayEffectSound(EffectSound::sound_block_basic_del_1);
            RefreshMarksAround(row, column);
            return;
        }
        if (!target) return;
    }

    // Removal by cell is right only if this same piece still stands there. If another has taken
    // the place, or the index has changed, the piece is removed through itself and the cell's
    // occupant stays.
    const Candy* standing = board->GetCandy(row, column);
    if (standing && standing == target.get() && standing->GetIndex() == index) {
        board->RemoveCandyPos(row, column, removeAnimation, playSound);
    } else if (Candy* candy = target.get()) {
        candy->StartRemoveCandyData(removeAnimation, true);
    }
    RefreshMarksAround(row, column);
}

// Passes a removeCount of 0 and no waiting for the boss rule. Negative cells, such as the
// off-board position, are turned away before the lookup.
void StageManager::RemoveCandy(int row, int column, bool isNeedNearbyActivate, bool isRemoveIncrease,
                               bool playSound) {
    if (row < 0 || column < 0 || !_currPhaseState) return;
    Candy* candy = _currPhaseState->GetCandy(row, column);
    if (!candy) return;
    RemoveCandy(candy, isNeedNearbyActivate, isRemoveIncrease, 0, false, playSound);
}

void StageManager::RemoveCandyNotSound(Candy* pTargetCandy, bool isNeedNearbyActivate, int removeCount,
                                       bool waitingBossRule) {
    RemoveCandy(pTargetCandy, isNeedNearbyActivate, true, removeCount, waitingBossRule, false);
}

// Moves nothing when source and destination are the same, the destination is off the tiles or the
// source is empty.
void StageManager::MoveCandy(int sourceRow, int sourceColumn, int destinationRow, int destinationColumn,
                             AnimationType animType, bool /*isCompulsionMove*/,
                             std::function<void()> /*callback*/) {
    PhaseState* board = _currPhaseState;
    if (!board) return;
    if (sourceRow == destinationRow && sourceColumn == destinationColumn) return;
    if (!board->IsInCandyTile(destinationRow, destinationColumn)) return;
    Candy* candy = board->GetCandy(sourceRow, sourceColumn);
    if (!candy) return;
    board->SetCandyMove(destinationRow, destinationColumn, candy, animType, {});
    // The piece has left this cell, so the marks of those that stood beside it may no longer hold.
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance())
        rules->SetUpDownLeftRightMarkUpdate(sourceRow, sourceColumn);
}

// Both pieces are looked up before either is placed, because the first placement takes over the
// other's cell. If either cell is empty, nothing changes and the answer is false.
bool StageManager::SwitchCandy(int sourceRow, int sourceColumn, int destinationRow, int destinationColumn,
                               AnimationType animType) {
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    Candy* source = board->GetCandy(sourceRow, sourceColumn);
    Candy* destination = board->GetCandy(destinationRow, destinationColumn);
    if (!source || !destination) return false;
    source->SetSwitchCandy(true);
    destination->SetSwitchCandy(true);
    // Only the source piece is put at the animation depth; the destination piece keeps its own.
    source->SetCandyDepth(CandyDepth::Animation, -1);
    board->SetCandyPos(destinationRow, destinationColumn, source, animType, false, true, true, {});
    board->SetCandyPos(sourceRow, sourceColumn, destination, animType, false, true, true, {});
    return true;
}

// The piece carries out its own removal through ActionRemoveCandy. The update flag is raised even
// when the cell turns out to be empty.
void StageManager::ActivateAndRemoveCandy(int row, int column) {
    _isLastUpdated = true;
    if (!_currPhaseState) return;
    if (Candy* candy = _currPhaseState->GetCandyAndDropCandy(row, column)) candy->ActionRemoveCandy(0, false);
}

// Adds up the dice of all phases, not just the one being played.
int StageManager::GetArrayDiceCount(int diceNum) const {
    int count = 0;
    for (const std::unique_ptr<PhaseState>& phase : _pPhaseStateVec) {
        if (phase) count += phase->GetArrayDiceCount(diceNum);
    }
    return count;
}
