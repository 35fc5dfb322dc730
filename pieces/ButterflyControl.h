#pragma once

#include <vector>

#include "board/CandyMatrix.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Candy;

// The rules that choose a butterfly's target cell: pieces that count for an unfinished goal,
// layered pieces first, never a cell another flying butterfly already took.
class ButterflyControl : public engine::Component {
public:
    using CandyList = std::vector<engine::Ref<Candy>>;

    // A plain candy (layered first), else a targetable piece; the butterfly's own cell when the
    // window offers nothing, CandyMatrix::None when nothing in it may be targeted.
    CandyMatrix NormalRule(int row, int column) const;
    // A piece an unfinished block-count goal needs; (-1, -1, -1) when there is none.
    CandyMatrix BlockCountRule(int candyIndex) const;
    // The list without the cells flying butterflies aim at.
    static void GetDeleteOverlapButterFly(CandyList& candidates);
    // One of the pieces, a layered one when there is one; CandyMatrix::None for none.
    static CandyMatrix CheckIceAndBrezelCandy(const std::vector<Candy*>& pieces);

private:
    static CandyList Candidates();
};
