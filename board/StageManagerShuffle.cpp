// The can't-move test, the shuffle with its animation and failure, and the board queries that
// tell whether anything is still going on.

#include <algorithm>
#include <array>

#include "board/PhaseInfo.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/EaseUtil.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "ingame_ui/CatNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "missions/LimitInfo.h"
#include "missions/UseStageItem.h"
#include "pieces/Candy.h"
#include "ui/UIManager.h"

namespace {

using CandyRef = StageManager::CandyRef;

// Decides whether the board still offers a move and, when it offers none, fails the stage, spends
// a turn or reshuffles. CheckCanNotAction first asks IsWaitingCandyAction, then enters the
// ShuffleColorCandy state with _shuffleColorCandy down, which lets UpdateGameShuffleColorCandy
// plan one shuffle. The plan is a list of pieces and a parallel list of target cells, handed to
// the OnShuffleCandy coroutine; with no plan possible, OnShuffleFail runs instead. The board keeps
// its old cells until the animation ends, and only then does play return to Started. The group and
// board queries at the end read the same window of playable columns, which starts at
// GetEnableColumnCount.
bool IsPlain(const Candy* candy) {
    return candy && candy->GetCandyType() == CandyType::CandyType_Color;
}

// Colours counted in 7 slots indexed by colour - 1; pieces without a playing colour are skipped.
std::array<int, 7> CountColors(const std::vector<CandyRef>& pieces) {
    // Colour value 3 lands in slot 2. A value of 0 gives slot -1 and a value of 8 gives slot 7,
    // and the range test drops both.
    std::array<int, 7> counts{};
    for (const CandyRef& ref : pieces) {
        const Candy* candy = ref.get();
        if (!candy) continue;
        const int slot = static_cast<int>(candy->GetColorType()) - 1;
        if (slot >= 0 && slot < static_cast<int>(counts.size())) ++counts[static_cast<size_t>(slot)];
    }
    return counts;
}

// The piece must not be null. A colour outside the 7 slots counts as 0, so such a piece can never
// pass as one of a repeated colour.
int ColorCount(const std::array<int, 7>& counts, const Candy* candy) {
    const int slot = static_cast<int>(candy->GetColorType()) - 1;
    return slot >= 0 && slot < static_cast<int>(counts.size()) ? counts[static_cast<size_t>(slot)] : 0;
}

// The first plain unlocked neighbour (left, right, above, below), any colour, that is itself
// shuffled (inside the window): a neighbour outside it would take no part in the shuffle, which
// would then make no pair and start again for ever.
Candy* FindPlainNeighbour(const PhaseState& board, const Candy* candy) {
    for (const CandyRef& ref : board.GetNearbyCandyQueue(candy->GetRow(), candy->GetColumn())) {
        Candy* neighbour = ref.get();
        if (IsPlain(neighbour) && !neighbour->IsLockState() && board.IsInEnableColumn(neighbour->GetColumn()))
            return neighbour;
    }
    return nullptr;
}

// Compares object identity, not colour or cell, and answers -1 when the piece is not in the list.
int PositionOf(const std::vector<CandyRef>& list, const Candy* candy) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == candy) return static_cast<int>(i);
    return -1;
}

// Matches the cell a piece reports at the time of the call. While a shuffle is being planned that
// is still its old cell, because nothing is written to the board before the animation ends.
int PositionAtCell(const std::vector<CandyRef>& list, int row, int column) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Candy* candy = list[i].get();
        if (candy && candy->GetRow() == row && candy->GetColumn() == column) return static_cast<int>(i);
    }
    return -1;
}

// An empty entry becomes the cell -1, -1 instead of being skipped, so that cells[k] goes on
// matching list[k].
std::vector<CandyMatrix> CellsOf(const std::vector<CandyRef>& list) {
    std::vector<CandyMatrix> cells;
    cells.reserve(list.size());
    for (const CandyRef& ref : list) {
        const Candy* candy = ref.get();
        cells.emplace_back(candy ? candy->GetRow() : -1, candy ? candy->GetColumn() : -1, -1);
    }
    return cells;
}

