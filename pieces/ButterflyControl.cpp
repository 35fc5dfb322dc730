/*
 * Picks a target cell from the pieces the current board offers, less those that other flying
 * butterflies are heading for. NormalRule prefers plain candies, while BlockCountRule draws
 * unfinished goals at random and looks for a piece that serves one. The final draw favours layered
 * pieces. Since the answer is a cell, failure shows as a special value: CandyMatrix::None,
 * CandyMatrix::NotFound or the butterfly's own cell.
 */
#include "pieces/ButterflyControl.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "engine/scene/World.h"
#include "pieces/BigCandy2x2.h"
#include "pieces/CanBoxNode.h"
#include "pieces/Candy.h"
#include "pieces/FakeCandy.h"
#include "pieces/OctopusCandy.h"

namespace {

// Either kind of cover is enough for a piece to count as layered.
bool Layered(const Candy* candy) {
    return candy->GetIceCount() > 0 || candy->GetPrezelCount() > 0;
}

// The result is used as an index, so count must be at least 1; the callers test for an empty list
// first.
int Draw(int count) {
    return engine::World::Current().random().Range(0, count);
}

}  // namespace

ButterflyControl::CandyList ButterflyControl::Candidates() {
    CandyList list;
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!board) return list;
    list = board->GetButterflyTarget_EnableCandyList();
    GetDeleteOverlapButterFly(list);
    return list;
}

void ButterflyControl::GetDeleteOverlapButterFly(CandyList& candidates) {
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    if (!rules) return;
    const auto& flying = rules->GetPlayingButterflys();
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (board && !board->GetBigNodeCandys().empty()) {
        // At most one placeholder of each 2x2 piece, and none of a piece a butterfly flies to.
        std::vector<const BigCandy2x2*> taken;
        // Starts with the big pieces already flown to. A copy aiming at any one cell of a big
        // piece reserves the whole of it.
        for (const engine::Ref<FakeCandy>& copy : flying)
            if (const BigCandy2x2* big =
                    copy ? board->GetBigNodeCandy(copy->GetRow(), copy->GetColumn()) : nullptr;
                big && std::find(taken.begin(), taken.end(), big) == taken.end())
                taken.push_back(big);
        std::erase_if(candidates, [&](const engine::Ref<Candy>& ref) {
            const Candy* candy = ref.get();
            if (!candy) return true;
            const CandyType kind = candy->GetCandyType();
            if (kind != CandyType::CandyType_BigFiveColorPassable && kind != CandyType::CandyType_CanBoxNull)
                return false;
            const BigCandy2x2* big = board->GetBigNodeCandy(candy->GetRow(), candy->GetColumn());
            // The list is worked through in order while taken grows. Of four placeholders of one
            // free piece the first is kept and recorded, and the other three then find it in taken
            // and go. A placeholder with no big piece behind it goes as well.
            if (!big || std::find(taken.begin(), taken.end(), big) != taken.end()) return true;
            taken.push_back(big);
            return false;
        });
    }
    // Compares cells and not pieces, so whatever now stands in a cell that is flown to is struck
    // out.
    std::erase_if(candidates, [&flying](const engine::Ref<Candy>& ref) {
        const Candy* candy = ref.get();
        if (!candy) return true;
        return std::any_of(flying.begin(), flying.end(), [candy](const engine::Ref<FakeCandy>& copy) {
            return copy && copy->GetRow() == candy->GetRow() && copy->GetColumn() == candy->GetColumn();
        });
    });
}

CandyMatrix ButterflyControl::CheckIceAndBrezelCandy(const std::vector<Candy*>& pieces) {
    if (pieces.empty()) return CandyMatrix::None;
    std::vector<Candy*> layered;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(layered), Layered);
    // One layered piece is enough to shut out the rest: with ten pieces, two of them layered, the
    // draw is between those two.
    const std::vector<Candy*>& pool = layered.empty() ? pieces : layered;
    const Candy* chosen = pool[static_cast<size_t>(Draw(static_cast<int>(pool.size())))];
    return CandyMatrix(chosen->GetRow(), chosen->GetColumn(), 0);
}

CandyMatrix ButterflyControl::NormalRule(int row, int column) const {
    const CandyList list = Candidates();
    // The own cell is returned only for an empty list. A list whose pieces all fail both searches
    // below leads to CandyMatrix::None.
    if (list.empty()) return CandyMatrix(row, column, 0);
    std::vector<Candy*> chosen;
    for (const auto& ref : list)
        if (ref->GetCandyType() == CandyType::CandyType_Color) chosen.push_back(ref.get());
    // Reached only without plain candies, which were accepted above without asking
    // IsButterflyTarget.
    if (chosen.empty())
        for (const auto& ref : list)
            if (ref->IsButterflyTarget()) chosen.push_back(ref.get());
    return CheckIceAndBrezelCandy(chosen);
}

