#pragma once

#include "missions/FinishInfo.h"

// Goal: every die shows one face. Body: one byte, the face.
class DiceFinishInfo : public FinishInfo {
public:
    DiceFinishInfo() : FinishInfo(Clear1Tag::COMPLETE1_SAMENUMBER) {}
    std::unique_ptr<FinishInfo> Clone() const override { return std::make_unique<DiceFinishInfo>(*this); }

    using FinishInfo::SetFinishInfo;
    bool SetFinishInfo(DataReader& pReader) override;
    void WriteFinishInfo(DataReader& writer) const override;
    nlohmann::json ToJson() const override;

    // The face the dice must show.
    int _diceNum = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