void EraseCandy(std::vector<CandyRef>& list, const Candy* candy) {
    const int at = PositionOf(list, candy);
    if (at >= 0) list.erase(list.begin() + at);
}

}  // namespace

// ---- Anything pending ----

bool StageManager::IsWaitingCandyAction() {
    // Without a board nothing is pending and the answer is false, so CheckCanNotAction has to test
    // the board again for itself.
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    bool waiting = std::any_of(_lstVirtualCandy.begin(), _lstVirtualCandy.end(),
                               [](const CandyRef& ref) { return static_cast<bool>(ref); });
    if (!waiting) {
        // One hit is enough: a plain piece in a group of two or more, a touchable piece that
        // activates as a chain, or a piece still in its sub-direction animation.
        for (const CandyRef& ref : board->GetEnableCandyList()) {
            Candy* candy = ref.get();
            if (!candy) continue;
            if ((IsPlain(candy) && CheckCanPressedActionable(candy, 0)) ||
                (candy->IsTouch() && candy->IsActivateChain()) || candy->IsSubDirectioAniamtion()) {
                waiting = true;
                break;
            }
        }
    }
    PhaseInfo* info = GetCurPhaseInfo();
    // A missing phase info answers true, the opposite of a missing board, which keeps
    // CheckCanNotAction from acting.
    if (!info) return true;
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    return waiting || info->IsNeedWaitFinish() || _reservedFinishType != ReservedFinishType::FinishNone ||
           !GetLstDropCandy().empty() || (rules && rules->IsFusion()) || _delayDropTime > 0.0f ||
           !_lstActivityCandy.empty() || IsFakeCandy();
}

// ---- The can't-move test ----

bool StageManager::CheckCanNotAction() {
    // True means the board is stuck and the case is dealt with here: failed, one turn spent,
    // shuffle begun, or left until the collect animations end. False means something is still
    // pending or there is no phase.
    if (IsWaitingCandyAction()) return false;
    PhaseState* board = _currPhaseState;
    PhaseInfo* info = GetCurPhaseInfo();
    if (!board || !info) return false;

    // Answers true on both paths, so the caller can return it directly. While pieces are in flight
    // nothing is reserved, and a later call has to decide again.
    auto failOutOfControl = [this] {
        // Pieces still flying to the goal icons may yet reach the goal.
        if (_collectAnimationCount != 0) return true;
        if (_reservedFinishType == ReservedFinishType::FinishNone) _isLastUpdated = true;
        ReserveFinishGame(ReservedFinishType::FailedOutOfControl);
        return true;
    };

    const GenerateTag generate = info->GetGenerateType();
    if (generate == GenerateTag::REGEN_NONE) return failOutOfControl();
    if (generate == GenerateTag::REGEN_QUANTITY) {
        // Moving pieces cannot create a match unless some colour occurs twice. Counts of 1, 1, 0,
        // 1, 0, 0, 0 hold no pair, while a single 2 is enough to go on to the shuffle below.
        const std::array<int, 7> counts = CountColors(board->GetEnableColorCandyList());
        const bool pair = std::any_of(counts.begin(), counts.end(), [](int count) { return count > 1; });
        if (!pair) {
            // Without a move limit, burning moves would never end the stage: it fails as a
            // board without generation does.
            const LimitInfo* limit = _stageInfo.GetLimitInfo();
            if (!limit || limit->GetLimitType() != Clear2Tag::COMPLETE2_TURN) return failOutOfControl();
            // The game state is left as it is, so every later call that still finds no pair spends
            // one more turn.
            _stageState.AddTurn(1);
            return true;
        }
    } else if (_collectAnimationCount != 0) {
        return true;
    }

    SoundManager::PlayEffectSound(EffectSound::sound_block_relocate);
    AddShuffleCount();
    SetGameState(GameState::ShuffleColorCandy);
    _gameStatePassageTime = 0.0f;
    // Must be down on entry, or UpdateGameShuffleColorCandy returns at once and no shuffle starts.
    // The early exit of OnShuffleCandy leaves it up, so the reset here is needed for the next
    // shuffle.
    _shuffleColorCandy = false;
    return true;
}

