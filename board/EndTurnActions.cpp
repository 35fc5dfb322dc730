/*
 * Carries out what pieces do by themselves at the end of a turn: the general per-piece change, the
 * spread of bad blocks, the snowman's shot and the octopuses' volley. Each CheckUpdate stamps the
 * current turn before it acts, so later passes in that turn are turned away. Bad blocks and
 * snowmen also hold still in a turn in which bad blocks or ice were reduced. For bad blocks the
 * path runs from remembered blocks to a chosen link, then to the grown block, and last to trimming
 * the falling pieces it leaves no room for.
 */
#include "board/EndTurnActions.h"

#include <algorithm>
#include <array>

#include "board/EndTurnActionManager.h"
#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "pieces/BadBlockCandy.h"
#include "pieces/Candy.h"
#include "pieces/OctopusCandy.h"
#include "pieces/SnowManCandy.h"

namespace {

int CurrentTurn() {
    const StageManager* stage = StageManager::PeekInstance();
    return stage ? stage->GetPastTurn() : 0;
}

}  // namespace

bool NormalEndTurnAction::CheckUpdate(bool checkNo) {
    // Here checkNo set to true skips the action. In the other three actions it does the opposite
    // and lets them act again in the same turn.
    if (checkNo || CheckNowTurn()) return true;
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return true;
    // Stamped before the pieces change, so the turn counts as used even when nothing changes.
    _lastAutoActionTurn = stage->GetPastTurn();

    // Collected first, then changed: a piece's change may alter the board it was found on.
    std::vector<engine::Ref<Candy>> pieces;
    if (PhaseState* phase = stage->GetCurPhaseState()) pieces = phase->GetEnableCandyList();
    const std::vector<engine::Ref<Candy>> falling = stage->GetLstDropCandy();
    pieces.insert(pieces.end(), falling.begin(), falling.end());

    bool oven = false;
    std::vector<std::array<int, 2>> changed;
    for (const auto& ref : pieces) {
        Candy* candy = ref.get();
        // The handles are weak: a piece destroyed by an earlier piece's change reads as null here.
        if (!candy) continue;
        if (candy->GetCandyType() == CandyType::CandyType_Oven) oven = true;
        const int row = candy->GetRow();
        const int column = candy->GetColumn();
        const int level = candy->GetStateLevel();
        const ColorType color = candy->GetColorType();
        candy->CandyActiveAtEndTrun();
        // Change is found by comparing the state before and after the call; a running move
        // animation counts as well. The traced cell is the old one: a piece that went from (2, 3)
        // to (2, 4) is listed as (2, 3).
        if (candy->GetRow() != row || candy->GetColumn() != column || candy->GetStateLevel() != level ||
            candy->GetColorType() != color || candy->IsMovingAnimation())
            changed.push_back({row, column});
    }
    // Played once after the loop, however many ovens there are.
    if (oven) SoundManager::PlayEffectSound(EffectSound::sound_block_oven);
    if (!changed.empty()) TraceTurnAction("normal", changed);
    return true;
}

namespace {

// Row and column steps to the four side neighbours; diagonals don't count.
constexpr std::array<std::array<int, 2>, 4> kLinkPos = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

bool IsClearBadBlock(const Candy* candy) {
    return candy && candy->GetCandyType() == CandyType::CandyType_BadBlock && !candy->IsLockState();
}

}  // namespace

// Remembers a block with its index, once per index. The index is stored next to the handle because
// a pooled piece can be reused under another index.
void BadBlockEndTurnAction::Add(Candy* block) {
    if (!block) return;
    const int index = block->GetIndex();
    for (const auto& [known, ref] : _dicCandy)
        if (known == index) return;
    _dicCandy.emplace_back(index, block);
}

void BadBlockEndTurnAction::TakeCurrentPhase() {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* phase = stage ? stage->GetCurPhaseState() : nullptr;
    // The board is scanned once on entering a phase. Blocks grown later are added by
    // ActionContagionCandy, so they need no new scan.
    if (!phase || phase->GetIndex() == _takenPhaseIndex) return;
    _takenPhaseIndex = phase->GetIndex();
    // Scanning column by column sets the order of the remembered blocks, and MakeActionList takes
    // the first that fits.
    for (int column = 0; column < phase->GetCandyColumnCount(); ++column)
        for (int row = 0; row < phase->GetCandyRowCount(); ++row)
            if (Candy* candy = phase->GetCandy(row, column);
                candy && candy->GetCandyType() == CandyType::CandyType_BadBlock)
                Add(candy);
}