CandyMatrix ButterflyControl::BlockCountRule(int candyIndex) const {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return CandyMatrix::NotFound;
    const CandyList list = Candidates();
    std::vector<Candy*> all;
    for (const auto& ref : list)
        all.push_back(ref.get());
    std::vector<Candy*> layered;
    std::copy_if(all.begin(), all.end(), std::back_inserter(layered), Layered);
    // The layered pieces are tried against the goals first, and the full list comes after that. A
    // layered piece for any goal therefore beats a bare piece for the goal that happens to be
    // drawn first.
    for (const std::vector<Candy*>* pass : {&layered, &all}) {
        // A fresh map for each pass, because the loop below empties it.
        std::map<int, int> missions = manager->GetLiveMissionState(Clear1Tag::COMPLETE1_BLOCKCOUNT);
        while (!missions.empty() && !pass->empty()) {
            // Key and count are copied out before the erase, which makes the iterator invalid.
            // Erasing means that a goal is tried at most once in a pass and that the loop ends.
            auto entry = std::next(missions.begin(), Draw(static_cast<int>(missions.size())));
            const int key = entry->first;
            const int remaining = entry->second;
            missions.erase(entry);
            if (remaining <= 0) continue;
            const CandyType kind = Candy::ConvertCandyType(key);
            // Only the default case looks at the colour; the others go by kind.
            const ColorType color = Candy::ConvertCandyColorType(key);
            std::vector<Candy*> targets;
            // Collects by kind alone, without asking IsButterflyTarget or leaving out candyIndex.
            const auto ofKind = [&](CandyType wanted) {
                for (Candy* candy : *pass)
                    if (candy->GetCandyType() == wanted) targets.push_back(candy);
            };
            switch (kind) {
                case CandyType::CandyType_RescueCandy:
                case CandyType::CandyType_HotAirBalloon: {
                    std::vector<Candy*> layeredKind;
                    for (Candy* candy : *pass)
                        if (candy->GetCandyType() == kind && Layered(candy)) layeredKind.push_back(candy);
                    // A layered piece of the goal's own kind is aimed at directly, with -1 as the
                    // third value where the other draws give 0. In the layered pass the search
                    // below finds nothing, since a piece of this kind would already have been
                    // returned here.
                    if (!layeredKind.empty()) {
                        const Candy* chosen =
                            layeredKind[static_cast<size_t>(Draw(static_cast<int>(layeredKind.size())))];
                        return CandyMatrix(chosen->GetRow(), chosen->GetColumn(), -1);
                    }
                    for (const Candy* above : *pass) {
                        if (above->GetCandyType() != kind) continue;
                        // Takes pieces in the same row with a lower column number. A piece can be
                        // listed more than once, which raises its chance: with goal pieces at
                        // columns 5 and 8, one at column 3 is listed twice and one at column 6
                        // once.
                        for (Candy* candy : *pass)
                            if (candy->GetCandyType() != kind && candy->IsButterflyTarget() &&
                                candy->GetRow() == above->GetRow() && candy->GetColumn() < above->GetColumn())
                                targets.push_back(candy);
                    }
                    break;
                }
                // The goal's kind is swapped for the kind that is searched for on the board, as in
                // several cases below.
                case CandyType::CandyType_BigMonster:
                    ofKind(CandyType::CandyType_BigMonsterEgg);
                    break;
                case CandyType::CandyType_BigFiveColorMission:
                    ofKind(CandyType::CandyType_BigFiveColorPassable);
                    break;
                case CandyType::CandyType_Popcorn:
                    ofKind(CandyType::CandyType_PopcornBox);
                    break;
                case CandyType::CandyType_CanBoxMission: {
                    // The first placeholder of each can box.
                    const PhaseState* board = manager->GetCurPhaseState();
                    std::vector<const CanBoxNode*> boxes;
                    for (Candy* candy : *pass) {
                        if (candy->GetCandyType() != CandyType::CandyType_CanBoxNull) continue;
                        const CanBoxNode* box =
                            board ? board->GetCanBoxNode(candy->GetRow(), candy->GetColumn()) : nullptr;
                        // One entry for each box, so a box with many placeholders in the list is
                        // no likelier to be drawn than one with few. A placeholder for which the
                        // board gives no box is kept without this test.
                        if (box && std::find(boxes.begin(), boxes.end(), box) != boxes.end()) continue;
                        if (box) boxes.push_back(box);
                        targets.push_back(candy);
                    }
                    break;
                }
                case CandyType::CandyType_Coconut:
                    ofKind(CandyType::CandyType_CoconutNull);
                    break;
                case CandyType::CandyType_StandColor:
                case CandyType::CandyType_Carrot:
                case CandyType::CandyType_ColorBox:
                    ofKind(kind);
                    break;
                case CandyType::CandyType_BeachVolleyball:
                    // The piece whose index was passed in is left out, so it can't be chosen as
                    // its own target.
                    for (Candy* candy : *pass)
                        if (candy->GetCandyType() == kind && candy->IsButterflyTarget() &&
                            candy->GetIndex() != candyIndex)
                            targets.push_back(candy);
                    // Octopuses are only a fallback for when no ball can be targeted. One sleeper
                    // among those that qualify empties the list, and the search moves on to the
                    // next goal.
                    if (targets.empty()) {
                        bool asleep = false;
                        for (Candy* candy : *pass) {
                            if (candy->GetCandyType() != CandyType::CandyType_Octopus ||
                                !candy->IsButterflyTarget() || candy->GetIndex() == candyIndex)
                                continue;
                            const auto* octopus = dynamic_cast<const OctopusCandy*>(candy);
                            asleep = asleep || (octopus && octopus->Sleeping());
                            targets.push_back(candy);
                        }
                        // A sleeping octopus keeps the butterflies off all of them.
                        if (asleep) targets.clear();
                    }
                    break;
                default:
                    for (Candy* candy : *pass)
                        if (candy->GetCandyType() == kind && candy->GetColorType() == color &&
                            candy->IsButterflyTarget() && candy->GetIndex() != candyIndex)
                            targets.push_back(candy);
                    break;
            }
            // The first goal drawn that has a target ends the search; a goal without one just
            // leads to the next draw.
            if (!targets.empty()) return CheckIceAndBrezelCandy(targets);
        }
    }
    // Reached when neither pass found a piece for an unfinished goal, which includes having no
    // goals or no candidates.
    return CandyMatrix::NotFound;
}
