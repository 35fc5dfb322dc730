// The tap road: accepting a tap, activating a piece by its kind, the same-colour group search
// with its score and removal, the group-size queries and the goal maps.

#include <algorithm>
#include <cmath>

#include "board/CandyRefList.h"
#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/GameObjectPool.h"
#include "core/VariableManager.h"
#include "devtools/IngameReplayManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "fx/EffectManager.h"
#include "fx/GainScoreLabel.h"
#include "fx/SoundManager.h"
#include "missions/LimitInfo.h"
#include "pieces/BigCandyCell.h"
#include "pieces/Candy.h"
#include "pieces/CatCandy.h"
#include "pieces/JackCandy.h"
#include "pieces/MissionKey.h"
#include "pieces/PieceFactory.h"

namespace {

using CandyRef = StageManager::CandyRef;
using CandyRefList::Contains;
using CandyRefList::EraseFirst;

// Takes a tap from its first check to the removal of a group and the score for it.
// NotifyCandyPressed turns away taps the current state does not allow, charges a turn, offers the
// piece to SumBlockRuleManager for fusion and otherwise passes it to ActivateCandy, which branches
// on its kind. Plain pieces go on to SearchAndDestroySameCandy, which gathers the group and its
// neighbours in member sets that are emptied at each search. The size queries use a separate walk
// that changes nothing on the board. Activation can take a piece away, so pieces are held through
// references and tested again between steps.
void AddOnce(std::vector<CandyRef>& set, Candy* candy) {
    if (!Contains(set, candy)) set.emplace_back(candy);
}

bool IsPlain(const Candy* candy) {
    return candy && candy->GetCandyType() == CandyType::CandyType_Color;
}

// The piece must not be null. The pivot is looked up by kind and colour together.
int ScorePivotOf(const Candy* candy) {
    return VariableManager::GetInstance()->GetScorePivot(
        MissionKey::Make(candy->GetCandyType(), candy->GetColorType()));
}

// The group search's neighbours: left, right, above, and below only when that column is at or
// above firstColumn. Empty cells are skipped.
template <class Queue>
void PushNeighbours(const PhaseState& board, int row, int column, int firstColumn, Queue& queue) {
    // Does not filter repeats, so a cell reached from two sides is queued twice and the caller has
    // to recognise it.
    auto push = [&](int r, int c) {
        if (Candy* candy = board.GetCandy(r, c)) queue.emplace_back(candy);
    };
    // Row runs left to right and column runs upwards. Only the step to column - 1 can leave the
    // window from inside it: with firstColumn 4, a piece in column 4 queues nothing below.
    push(row - 1, column);
    push(row + 1, column);
    push(row, column + 1);
    if (column - 1 >= firstColumn) push(row, column - 1);
}

// Breadth-first walk over the unlocked plain pieces of the start piece's colour that lie at or
// above firstColumn; visit(piece) is called once per piece, in the order found, and answers
// whether the piece joins (and is expanded).
template <class Visit>
void WalkLinkedColor(const PhaseState& board, Candy* start, int firstColumn, Visit&& visit) {
    // The start piece is read before any test, so it must not be null. If it is locked, not plain
    // or below firstColumn, visit is never called.
    const ColorType color = start->GetColorType();
    std::vector<int> seen;
    std::deque<CandyRef> frontier;
    frontier.emplace_back(start);
    while (!frontier.empty()) {
        Candy* candy = frontier.front().get();
        frontier.pop_front();
        if (!IsPlain(candy) || candy->IsLockState() || candy->GetColorType() != color) continue;
        if (candy->GetColumn() < firstColumn) continue;
        if (std::find(seen.begin(), seen.end(), candy->GetIndex()) != seen.end()) continue;
        // Marked before visit is asked, so a piece that visit refuses is not offered again through
        // another neighbour.
        seen.push_back(candy->GetIndex());
        if (!visit(candy)) continue;
        PushNeighbours(board, candy->GetRow(), candy->GetColumn(), firstColumn, frontier);
    }
}

}  // namespace

// ---- Accepting a tap ----

