/*
 * Reads, writes and copies the definition of one board phase, as a binary record and as JSON. Both
 * readers fill a separate PhaseInfo and hand it over once the whole input has passed, so a failed
 * read leaves no half-filled phase. LoadPhaseInfo and WritePhaseInfo mirror each other step by
 * step: a change to the order, width or condition of a field in one needs the same change in the
 * other. The wormhole link map is derived and is rebuilt after the wormholes are read. Many of the
 * short methods pass a question on to the generator or the goal, which the phase owns and which
 * may be null.
 */
#include "board/PhaseInfo.h"

#include <algorithm>

#include "board/RecordJson.h"
#include "board/StageInfo.h"

namespace {

// Most entries a count byte carries (255 reads as -1).
constexpr size_t kMaxCellEntries = 254;
// Largest board side a size byte carries.
constexpr int kMaxBoardSide = 254;
// The last level with a block that is kept (the coconuts).
constexpr int kCoconutLevel = 6;

// Reads a count byte and checks that count entries of entryBytes each fit the bytes left.
// A count below 1 means none.
bool ReadEntryCount(DataReader& reader, size_t entryBytes, int& count) {
    // A stored 255 comes back as -1 and so counts as none. The size test runs before the caller's
    // loop, so a damaged count cannot make it append entries that are not there: 10 wormholes of 8
    // bytes need 80 bytes left.
    count = reader.ReadByte();
    if (reader.overran()) return false;
    if (count < 1) {
        count = 0;
        return true;
    }
    return static_cast<size_t>(count) * entryBytes <= reader.Remaining();
}

// A 1-based cell (row, column) of the record as a 0-based cell.
CandyMatrix ReadCell(DataReader& reader) {
    // Two statements keep the row ahead of the column; as arguments of one call the two reads
    // could run in either order. A stored 0 becomes -1.
    const int row = reader.ReadShort();
    const int column = reader.ReadShort();
    return CandyMatrix(row - 1, column - 1, 0);
}

void WriteCell(DataReader& writer, const CandyMatrix& cell) {
    writer.WriteShort(cell.row + 1);
    writer.WriteShort(cell.column + 1);
}

// A block of cells with an optional preset id each.
bool ReadCellBlock(DataReader& reader, bool withPreset, std::vector<CandyMatrix>& out) {
    int count = 0;
    // An entry takes 4 bytes for the two shorts of the cell, 6 with the preset id. The flag must
    // match the one used for writing, or the rest of the record is read out of step.
    if (!ReadEntryCount(reader, withPreset ? 6 : 4, count)) return false;
    out.clear();
    for (int i = 0; i < count; ++i) {
        CandyMatrix cell = ReadCell(reader);
        if (withPreset) cell.presetIndex = reader.ReadShort();
        out.push_back(cell);
    }
    return !reader.overran();
}

// Entries past the 254th are dropped and the count byte is cut with them, so the reader meets as
// many entries as the byte announces.
void WriteCellBlock(DataReader& writer, bool withPreset, const std::vector<CandyMatrix>& cells) {
    const size_t count = std::min(cells.size(), kMaxCellEntries);
    writer.WriteByte(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        WriteCell(writer, cells[i]);
        if (withPreset) writer.WriteShort(cells[i].presetIndex);
    }
}

// A cell of the readable form: "row" and "column" (0-based), and "presetIndex" when it has one.
bool CellFromJson(const nlohmann::json& json, bool withPreset, CandyMatrix& cell) {
    using namespace RecordJson;
    cell = CandyMatrix();
    // The limits sit one below those of a short because WriteCell adds 1: a 0-based 32766 is
    // stored as 32767, the largest short.
    if (!Int(json, "row", kShortMin - 1, kShortMax - 1, cell.row) ||
        !Int(json, "column", kShortMin - 1, kShortMax - 1, cell.column))
        return false;
    return !withPreset || Int(json, "presetIndex", kShortMin, kShortMax, cell.presetIndex);
}

bool CellListFromJson(const nlohmann::json& json, const char* key, bool withPreset,
                      std::vector<CandyMatrix>& out) {
    bool ok = true;
    // A bad list is reported through ok. A null result with ok still true means there is no list
    // to read, which gives an empty vector and not a failure.
    const nlohmann::json* list = RecordJson::List(json, key, kMaxCellEntries, ok);
    if (!ok) return false;
    out.clear();
    if (!list) return true;
    for (const nlohmann::json& item : *list) {
        CandyMatrix cell;
        if (!CellFromJson(item, withPreset, cell)) return false;
        out.push_back(cell);
    }
    return true;
}

}  // namespace

