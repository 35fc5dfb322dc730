/*
 * Builds stage data in memory from a handful of options, going through the record writers of the
 * managers it includes. MakeFile encodes what MakePlainRecords returns, and MakePlainRecords
 * appends the version, text, tuning, particle and stage records to one buffer, each body made by
 * its own helper. A single Numbers object is passed by reference through the helpers, so the order
 * of draws is part of the result: one draw added or removed shifts every random value after it.
 * The file version from the options reaches the version record, the tuning body, the stage bodies
 * and the encoder, which therefore agree on it.
 */
#include "tests/fuzz/SampleStageFile.h"

#include <memory>
#include <utility>
#include <vector>

#include "board/CandyGenerator.h"
#include "board/CandyGeneratorRandomNumber.h"
#include "board/GenerateInfo.h"
#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "board/StageRecord.h"
#include "core/DataReader.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "missions/DiceFinishInfo.h"
#include "missions/KillBossFinishInfo.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/RemovePercentFinishInfo.h"
#include "missions/ScoreFinishInfo.h"
#include "missions/TimeLimitInfo.h"
#include "missions/TurnLimitInfo.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

namespace stagedata_sample {

namespace {

// A small deterministic source of numbers (xorshift).
class Numbers {
public:
    // Xorshift can never leave a state of zero, so seed 0 is turned into 1; both seeds give the
    // same sequence.
    explicit Numbers(uint32_t seed) : state_(seed ? seed : 1u) {}
    // The shifts 13, 17 and 5 are a full-period triple for 32 bits: the state runs through every
    // non-zero value before it repeats, and so 0 is never returned. Other shifts would change
    // every sample and could shorten the cycle.
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // From lo to hi, both included.
    int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
    // Takes one number from the source whether it holds or not; 0 percent never holds and 100
    // always does.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

private:
    uint32_t state_;
};

// Also bounds the last two digits of a stage number, which run from 01 to 15 in each chapter.
constexpr int kStagesPerChapter = 15;
constexpr int kTextsPerLanguage = 250;

// A plain candy's mission key for a colour (1 to 6): 110 + colour.
int CandyKey(Numbers& n) {
    return 110 + n.Between(1, 6);
}

// Kinds 0 to 3 pick a goal class and any other value gives a score goal. Kind 3 draws no numbers
// here, but MakeStageInfo and MakePhase test for the same 3 to fill in their boss fields, so the
// numbering has to stay in step in all three.
std::unique_ptr<FinishInfo> MakeGoal(Numbers& n, int kind) {
    switch (kind) {
        case 0: {
            auto goal = std::make_unique<RemovePercentFinishInfo>();
            goal->_removePercent = n.Between(30, 100);
            return goal;
        }
        case 1: {
            auto goal = std::make_unique<RemoveFinishInfo>();
            // At least one target and at most as many as the goal has slots. Colours are drawn
            // independently, so two targets may ask for the same candy.
            const int targets = n.Between(1, RemoveFinishInfo::kTargetSlots);
            for (int t = 0; t < targets; ++t)
                goal->_finishRemoveCollectVec.push_back({true, CandyKey(n), n.Between(5, 60)});
            return goal;
        }
        case 2: {
            auto goal = std::make_unique<DiceFinishInfo>();
            goal->_diceNum = n.Between(1, 6);
            return goal;
        }
        case 3:
            return std::make_unique<KillBossFinishInfo>();
        default: {
            auto goal = std::make_unique<ScoreFinishInfo>();
            goal->goalScore = n.Between(1, 400) * 1000;
            return goal;
        }
    }
}

// About four stages in five get a turn limit and the rest a time limit; the result is never null.
std::unique_ptr<LimitInfo> MakeLimit(Numbers& n) {
    if (n.Chance(80)) {
        auto limit = std::make_unique<TurnLimitInfo>();
        limit->_goalTurn = n.Between(10, 60);
        return limit;
    }
    auto limit = std::make_unique<TimeLimitInfo>();
    limit->_goalTime = n.Between(60, 180);
    return limit;
}

// Makes one of two forms: a fixed cell with a single entry, returned early, or a weighted list of
// two to six candies. The id is the preset's position in the generator's list, as MakePhase passes
// it.
GenerateInfo MakePreset(Numbers& n, int id, bool fixedCell) {
    GenerateInfo preset;
    preset._generateId = id;
    if (fixedCell) {
        // The single-entry form: key 2 marks a fixed cell.
        GenerateWeight entry;
        entry.candyType = 2;
        entry.weight = 1;
        entry.iceCount = n.Chance(30) ? n.Between(1, 3) : 0;
        preset._generateWeightVec.push_back(entry);
        return preset;
    }
    const int entries = n.Between(2, 6);
    for (int e = 0; e < entries; ++e) {
        GenerateWeight entry;
        entry.candyType = CandyKey(n);
        entry.weight = n.Between(1, 40);
        entry.iceCount = n.Chance(15) ? n.Between(1, 3) : 0;
        entry.lifeCount = n.Chance(10) ? n.Between(1, 4) : 0;
        // The three restriction fields are set together or all left at their defaults. The type is
        // cast from 1 to 5, so a change to RestrictType's values must be matched here.
        if (n.Chance(10)) {
            entry.restrictType = static_cast<RestrictType>(n.Between(1, 5));
            entry.restrictValue = n.Between(1, 20);
            entry._removeCandyType = CandyKey(n);
        }
        if (n.Chance(10)) entry._lstNewData = {"drop_" + std::to_string(n.Between(1, 99))};
        if (n.Chance(10)) entry._lstShardData = {"shard_" + std::to_string(n.Between(1, 99))};
        preset._generateWeightVec.push_back(std::move(entry));
    }
    // Bundle fields are filled in for about one weighted preset in five; the others keep the
    // defaults of GenerateInfo.
    if (n.Chance(20)) {
        preset._bundleCount = n.Between(1, 4);
        preset._bundleSize = n.Between(2, 4);
    }
    return preset;
}

// Rows and columns are drawn from 0 to size - 1, so each cell lies on the board, but the same cell
// can come up twice. Without a preset the third value is 0 and no number is drawn for it.
std::vector<CandyMatrix> Cells(Numbers& n, int rows, int columns, int count, bool withPreset) {
    std::vector<CandyMatrix> cells;
    for (int c = 0; c < count; ++c) {
        cells.emplace_back(n.Between(0, rows - 1), n.Between(0, columns - 1),
                           withPreset ? n.Between(0, 5) : 0);
    }
    return cells;
}

PhaseInfo MakePhase(Numbers& n, int index, int goalKind) {
    PhaseInfo phase(index);
    // The second draw can give 9 as well, so a side is 9 in about 76 percent of phases (70 + 30 /
    // 5). Rows and columns are drawn apart, so boards need not be square.
    const int rows = n.Chance(70) ? 9 : n.Between(6, 10);
    const int columns = n.Chance(70) ? 9 : n.Between(6, 10);
    phase._fixedRowCount = rows;
    phase._fixedColumnCount = columns;
    phase._bossCounterPresetIndex = goalKind == 3 ? n.Between(0, 3) : -1;

    const int kind = n.Between(0, 2);
    phase._pCandyGenerator = CandyGenerator::Create(kind);
    CandyGenerator& generator = *phase._pCandyGenerator;
    // Only this generator class takes ratios; for the other kinds the cast gives null and no
    // numbers are drawn.
    if (auto* quantity = dynamic_cast<CandyGeneratorRandomNumber*>(&generator)) {
        const int ratios = n.Between(1, 4);
        for (int r = 0; r < ratios; ++r)
            quantity->AddRatio(n.Between(1, 6), n.Between(1, 10));
    }
    // The last preset is the fixed-cell form and those before it are weighted. With 4 presets, ids
    // 0 to 2 are weighted and 3 is the fixed cell; the two loops below rely on this order.
    const int presets = n.Between(3, 6);
    for (int p = 0; p < presets; ++p)
        generator._generatePresetVec.push_back(MakePreset(n, p, p == presets - 1));
    generator._dropGenerateVec.assign(static_cast<size_t>(rows), DropInfo{});
    // Drops pick from the weighted presets only, hence the upper bound of presets - 2; about one
    // in ten is left at -1.
    for (DropInfo& drop : generator._dropGenerateVec)
        drop.presetIndex = n.Chance(90) ? n.Between(0, presets - 2) : -1;
    // One flat entry per board cell, 81 for a 9 by 9 board. About 85 percent name a weighted
    // preset, and the rest split evenly between the fixed-cell preset and -1.
    generator._fixedGenerateVec.resize(static_cast<size_t>(rows * columns));
    for (int& id : generator._fixedGenerateVec)
        id = n.Chance(85) ? n.Between(0, presets - 2) : (n.Chance(50) ? presets - 1 : -1);

    if (n.Chance(20)) {
        const int wormholes = n.Between(1, 3);
        for (int w = 0; w < wormholes; ++w) {
            phase._wormholeVec.push_back({CandyMatrix(n.Between(0, rows - 1), n.Between(0, columns - 1)),
                                          CandyMatrix(n.Between(0, rows - 1), n.Between(0, columns - 1))});
        }
        // The pairs are pushed straight into the vector, so the link map is rebuilt once the last
        // one is in.
        phase.RebuildWormholeLinkMap();
    }
    if (n.Chance(15)) phase._rescueMatrixVec = Cells(n, rows, columns, n.Between(1, 4), false);
    if (n.Chance(15)) phase._bigMonsterMatrixVec = Cells(n, rows, columns, n.Between(1, 2), true);
    if (n.Chance(10)) phase._fiveColorMatrixVec = Cells(n, rows, columns, n.Between(1, 3), true);
    if (n.Chance(10)) phase._canBoxMatrixVec = Cells(n, rows, columns, n.Between(1, 3), true);
    if (n.Chance(10)) phase._coconutMatrixVec = Cells(n, rows, columns, n.Between(1, 3), true);
    // The phase has a goal object of its own, of the same kind as the stage's but with amounts
    // drawn afresh. The flag set next marks it as a phase goal; the stage's goal from
    // MakeStageInfo does not get it.
    phase._pFinishInfo = MakeGoal(n, goalKind);
    phase._pFinishInfo->SetPhaseMission(true);
    return phase;
}

// `subStages` is the number of sub-stages whose rules this info carries. The loop starts at 1, so
// 3 gives two rules, numbered 1 and 2, while 0 or 1 gives none.
StageInfo MakeStageInfo(Numbers& n, int stageNum, int goalKind, int subStages) {
    StageInfo info;
    info._stageNum = stageNum;
    if (goalKind == 3) {
        info.eGameMode = GameMode::GAMEMODE_KILLGUARDIAN;
        info._bossIceNum = n.Between(0, 3);
        info._bossMaxHp = n.Between(10, 200) * 10;
        info._bossCounterType = static_cast<BossCounterType>(n.Between(0, 2));
        info._bossCounterNum = n.Between(3, 8);
        info._bossSkinName = "boss_" + std::to_string(n.Between(1, 9));
    } else {
        info.eGameMode = static_cast<GameMode>(n.Chance(80) ? 0 : n.Between(1, 2));
    }
    info._pFinishInfo = MakeGoal(n, goalKind);
    info._pLimitInfo = MakeLimit(n);
    // The first grade is a multiple of 500 from 500 to 10000, and its double and triple keep the
    // three scores rising: 1500 gives 1500, 3000 and 4500.
    const int first = n.Between(1, 20) * 500;
    info.gradeScoreVec = {first, first * 2, first * 3};
    info._stageTitle = "stage_title_" + std::to_string(stageNum);
    std::vector<int> howToPlay;
    const int pages = n.Between(1, 3);
    for (int p = 0; p < pages; ++p)
        howToPlay.push_back(n.Between(1, 30));
    info._lstHowToPlayIndex = howToPlay;
    for (int s = 1; s < subStages; ++s)
        info._lstSubStageSetting.push_back({n.Between(1, 10), n.Between(10, 100), s});
    return info;
}

// Serializes one stage record. `sequence` is the stage's position in the file and alone decides
// the record's form and version, so the mix of forms does not depend on the seed.
std::string StageBody(Numbers& n, int stageNum, int sequence, int fileVersion) {
    constexpr int kRecordVersions[] = {0, 4, 5, 6};
    StageRecord record;
    // Every third record is plain. Sequence 0 is plain, 1 is wrapped with version 4, 2 is wrapped
    // with version 5, 3 is plain, 4 is wrapped with version 0 and 7 is wrapped with version 6; the
    // pattern repeats every 12 records.
    record.wrapped = sequence % 3 != 0;
    // A plain record is read under the record version the loader holds, 0 for a file alone.
    record.recordVersion = record.wrapped ? kRecordVersions[sequence % 4] : 0;
    // Drawn once per record, so all its sub-stages and phases share one goal kind.
    const int goalKind = n.Between(0, 4);
    const int subStages = record.wrapped ? n.Between(1, 3) : 1;
    for (int s = 0; s < subStages; ++s) {
        SubStageRecord subStage;
        // Only the first sub-stage carries the rules for the others; later ones pass 0 and get an
        // empty list.
        subStage.stageInfo = MakeStageInfo(n, stageNum, goalKind, s == 0 ? subStages : 0);
        const int phases = n.Chance(75) ? 1 : n.Between(2, 3);
        for (int p = 0; p < phases; ++p)
            subStage.phases.push_back(MakePhase(n, p, goalKind));
        record.subStages.push_back(std::move(subStage));
    }
    DataReader body;
    record.Write(body, StageFormat{fileVersion, record.recordVersion});
    return body.TakeBuffer();
}

// Keys are the same in every language and values start with the language code, so a text shows
// which block it came from. Placeholders and line breaks are added independently, so some texts
// have both.
std::string LanguageBlock(Numbers& n, std::string_view code) {
    std::vector<LocalizedSection> sections;
    LocalizedSection texts{"text", {}};
    for (int t = 0; t < kTextsPerLanguage; ++t) {
        std::string value = std::string(code) + " text " + std::to_string(t);
        if (n.Chance(30)) value += " with {0} and {1}";
        if (n.Chance(20)) value += "\nsecond line";
        texts.pairs.push_back({"str_" + std::to_string(t), std::move(value)});
    }
    sections.push_back(std::move(texts));
    // The two mission sections use the same keys, mission_0 to mission_19, with different texts,
    // so a lookup has to go by section as well as by key.
    LocalizedSection lobby{"mission_message1", {}};
    LocalizedSection ingame{"mission_message2", {}};
    for (int m = 0; m < 20; ++m) {
        lobby.pairs.push_back({"mission_" + std::to_string(m), "Reach the goal " + std::to_string(m)});
        ingame.pairs.push_back({"mission_" + std::to_string(m), "{0} left of goal " + std::to_string(m)});
    }
    sections.push_back(std::move(lobby));
    sections.push_back(std::move(ingame));
    sections.push_back({"notes", {{"a", "not kept"}}});
    DataReader block;
    LocalizedString::WriteBlock(block, sections);
    return block.TakeBuffer();
}

// Nearly all of this is fixed data; the decorations' purchase counts are the only values drawn
// from the source.
std::string TuningBody(Numbers& n, int fileVersion) {
    std::vector<int> multipliers;
    for (int i = 0; i < 12; ++i)
        multipliers.push_back(10 + i * 5);
    std::vector<std::pair<int, int>> pivots;
    // Keys 111 to 116, the same colour keys that CandyKey draws.
    for (int colour = 1; colour <= 6; ++colour)
        pivots.emplace_back(110 + colour, 60);
    std::vector<int> balance{0, 1, 2, 4, 8};
    std::vector<std::pair<int, int>> convert{{50, 5}, {51, 3}, {52, 1}};
    std::vector<AreaData> areas{{1, 0, "area_1"}, {2, 0, "area_2"}};
    std::vector<std::pair<std::string, LoadingData>> loading{
        {"load_1", {"loading_1", 3, {0.2f, 0.4f, 0.6f, 1.0f}}},
        {"load_2", {"loading_2", 1, engine::Color::Black()}}};
    std::vector<HowToPlayInfo> pages{{1, "How", 101, "comment", "anim_1"},
                                     {2, "More", 205, "other", "anim_2"}};
    std::vector<std::pair<int, HowToPlayList>> howToPlay{{101, {{1}}}, {205, {{1, 2}}}};
    std::vector<TutorialRow> tutorial(3);
    for (size_t t = 0; t < tutorial.size(); ++t) {
        tutorial[t].stageNum = 101 + static_cast<int>(t);
        tutorial[t].step._textId = "tuto_" + std::to_string(t);
    }
    std::vector<SideTooltipInfo> tooltips{{103, "tip_1", 3000, 10000, 2}, {110, "tip_2", 2000, 8000, 1}};
    std::vector<std::pair<int, std::vector<StartItemType>>> disabled{
        {101, {StartItemType::StartItemType_LadyBug}},
        {102, {StartItemType::StartItemType_RandomFork, StartItemType::StartItemType_Squeezer}}};
    // Values are all strings, some of them lists split by "|". One list has the entry "x" among
    // its numbers, so a reader also meets an item that does not parse as a number.
    std::vector<std::pair<std::string, std::string>> constants{
        {"cMovingAcceleration", "120"},      {"cConvertScore", "1000"}, {"cRatingShowStageNumVec", "110|215"},
        {"cBoosterUnlock", "105|110|x|120"}, {"tnk_stage", "301|302"},  {"cRatingPageIOS", "page"}};
    std::vector<DecorationTableData> decorations;
    for (int d = 0; d < 10; ++d) {
        DecorationTableData row;
        row.decoId = "deco_" + std::to_string(d);
        row.layer = d % 3;
        row.fileName = "deco_file_" + std::to_string(d);
        row.purchaseCount = n.Between(1, 500);
        row.uiScale = 1.0f;
        decorations.push_back(row);
    }
    // The tutorial section is the one part of this body whose layout depends on the file version,
    // so it must be built for the same version that the file declares.
    const bool screenLayouts = fileVersion >= static_cast<int>(VersionList::cVersion0002);
    std::vector<VariableSection> sections{
        VariableManager::MakeScoreMultiplierSection(multipliers),
        VariableManager::MakeScorePivotSection(pivots),
        VariableManager::MakeBalanceScaleSection(balance),
        VariableManager::MakeFinishConvertSection(convert),
        {std::string(VariableManager::cSectionAreaSpine), {{"1", "spine_1"}}},
        VariableManager::MakeAreaLockSection(areas),
        VariableManager::MakeLoadingDataSection(loading),
        VariableManager::MakeHowToPlayListSection(pages),
        VariableManager::MakeHowToPlaySection(howToPlay),
        VariableManager::MakeTutorialSection(tutorial, screenLayouts),
        VariableManager::MakeSideTooltipSection(tooltips),
        VariableManager::MakeStartItemDisableSection(disabled),
        VariableManager::MakeConstDataSection(constants),
        VariableManager::MakeDecoDataSection(decorations),
        {"unknown_section", {{"k", "v"}}},
    };
    DataReader body;
    VariableManager::WriteVariableData(body, sections);
    return body.TakeBuffer();
}

}  // namespace

std::string MakePlainRecords(const SampleOptions& options) {
    Numbers n(options.seed);
    DataReader plain;
    StageDataManager::WriteVersionRecord(plain, options.fileVersion);
    for (const LanguageManager::LanguageRow& row : LanguageManager::LanguageTable()) {
        // Table rows without a code get no text record and use up no numbers.
        if (row.code.empty()) continue;
        StageDataManager::WriteTextRecord(plain, row.code, LanguageBlock(n, row.code));
    }
    StageDataManager::WriteVariableRecord(plain, TuningBody(n, options.fileVersion));
    StageDataManager::WriteParticleRecord(plain, std::string(64, '\x2a'));
    // With 0 chapters the file has no stage records but still holds all the others; the default of
    // 20 gives 300.
    const int stages = options.chapters * kStagesPerChapter;
    for (int s = 0; s < stages; ++s) {
        // Chapter times 100 plus a position from 1: s = 0 gives 101, s = 14 gives 115, s = 15
        // starts the next chapter at 201, and s = 299 gives 2015.
        const int stageNum = (s / kStagesPerChapter + 1) * 100 + s % kStagesPerChapter + 1;
        StageDataManager::WriteStageRecord(plain, stageNum, StageBody(n, stageNum, s, options.fileVersion));
    }
    return plain.TakeBuffer();
}

// Builds the records anew on each call and hands on the encoder's empty result unchanged, so
// callers must check it before use.
std::optional<std::string> MakeFile(std::string_view key, std::string_view iv, const SampleOptions& options) {
    return StageDataManager::EncodeFile(MakePlainRecords(options), options.fileVersion, key, iv);
}

}  // namespace stagedata_sample
