#pragma once

#include <climits>
#include <vector>

#include "board/CandyGenerator.h"
#include "engine/codec/JsonRecord.h"

// The quantity generator (REGEN_QUANTITY): its body is a table of generation counts with
// ratios. From file version 3 on: an int16 entry count, then per entry an int16 count and an
// int32 ratio (entries of count 0 are skipped); before: an int16 minimum and maximum count, one
// entry of ratio 1 for every count between them.
class CandyGeneratorRandomNumber : public CandyGenerator {
public:
    struct RatioData {
        int _count = 0;
        int _ration = 0;
        bool operator==(const RatioData&) const = default;
    };

    CandyGeneratorRandomNumber() : CandyGenerator(GenerateTag::REGEN_QUANTITY) {}
    std::unique_ptr<CandyGenerator> Clone() const override {
        return std::make_unique<CandyGeneratorRandomNumber>(*this);
    }

    bool SetDropGenerateInfoBytes(DataReader& pReader, const StageFormat& format) override;
    void WriteDropGenerateInfoBytes(DataReader& writer, const StageFormat& format) const override;
    // "{min}~{max}" of the table.
    std::string GetGenerateInfo() const override;
    void GetGenerateInfo(int& min, int& max) const override;
    nlohmann::json ToJson() const override;

    // Empties the table.
    void ClearRatios();
    // Appends one table entry and updates the smallest and largest count and the ratio sum
    // (which counts positive ratios only, so a draw over it never meets a ratio of 0 or less).
    void AddRatio(int count, int ration);

    int _randomCountMin = INT_MAX;
    int _randomCountMax = 0;
    int _rationSum = 0;
    std::vector<RatioData> _lstRatioData;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
CODEC_RECORD(CandyGeneratorRandomNumber::RatioData, _count, _ration)
