#pragma once

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DataReader.h"
#include "core/ItemTypes.h"
#include "core/SideTooltipInfo.h"
#include "core/TutorialData.h"
#include "core/TutorialTable.h"
#include "core/VariableRecords.h"
#include "core/VariableSection.h"
#include "core/cSingletonObject.h"

// The tuning tables of the stage data file, by section name, and their lookups.
//
// A tuning record is an int16 section count, then per section its name and an int16 entry count
// followed by that many (key, value) text pairs. Every table is replaced when a decoded file
// holds its section and keeps its content otherwise; "const_data" replaces only the constants it
// names. Reading never changes anything until the whole record has been read.
class VariableManager : public cSingletonObject<VariableManager> {
public:
    // Section names.
    static constexpr std::string_view cSectionScoreMultiplier = "score_multiplier";
    static constexpr std::string_view cSectionScorePivot = "score_pivot";
    static constexpr std::string_view cSectionBalanceScale = "balance_scale";
    static constexpr std::string_view cSectionFinishConvert = "finish_convert";
    static constexpr std::string_view cSectionAreaSpine = "area_spine";
    static constexpr std::string_view cSectionAreaLock = "area_lock";
    static constexpr std::string_view cSectionLoadingData = "loading_data";
    static constexpr std::string_view cSectionHowToPlayList = "how_to_play_list";
    static constexpr std::string_view cSectionHowToPlay = "how_to_play";
    static constexpr std::string_view cSectionTutorial = "tutorial";
    static constexpr std::string_view cSectionSideTooltip = "side_tooltip";
    static constexpr std::string_view cSectionStartItemDisable = "startitem_disable";
    static constexpr std::string_view cSectionConstData = "const_data";
    static constexpr std::string_view cSectionDecoData = "deco_data";

    // Constants of "const_data", at their defaults until a file sets them.
    static inline int cMovingAcceleration = 100;
    static inline int cMovingMaxSpeed = 1000;
    static inline int cConvertTimeFactor = 5;
    static inline int cConvertScore = 1000;
    static inline int cConvertAllClearScore = 20000;
    static inline int cFacebookLoginReward = 10;
    static inline int ccDestroyerConvertScore = 100;
    // Puts the constants above back to their defaults (tests).
    static void ResetConstants();

    // The unlock stage of a booster that the table does not open.
    static constexpr int cBoosterLocked = INT_MAX;
    // The piece type of the finish conversion when no weight is drawn.
    static constexpr int cDefaultFinishConvertCandyType = 50;

    // The tables read from one tuning record, to be applied at once. A table that is set replaces
    // the loaded one; constData holds the "const_data" entries met, in file order.
    struct VariableUpdate {
        std::optional<std::vector<int>> scoreMultiplier;
        std::optional<std::map<int, int>> scorePivot;
        std::optional<std::vector<int>> balanceScale;
        std::optional<std::vector<std::pair<int, int>>> finishConvert;
        std::optional<std::map<int, AreaData>> areaLock;
        std::optional<std::map<std::string, LoadingData>> loadingData;
        std::optional<std::vector<HowToPlayInfo>> howToPlayInfos;
        std::optional<std::map<int, HowToPlayList>> howToPlayLists;
        std::optional<std::map<int, TutorialData>> tutorial;
        std::optional<std::map<int, SideTooltipInfo>> sideTooltip;
        std::optional<std::map<int, std::vector<StartItemType>>> startItemDisable;
        std::vector<VariableEntry> constData;
        struct Decorations {
            std::map<int, std::vector<DecorationTableData>> byLayer;
            std::map<std::string, DecorationTableData> byId;
            std::vector<std::string> idOrder;
        };
        std::optional<Decorations> decorations;
    };