// ---- The shuffle ----

void StageManager::UpdateGameShuffleColorCandy(float /*delta*/) {
    // The flag makes this a one-shot: calls made while the coroutine animates do nothing, so a
    // second shuffle is not planned on top of the first.
    if (_shuffleColorCandy) return;
    _shuffleColorCandy = true;
    PhaseState* board = _currPhaseState;
    if (!board) {
        _shuffleColorCandy = false;
        StartCoroutine(OnShuffleFail());
        return;
    }

    // pieces keeps the order the board gave and order becomes a random permutation of it. The
    // piece at pieces[k] will move to the cell now held by order[k].
    std::vector<CandyRef> pieces = board->GetEnableColorCandyList();
    std::vector<CandyRef> order;
    order.reserve(pieces.size());
    engine::Random& random = engine::World::Current().random();
    // The bound is size + 1 because a piece may also go in after the last one; the first piece has
    // position 0 as its sole choice.
    for (const CandyRef& ref : pieces) {
        const int at = random.Range(0, static_cast<int>(order.size()) + 1);
        order.insert(order.begin() + at, ref);
    }

    const std::array<int, 7> counts = CountColors(order);
    const bool pair = std::any_of(counts.begin(), counts.end(), [](int count) { return count > 1; });

    // A pair by moving: the first piece of a repeated colour with a plain neighbour keeps its
    // cell, and the first other piece of its colour lands in that neighbour's cell.
    if (pair) {
        for (const CandyRef& ref : order) {
            Candy* anchor = ref.get();
            // A colour that occurs once has no partner to bring over, so such a piece cannot be
            // the anchor in this pass.
            if (!anchor || ColorCount(counts, anchor) <= 1) continue;
            Candy* neighbour = FindPlainNeighbour(*board, anchor);
            if (!neighbour) continue;
            // After the erase, ref names whatever element moved into its place, so the colour is
            // read through kept from here on.
            const engine::Ref<Candy> kept(anchor);
            // Erasing from order breaks the running loop over it, so this branch has to return
            // without another iteration. The anchor leaves both lists so that they stay the same
            // length and its own cell is given to nobody.
            EraseCandy(order, anchor);
            EraseCandy(pieces, anchor);
            // With pieces A, B, C and order C, A, B the cells are those of C, A, B. If B is the
            // neighbour and A has the anchor's colour, then i is 2 and j is 0. The swap gives the
            // cells of B, A, C: A lands beside the anchor, B takes A's cell and C stays.
            std::vector<CandyMatrix> cells = CellsOf(order);
            int j = 0;
            for (size_t k = 0; k < pieces.size(); ++k) {
                const Candy* candy = pieces[k].get();
                if (candy && candy->GetColorType() == kept->GetColorType()) {
                    j = static_cast<int>(k);
                    break;
                }
            }
            // The index is looked up in order, since cells was built from it. If the neighbour is
            // not there, i is -1 and the random cells are used unswapped.
            const int i = PositionAtCell(order, neighbour->GetRow(), neighbour->GetColumn());
            if (i >= 0 && j < static_cast<int>(cells.size()))
                std::swap(cells[static_cast<size_t>(i)], cells[static_cast<size_t>(j)]);
            StartCoroutine(OnShuffleCandy(pieces, cells));
            return;
        }
    }

    // A pair by recolouring: the piece landing in the neighbour's cell takes the first piece's
    // colour.
    for (const CandyRef& ref : order) {
        // Reached when no colour repeats, or when no piece of a repeated colour has a usable
        // neighbour. An anchor of any colour will do now, because its partner is made by
        // recolouring.
        Candy* anchor = ref.get();
        if (!anchor) continue;
        Candy* neighbour = FindPlainNeighbour(*board, anchor);
        if (!neighbour) continue;
        const ColorType color = anchor->GetColorType();
        EraseCandy(order, anchor);
        EraseCandy(pieces, anchor);
        const std::vector<CandyMatrix> cells = CellsOf(order);
        // cells[k] is the neighbour's cell, so pieces[k] is the piece that will land there, and it
        // is the one to recolour rather than the neighbour itself.
        const int k = PositionAtCell(order, neighbour->GetRow(), neighbour->GetColumn());
        if (k >= 0 && k < static_cast<int>(pieces.size()))
            if (Candy* recoloured = pieces[static_cast<size_t>(k)].get())
                recoloured->ConvertForcedColor(color, 0.0f);
        StartCoroutine(OnShuffleCandy(pieces, cells));
        return;
    }

    // No piece has a plain unlocked neighbour inside the window, so neither moving nor recolouring
    // can make a pair.
    _shuffleColorCandy = false;
    StartCoroutine(OnShuffleFail());
}

