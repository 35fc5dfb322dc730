#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/GenerateCandyData.h"
#include "board/StageFormat.h"
#include "engine/codec/JsonRecord.h"

// The condition under which a preset entry may be drawn.
enum class RestrictType : int {
    RestrictType_None = 0,
    RestrictType_ReachLine = 1,
    RestrictType_AnyCandyDestroyed = 2,
    RestrictType_AppearCountEnable = 3,
    RestrictType_Turn = 4,
    RestrictType_RemoveCandyCount = 5,
};

// One entry of a generator preset.
struct GenerateWeight {
    // The piece key (mission key: piece kind plus colour).
    int candyType = 0;
    int weight = 0;
    // Ice layers; a stored 255 reads as -1.
    int iceCount = 0;
    int lifeCount = 0;
    // The record never carries a timer; it stays 0.
    int timerCount = 0;
    RestrictType restrictType = RestrictType::RestrictType_None;
    int restrictValue = 0;
    // The piece key counted by RestrictType_RemoveCandyCount.
    int _removeCandyType = 0;
    std::vector<std::string> _lstNewData;
    std::vector<std::string> _lstShardData;

    bool operator==(const GenerateWeight&) const = default;
};
CODEC_RECORD(GenerateWeight, candyType, weight, iceCount, lifeCount, timerCount, restrictType, restrictValue,
             _removeCandyType, _lstNewData, _lstShardData)

namespace engine {
class Random;
}

// What a draw's restrictions read of the stage being played. FromStage reads the stage
// controller; tests build one by hand. Unset readers answer 0.
struct GenerateDrawContext {
    // A current phase board exists; without one every draw is empty.
    bool hasBoard = false;
    // The first column of the current phase's enabled window.
    int enableColumn = 0;
    // The bonus scoring's convert and activate steps: only plain candies (keys 110 to 116).
    bool onlyPlainColor = false;
    // A finish is reserved: rescue pieces (keys 20, 21) are not drawn.
    bool finishReserved = false;
    // The limit's remaining moves or seconds.
    int remainLimitCount = 0;
    // The stage's counted removals in all.
    std::function<int()> stageRemovedCount;
    // The stage's counted removals of a mission key.
    std::function<int(int)> stageRemovedCountOf;
    // Pieces of a mission key on the current phase: grid, falling pieces and the running fill's
    // tally.
    std::function<int(int)> phaseUsingCount;
    // The draw's random source (the world's); without one every draw is empty.
    engine::Random* random = nullptr;

    static GenerateDrawContext FromStage();
};

// The bundle setting of one preset (initial same-colour bundles).
struct BundleToolData {
    int _id = 0;
    int _bundleSize = 0;
    int _bundleCount = 0;

    bool operator==(const BundleToolData&) const = default;
};
CODEC_RECORD(BundleToolData, _id, _bundleSize, _bundleCount)

// One generator preset: a weighted table of piece entries.
//
// On file a preset has one of two forms: the single-entry form (an entry count below 1), which
// makes one entry of weight 1, and the list form. The writer uses the single-entry form when
// the preset is exactly such an entry and the list form otherwise.
class GenerateInfo {
public:
    // Reads one preset record. A list-form preset of file version 3 or later that asks for
    // bundles (count and size above 0) appends its setting to bundleSettings. False when the
    // data ran out or a count does not fit the bytes left.
    bool LoadGenerateInfo(DataReader& pReader, std::vector<BundleToolData>& bundleSettings,
                          const StageFormat& format);
    // Writes the preset record that LoadGenerateInfo reads back to an equal preset.
    void WriteGenerateInfo(DataReader& writer, const StageFormat& format) const;

    int GetGenerateId() const { return _generateId; }
    bool IsPossibleGenerate() const { return _isPossibleGenerate; }
    // Some entry has key 2 (a fixed cell).
    bool HaveFixedCandy() const;
    // The entry keys in order.
    std::vector<int> GetPossibleGenerateCandyType() const;
    // The weighted draw of one piece among the entries whose restrictions hold: r uniform in
    // 1..sum of weights, the first entry whose running total reaches r. The record's kind and
    // colour are the entry key split; row and column stay -1. An empty record (kind 0) when no
    // entry can be drawn. Entries of weight 0 or less are never drawn.
    GenerateCandyData GetRandomCandyData(const GenerateDrawContext& context) const;
    GenerateCandyData GetRandomCandyData() const;
    // Whether an entry may be drawn now.
    static bool IsCandidate(const GenerateWeight& entry, const GenerateDrawContext& context);

    // The entry's new-data texts; null past the entries.
    const std::vector<std::string>* GetNewData(int index) const;

    // Sets _isPossibleGenerate from the entries: some entry has a key other than 0, 1 and 2
    // (compared unsigned, so negative keys count) and a weight of at least 1.
    void UpdatePossibleGenerate();
    // The preset asks for initial bundles.
    bool HasBundle() const { return _bundleCount > 0 && _bundleSize > 0; }

    // The readable form: {"_generateId", "_generateWeightVec", "_bundleCount", "_bundleSize"}.
    nlohmann::json ToJson() const;
    // False (leaving the preset as it was) when a field does not fit the preset record.
    bool FromJson(const nlohmann::json& json);

    int _generateId = 0;
    bool _isPossibleGenerate = false;
    std::vector<GenerateWeight> _generateWeightVec;
    // The bundle setting of a list-form preset (file version 3 and later).
    int _bundleCount = 0;
    int _bundleSize = 0;

private:
    bool WritesSingleForm(const StageFormat& format) const;
};