// The generator and the goal are cloned, so the copy owns its own pair. The list is written by
// hand: a field added to the class but not here would keep its default value in copies.
PhaseInfo::PhaseInfo(const PhaseInfo& other)
    : _index(other._index),
      _pCandyGenerator(other._pCandyGenerator ? other._pCandyGenerator->Clone() : nullptr),
      _pFinishInfo(other._pFinishInfo ? other._pFinishInfo->Clone() : nullptr),
      _fixedRowCount(other._fixedRowCount),
      _fixedColumnCount(other._fixedColumnCount),
      _bossCounterPresetIndex(other._bossCounterPresetIndex),
      _wormholeVec(other._wormholeVec),
      _wormholeLinkMap(other._wormholeLinkMap),
      _rescueMatrixVec(other._rescueMatrixVec),
      _bigMonsterMatrixVec(other._bigMonsterMatrixVec),
      _fiveColorMatrixVec(other._fiveColorMatrixVec),
      _canBoxMatrixVec(other._canBoxMatrixVec),
      _coconutMatrixVec(other._coconutMatrixVec),
      _lstGenerateBundle(other._lstGenerateBundle),
      _lstLinkBundle(other._lstLinkBundle) {}

PhaseInfo& PhaseInfo::operator=(const PhaseInfo& other) {
    // The temporary is an rvalue, so the inner assignment is the defaulted move and not this
    // operator again. The copy is complete before the old members are replaced, so an exception
    // while cloning leaves this phase as it was.
    if (this != &other) *this = PhaseInfo(other);
    return *this;
}

PhaseInfo::~PhaseInfo() = default;

bool PhaseInfo::LoadPhaseInfo(DataReader& pReader) {
    return LoadPhaseInfo(pReader, StageFormat::Current());
}

bool PhaseInfo::LoadPhaseInfo(DataReader& pReader, const StageFormat& format) {
    // Everything is read into next, which replaces this phase in the last step. An early return
    // leaves the phase alone but not the reader, which stays where reading stopped. A successful
    // load also empties the bundle lists and frees the old generator and goal, so a pointer from
    // GetFinishInfo has to be fetched again.
    PhaseInfo next(_index);

    next._pCandyGenerator = CandyGenerator::Create(pReader.ReadByte());
    CandyGenerator& generator = *next._pCandyGenerator;
    if (!generator.SetDropGenerateInfoBytes(pReader, format)) return false;
    if (!generator.SetPresetBytes(pReader, format)) return false;

    next._fixedRowCount = pReader.ReadByte();
    next._fixedColumnCount = pReader.ReadByte();
    next._bossCounterPresetIndex = pReader.ReadShort();
    if (pReader.overran()) return false;
    // Checked here because the sizes are passed on as the dimensions of the cells' preset ids
    // right after.
    if (next._fixedRowCount < 0 || next._fixedColumnCount < 0) {
        engine::Log::Warning("phase record ", _index, ": a board size byte of 255");
        return false;
    }
    if (!generator.SetGenerateBytes(pReader, next._fixedRowCount, next._fixedColumnCount,
                                    next._bossCounterPresetIndex))
        return false;
    generator.MakePossibleGenerate();
    generator.SetParentPhaseIndex(_index);

    // The level is cumulative: level 3 means that the wormhole, rescue and big monster blocks
    // follow in this order, empty ones included. With 0, or a byte of 255 read as -1, the goal
    // block comes next.
    const int level = pReader.ReadByte();
    if (level >= 1) {
        int count = 0;
        if (!ReadEntryCount(pReader, 8, count)) return false;
        for (int i = 0; i < count; ++i) {
            Wormhole wormhole;
            wormhole.enterance = ReadCell(pReader);
            wormhole.exit = ReadCell(pReader);
            next._wormholeVec.push_back(wormhole);
        }
        next.RebuildWormholeLinkMap();
    }
    if (level >= 2 && !ReadCellBlock(pReader, false, next._rescueMatrixVec)) return false;
    // The format decides whether the entries of the next three blocks have 4 or 6 bytes. Rescue
    // cells go without a preset id and coconuts have one under any format.
    const bool nodePresets = format.IsSubVersion(VersionList::cVersion0005);
    if (level >= 3 && !ReadCellBlock(pReader, nodePresets, next._bigMonsterMatrixVec)) return false;
    if (level >= 4 && !ReadCellBlock(pReader, nodePresets, next._fiveColorMatrixVec)) return false;
    if (level >= 5 && !ReadCellBlock(pReader, nodePresets, next._canBoxMatrixVec)) return false;
    // Blocks above 6 are read and thrown away, because the goal block behind them is reached only
    // by reading past them. Level 8 reads blocks 6, 7 and 8 and keeps 6.
    for (int block = kCoconutLevel; block <= level; ++block) {
        std::vector<CandyMatrix> cells;
        if (!ReadCellBlock(pReader, true, cells)) return false;
        if (block == kCoconutLevel) next._coconutMatrixVec = std::move(cells);
    }

    next._pFinishInfo = FinishInfo::ReadFinishBlock(pReader);
    if (!next._pFinishInfo || pReader.overran()) return false;
    next._pFinishInfo->SetPhaseMission(true);
    // The stage controller registers its phase finish on the goal when it takes the phase.

    *this = std::move(next);
    return true;
}

