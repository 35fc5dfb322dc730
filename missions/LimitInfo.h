#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "core/DataReader.h"
#include "missions/MissionBoard.h"

// Limit kinds; the kind byte of the stage block names 0 or 1, any other value means no limit.
enum class Clear2Tag : int {
    COMPLETE2_TURN = 0,
    COMPLETE2_TIME = 1,
    COMPLETE2_NONE = 2,
};

// A stage's move or time limit: the allowance only. The moves used, the extra moves and the
// clock live in the board engine's live state.
//
// The limit block of the stage record is one kind byte followed by the kind's body;
// ReadLimitBlock / WriteLimitBlock handle the whole block, SetLimitInfo / WriteLimitInfo the
// body alone.
class LimitInfo {
public:
    // No limit (COMPLETE2_NONE).
    LimitInfo() : LimitInfo(Clear2Tag::COMPLETE2_NONE) {}
    virtual ~LimitInfo() = default;

    // The limit object for a kind byte: 0 moves, 1 seconds, anything else no limit.
    static std::unique_ptr<LimitInfo> Create(int kind);
    // Reads a limit block (kind byte and body); null when the data ran out.
    static std::unique_ptr<LimitInfo> ReadLimitBlock(DataReader& pReader);
    // The same, reading into `spare` when it is an object of exactly the block kind's class (the
    // body read sets every field of its kind), so a reread needs no new object.
    static std::unique_ptr<LimitInfo> ReadLimitBlock(DataReader& pReader, std::unique_ptr<LimitInfo> spare);
    // Writes the limit block that ReadLimitBlock reads back to an equal limit.
    void WriteLimitBlock(DataReader& writer) const;
    virtual std::unique_ptr<LimitInfo> Clone() const { return std::make_unique<LimitInfo>(*this); }

    virtual Clear2Tag GetLimitType() const { return _limitType; }
    // Reads the body at the reader's position; false when the data ran out.
    virtual bool SetLimitInfo(DataReader& pReader);
    // Writes the body that SetLimitInfo reads.
    virtual void WriteLimitInfo(DataReader& writer) const;

    // The readable form: {"_limitType", and the kind's own field}.
    virtual nlohmann::json ToJson() const;
    // A limit from its readable form; null when a field is of the wrong type or does not fit.
    static std::unique_ptr<LimitInfo> FromJson(const nlohmann::json& json);

    // Evaluation on the board: the move and time limits override these with their checks
    // against the live counters of the stage being played; the answers here are those of no
    // limit. A check that finds the allowance used up reserves its failure on the board and
    // returns true; it never reserves over a finish already reserved.
    virtual bool CheckLimitInfo(MissionBoard&) { return false; }
    // The allowance left, at least 0; the whole allowance without a board.
    virtual int GetRemain(const MissionBoard*) { return 0; }

    // The same on the current board (MissionBoard::Current); without one the check answers
    // false.
    bool CheckLimitInfo() {
        MissionBoard* board = MissionBoard::Current();
        return board && CheckLimitInfo(*board);
    }
    int GetRemain() { return GetRemain(MissionBoard::Current()); }

protected:
    explicit LimitInfo(Clear2Tag kind) : _limitType(kind) {}
    virtual bool ReadJsonFields(const nlohmann::json&) { return true; }

    Clear2Tag _limitType;
};