// Lists the neighbour cells a block can spread to: an empty cell within the tiles, or an unlocked
// colour candy. A link to an empty cell carries no candy, which DeleteDropCandy later uses to tell
// the two cases apart.
std::vector<BadBlockEndTurnAction::BadLink> BadBlockEndTurnAction::LinksOf(Candy* block) const {
    std::vector<BadLink> links;
    StageManager* stage = StageManager::PeekInstance();
    const PhaseState* phase = stage ? stage->GetCurPhaseState() : nullptr;
    if (!phase || !block) return links;
    const int row = block->GetRow();
    const int column = block->GetColumn();
    if (row < 0 || column < 0) return links;
    for (const auto& [dRow, dColumn] : kLinkPos) {
        const int r = row + dRow;
        const int c = column + dColumn;
        if (c > phase->GetEnableColumnMaxCount() || r > phase->GetCandyRowCount()) continue;
        Candy* there = phase->GetCandy(r, c);
        if (!there && phase->IsInCandyTile(r, c)) {
            links.push_back({r, c, nullptr, block});
        } else if (there && there->GetCandyType() == CandyType::CandyType_Color && !there->IsLockState()) {
            links.push_back({r, c, there, block});
        }
    }
    return links;
}

// Answers at most one block, the first remembered one that can spread, so chance in Choice decides
// between its neighbour cells.
std::vector<Candy*> BadBlockEndTurnAction::MakeActionList() {
    StageManager* stage = StageManager::PeekInstance();
    const PhaseState* phase = stage ? stage->GetCurPhaseState() : nullptr;
    if (!phase) return {};
    for (const auto& [index, ref] : _dicCandy) {
        const Candy* known = ref.get();
        // A live handle whose index no longer matches names a reused piece, not the remembered
        // block.
        if (!known || known->GetIndex() != index) continue;
        // The cell is looked up in the current phase, so the block returned is the one standing
        // there now, unlocked.
        Candy* standing = phase->GetCandy(known->GetRow(), known->GetColumn());
        if (!IsClearBadBlock(standing)) continue;
        if (!LinksOf(standing).empty()) return {standing};
    }
    return {};
}

BadBlockEndTurnAction::BadLink BadBlockEndTurnAction::Choice(const std::vector<Candy*>& blocks) {
    if (blocks.empty()) return {};
    engine::Random& random = engine::World::Current().random();
    Candy* block = blocks[static_cast<size_t>(random.Range(0, static_cast<int>(blocks.size())))];
    const std::vector<BadLink> links = LinksOf(block);
    // An empty list must be caught here, as there would be no element to index.
    if (links.empty()) return {};
    return links[static_cast<size_t>(random.Range(0, static_cast<int>(links.size())))];
}

Candy* BadBlockEndTurnAction::ActionContagionCandy(const BadLink& link) {
    if (link._x < 0 || link._y < 0 || !link._badBlockCandy) return nullptr;
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return nullptr;
    const int fromRow = link._badBlockCandy->GetRow();
    const int fromColumn = link._badBlockCandy->GetColumn();
    GenerateCandyData data;
    // SetData is given _y before _x, while AppearCandy takes _x, the row, first.
    data.SetData(CandyType::CandyType_BadBlock, ColorType::ColorType_None, link._y, link._x);
    Candy* grown = stage->AppearCandy(stage->GetPhaseIndex(), link._x, link._y, data, true);
    if (!grown) return nullptr;
    // Remembered at once so that the new block can spread in later turns.
    Add(grown);
    if (auto* block = dynamic_cast<BadBlockCandy*>(grown))
        block->ContagionCandy(fromRow, fromColumn, link._x, link._y, link._colorCandy);
    return grown;
}

// A block grown in an empty cell takes room that falling pieces were heading for. This removes the
// surplus from the end of the row's falling list; a block that replaced a candy took no such room.
void BadBlockEndTurnAction::DeleteDropCandy(const BadLink& link) {
    if (link._colorCandy || link._x < 0 || link._y < 0) return;
    StageManager* stage = StageManager::PeekInstance();
    const PhaseState* phase = stage ? stage->GetCurPhaseState() : nullptr;
    if (!phase) return;
    int empty = 0;
    for (int c = link._y + 1; c < phase->GetEnableColumnMaxCount(); ++c) {
        const Candy* there = phase->GetCandy(link._x, c);
        if (!there) {
            ++empty;
        } else if (!there->IsPassable()) {
            // A piece that can't be passed stands further along the row, so the falling pieces are
            // left as they are.
            return;
        }
    }
    const std::vector<StageManager::CandyRef>* falling = stage->GetDropCandyRow(link._x);
    if (!falling || falling->empty()) return;
    // With 4 pieces falling and 2 empty cells beyond the new block, the excess is 2 and the last
    // two falling pieces go.
    for (int excess = static_cast<int>(falling->size()) - empty; excess >= 1; --excess) {
        // Fetched anew each round, since the removal below changes the falling pieces.
        falling = stage->GetDropCandyRow(link._x);
        if (!falling || falling->empty()) return;
        Candy* last = falling->back().get();
        if (!last) return;
        stage->RemoveDropCandy(last);
        stage->RemoveCandy(last, false, false, 0, true, true);
    }
}