void PhaseInfo::WritePhaseInfo(DataReader& writer) const {
    WritePhaseInfo(writer, StageFormat::Current());
}

void PhaseInfo::WritePhaseInfo(DataReader& writer, const StageFormat& format) const {
    // A phase without a generator is written with a default one, so the record keeps its full
    // layout.
    const CandyGenerator plain;
    const CandyGenerator& generator = _pCandyGenerator ? *_pCandyGenerator : plain;
    writer.WriteByte(static_cast<int>(generator.GetGenerateType()));
    generator.WriteDropGenerateInfoBytes(writer, format);
    generator.WritePresetBytes(writer, format);

    writer.WriteByte(_fixedRowCount);
    writer.WriteByte(_fixedColumnCount);
    writer.WriteShort(_bossCounterPresetIndex);
    generator.WriteGenerateBytes(writer, _fixedRowCount, _fixedColumnCount);

    int level = 0;
    // Later tests overwrite earlier ones, so the highest non-empty block decides. With coconuts
    // alone the level is 6, and blocks 1 to 5 are written with a count of 0.
    if (!_wormholeVec.empty()) level = 1;
    if (!_rescueMatrixVec.empty()) level = 2;
    if (!_bigMonsterMatrixVec.empty()) level = 3;
    if (!_fiveColorMatrixVec.empty()) level = 4;
    if (!_canBoxMatrixVec.empty()) level = 5;
    if (!_coconutMatrixVec.empty()) level = kCoconutLevel;
    writer.WriteByte(level);
    if (level >= 1) {
        const size_t count = std::min(_wormholeVec.size(), kMaxCellEntries);
        writer.WriteByte(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            WriteCell(writer, _wormholeVec[i].enterance);
            WriteCell(writer, _wormholeVec[i].exit);
        }
    }
    const bool nodePresets = format.IsSubVersion(VersionList::cVersion0005);
    if (level >= 2) WriteCellBlock(writer, false, _rescueMatrixVec);
    if (level >= 3) WriteCellBlock(writer, nodePresets, _bigMonsterMatrixVec);
    if (level >= 4) WriteCellBlock(writer, nodePresets, _fiveColorMatrixVec);
    if (level >= 5) WriteCellBlock(writer, nodePresets, _canBoxMatrixVec);
    if (level >= kCoconutLevel) WriteCellBlock(writer, true, _coconutMatrixVec);

    // The record has no mark for a missing goal and the reader expects the block, so a default
    // goal is written in its place.
    if (_pFinishInfo) {
        _pFinishInfo->WriteFinishBlock(writer);
    } else {
        FinishInfo().WriteFinishBlock(writer);
    }
}

