#pragma once

#include "board/CandyGenerator.h"

// The automatic generator (REGEN_AUTO): refills every empty cell of a generating row after each
// settle. It has no body in the record.
class CandyGeneratorAuto : public CandyGenerator {
public:
    CandyGeneratorAuto() : CandyGenerator(GenerateTag::REGEN_AUTO) {}
    std::unique_ptr<CandyGenerator> Clone() const override {
        return std::make_unique<CandyGeneratorAuto>(*this);
    }

    // The refill: rows in a uniformly drawn order; each generating row gets one piece per free
    // cell (from its first generating column down to the first standing piece, passable and
    // moving pieces passed over) less the pieces still falling over it, stacked above the window
    // and sliding in after cCandyGenerateDelay. Nothing before the first move (unless a booster
    // was used or a tutorial runs), while pieces act or the drop check runs, on a phase with
    // wormholes, or when no row generates. True when a piece was made.
    bool CheckDropGenerate() override;
};