// Both lists are taken by value because the coroutine runs on after its caller's local vectors are
// gone. lst[k] travels to lstPos[k].
engine::Routine StageManager::OnShuffleCandy(std::vector<CandyRef> lst, std::vector<CandyMatrix> lstPos) {
    const size_t count = std::min(lst.size(), lstPos.size());
    std::vector<engine::Vector3> from(count);
    std::vector<engine::Vector3> to(count);
    // A piece that left the board meanwhile (its object may be back from the pool as another
    // piece) is moved no more.
    std::vector<int> indices(count, -1);
    // A piece counts as live while it still carries the index noted at the start. An object reused
    // with another index fails the test and is neither moved nor written to the board.
    auto live = [&](size_t k) -> Candy* {
        Candy* candy = lst[k].get();
        return candy && candy->GetIndex() == indices[k] ? candy : nullptr;
    };
    for (size_t k = 0; k < count; ++k) {
        const Candy* candy = lst[k].get();
        if (!candy) continue;
        indices[k] = candy->GetIndex();
        // The start point is worked out from the piece's cell, not from where its object stands on
        // screen.
        from[k] = Util::CalcLocalPosition(candy->GetRow(), candy->GetColumn(), candy->GetCandyType());
        to[k] = Util::CalcLocalPosition(lstPos[k].row, lstPos[k].column, candy->GetCandyType());
    }

    float progress = 0.0f;
    while (true) {
        // Progress rises by 2 per second, so the move takes half a second. With frames of 0.2
        // seconds it reads 0.4, 0.8 and then 1.0, where the clamp stops it from overshooting the
        // target.
        progress = std::min(1.0f, progress + engine::Time::deltaTime() * 2.0f);
        for (size_t k = 0; k < count; ++k) {
            Candy* candy = live(k);
            if (!candy) continue;
            candy->gameObject()->SetLocalPosition(
                engine::Vector3(EaseUtil::easeInOutCubic(from[k].x, to[k].x, progress),
                                EaseUtil::easeInOutCubic(from[k].y, to[k].y, progress),
                                EaseUtil::easeInOutCubic(from[k].z, to[k].z, progress)));
        }
        // Leaving before the wait lets the cells be written in the same frame in which the pieces
        // reach their targets.
        if (progress >= 1.0f) break;
        co_await engine::WaitFrame();
        // A new game (or a failure) ended the shuffle meanwhile.
        if (_gameState != GameState::ShuffleColorCandy) co_return;
    }

    // Cells are written in one go after the move. A shuffle given up halfway therefore leaves the
    // board's own records untouched.
    if (PhaseState* board = _currPhaseState) {
        for (size_t k = 0; k < count; ++k) {
            if (Candy* candy = live(k))
                board->SetCandyPos(lstPos[k].row, lstPos[k].column, candy, AnimationType::AnimationType_None,
                                   false, true, false, {});
        }
    }
    _shuffleColorCandy = false;
    // The shuffle booster's panel: its finish check runs and it closes.
    if (UIManager* views = UIManager::PeekInstance(); views && views->IsTopView(UI_VIEW::PopupUseStageItem)) {
        CheckFinishBoosterItem();
        // If the top panel is not a UseStageItem the cast gives null, and the view is hidden
        // through the manager instead.
        if (auto* panel = dynamic_cast<UseStageItem*>(views->GetTopViewPanel())) {
            panel->Close();
        } else {
            views->HidePanel(UI_VIEW::PopupUseStageItem);
        }
    }
    SetGameState(GameState::Started);
    _gameStatePassageTime = 0.0f;
    _isLastUpdated = true;
    // No cell was tapped here, so -1, -1 goes where SearchAndDestroySameCandy passes the tapped
    // row and column.
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->SetMarkUpdate(-1, -1);
}