void StageManager::NotifyCandyPressed(Candy* pTargetCandy) {
    const engine::Ref<Candy> tapped(pTargetCandy);
    bool accepted = false;
    // Reads accepted by reference at the moment of the call, so accepted has to be set before
    // trace() runs. A null tap records nothing.
    auto trace = [&] {
        if (!tapped || !engine::Trace::Enabled()) return;
        engine::Trace::Event(
            "stage.tap",
            {{"row", tapped->GetRow()}, {"column", tapped->GetColumn()}, {"accepted", accepted}});
    };

    SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    // A replay shows recorded boards: taps on its pieces are ignored.
    if (const IngameReplayManager* replay = IngameReplayManager::PeekInstance();
        replay && replay->IsReplayPlaying())
        return trace();
    if (!_startItemVec.empty() && _gameState != GameState::TutorialStarted) return trace();
    if (_bMoveingMidNode) return trace();
    if (rules && rules->IsFusion()) return trace();
    if (_isNeedCheckTutorial) return trace();
    if (_isPlayingBossStateDieOrAttack) return trace();
    // The checks above do not touch the piece, while those below read it, so the null test has to
    // stay ahead of them.
    if (!pTargetCandy || pTargetCandy->IsMovingAnimation()) return trace();
    // Outside Started only a piece marked for the tutorial gets through, and during a shuffle not
    // even that one.
    if (_gameState != GameState::Started &&
        !(pTargetCandy->TutorialTouch() && _gameState != GameState::ShuffleColorCandy))
        return trace();
    if (_isAfterUseItem || _octopusShotCount > 0) return trace();
    if (!_currPhaseState || _currPhaseState->GetEnableColumnMaxCount() == -1) return trace();
    if (rules && rules->IsPlayingButterfly()) return trace();

    // A tutorial step's tap goes through the tutorial popup: when the step may end now it costs
    // one turn, the lifted pieces go back, the piece fuses or acts, and the next step shows.
    if (_gameState == GameState::TutorialStarted) {
        if (!pTargetCandy->TutorialTouch() || !StageHud::IsTutorialClickActivate()) return trace();
        accepted = true;
        trace();
        _stageState.AddTurn(1);
        StageHud::TutorialHighlightCandyRemove();
        // Removing the highlight may have taken the piece away, so the reference is tested before
        // the raw pointer is used again.
        if (!tapped) return;
        if (!(rules && rules->CreateFusionBlock(pTargetCandy)) && tapped)
            ActivateCandy(pTargetCandy, false, -1);
        StageHud::TutorialStartDisplay();
        return;
    }

    if (_gameState == GameState::Started) {
        // With a turn limit, a tap at 0 turns left is refused. Other limits, or none, do not block
        // it here.
        LimitInfo* limit = _stageInfo.GetLimitInfo();
        if (limit && limit->GetLimitType() == Clear2Tag::COMPLETE2_TURN && limit->GetRemain(this) == 0)
            return trace();
    }
    if (_isAfterPressed || _isPlayingBossModeMoveAttactCandy ||
        _reservedFinishType != ReservedFinishType::FinishNone)
        return trace();
    if (_stageInfo.GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN && IsFakeCandy()) return trace();

    // A locked or untouchable piece is never tappable. Any other kind needs nothing more, but a
    // plain piece must stand in a group of at least two.
    bool tappable = false;
    if (!pTargetCandy->IsLockState() && pTargetCandy->IsTouch()) {
        tappable = !IsPlain(pTargetCandy) || CheckCanPressedActionable(pTargetCandy, 0);
    }

    // Stands between working out tappable and acting on it, so that a refused piece does not play
    // its warning while the board is moving.
    if (_isPlayingContainerAnimation || _octopusShotFakeCandyCount > 0 ||
        _currPhaseState->IsPlayingPhaseAnimation())
        return trace();

    if (!tappable) {
        // A fixed piece is refused without the warning animation. Either way the turn counter is
        // not touched.
        if (pTargetCandy->GetCandyType() != CandyType::CandyType_FixedCandy)
            pTargetCandy->WarnCanNotMoveAnimation();
        return trace();
    }

    accepted = true;
    trace();
    // Raised before anything is activated: until it is lowered again, further taps stop at the
    // _isAfterPressed check above and cannot charge a second turn.
    _isAfterPressed = true;
    _needTimerActivity = true;
    _isLastUpdated = true;
    // One turn per accepted tap, charged before the action, whether the piece then fuses or
    // activates.
    _stageState.AddTurn(1);
    _currPhaseState->CandyClearPreoccufiedOwner();
    if (!tapped) return;
    // Fusion has the first claim on the tap. Only when it declines is the piece activated on its
    // own.
    if (rules && rules->CreateFusionBlock(pTargetCandy)) return;
    if (tapped) ActivateCandy(pTargetCandy, false, -1);
}

