#pragma once

#include <vector>

#include "board/EndTurnAction.h"

// The end-of-turn action kinds.

// Ovens, clams, hot-air balloons, cheese and stand-colour pieces: once per turn every piece of
// the enabled window, then every falling or waiting piece, does its own end-of-turn change.
class NormalEndTurnAction : public EndTurnAction {
public:
    bool CheckUpdate(bool checkNo) override;
    bool isWaiting() override { return false; }
};

// Bad blocks spreading. The spreading itself comes with the bad-block piece; until then the
// action only remembers its turn and the bad blocks it was told to forget.
class BadBlockEndTurnAction : public EndTurnAction {
public:
    bool CheckUpdate(bool checkNo) override;
    // Forgets the bad block with that piece index.
    void DeleteBadBlock(int index);

private:
    // The bad blocks the action knows of, by piece index.
    std::vector<int> _lstBadBlockIndex;
};

// The snowman walking and freezing a piece; waiting while its snowman walks.
class SnowManEndTurnAction : public EndTurnAction {
public:
    bool CheckUpdate(bool checkNo) override;
};

// Octopuses shooting; they shoot again when asked with checkNo set (after a booster).
class OctopusEndTurnAction : public EndTurnAction {
public:
    bool CheckUpdate(bool checkNo) override;
};