void PhaseInfo::RebuildWormholeLinkMap() {
    _wormholeLinkMap.clear();
    for (const Wormhole& wormhole : _wormholeVec) {
        // Only rows are linked; columns play no part. Since emplace keeps an existing key, a
        // wormhole from row 3 to 7 followed by one from row 3 to 5 leaves 3 linked to 7.
        if (wormhole.enterance.row >= 0 && wormhole.exit.row >= 0)
            _wormholeLinkMap.emplace(wormhole.enterance.row, wormhole.exit.row);  // the first one wins
    }
}

void PhaseInfo::Reset(const StageInfo& _info) {
    // The new goal is completed in a local and then replaces the old one, which is freed, so
    // earlier pointers from GetFinishInfo go stale. A stage without a goal object leaves the new
    // goal as created. The phase mark is set after the copy, so it does not depend on what the
    // stage goal carried.
    std::unique_ptr<FinishInfo> goal = FinishInfo::Create(static_cast<int>(_info.GetFinishType()));
    if (const FinishInfo* stageGoal = _info.GetFinishInfo()) goal->SetFinishInfo(*stageGoal);
    goal->SetPhaseMission(true);
    _pFinishInfo = std::move(goal);
}

void PhaseInfo::InitPhaseInfo() {
    if (_pCandyGenerator) _pCandyGenerator->InitCandyGenerator();
}

bool PhaseInfo::CheckFinishInfo() {
    return _pFinishInfo && _pFinishInfo->CheckFinishInfo();
}

bool PhaseInfo::IsNeedWaitFinish() {
    return _pFinishInfo && _pFinishInfo->IsNeedWaitFinish();
}

GenerateTag PhaseInfo::GetGenerateType() const {
    return _pCandyGenerator ? _pCandyGenerator->GetGenerateType() : GenerateTag::REGEN_NONE;
}

void PhaseInfo::GetGenerateInfo(int& min, int& max) const {
    // Zeroed first, so without a generator the caller gets 0 and 0 whatever the variables held.
    min = 0;
    max = 0;
    if (_pCandyGenerator) _pCandyGenerator->GetGenerateInfo(min, max);
}

std::string PhaseInfo::GetGenerateInfo() const {
    return _pCandyGenerator ? _pCandyGenerator->GetGenerateInfo() : std::string();
}

void PhaseInfo::SetLastGenerateTurn(int lastTurn) {
    if (_pCandyGenerator) _pCandyGenerator->SetLastGenerateTurn(lastTurn);
}

std::vector<int> PhaseInfo::GetPossibleGenerateCandyTypeVec() const {
    return _pCandyGenerator ? _pCandyGenerator->GetPossibleGenerateCandyTypeVec() : std::vector<int>();
}

// Looks up one preset by its id; callers have to expect null, the answer without a generator.
const GenerateInfo* PhaseInfo::GetCandyGenerator(int presetID) const {
    return _pCandyGenerator ? _pCandyGenerator->GetPreset(presetID) : nullptr;
}

int PhaseInfo::GetFixedGenerateID(int row, int column) const {
    return _pCandyGenerator ? _pCandyGenerator->GetFixedGenerateID(row, column) : -1;
}

nlohmann::json PhaseInfo::ToJson() const {
    // The two bundle lists are left out as well, so a phase read back starts with them empty.
    nlohmann::json json = {{"_index", _index},
                           {"_fixedRowCount", _fixedRowCount},
                           {"_fixedColumnCount", _fixedColumnCount},
                           {"_bossCounterPresetIndex", _bossCounterPresetIndex},
                           {"_wormholeVec", _wormholeVec},
                           {"_rescueMatrixVec", _rescueMatrixVec},
                           {"_bigMonsterMatrixVec", _bigMonsterMatrixVec},
                           {"_fiveColorMatrixVec", _fiveColorMatrixVec},
                           {"_canBoxMatrixVec", _canBoxMatrixVec},
                           {"_coconutMatrixVec", _coconutMatrixVec}};
    // A missing part gets no key. For such a key FromJson parses an empty object as the generator
    // and takes a default goal, so the null itself is not carried over.
    if (_pCandyGenerator) json["_pCandyGenerator"] = _pCandyGenerator->ToJson();
    if (_pFinishInfo) json["_pFinishInfo"] = _pFinishInfo->ToJson();
    return json;
}