// ---- Activating a piece ----

bool StageManager::ActivateCandy(Candy* pTargetCandy, bool /*isChain*/, int rootCandyIndex) {
    // The result is true on every path, refusals included, so it does not tell the caller whether
    // anything happened.
    if (!pTargetCandy || pTargetCandy->IsPlayingAnimation() || pTargetCandy->IsLockState()) return true;
    _isLastUpdated = true;
    _needTimerActivity = true;
    if (pTargetCandy->IsActivateChain()) {
        const int kind = static_cast<int>(pTargetCandy->GetCandyType());
        if (engine::Trace::Enabled())
            engine::Trace::Event(
                "stage.activate",
                {{"kind", kind}, {"row", pTargetCandy->GetRow()}, {"column", pTargetCandy->GetColumn()}});
        // Logged before the switch, while the piece still has the kind, colour and cell it was
        // activated with.
        if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance())
            rules->GetTapLog().activated.push_back({pTargetCandy->GetCandyType(),
                                                    pTargetCandy->GetColorType(), pTargetCandy->GetRow(),
                                                    pTargetCandy->GetColumn()});
    }
    switch (pTargetCandy->GetCandyType()) {
        case CandyType::CandyType_BigFiveColorPassable:
            pTargetCandy->ActivateColor(ColorType::ColorType_None, rootCandyIndex);
            break;
        case CandyType::CandyType_Color:
            SearchAndDestroySameCandy(pTargetCandy);
            break;
        case CandyType::CandyType_Balloon:
        case CandyType::CandyType_RescueKey: {
            // The callback keeps its own copy of the reference and tests it when it runs, because
            // the piece may be gone by then.
            const engine::Ref<Candy> balloon(pTargetCandy);
            pTargetCandy->ActivateCandy([balloon](Candy* target) {
                if (Candy* self = balloon.get()) self->OnAfterCandyAnimation(target);
            });
            break;
        }
        case CandyType::CandyType_ColorMonster_Jack:
            ActivateDamagedJack(pTargetCandy);
            break;
        // A tapped cat walks to its goal.
        case CandyType::CandyType_Cat:
            if (auto* cat = dynamic_cast<CatCandy*>(pTargetCandy)) cat->StartWalk();
            break;
        // The can box's and the coconut's cells pass the hit on with its root index.
        case CandyType::CandyType_CanBoxNull:
        case CandyType::CandyType_CoconutNull:
            if (auto* cell = dynamic_cast<BigCandyCell*>(pTargetCandy)) cell->ActivateCandy(rootCandyIndex);
            break;
        default:
            pTargetCandy->ActivateCandy({});
            break;
    }
    return true;
}

void StageManager::ActivateDamagedJack(Candy* pSourceCandy) {
    // A null or different piece fails the cast and is ignored, so callers need not check the kind
    // first.
    auto* jack = dynamic_cast<JackCandy*>(pSourceCandy);
    if (!jack || jack->IsPlayingAnimation()) return;
    // A jack with no room to dive jumps where it stands.
    if (!jack->ActivateDamagedJack()) jack->ActivateCandy({});
}

// ---- Group search, score and removal ----

