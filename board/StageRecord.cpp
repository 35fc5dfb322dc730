/*
 * Converts stage records between the binary stage data, memory and JSON. Sub-stage blocks carry no
 * length, so parsing is strictly sequential: the header fixes the count, then ReadSubStage
 * consumes one block at a time for both the lobby read (Read) and the in-game read
 * (LoadChosenSubStage). Write emits the same byte order, so a change to one side needs the
 * matching change in the other. Readers build into a local object and move it out at the end,
 * which leaves the caller's data untouched on failure.
 */
#include "board/StageRecord.h"

#include <algorithm>

#include "board/RecordJson.h"

namespace {

// Smallest sub-stage block: stage tag, game mode, goal and limit kinds, three grade scores,
// phase tag and phase count.
constexpr size_t kSubStageMinBytes = 18;
// Smallest phase record: generator kind, preset count, board size, boss counter preset, level
// and goal kind.
constexpr size_t kPhaseMinBytes = 9;
// Most phases a count byte carries (255 reads as -1).
constexpr size_t kMaxPhases = 254;

}  // namespace

std::optional<StageRecord::Header> StageRecord::ReadHeader(DataReader& pReader) {
    const size_t start = pReader.Position();
    Header header;
    const int marker = pReader.ReadByte();
    // Tested before the marker comparison, so that empty input gives nullopt and not a plain
    // header.
    if (pReader.overran()) return std::nullopt;
    if (marker != kWrapperMarker) {
        // The byte just read is already the stage tag of the only sub-stage, so it is handed back
        // for ReadSubStage to read again. The returned header keeps its defaults: not wrapped, one
        // sub-stage.
        pReader.SetPosition(start);
        return header;
    }
    header.wrapped = true;
    header.recordVersion = pReader.ReadInt();
    header.subStageCount = pReader.ReadInt();
    if (pReader.overran()) return std::nullopt;
    // Bounds the count before anyone loops on it: 3 sub-stages need at least 3 * 18 = 54 remaining
    // bytes. The test for a positive count comes first because a negative one would turn into a
    // huge size_t. Zero and negative counts pass, and Read then yields a record with no
    // sub-stages.
    if (header.subStageCount > 0 &&
        static_cast<size_t>(header.subStageCount) * kSubStageMinBytes > pReader.Remaining()) {
        engine::Log::Warning("stage record: ", header.subStageCount, " sub-stages do not fit the record");
        return std::nullopt;
    }
    return header;
}

bool StageRecord::ReadSubStage(DataReader& pReader, int sequenceNum, int stageNum, bool subStageLoad,
                               const StageFormat& format, SubStageRecord& subStage) {
    SubStageRecord next;
    next.stageTag = pReader.ReadByte();
    // LoadStageInfo works on a copy of the caller's definition, so a failure halfway through the
    // block cannot leave that definition partly overwritten.
    next.stageInfo = subStage.stageInfo;
    if (!next.stageInfo.LoadStageInfo(pReader, sequenceNum, stageNum, subStageLoad, format)) return false;
    next.phaseTag = pReader.ReadByte();
    const int phaseCount = pReader.ReadByte();
    if (pReader.overran()) return false;
    // Both 0 and the -1 that stands for 255 skip this block and give an empty phase list, which is
    // not an error.
    if (phaseCount > 0) {
        // Checked before the reserve, so a damaged count is refused early: 10 phases need at least
        // 90 more bytes.
        if (static_cast<size_t>(phaseCount) * kPhaseMinBytes > pReader.Remaining()) return false;
        next.phases.reserve(static_cast<size_t>(phaseCount));
        for (int index = 0; index < phaseCount; ++index) {
            PhaseInfo phase(index);
            if (!phase.LoadPhaseInfo(pReader, format)) {
                engine::Log::Warning("stage ", stageNum, ": phase record ", index, " is damaged");
                return false;
            }
            next.phases.push_back(std::move(phase));
        }
    }
    subStage = std::move(next);
    return true;
}

// Uses format exactly as passed and takes only the sub-stage count from header, so the caller must
// have put the right record version into format, for instance through FormatFor.
bool StageRecord::LoadChosenSubStage(DataReader& pReader, const Header& header, int chosen, int sequenceNum,
                                     int stageNum, const StageFormat& format, StageInfo& stageInfo,
                                     std::vector<PhaseInfo>& phases) {
    // Has to precede the fallback below, which would otherwise pick sub-stage 0 of an empty
    // record.
    if (header.subStageCount < 1) return false;
    if (chosen < 0 || chosen >= header.subStageCount) chosen = 0;
    // Earlier blocks are parsed in full because that is the only way to find where the chosen one
    // starts. With chosen = 2, blocks 0 and 1 are read and dropped. Damage in any of them fails
    // the whole load.
    for (int i = 0; i <= chosen; ++i) {
        SubStageRecord subStage;
        // The chosen sub-stage reads over the definition in play; the others over a scratch one.
        if (i == chosen) subStage.stageInfo = stageInfo;
        if (!ReadSubStage(pReader, sequenceNum, stageNum, true, format, subStage)) return false;
        if (i == chosen) {
            // Must run before the stage block is moved out below, since Reset reads from it.
            for (PhaseInfo& phase : subStage.phases)
                phase.Reset(subStage.stageInfo);
            stageInfo = std::move(subStage.stageInfo);
            phases = std::move(subStage.phases);
        }
    }
    return true;
}

// Replaces only the record version; the rest of format is kept. Read and Write both go through
// here, so a wrapped record is decoded and encoded under the same version.
StageFormat StageRecord::FormatFor(const StageFormat& format) const {
    StageFormat own = format;
    if (wrapped) own.recordVersion = recordVersion;
    return own;
}

