#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/PhaseInfo.h"
#include "board/StageFormat.h"
#include "board/StageInfo.h"

// Tags in front of the stage block and the phase list of a sub-stage; read and not used.
enum class StageTag : int {
    SETTING = 0,
    PHASE = 1,
};

// One sub-stage (a variant of the stage): its stage block and its phases.
struct SubStageRecord {
    int stageTag = static_cast<int>(StageTag::SETTING);
    StageInfo stageInfo;
    int phaseTag = static_cast<int>(StageTag::PHASE);
    std::vector<PhaseInfo> phases;
};

// A stage record of the stage data file.
//
// Wrapped form (first byte kWrapperMarker): the marker, the int32 record version, the int32
// sub-stage count, then the sub-stages. Plain form (any other first byte): exactly one
// sub-stage, read under the record version set before. A sub-stage is the stage tag byte, the
// stage block, the phase tag byte, the phase count byte (255 means none) and the phase records.
class StageRecord {
public:
    static constexpr int kWrapperMarker = 2;

    struct Header {
        bool wrapped = false;
        int recordVersion = 0;
        int subStageCount = 1;
    };
    // Reads the wrapper at the reader's position, or steps back to it for a plain record.
    // nullopt when the data ran out or the count cannot fit the bytes left.
    static std::optional<Header> ReadHeader(DataReader& pReader);
    // Reads one sub-stage block into subStage: its tags, the stage block into subStage.stageInfo
    // (which holds the definition to read over; see StageInfo::LoadStageInfo for subStageLoad)
    // and the phase records, numbered from 0. False on damaged data, with subStage unchanged.
    static bool ReadSubStage(DataReader& pReader, int sequenceNum, int stageNum, bool subStageLoad,
                             const StageFormat& format, SubStageRecord& subStage);
    // The in-game read after ReadHeader: sub-stages 0 to chosen in record order (a choice outside
    // the record plays sub-stage 0). The chosen one's stage block goes into stageInfo (its
    // sub-stage rules stay those of the lobby read) and its phases, each given the stage goal
    // (PhaseInfo::Reset), into phases; earlier sub-stages are read and dropped, later ones not
    // read. False, with both outputs unchanged, when the record has no sub-stage or is damaged.
    static bool LoadChosenSubStage(DataReader& pReader, const Header& header, int chosen, int sequenceNum,
                                   int stageNum, const StageFormat& format, StageInfo& stageInfo,
                                   std::vector<PhaseInfo>& phases);

    // Reads a whole record at the reader's position, every sub-stage with its own sub-stage
    // rules (the lobby read) and its phases with the goals of their records. A wrapped record is
    // read under its own record version, a plain one under format's.
    bool Read(DataReader& pReader, int sequenceNum, int stageNum, const StageFormat& format);
    // Writes the record that Read reads back to an equal record: a wrapped record under its own
    // record version, a plain one (its first sub-stage only) under format's.
    void Write(DataReader& writer, const StageFormat& format) const;
    // The versions a sub-stage of this record is read and written with.
    StageFormat FormatFor(const StageFormat& format) const;

    // {"wrapped", "recordVersion", "subStages": [{"stageTag", "stageInfo", "phaseTag", "phases"}]}.
    nlohmann::json ToJson() const;
    // nullopt when a field does not fit the record (a plain record holds exactly one sub-stage
    // whose stage tag is not the wrapper marker). fileVersion is the version the record will be
    // written under.
    static std::optional<StageRecord> FromJson(const nlohmann::json& json, int fileVersion);

    bool wrapped = true;
    int recordVersion = 0;
    std::vector<SubStageRecord> subStages;
};