void StageManager::SearchAndDestroySameCandy(Candy* pTargetCandy) {
    PhaseState* board = _currPhaseState;
    if (!IsPlain(pTargetCandy) || !board) return;
    const engine::Ref<Candy> tapped(pTargetCandy);
    // Cell and colour are copied now because the piece may be removed before CreateSumCandy and
    // SetMarkUpdate need them.
    const int row = pTargetCandy->GetRow();
    const int column = pTargetCandy->GetColumn();
    const ColorType color = pTargetCandy->GetColorType();
    const int firstColumn = board->GetEnableColumnCount();

    // These sets are members and still hold the last search's pieces. Without the clearing, old
    // entries would count towards this group.
    _linkedSameColorCandySet.clear();
    _linkedIceCandySet.clear();
    _linkedPrezelCandySet.clear();
    _lstTwiseSet.clear();
    _lstEggCandy.clear();
    _lstFiveCandy.clear();
    _linkImpact.clear();
    _needSearchCandyList.clear();
    _needSearchCandyList.emplace_back(pTargetCandy);

    while (!_needSearchCandyList.empty()) {
        Candy* candy = _needSearchCandyList.front().get();
        _needSearchCandyList.pop_front();
        if (!candy) continue;
        const bool inside = candy->GetColumn() >= firstColumn;
        if (!inside) continue;
        // Pretzel and ice are tested before colour, so a covered piece of the right colour does
        // not join the group and the search does not pass through it.
        if (candy->GetPrezelCount() > 0) {
            AddOnce(_linkedPrezelCandySet, candy);
            continue;
        }
        if (candy->GetIceCount() > 0) {
            AddOnce(_linkedIceCandySet, candy);
            continue;
        }
        const CandyType type = candy->GetCandyType();
        if (type == CandyType::CandyType_Color && candy->GetColorType() == color &&
            !Contains(_linkedSameColorCandySet, candy)) {
            _linkedSameColorCandySet.emplace_back(candy);
            // Only group members queue their neighbours. Everything else is reached by touching
            // the group and ends the search in that direction.
            PushNeighbours(*board, candy->GetRow(), candy->GetColumn(), firstColumn, _needSearchCandyList);
            continue;
        }
        if (type == CandyType::CandyType_Twice && !Contains(_lstTwiseSet, candy)) {
            ShowDoubleLabel(candy);
            SoundManager::PlayEffectSound(EffectSound::sound_block_x2);
            // Only collected here. Its activation waits for the size test below, so a group of one
            // does not use it up.
            _lstTwiseSet.emplace_back(candy);
            continue;
        }
        // These hits land during the walk, before the size test. A piece that takes multiple
        // impacts is hit each time it comes out of the queue, so one touching three members can be
        // hit three times, while the branches below hit a piece at most once per search.
        if (candy->GetMultyImpact()) {
            candy->ActivateCandy({});
        } else if (candy->GetImpactAndIceZero() ||
                   (candy->GetColorImpactAndUnLock() && candy->GetColorType() == color)) {
            if (std::find(_linkImpact.begin(), _linkImpact.end(), candy->GetIndex()) == _linkImpact.end()) {
                _linkImpact.push_back(candy->GetIndex());
                candy->ActivateCandy({});
            }
        } else if (type == CandyType::CandyType_GlassCup && !Contains(_lstEggCandy, candy)) {
            _lstEggCandy.emplace_back(candy);
            candy->ActivateColor(color, -1);
        } else if (type == CandyType::CandyType_BigFiveColorPassable && !Contains(_lstFiveCandy, candy)) {
            _lstFiveCandy.emplace_back(candy);
            candy->ActivateColor(color, -1);
        }
    }

    // Neighbouring layers break whether or not the group is big enough; a piece with both
    // pretzel and ice stood in the pretzel set only.
    if (!_linkedIceCandySet.empty()) _lastReducedIceTurn = GetPastTurn();
    // Both loops run over copies, so a change to the member set during the calls cannot break the
    // iteration.
    for (const CandyRef& ref : std::vector<CandyRef>(_linkedIceCandySet))
        if (Candy* candy = ref.get()) candy->ReduceIce(false);
    for (const CandyRef& ref : std::vector<CandyRef>(_linkedPrezelCandySet))
        if (Candy* candy = ref.get()) candy->ReducePrezel(false);

    // The size is fixed before any removal, because the score, the removals and the monsters'
    // reaction all use it.
    const int groupSize = static_cast<int>(_linkedSameColorCandySet.size());
    if (groupSize < 2) return;

    if (!_lstTwiseSet.empty()) {
        // Adds 2 per x2 piece and does not double repeatedly: one gives 2, two give 4 and three
        // give 6, not 8. With no x2 piece the multiplier keeps the value it already had.
        _comboMultiplier = 2 * static_cast<int>(_lstTwiseSet.size());
        for (const CandyRef& ref : std::vector<CandyRef>(_lstTwiseSet))
            if (Candy* candy = ref.get()) candy->ActivateCandy({});
    }

    // In single precision, as the score always was.
    const VariableManager* variables = VariableManager::GetInstance();
    const float pivot =
        static_cast<float>(variables->GetScorePivot(MissionKey::Make(CandyType::CandyType_Color, color)));
    // With a pivot of 10, a size multiplier of 1.5 and a combo of 2, a group of 4 scores 4 * 10 *
    // 1.5 * 2 = 120. Any fraction is cut off, not rounded.
    const float score = static_cast<float>(groupSize) * pivot * variables->GetScoreMultiplier(groupSize) *
                        static_cast<float>(_comboMultiplier);
    AddScore2(static_cast<int>(std::trunc(score)));

    const int sumCount = groupSize * _comboMultiplier;
    // A copy, because the member set is cleared in one branch and passed on to CreateSumCandy in
    // the others.
    const std::vector<CandyRef> group = _linkedSameColorCandySet;
    // Must come before the removals: the monsters are found by the cells the group still occupies.
    const std::vector<MonsterBesideGroup> monsters = GatherMonstersBesideGroup(group);
    if (_stageInfo.GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN) {
        // In this mode the boss receives the multiplied count and every piece is removed, whatever
        // the count. The set is then emptied, so CreateSumCandy gets the count but no pieces.
        AskBossAttackOrDamage(sumCount, CandyType::CandyType_Color);
        for (const CandyRef& ref : group)
            if (Candy* candy = ref.get()) RemoveCandy(candy, true, true, groupSize, false, true);
        _linkedSameColorCandySet.clear();
    } else if (sumCount < 5) {
        // The limit applies to the multiplied count. Three pieces with one x2 make 6, so they are
        // not removed here and go to CreateSumCandy still in place, while three without it are
        // removed.
        for (const CandyRef& ref : group)
            if (Candy* candy = ref.get()) RemoveCandy(candy, true, true, groupSize, true, true);
    }

    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) {
        rules->CreateSumCandy(sumCount, _linkedSameColorCandySet, color, row, column);
        rules->SetMarkUpdate(row, column);
    }
    // The monsters beside it react once the group has left its cells.
    if (!monsters.empty()) StirMonstersBesideGroup(monsters, color, groupSize);
}

