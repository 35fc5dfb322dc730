#pragma once

#include "pieces/StandInCandy.h"

class BigCandy2x2;
class PhaseState;

// The placeholders of the 2x2 pieces, one per cell of the block: ordinary pieces with the kind
// table's flags (linked to a node, invisible, fixed, passable, no ice) that take the cells, stop
// falling pieces and pass every hit on to the node covering their cell, found through the
// current phase's node lookups. Activation is always a chain (the board never removes them
// itself); the node removes the four cells when it goes.
class BigCandyCell : public StandInCandy {
public:
    explicit BigCandyCell(CandyType type) : StandInCandy(type) {}
    bool IsActivateChain() const override { return true; }
    void SetCandyData(const GenerateCandyData& data) override;
    // A hit from the activation with that root index (-1 without one).
    virtual void ActivateCandy(int rootCandyIndex);
    void ActivateCandy(ccFinishAnimation callback) override;
    // The node covering the piece's cell in the current phase; null when none does.
    BigCandy2x2* GetNode() const;
};

// An egg of a bird nest (29): its first hit breaks it.
class BigMonsterEgg : public BigCandyCell {
public:
    BigMonsterEgg() : BigCandyCell(CandyType::CandyType_BigMonsterEgg) {}
    void ActivateCandy(int rootCandyIndex) override;
    using BigCandyCell::ActivateCandy;
};

// A broken egg's cell (28): ignores every hit.
class BigMonsterEggNull : public BigCandyCell {
public:
    BigMonsterEggNull() : BigCandyCell(CandyType::CandyType_BigMonsterEggNull) {}
    void ActivateCandy(int /*rootCandyIndex*/) override {}
    using BigCandyCell::ActivateCandy;
};

// A cell of a can box (69) or of a coconut (76): the hit goes to the node's StartDamage.
class CanBoxNull : public BigCandyCell {
public:
    CanBoxNull() : BigCandyCell(CandyType::CandyType_CanBoxNull) {}
};

class CoconutNull : public BigCandyCell {
public:
    CoconutNull() : BigCandyCell(CandyType::CandyType_CoconutNull) {}
};

// A cell of a five-colour dish (32): hits go to the dish as colour hits (None without colour).
class FiveColorPassable : public BigCandyCell {
public:
    FiveColorPassable() : BigCandyCell(CandyType::CandyType_BigFiveColorPassable) {}
    void ActivateColor(ColorType color, int rootCandyIndex) override;
    void ActivateCandy(int rootCandyIndex) override;
    using BigCandyCell::ActivateCandy;
};
