#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/DataReader.h"
#include "missions/MissionBoard.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

// Goal kinds; the kind byte of a stage or phase record names one of 0 to 4, any other value
// makes a goal without condition.
enum class Clear1Tag : int {
    COMPLETE1_BLOCKPERCENT = 0,
    COMPLETE1_BLOCKCOUNT = 1,
    COMPLETE1_SAMENUMBER = 2,
    COMPLETE1_KILLGUARDIAN = 3,
    COMPLETE1_SCORE = 4,
    COMPLETE1_NONE = 5,
    COMPLETE1_MONSTER = 6,
    COMPLETE1_FIVE_PUDDING = 7,
    COMPLETE1_MAX = 8,
};

// How a stage ends. Goals report 0, 1 and 10; limits 3 and 4.
enum class ReservedFinishType : int {
    FinishNone = 0,
    FinishSuccessed = 1,
    FailedUserCancel = 2,
    FailedTurnOver = 3,
    FailedTimeOver = 4,
    FailedOutOfControl = 5,
    FailedBalanceOver = 6,
    FailedJackOver = 7,
    FailedFullCandy = 8,
    FailedLostRescue = 9,
    FailedLostCandy = 10,
};

// Called when a goal is reached or decided.
using ccFinishMission = std::function<void(ReservedFinishType)>;

// A stage or phase goal: its kind and target only. The counters it is compared with live in
// the board engine's live state.
//
// The goal block of a stage or phase record is one kind byte followed by the kind's body;
// ReadFinishBlock / WriteFinishBlock handle the whole block, SetFinishInfo / WriteFinishInfo
// the body alone.
class FinishInfo {
public:
    // A goal without condition (COMPLETE1_NONE).
    FinishInfo() : FinishInfo(Clear1Tag::COMPLETE1_NONE) {}
    virtual ~FinishInfo() = default;

    // The goal object for a kind byte: 0 to 4 the five goal kinds, anything else (-1 included)
    // the goal without condition.
    static std::unique_ptr<FinishInfo> Create(int kind);
    // Reads a goal block (kind byte and body); null when the data ran out.
    static std::unique_ptr<FinishInfo> ReadFinishBlock(DataReader& pReader);
    // The same, reading into `spare` when it is an object of exactly the block kind's class
    // (first set back to a new goal: the body read sets every field of its kind), so a reread
    // needs no new object.
    static std::unique_ptr<FinishInfo> ReadFinishBlock(DataReader& pReader,
                                                       std::unique_ptr<FinishInfo> spare);
    // Writes the goal block that ReadFinishBlock reads back to an equal goal.
    void WriteFinishBlock(DataReader& writer) const;
    virtual std::unique_ptr<FinishInfo> Clone() const { return std::make_unique<FinishInfo>(*this); }

    // Reads the body at the reader's position; false when the data ran out.
    virtual bool SetFinishInfo(DataReader& pReader);
    // Takes the target over from another goal (only the remove-pieces goal takes anything).
    virtual void SetFinishInfo(const FinishInfo& other);
    // Writes the body that SetFinishInfo reads.
    virtual void WriteFinishInfo(DataReader& writer) const;

    // The readable form: {"_finishInfoType", "_isPhaseMission", and the kind's own fields}.
    virtual nlohmann::json ToJson() const;
    // A goal from its readable form; null when a field is of the wrong type or does not fit
    // the goal block.
    static std::unique_ptr<FinishInfo> FromJson(const nlohmann::json& json);

    // Evaluation on the board: each goal kind overrides these with its checks against the live
    // counters of the stage being played; the answers here are those of a goal without
    // condition. A check that finds the goal reached reports it through the callback (the
    // stage goal's reserves the finish, a phase goal's moves the board on) and returns true.
    // Texts and slots read the board when one is given, else counters of 0.
    virtual bool CheckFinishInfo(MissionBoard&) { return false; }
    // True while the finish must wait for copies still flying or pieces still falling.
    virtual bool IsNeedWaitFinish(MissionBoard&) { return false; }
    virtual std::string GetMissionData(const MissionBoard*) { return ""; }
    virtual std::string GetLobbyMissionData(const MissionBoard* board) { return GetMissionData(board); }
    virtual std::string GetRemainMissionLog(const MissionBoard*) { return ""; }
    // The goal slot a removed piece counts for; -1 when it is no goal.
    virtual int GetMissionIndex(const MissionBoard*, CandyType, ColorType) { return -1; }
    virtual bool IsMissionCandyType(CandyType, ColorType) { return false; }
    virtual bool IsMissionCandyType(CandyType) { return false; }

    // The same on the current board (MissionBoard::Current); without one a check answers false
    // and the texts and slots read counters of 0.
    bool CheckFinishInfo() {
        MissionBoard* board = MissionBoard::Current();
        return board && CheckFinishInfo(*board);
    }
    bool IsNeedWaitFinish() {
        MissionBoard* board = MissionBoard::Current();
        return board && IsNeedWaitFinish(*board);
    }
    std::string GetMissionData() { return GetMissionData(MissionBoard::Current()); }
    std::string GetLobbyMissionData() { return GetLobbyMissionData(MissionBoard::Current()); }
    std::string GetRemainMissionLog() { return GetRemainMissionLog(MissionBoard::Current()); }
    int GetMissionIndex(CandyType type, ColorType color) {
        return GetMissionIndex(MissionBoard::Current(), type, color);
    }

    // True only for a phase goal while the stage is in its last phase.
    bool IsLastPhase(const MissionBoard& board) const { return _isPhaseMission && board.IsLastPhase(); }

    void SetPhaseMission(bool isPhaseMission) { _isPhaseMission = isPhaseMission; }
    bool IsPhaseMission() const { return _isPhaseMission; }
    // The one callback called when the goal is reached or decided (replaces an earlier one).
    void AddFinishMissionCallback(ccFinishMission callback) { _ccFinishMission = std::move(callback); }
    Clear1Tag GetFinishType() const { return _finishInfoType; }
    // Calls the callback with the result when one is set.
    void OnFinishMission(ReservedFinishType result) const {
        if (_ccFinishMission) _ccFinishMission(result);
    }

protected:
    explicit FinishInfo(Clear1Tag kind) : _finishInfoType(kind) {}
    // Reads the kind's own fields of the readable form; false when one does not fit.
    virtual bool ReadJsonFields(const nlohmann::json& json);
    // The common start of the score, percent, remove-pieces and dice checks: false in the last
    // phase (only the stage goal decides there) and while there is no current phase.
    bool CanCheck(const MissionBoard& board) const {
        return !IsLastPhase(board) && board.GetCurPhaseState() != nullptr;
    }

    Clear1Tag _finishInfoType;
    bool _isPhaseMission = false;
    ccFinishMission _ccFinishMission;
};
