#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/StageFormat.h"
#include "core/DataReader.h"
#include "engine/codec/JsonRecord.h"
#include "missions/FinishInfo.h"
#include "missions/LimitInfo.h"

// Game modes of a stage.
enum class GameMode : int {
    GAMEMODE_NORMAL = 0,
    GAMEMODE_EARTHQUAKE = 1,
    GAMEMODE_BALANCE = 2,
    GAMEMODE_KILLGUARDIAN = 3,
};

// What the boss's counter does.
enum class BossCounterType : int {
    BossCounterType_Shield_1 = 0,
    BossCounterType_Shield_2 = 1,
    BossCounterType_GenerateCandy = 2,
};

// One rule of the choice of a sub-stage variant by the player's fail count.
struct SubStageSetting {
    int _failCount = 0;
    // 0 to 100.
    int _percent = 0;
    int _subStageIndex = 0;

    bool operator==(const SubStageSetting&) const = default;
};
CODEC_RECORD(SubStageSetting, _failCount, _percent, _subStageIndex)

// One stage definition, read from a stage block of the stage data file.
//
// Stage block: game mode byte; for the boss mode (3) the shield number (int16), maximum hit
// points (int32), counter type (byte), counter number (int16) and skin name; the goal block;
// the limit block; three int32 grade scores; from file version 3 a spare int32, the title and
// the comma-separated how-to-play list; from file version 4 an int16 rule count and that many
// sub-stage rules of three int16 each.
class StageInfo {
public:
    StageInfo();
    StageInfo(const StageInfo& other);
    StageInfo& operator=(const StageInfo& other);
    StageInfo(StageInfo&&) noexcept;
    StageInfo& operator=(StageInfo&&) noexcept;
    ~StageInfo();

    // Reads one stage block from the reader's position under the versions StageDataManager
    // holds. subStageLoad false is the lobby read, which keeps the block's sub-stage rules;
    // true is the in-game read, which consumes them and keeps the rules of the lobby read.
    // False, with the definition unchanged, when the data ran out or a count does not fit the
    // bytes left.
    bool LoadStageInfo(DataReader& pReader, int sequenceNum, int stageNum, bool subStageLoad);
    bool LoadStageInfo(DataReader& pReader, int sequenceNum, int stageNum, bool subStageLoad,
                       const StageFormat& format);
    // Writes the stage block that LoadStageInfo (the lobby read) reads back to an equal
    // definition, for the fields the file version carries.
    void WriteStageInfo(DataReader& writer) const;
    void WriteStageInfo(DataReader& writer, const StageFormat& format) const;

    // Sequence number, stage number, game mode and boss numbers to 0; not loaded; no grade
    // scores. Goal, limit, title, how-to-play list and sub-stage rules stay.
    void Init();
    // Back to a new definition's state, keeping the capacity of its lists and texts for the
    // next read.
    void Clear();

    // The sub-stage to play for a fail count: the first rule (highest fail count first) whose
    // fail count is at most the given one decides, with a draw from 0 to 100 for every rule
    // looked at: the draw at most the rule's percent picks its sub-stage, else 0. No rule: 0.
    int GetChoiceSubStageNum(int failCount) const;
    // The order of the rules: 1 when a's fail count is lower, -1 when higher, 0 when equal.
    static int SortSubStageSetting(const SubStageSetting& a, const SubStageSetting& b);
    // The how-to-play text as numbers: split at ",", each part a number (0 when it is not).
    static std::vector<int> ParseHowToPlay(std::string_view text);

    int GetSquenceNum() const { return _sequenceNum; }
    int GetStageNum() const { return _stageNum; }
    GameMode GetGameMode() const { return eGameMode; }
    int GetBossShieldNum() const { return _bossIceNum; }
    int GetBossMaxHp() const { return _bossMaxHp; }
    BossCounterType GetBossCounterType() const { return _bossCounterType; }
    int GetBossCounterNum() const { return _bossCounterNum; }
    const std::string& GetBossSkinName() const { return _bossSkinName; }

    // The goal's answers, with those of no goal when there is none.
    Clear1Tag GetFinishType() const;
    std::string GetMissionData() const;
    std::string GetLobbyMissionData() const;
    std::string GetRemainMissionLog() const;
    bool CheckFinishInfo() const;
    bool IsNeedWaitFinish() const;
    int GetMissionIndex(CandyType type, ColorType color) const;
    FinishInfo* GetFinishInfo() const { return _pFinishInfo.get(); }
    // The limit's answers, with those of no limit when there is none.
    Clear2Tag GetLimitType() const;
    bool CheckLimitInfo() const;
    int GetRemainLimitCount() const;
    LimitInfo* GetLimitInfo() const { return _pLimitInfo.get(); }

    const std::vector<int>& GetGradeScoreVec() const { return gradeScoreVec; }
    // The title; empty while none was read.
    std::string missionTitle() const { return _stageTitle.value_or(""); }
    // The how-to-play list; empty while none was read.
    std::vector<int> lstHowToPlayIndex() const { return _lstHowToPlayIndex.value_or(std::vector<int>{}); }
    bool IsStageLoaded() const { return _isStageLoaded; }

    // The readable form of the block's fields, by field name.
    nlohmann::json ToJson() const;
    // A definition from its readable form; nullopt when a field does not fit the stage block.
    // The sub-stage rules are sorted as a read sorts them.
    static std::optional<StageInfo> FromJson(const nlohmann::json& json);

    bool _isStageLoaded = false;
    int _sequenceNum = 0;
    int _stageNum = 0;
    GameMode eGameMode = GameMode::GAMEMODE_NORMAL;
    int _bossIceNum = 0;
    int _bossMaxHp = 0;
    BossCounterType _bossCounterType = BossCounterType::BossCounterType_Shield_1;
    int _bossCounterNum = 0;
    std::string _bossSkinName;
    std::unique_ptr<FinishInfo> _pFinishInfo;
    std::unique_ptr<LimitInfo> _pLimitInfo;
    // The three grade scores.
    std::vector<int> gradeScoreVec;
    // Absent until a block of file version 3 or later is read.
    std::optional<std::string> _stageTitle;
    std::optional<std::vector<int>> _lstHowToPlayIndex;
    // Sorted by fail count, highest first.
    std::vector<SubStageSetting> _lstSubStageSetting;

private:
    // ParseHowToPlay into a list that is emptied first.
    static void ParseHowToPlayInto(std::string_view text, std::vector<int>& numbers);

    // What Clear lets go of, taken by the next read instead of new objects (no part of the
    // definition: neither copied nor written).
    std::unique_ptr<FinishInfo> _spareFinishInfo;
    std::unique_ptr<LimitInfo> _spareLimitInfo;
    std::vector<int> _spareHowToPlay;
};