    // Loading.
    // Reads a tuning record body (the reader at its section count) and applies it. The tutorial
    // layout follows the loaded stage data file's version, or the given one. False (logged,
    // nothing changed) when the record runs past the end of the data.
    bool LoadVariableData(DataReader& reader);
    bool LoadVariableData(DataReader& reader, int fileVersion);
    // Reads a tuning record body into an update, changing nothing. False with a reason when a
    // count or text runs past the end of the data. The loaders clear the reader's overrun mark
    // before they start.
    static bool ReadVariableData(DataReader& reader, int fileVersion, VariableUpdate& update,
                                 std::string& error);
    void ApplyVariableData(VariableUpdate update);
    // What a check finds in a tuning record body: the body, the tables its sections replace (one
    // bit each) and its "const_data" entries, as ranges of the body.
    struct CheckedRecord {
        std::string_view body;
        unsigned tables = 0;
        std::vector<std::pair<std::string_view, std::string_view>> constants;
    };
    // Checks the layout of a tuning record body as ReadVariableData reads it (every count and
    // text against the bytes left), reading no table. False with the same reasons.
    static bool CheckVariableData(DataReader& reader, std::string& error, CheckedRecord& checked);
    // Takes a checked tuning record of bytes that `owner` keeps alive: its "const_data"
    // constants at once, its tables on the first lookup of any table (in load order).
    void QueueVariableData(std::shared_ptr<const void> owner, const CheckedRecord& checked, int fileVersion);

    // The section loaders of the two in-game tables (the reader at the section's entry count);
    // each replaces its table. False (logged, nothing changed) on a damaged section.
    bool LoadTutorialData(DataReader& reader);
    bool LoadSideTooltip(DataReader& reader);
    void ClearTutorialData() {
        Settle();
        _tutorialDataVec.clear();
    }

    // Lookups.
    // The base score of a mission key (piece type + colour); 0 when absent.
    int GetScorePivot(int missionKey) const;
    // The multiplier of a group size (entry min(size, last) × 0.1); 0 for a negative size or an
    // empty table.
    float GetScoreMultiplier(int groupSize) const;
    // A piece type drawn by weight from "finish_convert" (weights of 0 or less never drawn);
    // 50 when nothing is drawn.
    int GetFinishConvertCandyType();
    // Entry min(difference, last); 0 for a negative difference or an empty table.
    int GetBalanceScaleFactor(int difference) const;
    // The stage's disabled start items; empty when the stage has none.
    std::vector<StartItemType> GetStartItemDisableList(int stageNum) const;
    // True when the list holds the start item that the item code names.
    static bool IsDisableStartItem(const std::vector<StartItemType>& list, std::string_view itemCode);
    // The item code of a start item ("S_01_LADYBUG" ...); empty for other values.
    static std::string_view StartItemCode(StartItemType item);
    const SideTooltipInfo* GetSideTooltipInfo(int stageNum) const;
    const TutorialData* GetTutorialData(int stageNum) const;
    // The five unlock stages in booster order, the list itself (callers may overwrite items).
    // Boosters the file does not give, or gives as text that is not a number, are locked
    // (cBoosterLocked).
    std::vector<int>& GetBoosterUnlock();
    const HowToPlayList* GetHowToPlayList(int stageId) const;
    const std::vector<HowToPlayInfo>& GetHowToPlayInfos() const {
        Settle();
        return _howToPlayInfos;
    }
    const std::vector<HowToPlayInfo>& howToPlayInfos() const {
        Settle();
        return _howToPlayInfos;
    }
    // The catalogue row of a decoration id; null when absent.
    const DecorationTableData* GetDecoTableDataByLayer(const std::string& decoId) const;

    // Tables without a lookup of their own.
    const std::map<int, AreaData>& GetAreaLockData() const {
        Settle();
        return _areaLockData;
    }
    const std::map<std::string, LoadingData>& GetLoadingDataMap() const {
        Settle();
        return _loadingDataMap;
    }
    const std::map<int, std::vector<DecorationTableData>>& GetDecorationShop() const {
        Settle();
        return _dicDecorationShop;
    }
    // Decoration ids in the order they were first read.
    const std::vector<std::string>& GetDecorationIdOrder() const {
        Settle();
        return _decorationIdOrder;
    }
    const std::vector<int>& GetRatingShowStageNumVec() const { return _ratingShowStageNumVec; }
    const std::string& GetRatingPageIOS() const { return _ratingPageIOS; }
    const std::string& GetRatingPageAndroid() const { return _ratingPageAndroid; }
    const std::vector<int>& GetTnkStage() const { return _tnkStage; }