bool BadBlockEndTurnAction::CheckUpdate(bool checkNo) {
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return true;
    EndTurnActionManager* actions = EndTurnActionManager::PeekInstance();
    // Returning before the turn is stamped leaves the action free to act in a later pass of the
    // same turn, once the animation is over.
    if (actions && actions->IsPlayingSnowManAnimation()) return true;
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
        rules && rules->IsPlayingButterfly())
        return true;
    // Every phase's bad blocks spread once it is the one in play.
    TakeCurrentPhase();
    // A bad block reduced in turn 7 stops the spread while the past turn is 7; at 8 it may spread
    // again. This holds even when checkNo is true.
    if (stage->lastReducedBadBlockTurn() >= stage->GetPastTurn()) return true;
    if (!checkNo && CheckNowTurn()) return true;
    _lastAutoActionTurn = stage->GetPastTurn();
    const BadLink link = Choice(MakeActionList());
    if (!ActionContagionCandy(link)) return true;
    // Runs after the block has grown and merely tests the link's candy for null, since that candy
    // may already be gone.
    DeleteDropCandy(link);
    TraceTurnAction("badBlock", {{link._x, link._y}});
    return true;
}

// Only forgets the entry; the piece on the board is not touched.
void BadBlockEndTurnAction::DeleteBadBlock(int index) {
    std::erase_if(_dicCandy, [index](const auto& entry) { return entry.first == index; });
}

bool SnowManEndTurnAction::CheckUpdate(bool checkNo) {
    if (!checkNo && CheckNowTurn()) return true;
    StageManager* stage = StageManager::PeekInstance();
    _lastAutoActionTurn = CurrentTurn();
    // Ice reduced in this turn keeps the snowmen quiet, and the turn is already stamped as used.
    if (!stage || stage->lastReducedIceTurn() >= _lastAutoActionTurn) return true;
    PhaseState* phase = stage->GetCurPhaseState();
    if (!phase) return true;
    std::vector<SnowManCandy*> ready;
    for (const engine::Ref<Candy>& ref : phase->GetListSnowManCandys()) {
        auto* monster = dynamic_cast<SnowManCandy*>(ref.get());
        if (!monster || monster->GetIndex() < 0 || !phase->IsInEnableColumn(monster->GetColumn())) continue;
        if (monster->IsPossibleSnowMan(phase)) ready.push_back(monster);
    }
    if (ready.empty()) return true;
    // Raised before the activation: set afterwards, it would stay up if the activation ended the
    // waiting at once.
    _isWaitingg = true;
    engine::Random& random = engine::World::Current().random();
    ready[static_cast<size_t>(random.Range(0, static_cast<int>(ready.size())))]->ActivateCandy({});
    return true;
}

// CheckUpdate writes no trace of its own; the caller supplies the cell here.
void SnowManEndTurnAction::TraceShot(int row, int column) {
    TraceTurnAction("snowMan", {{row, column}});
}

bool OctopusEndTurnAction::CheckUpdate(bool checkNo) {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* phase = stage ? stage->GetCurPhaseState() : nullptr;
    // Handled before the turn check, so the octopuses left behind drop their charge even if this
    // turn was already used.
    if (phase && phase->GetIndex() != _phaseIndex) {
        // The phase left: its octopuses' charge and hit marks would hold the taps for ever.
        if (const PhaseState* left = stage->GetPhaseState(_phaseIndex))
            for (const engine::Ref<Candy>& ref : left->GetListOctopusCandys())
                if (auto* octopus = dynamic_cast<OctopusCandy*>(ref.get())) octopus->DropCharge();
        _phaseIndex = phase->GetIndex();
    }
    if (!checkNo && CheckNowTurn()) return true;
    _lastAutoActionTurn = CurrentTurn();
    if (!phase) return true;
    const auto& octopuses = phase->GetListOctopusCandys();
    const int charged = OctopusCandy::GetSumWaitingActivateCount(octopuses);
    // The charge is summed over the whole list, so one charged octopus is enough to start the
    // volley.
    if (charged <= 0) return true;
    // Cells are noted before the shot, so the trace shows where the octopuses stood.
    std::vector<std::array<int, 2>> cells;
    for (const engine::Ref<Candy>& ref : octopuses)
        if (const Candy* octopus = ref.get()) cells.push_back({octopus->GetRow(), octopus->GetColumn()});
    for (const engine::Ref<Candy>& ref : octopuses) {
        if (auto* first = dynamic_cast<OctopusCandy*>(ref.get())) {
            // The first octopus fires for the whole list; without the break each further one would
            // start the volley again.
            first->ShotOctopusList(octopuses);
            TraceTurnAction("octopus", cells);
            break;
        }
    }
    return true;
}

// Rests on the number of live shots, not the waiting flag, so it ends by itself when the last shot
// is gone.
bool OctopusEndTurnAction::isWaiting() {
    const StageManager* stage = StageManager::PeekInstance();
    return stage && stage->GetLiveOctopusShotFakeCandyCount() > 0;
}
