#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/DataReader.h"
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

    // Evaluation on the board. Each goal kind overrides these with its checks against the
    // live counters of the board engine; the answers here are those of a goal without
    // condition.
    virtual bool CheckFinishInfo() { return false; }
    virtual bool IsNeedWaitFinish() { return false; }
    virtual std::string GetMissionData() { return ""; }
    virtual std::string GetLobbyMissionData() { return GetMissionData(); }
    virtual std::string GetRemainMissionLog() { return ""; }
    virtual int GetMissionIndex(CandyType, ColorType) { return -1; }
    virtual bool IsMissionCandyType(CandyType, ColorType) { return false; }
    virtual bool IsMissionCandyType(CandyType) { return false; }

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

    Clear1Tag _finishInfoType;
    bool _isPhaseMission = false;
    ccFinishMission _ccFinishMission;
};