engine::Routine StageManager::OnShuffleFail() {
    if (IngameFrontNode* hud = GetIngameFrontNode())
        hud->BigCatState(CatNode::CatEmotionType::CatEmotionType_Disappoint);
    // Tested before ReserveFinishGame is called, so that _isLastUpdated is raised only if no
    // finish was reserved beforehand.
    if (_reservedFinishType == ReservedFinishType::FinishNone) _isLastUpdated = true;
    ReserveFinishGame(ReservedFinishType::FailedUserCancel);
    _shuffleColorCandy = false;
    SetGameState(GameState::MissionFailActing);
    _gameStatePassageTime = 0.0f;
    // The state has to be MissionFailActing before the wait, because the test after it uses that
    // state to tell whether this failure is still the current one.
    co_await engine::WaitSeconds(1.0f);
    // Unless a new game started meanwhile.
    if (_gameState == GameState::MissionFailActing) DoMissionFailActing();
}

// ---- Group queries ----

std::vector<Candy*> StageManager::GetLinkedColorCandy(Candy* pTargetCandy) {
    // Breadth-first search that includes the start piece: a lone piece gives a group of 1, and a
    // locked or non-plain start gives an empty one.
    std::vector<Candy*> group;
    PhaseState* board = _currPhaseState;
    if (!IsPlain(pTargetCandy) || !board) return group;
    const ColorType color = pTargetCandy->GetColorType();
    const int first = board->GetEnableColumnCount();
    std::vector<int> seen;
    std::deque<CandyRef> frontier{CandyRef(pTargetCandy)};
    while (!frontier.empty()) {
        Candy* candy = frontier.front().get();
        frontier.pop_front();
        // Neighbours are queued unchecked and filtered here when they come out, so this one test
        // covers the start piece as well.
        if (!IsPlain(candy) || candy->IsLockState() || candy->GetColorType() != color ||
            candy->GetColumn() < first)
            continue;
        // A piece touching several members is queued several times; its index in seen lets it join
        // once.
        if (std::find(seen.begin(), seen.end(), candy->GetIndex()) != seen.end()) continue;
        seen.push_back(candy->GetIndex());
        group.push_back(candy);
        board->GetNearbyCandyQueue(candy->GetRow(), candy->GetColumn(), frontier);
    }
    return group;
}

