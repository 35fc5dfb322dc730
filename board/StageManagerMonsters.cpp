// The colour monsters' part of the stage controller: what a clearing group does to the jacks,
// slimes and dice beside it, the settle's slime check and the jack that gets away.

#include <algorithm>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/Trace.h"
#include "pieces/Candy.h"
#include "pieces/JackCandy.h"
#include "pieces/SlimeCandy.h"

namespace {

// Cap on the face a die is turned to. The face is cast straight to ColorType, so a larger group,
// say of 9, still gives 6.
constexpr int kHighestDieFace = 6;

// The kinds listed here need a matching case in StirMonstersBesideGroup; one added only here would
// be gathered and then fall through to its default.
bool IsStirredMonster(const Candy& candy) {
    switch (candy.GetCandyType()) {
        case CandyType::CandyType_ColorMonster_Jack:
        case CandyType::CandyType_Slime:
        case CandyType::CandyType_Dice:
        case CandyType::CandyType_DarkDice:
            return true;
        default:
            return false;
    }
}

nlohmann::json MonsterCell(const Candy& candy) {
    return {{"row", candy.GetRow()}, {"column", candy.GetColumn()}};
}

}  // namespace

// Works from the cells the group's pieces report, so it has to run while they still hold their
// places; StirMonstersBesideGroup takes the list once they have left the board. Without a current
// board the list is empty.
std::vector<StageManager::MonsterBesideGroup> StageManager::GatherMonstersBesideGroup(
    const std::vector<CandyRef>& group) const {
    std::vector<MonsterBesideGroup> monsters;
    const PhaseState* board = _currPhaseState;
    if (!board) return monsters;
    const int firstColumn = board->GetEnableColumnCount();
    auto visit = [&](int row, int column) {
        // Columns before the first enabled one lie outside the window in play, so a monster there
        // is not stirred.
        if (column < firstColumn) return;
        Candy* candy = board->GetCandy(row, column);
        if (!candy || !IsStirredMonster(*candy) || candy->IsLockState() || candy->IsPlayingAnimation())
            return;
        // A monster beside several pieces of the group gets one entry, so it is stirred once; the
        // entry counts the contacts. A slime with one group piece to its left and one below it
        // ends with touching 2.
        const auto found =
            std::find_if(monsters.begin(), monsters.end(),
                         [candy](const MonsterBesideGroup& m) { return m.candy.get() == candy; });
        if (found != monsters.end()) {
            ++found->touching;
            return;
        }
        monsters.push_back({CandyRef(candy), 1});
    };
    for (const CandyRef& ref : group) {
        const Candy* member = ref.get();
        if (!member) continue;
        const int row = member->GetRow();
        const int column = member->GetColumn();
        // Only the four straight neighbours count; a monster that meets the group at a corner is
        // left alone.
        visit(row - 1, column);
        visit(row + 1, column);
        visit(row, column + 1);
        visit(row, column - 1);
    }
    return monsters;
}

void StageManager::StirMonstersBesideGroup(const std::vector<MonsterBesideGroup>& monsters, ColorType color,
                                           int groupSize) {
    for (const MonsterBesideGroup& monster : monsters) {
        Candy* candy = monster.candy.get();
        // Asked again although the gather asked it too: since then the piece may have gone or
        // begun an animation, for instance through a monster handled earlier in this loop.
        if (!candy || candy->IsPlayingAnimation()) continue;
        switch (candy->GetCandyType()) {
            case CandyType::CandyType_ColorMonster_Jack:
                ActivateCandy(candy, false, -1);
                break;
            case CandyType::CandyType_Slime:
                if (auto* slime = dynamic_cast<SlimeCandy*>(candy)) {
                    slime->ActivateCandy({});
                    // A group of the slime's own colour feeds it nothing to spit (the candies
                    // have left the board by now, so their colour is passed, not the list).
                    if (color != slime->GetColorType())
                        slime->AdvancedSpitSlimeColor(color, monster.touching, nullptr);
                    if (engine::Trace::Enabled()) {
                        nlohmann::json fields = MonsterCell(*candy);
                        fields["color"] = static_cast<int>(color);
                        fields["spit"] = slime->GetSpitCount();
                        engine::Trace::Event("monster.slime.eat", fields);
                    }
                }
                break;
            case CandyType::CandyType_Dice:
            case CandyType::CandyType_DarkDice: {
                // The size of the group picks the face: 4 pieces give face 4, 8 pieces give face
                // 6.
                const int face = std::min(groupSize, kHighestDieFace);
                if (engine::Trace::Enabled()) {
                    nlohmann::json fields = MonsterCell(*candy);
                    fields["kind"] = static_cast<int>(candy->GetCandyType());
                    fields["face"] = face;
                    engine::Trace::Event("monster.die.face", fields);
                }
                // The face number serves as the ColorType value, so the colour numbering and the
                // die faces must stay in step.
                candy->ConvertForcedColor(static_cast<ColorType>(face), 0.0f);
                break;
            }
            default:
                break;
        }
    }
}

// Returns true when at least one slime began to spit, which tells the caller to wait. It does
// nothing while the boss dies or attacks, or when the stage cannot hold slimes.
bool StageManager::CheckSlimeCandy() {
    if (!_currPhaseState || _isPlayingBossStateDieOrAttack ||
        !IsPossibleCandyType(CandyType::CandyType_Slime))
        return false;
    // Every slime that has eaten and finished chewing spits now; the board waits for its paint.
    bool spat = false;
    for (const CandyRef& ref : _currPhaseState->GetEnableCandyList()) {
        auto* slime = dynamic_cast<SlimeCandy*>(ref.get());
        // A slime that is locked, still animating or not waiting to act is passed over and keeps
        // its state for a later check.
        if (!slime || slime->IsLockState() || !slime->IsWatingAction() || slime->IsPlayingAnimation())
            continue;
        slime->AfterSlimeEatAnimation(slime);
        spat = true;
    }
    return spat;
}

// The enabled window runs from GetEnableColumnCount up to, but not including,
// GetEnableColumnMaxCount. With 3 and 12 the column searched is 11. DoMissionFailActing uses the
// answer to turn a turn or time failure into a jack failure.
bool StageManager::FindJackOver(CandyMatrix& cell) const {
    const PhaseState* board = _currPhaseState;
    if (!board || !board->IsEnableColumnMade()) return false;
    const int top = board->GetEnableColumnMaxCount() - 1;
    // An empty window has no top: with 5 and 5, top would be 4, below the first enabled column.
    if (top < board->GetEnableColumnCount()) return false;
    for (int row = 0; row < board->GetCandyRowCount(); ++row) {
        const Candy* candy = board->GetCandy(row, top);
        if (!candy || candy->GetCandyType() != CandyType::CandyType_ColorMonster_Jack) continue;
        // The jack with the lowest row index wins, and cell is written only when one is found, so
        // callers must check the result before reading it.
        cell = CandyMatrix(row, top);
        return true;
    }
    return false;
}