void StageManager::ShowDoubleLabel(Candy* candy) {
    engine::GameObject* object = GameObjectPool::GetInstance()->GetObject(GainScoreLabel::kPoolKey);
    GainScoreLabel* label = object ? object->GetComponent<GainScoreLabel>() : nullptr;
    if (!label) {
        // An object without the label component goes straight back to the pool, since nothing else
        // here would return it.
        if (object) GameObjectPool::GetInstance()->ReturnObject(GainScoreLabel::kPoolKey, object);
        return;
    }
    object->SetActive(true);
    engine::Vector3 position = candy->gameObject()->position();
    // Moves the label off the piece's own depth, so the two do not lie in the same plane.
    position.z -= 0.1f;
    label->SetScoreLabel(GainScoreLabel::ScoreType_Double, "x2", 1.5f, 2.0f, position);
}

// ---- Group size queries ----

int StageManager::GetLinkedColorCandyCount(Candy* pTargetCandy, int enableColumnGab) {
    PhaseState* board = _currPhaseState;
    if (!IsPlain(pTargetCandy) || !board) return 0;
    int count = 0;
    // The gap lowers the first column: with 9 as the window's start and a gap of 2, the walk
    // accepts pieces from column 7 up. The start piece is counted, so a lone unlocked one inside
    // the window gives 1.
    WalkLinkedColor(*board, pTargetCandy, board->GetEnableColumnCount() - enableColumnGab, [&](Candy*) {
        ++count;
        return true;
    });
    return count;
}