std::optional<PhaseInfo> PhaseInfo::FromJson(const nlohmann::json& json, const StageFormat& format) {
    using namespace RecordJson;
    if (!json.is_object()) {
        Fail("phase", "is not an object");
        return std::nullopt;
    }
    PhaseInfo next;
    if (!Int(json, "_index", kIntMin, kIntMax, next._index) ||
        !Int(json, "_fixedRowCount", 0, kMaxBoardSide, next._fixedRowCount) ||
        !Int(json, "_fixedColumnCount", 0, kMaxBoardSide, next._fixedColumnCount) ||
        !Int(json, "_bossCounterPresetIndex", kShortMin, kShortMax, next._bossCounterPresetIndex))
        return std::nullopt;

    const auto generatorIt = json.find("_pCandyGenerator");
    // Has to follow the sizes, which it takes as arguments.
    next._pCandyGenerator =
        CandyGenerator::FromJson(generatorIt != json.end() ? *generatorIt : nlohmann::json::object(),
                                 next._fixedRowCount, next._fixedColumnCount, format);
    if (!next._pCandyGenerator) return std::nullopt;
    next._pCandyGenerator->SetParentPhaseIndex(next._index);

    const auto goalIt = json.find("_pFinishInfo");
    next._pFinishInfo = goalIt != json.end() ? FinishInfo::FromJson(*goalIt) : std::make_unique<FinishInfo>();
    if (!next._pFinishInfo) return std::nullopt;
    next._pFinishInfo->SetPhaseMission(true);

    bool ok = true;
    const nlohmann::json* wormholes = List(json, "_wormholeVec", kMaxCellEntries, ok);
    if (!ok) return std::nullopt;
    if (wormholes) {
        for (const nlohmann::json& item : *wormholes) {
            Wormhole wormhole;
            const auto enterance = item.is_object() ? item.find("enterance") : item.end();
            const auto exit = item.is_object() ? item.find("exit") : item.end();
            // Both cells are required, and one bad entry rejects the whole phase. The object test
            // stands first so that the iterators are used only when they came from a lookup.
            if (!item.is_object() || enterance == item.end() || exit == item.end() ||
                !CellFromJson(*enterance, false, wormhole.enterance) ||
                !CellFromJson(*exit, false, wormhole.exit)) {
                Fail("_wormholeVec", "holds an entry without an enterance and an exit cell");
                return std::nullopt;
            }
            next._wormholeVec.push_back(wormhole);
        }
    }
    // Runs once the list is complete, since the JSON carries no link map.
    next.RebuildWormholeLinkMap();

    // Preset ids are read here under any format, unlike in the binary record; rescue cells have
    // none in either form.
    if (!CellListFromJson(json, "_rescueMatrixVec", false, next._rescueMatrixVec) ||
        !CellListFromJson(json, "_bigMonsterMatrixVec", true, next._bigMonsterMatrixVec) ||
        !CellListFromJson(json, "_fiveColorMatrixVec", true, next._fiveColorMatrixVec) ||
        !CellListFromJson(json, "_canBoxMatrixVec", true, next._canBoxMatrixVec) ||
        !CellListFromJson(json, "_coconutMatrixVec", true, next._coconutMatrixVec))
        return std::nullopt;
    return next;
}

std::optional<GenerateCandyData> PhaseInfo::GetBossCounterGenerateCandyData() const {
    if (_bossCounterPresetIndex < 0 || !_pCandyGenerator) return std::nullopt;
    std::optional<GenerateCandyData> data = _pCandyGenerator->GetGenerateCandyData(_bossCounterPresetIndex);
    // A drawn but empty piece is turned into nullopt, so callers need a single test.
    if (data && data->IsEmpty()) return std::nullopt;
    return data;
}