bool StageRecord::Read(DataReader& pReader, int sequenceNum, int stageNum, const StageFormat& format) {
    const std::optional<Header> header = ReadHeader(pReader);
    if (!header) return false;
    StageRecord next;
    next.wrapped = header->wrapped;
    // A plain record stores no version of its own, so it remembers the one it was read under, and
    // ToJson can then report it.
    next.recordVersion = header->wrapped ? header->recordVersion : format.recordVersion;
    const StageFormat own = next.FormatFor(format);
    for (int i = 0; i < header->subStageCount; ++i) {
        SubStageRecord subStage;
        if (!ReadSubStage(pReader, sequenceNum, stageNum, false, own, subStage)) return false;
        next.subStages.push_back(std::move(subStage));
    }
    *this = std::move(next);
    return true;
}

void StageRecord::Write(DataReader& writer, const StageFormat& format) const {
    const StageFormat own = FormatFor(format);
    size_t count = subStages.size();
    if (wrapped) {
        writer.WriteByte(kWrapperMarker);
        writer.WriteInt(recordVersion);
        writer.WriteInt(static_cast<int32_t>(count));
    } else {
        // The plain form has no count field, so a reader expects a single block and further
        // sub-stages are left out.
        count = std::min<size_t>(count, 1);
    }
    for (size_t i = 0; i < count; ++i) {
        const SubStageRecord& subStage = subStages[i];
        // A plain record whose first byte were the marker would read as wrapped.
        const bool tagIsMarker = !wrapped && subStage.stageTag == kWrapperMarker;
        writer.WriteByte(tagIsMarker ? static_cast<int>(StageTag::SETTING) : subStage.stageTag);
        subStage.stageInfo.WriteStageInfo(writer, own);
        writer.WriteByte(subStage.phaseTag);
        // The same capped number drives the count byte and the loop, which keeps the following
        // data aligned. With 300 phases, 254 is written, followed by 254 records.
        const size_t phaseCount = std::min(subStage.phases.size(), kMaxPhases);
        writer.WriteByte(static_cast<int>(phaseCount));
        for (size_t p = 0; p < phaseCount; ++p)
            subStage.phases[p].WritePhaseInfo(writer, own);
    }
}

nlohmann::json StageRecord::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const SubStageRecord& subStage : subStages) {
        nlohmann::json phases = nlohmann::json::array();
        for (const PhaseInfo& phase : subStage.phases)
            phases.push_back(phase.ToJson());
        // FromJson looks these keys up by name, so a key renamed here must be renamed there too.
        list.push_back({{"stageTag", subStage.stageTag},
                        {"stageInfo", subStage.stageInfo.ToJson()},
                        {"phaseTag", subStage.phaseTag},
                        {"phases", phases}});
    }
    return {{"wrapped", wrapped}, {"recordVersion", recordVersion}, {"subStages", list}};
}

std::optional<StageRecord> StageRecord::FromJson(const nlohmann::json& json, int fileVersion) {
    using namespace RecordJson;
    if (!json.is_object()) {
        Fail("stage record", "is not an object");
        return std::nullopt;
    }
    StageRecord next;
    if (!Bool(json, "wrapped", next.wrapped) ||
        !Int(json, "recordVersion", kIntMin, kIntMax, next.recordVersion))
        return std::nullopt;
    // Phases are parsed under the record's own version combined with the target file version, so
    // recordVersion has to be read before the list.
    const StageFormat format{fileVersion, next.recordVersion};
    bool ok = true;
    const nlohmann::json* list = List(json, "subStages", static_cast<size_t>(kIntMax), ok);
    if (!ok) return std::nullopt;
    // A null list with ok still true leaves the record without sub-stages. That is accepted for a
    // wrapped record and refused for a plain one by the final check.
    if (list) {
        for (const nlohmann::json& item : *list) {
            SubStageRecord subStage;
            if (!Int(item, "stageTag", kByteMin, kByteMax, subStage.stageTag) ||
                !Int(item, "phaseTag", kByteMin, kByteMax, subStage.phaseTag))
                return std::nullopt;
            const auto info = item.is_object() ? item.find("stageInfo") : item.end();
            // Without a stageInfo entry the sub-stage keeps a default-constructed StageInfo.
            if (info != item.end()) {
                std::optional<StageInfo> stageInfo = StageInfo::FromJson(*info);
                if (!stageInfo) return std::nullopt;
                subStage.stageInfo = std::move(*stageInfo);
            }
            // The limit matches what the count byte can hold, so Write will not have to cut the
            // list.
            const nlohmann::json* phases = List(item, "phases", kMaxPhases, ok);
            if (!ok) return std::nullopt;
            if (phases) {
                int index = 0;
                for (const nlohmann::json& phaseJson : *phases) {
                    std::optional<PhaseInfo> phase = PhaseInfo::FromJson(phaseJson, format);
                    if (!phase) return std::nullopt;
                    // The index comes from the position in the array, matching the numbering from
                    // 0 that ReadSubStage gives.
                    phase->_index = index++;
                    subStage.phases.push_back(std::move(*phase));
                }
            }
            next.subStages.push_back(std::move(subStage));
        }
    }
    // The size is compared first, so front() is not reached on an empty list.
    if (!next.wrapped && (next.subStages.size() != 1 || next.subStages.front().stageTag == kWrapperMarker)) {
        Fail("subStages", "of a plain record must be one sub-stage whose stage tag is not 2");
        return std::nullopt;
    }
    return next;
}