int StageManager::GetLinkedColorCandyCount(Candy* pTargetCandy, std::vector<int>& lstFoundIndexSet) {
    PhaseState* board = _currPhaseState;
    if (!IsPlain(pTargetCandy) || !board) return 0;
    int added = 0;
    // The caller's list carries over between calls. The first call on a group of 4 returns 4; a
    // later call from any of its members returns 0, because the start is already listed and is not
    // expanded. Running over the whole board thus counts each group once.
    WalkLinkedColor(*board, pTargetCandy, board->GetEnableColumnCount(), [&](Candy* candy) {
        const int index = candy->GetIndex();
        if (std::find(lstFoundIndexSet.begin(), lstFoundIndexSet.end(), index) != lstFoundIndexSet.end())
            return false;
        lstFoundIndexSet.push_back(index);
        ++added;
        return true;
    });
    return added;
}

bool StageManager::CheckCanPressedActionable(Candy* pTargetCandy, int enableColumnGab) {
    return IsPlain(pTargetCandy) && GetLinkedColorCandyCount(pTargetCandy, enableColumnGab) >= 2;
}

bool StageManager::IsTouchWaiting() {
    return _gameState == GameState::Started && !CheckNearbyActivateChain() && !CheckBossModeFakeCandyVec() &&
           !_isShowStageItem && !_isShowOptionPopup;
}

int StageManager::GetCanEraseCandyScores(Candy* curCandy) {
    // An owner of 0 already counts as taken here, so only a negative value leaves the piece free.
    // Any piece that cannot be erased now is worth 0.
    if (!curCandy || curCandy->GetPreoccufiedOwner() >= 0 || curCandy->IsPlayingAnimation() ||
        curCandy->CheckOneAction(false) || curCandy->CheckActivateCandy(-1, false) ||
        !curCandy->IsDestroyable() || curCandy->IsLockState())
        return 0;
    return ScorePivotOf(curCandy);
}

// ---- Dry run before the first tap ----

void StageManager::ComplementOfTheFirstClick() {
    // The dry run only warms the road up: nothing it removes is counted.
    const NoCountScope noCount(*this);
    Candy* candy = PieceFactory::TakeCandy(CandyType::CandyType_Color);
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    if (candy) {
        // Each of the steps below may remove the piece, so it is tested again before every further
        // use.
        const engine::Ref<Candy> piece(candy);
        candy->gameObject()->SetActive(true);
        GenerateCandyData data;
        // The cell -1, -1 lies outside a window that starts at column 0 or higher. The search then
        // drops the piece, ends with an empty group and returns before scoring.
        data.SetData(CandyType::CandyType_Color, ColorType::ColorType_None, -1, -1);
        candy->SetCandyData(data);
        if (rules) rules->CreateFusionBlock(candy);
        if (piece) SearchAndDestroySameCandy(candy);
        if (piece) RemoveCandy(candy, false, false, 0, true, true);
    }
    if (rules) rules->CreateSumCandy(0, {}, ColorType::ColorType_None, 0, 0);
    if (EffectManager* effects = EffectManager::PeekInstance())
        effects->PlayEffectLocalPos("block_v2_remove_pink", effects->gameObject(),
                                    engine::Vector3(3000.0f, 3000.0f, 0.0f), "Default", -1);
}

// ---- Goal maps ----

std::map<int, int> StageManager::GetLiveMissionState(Clear1Tag tag) {
    std::map<int, int> remaining;
    // For any other goal kind the map comes back empty, which is different from a map whose goals
    // have all reached 0.
    if (tag != Clear1Tag::COMPLETE1_BLOCKCOUNT) return remaining;
    for (const auto& [key, goal] : _missionCandyTypeSet) {
        // Removing more than the goal asks for still leaves 0: a goal of 10 with 12 removed gives
        // 0, not -2.
        int left = std::max(0, goal - _stageState.GetRemovedCandyCount(static_cast<CandyType>(key)));
        // Two kinds count towards this goal. With a goal of 5, two removed of one kind and one of
        // the other leave 2.
        if (key == static_cast<int>(CandyType::CandyType_ColorMonster_Eater))
            left = std::max(0, left - _stageState.GetRemovedCandyCount(CandyType::CandyType_Monster_Eater));
        // Replaces the difference worked out above: for this kind the goal number plays no part,
        // only the count reported by the stage state.
        if (key == static_cast<int>(CandyType::CandyType_BadBlock)) left = _stageState.GetViewBadBlockCount();
        remaining[key] = left;
    }
    return remaining;
}