    // Writers: each mirrors its reader. A section holds at most 32767 entries. A section name,
    // key or value longer than 32767 bytes does not read back: the writer then logs why, writes
    // nothing and returns false.
    static bool WriteVariableData(DataReader& writer, const std::vector<VariableSection>& sections);
    static bool WriteSection(DataReader& writer, const VariableSection& section);
    // The entry count and entries of a section body.
    static bool WriteSectionEntries(DataReader& writer, const std::vector<VariableEntry>& entries);
    // Section bodies of the two in-game tables, as LoadTutorialData and LoadSideTooltip read them.
    static bool WriteTutorialData(DataReader& writer, const std::vector<TutorialRow>& rows,
                                  bool withScreenLayouts);
    static bool WriteSideTooltip(DataReader& writer, const std::vector<SideTooltipInfo>& rows);

    // Typed sections from plain rows, in row order.
    static VariableSection MakeScoreMultiplierSection(const std::vector<int>& multipliers);
    static VariableSection MakeScorePivotSection(const std::vector<std::pair<int, int>>& keyToScore);
    static VariableSection MakeBalanceScaleSection(const std::vector<int>& factors);
    static VariableSection MakeFinishConvertSection(const std::vector<std::pair<int, int>>& typeToWeight);
    static VariableSection MakeAreaLockSection(const std::vector<AreaData>& rows);
    static VariableSection MakeLoadingDataSection(
        const std::vector<std::pair<std::string, LoadingData>>& rows);
    static VariableSection MakeHowToPlayListSection(const std::vector<HowToPlayInfo>& rows);
    static VariableSection MakeHowToPlaySection(const std::vector<std::pair<int, HowToPlayList>>& rows);
    static VariableSection MakeTutorialSection(const std::vector<TutorialRow>& rows, bool withScreenLayouts);
    static VariableSection MakeSideTooltipSection(const std::vector<SideTooltipInfo>& rows);
    static VariableSection MakeStartItemDisableSection(
        const std::vector<std::pair<int, std::vector<StartItemType>>>& rows);
    static VariableSection MakeConstDataSection(
        const std::vector<std::pair<std::string, std::string>>& constants);
    static VariableSection MakeDecoDataSection(const std::vector<DecorationTableData>& rows);

    // The section's entries as tables (exposed for the tools that check their sources).
    static std::map<int, TutorialData> ParseTutorialEntries(const std::vector<VariableEntry>& entries,
                                                            bool withScreenLayouts);
    static std::map<int, SideTooltipInfo> ParseSideTooltipEntries(const std::vector<VariableEntry>& entries);

private:
    void ApplyConstant(const VariableEntry& entry);
    void ApplyConstant(std::string_view key, std::string_view value);
    void ApplyTables(VariableUpdate& update);
    // Reads the queued record bodies into the tables. The tables are a cache of the queued
    // bodies, so the const lookups may fill them.
    void Settle() const {
        if (!_queued.empty()) const_cast<VariableManager*>(this)->SettleQueued();
    }
    void SettleQueued();

    struct QueuedRecord {
        std::shared_ptr<const void> owner;
        std::string_view body;
        int fileVersion = 0;
        // The tables its sections replace (one bit each).
        unsigned tables = 0;
    };
    std::vector<QueuedRecord> _queued;

    std::vector<int> _scoreMultiplierVec;
    std::map<int, int> _socrePivotMap;
    std::vector<int> _balanceScaleVec;
    std::vector<std::pair<int, int>> _finishConvertCandyMap;
    std::map<int, AreaData> _areaLockData;
    std::map<std::string, LoadingData> _loadingDataMap;
    std::vector<HowToPlayInfo> _howToPlayInfos;
    std::map<int, HowToPlayList> _howToPlayLists;
    std::map<int, TutorialData> _tutorialDataVec;
    std::map<int, SideTooltipInfo> _side_tooltip_lists;
    std::map<int, std::vector<StartItemType>> _dicStartItemDisable;
    std::map<int, std::vector<DecorationTableData>> _dicDecorationShop;
    std::map<std::string, DecorationTableData> _dicDecorationData;
    std::vector<std::string> _decorationIdOrder;

    std::vector<int> _ratingShowStageNumVec;
    std::string _ratingPageIOS;
    std::string _ratingPageAndroid;
    std::vector<int> _lstBoosterUnlock;
    std::vector<int> _tnkStage;
};
