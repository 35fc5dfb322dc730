#pragma once

#include <utility>
#include <vector>

#include "engine/scene/Object.h"

#include "board/EndTurnAction.h"

class Candy;

// The end-of-turn action kinds.

// Ovens, clams, hot-air balloons, cheese and stand-colour pieces: once per turn every piece of
// the enabled window, then every falling or waiting piece, does its own end-of-turn change.
class NormalEndTurnAction : public EndTurnAction {
public:
    bool CheckUpdate(bool checkNo) override;
    bool isWaiting() override { return false; }
};

// Bad blocks spreading: in every move without a bad-block kill, the first bad block (in the
// order the action met them) with a free neighbour grows into it, onto a plain candy (which
// goes, uncounted) or into an empty cell (where pieces falling beyond the room left go).
class BadBlockEndTurnAction : public EndTurnAction {
public:
    // One growth: the cell grown into, the candy swallowed (null for an empty cell), the block.
    struct BadLink {
        int _x = -1;
        int _y = -1;
        Candy* _colorCandy = nullptr;
        Candy* _badBlockCandy = nullptr;
    };

    bool CheckUpdate(bool checkNo) override;
    // Forgets the bad block with that piece index.
    void DeleteBadBlock(int index);
    // The first block that can grow (at most one).
    std::vector<Candy*> MakeActionList();
    BadLink Choice(const std::vector<Candy*>& blocks);
    // Places the new block; returns it (null for the empty link).
    Candy* ActionContagionCandy(const BadLink& link);
    // After a growth into an empty cell: the falling pieces of the row beyond the room left go.
    void DeleteDropCandy(const BadLink& link);
    // The blocks the action knows of, in the order it met them.
    const std::vector<std::pair<int, engine::Ref<Candy>>>& GetBadBlocks() const { return _dicCandy; }

private:
    // Takes the bad blocks of the current phase (once per phase that becomes current).
    void TakeCurrentPhase();
    void Add(Candy* block);
    std::vector<BadLink> LinksOf(Candy* block) const;

    std::vector<std::pair<int, engine::Ref<Candy>>> _dicCandy;
    int _takenPhaseIndex = -1;
};

// The snowman monsters: after a move that cracked no ice, one monster of the window that can
// reach a piece (drawn from the phase's monsters in placement order) is activated and the action
// waits until its ice ball leaves (EndTurnActionManager::SetPlayingSnowManAnimationEnd).
class SnowManEndTurnAction : public EndTurnAction {
public:
    bool CheckUpdate(bool checkNo) override;
    // Writes the monster's shot at the cell as the turn's "stage.turnAction".
    static void TraceShot(int row, int column);
};

// Octopuses shooting: once a move (and again when asked with checkNo set, after a booster) the
// current phase's octopuses fire their charged shots together. It waits while shots are planned
// or in flight. When the phase changes, the octopuses of the phase left drop their charge.
class OctopusEndTurnAction : public EndTurnAction {
public:
    bool CheckUpdate(bool checkNo) override;
    bool isWaiting() override;

private:
    int _phaseIndex = -1;
};
