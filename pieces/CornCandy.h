#pragma once

#include "pieces/BlockerCandy.h"

// The corn (77): three hits: two damage stages, then removal.
class CornCandy : public BlockerCandy {
public:
    CornCandy();
    void Awake() override;
    void OnEnable() override;
    void DataReset() override;
    void SetCandyData(const GenerateCandyData& data) override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _level; }
    // The damage effect of the current stage.
    void PalyEffect(int index);

private:
    int _level = 1;
};
