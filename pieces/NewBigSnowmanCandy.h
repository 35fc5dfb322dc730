#pragma once

#include "pieces/NewSnowmanCandy.h"

// The big snowman (86): bursts as the snowman does, but freezes every neighbour with at most one
// ice layer and no pretzel to two layers; counted under 86.
class NewBigSnowmanCandy : public NewSnowmanCandy {
public:
    NewBigSnowmanCandy();

protected:
    bool CanFreeze(const Candy& candy) const override {
        return candy.GetIceCount() <= 1 && candy.GetPrezelCount() <= 0;
    }
    int FreezeLayers() const override { return 2; }
};