int StageManager::GetTweBlockAndLinkedSumCandy(Candy* pTargetCandy, std::vector<Candy*>& pLinkedColorCandy) {
    // Returns the number of x2 pieces touching the group and appends the group itself to
    // pLinkedColorCandy, which is not cleared first. Unlike GetLinkedColorCandy, it leaves out
    // moving pieces.
    PhaseState* board = _currPhaseState;
    if (!IsPlain(pTargetCandy) || pTargetCandy->IsMovingAnimation() || !board) return 0;
    const ColorType color = pTargetCandy->GetColorType();
    const int first = board->GetEnableColumnCount();
    int twice = 0;
    std::vector<int> seen;
    std::deque<CandyRef> frontier{CandyRef(pTargetCandy)};
    while (!frontier.empty()) {
        Candy* candy = frontier.front().get();
        frontier.pop_front();
        if (!candy || candy->GetColumn() < first) continue;
        if (std::find(seen.begin(), seen.end(), candy->GetIndex()) != seen.end()) continue;
        if (IsPlain(candy) && candy->GetColorType() == color && !candy->IsLockState() &&
            !candy->IsMovingAnimation()) {
            seen.push_back(candy->GetIndex());
            pLinkedColorCandy.push_back(candy);
            board->GetNearbyCandyQueue(candy->GetRow(), candy->GetColumn(), frontier);
        } else if (candy->GetCandyType() == CandyType::CandyType_Twice && !candy->IsLockState()) {
            // An x2 piece is counted once, even when it touches several members, and its
            // neighbours are not queued, so it never joins two separate groups into one.
            seen.push_back(candy->GetIndex());
            ++twice;
        }
    }
    return twice;
}

// ---- Board queries ----

bool StageManager::CheckPreoccupieCandy() {
    if (!_currPhaseState) return false;
    // Only an owner above 0 counts; 0 and negative values are passed over.
    for (const CandyRef& ref : _currPhaseState->GetEnableCandyList())
        if (const Candy* candy = ref.get(); candy && candy->GetPreoccufiedOwner() > 0) return true;
    return false;
}

bool StageManager::CheckInPlayingAnimationShowingCandy() {
    return IsPlayingBoardAnimation();
}

bool StageManager::CheckNeedChangePosition() {
    // A request is used up by the call that finds it, so true comes back once per request, even
    // when no callback is set.
    if (!_isNeedChangePosition) return false;
    if (_ccChangePositionCandyContainer) {
        // Raised before the callback runs; the other way round, this line would overwrite whatever
        // the callback set.
        _isPlayingContainerAnimation = true;
        _ccChangePositionCandyContainer(CandyContainerMoveType::CandyContainerMoveType_Normal);
    }
    _isNeedChangePosition = false;
    return true;
}

void StageManager::SetTurnZero() {
    LimitInfo* limit = _stageInfo.GetLimitInfo();
    if (!limit || limit->GetLimitType() != Clear2Tag::COMPLETE2_TURN) return;
    // Read once, before the loop. If it were read again on each pass and fell by one per turn, a
    // remainder of 6 would stop the loop after 3 turns.
    const int remain = limit->GetRemain(this);
    for (int i = 0; i < remain; ++i)
        _stageState.AddTurn(1);
}

bool StageManager::CheckTutorialSlimeCandy() {
    if (IsFakeCandy()) return true;
    return false;
}

int StageManager::GetActionableGabColumn() {
    // Finds the smallest downward shift of the window at which something can be played, and
    // returns the full shift when none helps.
    PhaseState* board = _currPhaseState;
    if (!board) return 0;
    const int first = board->GetEnableColumnCount();
    if (first <= 0) return 0;
    const int end = board->GetEnableColumnMaxCount();
    const int rows = board->GetCandyRowCount();
    for (int gab = 0; gab <= first; ++gab) {
        // With first 3 and end 12, gab 0 scans columns 3 to 11, gab 1 scans 2 to 10 and gab 3
        // scans 0 to 8. The same gab goes to CheckCanPressedActionable, so the group is measured
        // in the shifted window too.
        for (int c = first - gab; c < end - gab; ++c) {
            for (int row = 0; row < rows; ++row) {
                Candy* candy = board->GetCandy(row, c);
                if (!candy) continue;
                if (candy->IsActivateChain() || (IsPlain(candy) && CheckCanPressedActionable(candy, gab)))
                    return gab;
            }
        }
    }
    return first;
}
