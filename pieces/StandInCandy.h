#pragma once

#include "pieces/Candy.h"

// The piece of a kind whose own class is not built yet: the base behaviour with the flags the
// kind table gives the kind (fixed, destroyable, visible, passable, impacts, targets), so that
// stages holding such kinds load and play around them.
class StandInCandy : public Candy {
public:
    explicit StandInCandy(CandyType type);
};
