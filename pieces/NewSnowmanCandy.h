#pragma once

#include <array>
#include <string>
#include <vector>

#include "pieces/BlockerCandy.h"

// The snowman (82): one hit (a group next to it or a special's hit) bursts it. 0.1 s later it
// hides, 0.3 s after that it freezes its eight neighbours that are idle, can take ice and are
// unlocked (one layer each), and 0.3 s later it leaves the board, counted under its kind with no
// copy to the mission panel. The three waits are the settings' NewSnowmanCandyConfig.
class NewSnowmanCandy : public BlockerCandy {
public:
    NewSnowmanCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    bool IsActivateChain() const override { return !IsLockState(); }
    std::string GetStateWord() const override { return _hidden ? "burst" : ""; }

    // The eight neighbours as (row, column) offsets, in the order they freeze.
    static const std::vector<std::array<int, 2>>& LinkPositions();

protected:
    NewSnowmanCandy(CandyType type);
    // Whether the burst freezes this neighbour, and the layers it gains.
    virtual bool CanFreeze(const Candy& candy) const { return !candy.IsLockState(); }
    virtual int FreezeLayers() const { return 1; }

private:
    engine::Routine OnPlay();

    bool _hidden = false;
};
