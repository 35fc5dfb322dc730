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

    using FinishInfo::CheckFinishInfo;
    using FinishInfo::GetLobbyMissionData;
    using FinishInfo::GetMissionData;
    using FinishInfo::GetRemainMissionLog;
    // Stage goal: reached when the dice showing the face on all phases are as many as the
    // stage's dice. Phase goal: when every die of the current phase shows the face. Not reached
    // while success is reserved: reports FinishNone, which takes the success back.
    bool CheckFinishInfo(MissionBoard& board) override;
    // "face-left" with the stage's dice not yet showing the face (at least 0).
    std::string GetLobbyMissionData(const MissionBoard* board) override;
    // "0-0" while there is no current phase, else the lobby text.
    std::string GetMissionData(const MissionBoard* board) override;
    // The dice not yet showing the face.
    std::string GetRemainMissionLog(const MissionBoard* board) override;

    // The face the dice must show.
    int _diceNum = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;

private:
    static int DiceLeft(const MissionBoard* board, int diceNum);
};
