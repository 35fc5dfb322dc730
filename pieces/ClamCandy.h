#pragma once

#include "pieces/BlockerCandy.h"

// The clam (67): falls; the cheese's open-and-close rule: a first hit opens it, a second removes
// it (counted, with score), and it closes again at the end of a later turn without a hit.
class ClamCandy : public BlockerCandy {
public:
    ClamCandy();
    void CandyActiveAtEndTrun() override;
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void DisplaySprite() override;
    bool CollectAnimation(FakeCandy* copy, engine::Vector3 end) override;
    void AfterIceEvent() override;
    int GetStateLevel() const override { return _damageCount; }
    std::string GetStateWord() const override { return _damageCount > 0 ? "open" : ""; }
    void PlayOpen();
    void PlayClose();

    const std::string _animName_Close = "close";
    const std::string _animName_CloseIdle = "close_idle";
    const std::string _animName_Open = "open";
    const std::string _animName_OpenIdle = "open_idle";
    const std::string _animName_Cherry = "cherry";

private:
    int _turn = 0;
    int _damageCount = 0;
};
