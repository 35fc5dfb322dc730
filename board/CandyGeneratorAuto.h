#pragma once

#include "board/CandyGenerator.h"

// The automatic generator (REGEN_AUTO): refills every empty cell of a generating row after each
// settle. It has no body in the record. Its refill joins CheckDropGenerate with the board engine.
class CandyGeneratorAuto : public CandyGenerator {
public:
    CandyGeneratorAuto() : CandyGenerator(GenerateTag::REGEN_AUTO) {}
    std::unique_ptr<CandyGenerator> Clone() const override {
        return std::make_unique<CandyGeneratorAuto>(*this);
    }
};
