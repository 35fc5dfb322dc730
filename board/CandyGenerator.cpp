/*
 * Reads, writes and looks up the presets of a phase and the tables that tie its rows and cells to
 * them by id. Binary input goes presets first, then the tables, then MakePossibleGenerate, which
 * resolves the ids and records which rows can drop pieces. FromJson builds the same kind of state
 * from the readable form and runs that last step itself. Ids are stored unresolved, so a table may
 * name a preset that does not exist; GetPreset then gives null and the row or cell counts as
 * having none.
 */
#include "board/CandyGenerator.h"

#include <algorithm>

#include "board/CandyGeneratorAuto.h"
#include "board/CandyGeneratorRandomNumber.h"
#include "board/RecordJson.h"
#include "pieces/MissionKey.h"

namespace {

// Smallest preset record: id, single key, entry count and the single entry's fixed fields.
constexpr size_t kPresetMinBytes = 14;

}  // namespace

std::unique_ptr<CandyGenerator> CandyGenerator::Create(int kind) {
    switch (kind) {
        case static_cast<int>(GenerateTag::REGEN_QUANTITY):
            return std::make_unique<CandyGeneratorRandomNumber>();
        case static_cast<int>(GenerateTag::REGEN_AUTO):
            return std::make_unique<CandyGeneratorAuto>();
        // The byte that was read is not kept: a generator made from kind 7 has type REGEN_NONE, so
        // ToJson writes 2 for it.
        default:
            return std::make_unique<CandyGenerator>();
    }
}

// This kind consumes no bytes, so the result only tells whether an earlier read already ran past
// the end.
bool CandyGenerator::SetDropGenerateInfoBytes(DataReader& pReader, const StageFormat&) {
    return !pReader.overran();
}

void CandyGenerator::WriteDropGenerateInfoBytes(DataReader&, const StageFormat&) const {}

void CandyGenerator::GetGenerateInfo(int& min, int& max) const {
    min = 0;
    max = 0;
}

bool CandyGenerator::SetPresetBytes(DataReader& pReader, const StageFormat& format) {
    // Cleared before the count is read, so a failed read or a count of 0 leaves no presets from an
    // earlier load.
    _lstBundleBaseData.clear();
    _generatePresetVec.clear();
    const int presetCount = pReader.ReadShort();
    if (pReader.overran()) return false;
    if (presetCount <= 0) return true;
    // Tests the claimed count against the bytes left before reserving memory: 100 presets need at
    // least 1400 bytes, so with 1000 left the read stops here.
    if (static_cast<size_t>(presetCount) * kPresetMinBytes > pReader.Remaining()) return false;
    _generatePresetVec.reserve(static_cast<size_t>(presetCount));
    for (int i = 0; i < presetCount; ++i) {
        GenerateInfo preset;
        // On failure the presets read before this one stay in the list, so after false the
        // generator is only partly filled.
        if (!preset.LoadGenerateInfo(pReader, _lstBundleBaseData, format)) return false;
        _generatePresetVec.push_back(std::move(preset));
    }
    return true;
}

void CandyGenerator::WritePresetBytes(DataReader& writer, const StageFormat& format) const {
    // The written count and the number of records must agree or the reader loses its place, so a
    // longer list is cut for both.
    const size_t count = std::min<size_t>(_generatePresetVec.size(), RecordJson::kShortMax);
    writer.WriteShort(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i)
        _generatePresetVec[i].WriteGenerateInfo(writer, format);
}

bool CandyGenerator::SetGenerateBytes(DataReader& pReader, int rows, int columns, int) {
    // Tested before the casts below, which would turn a negative size into a huge one.
    if (rows < 0 || columns < 0) return false;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    // An id takes two bytes: 9 rows and 9 columns need (9 + 81) * 2 = 180. The test comes before
    // the members change, so a refusal here keeps the previous size and tables.
    if ((static_cast<size_t>(rows) + cells) * 2 > pReader.Remaining()) return false;
    _fixedRowCount = rows;
    _fixedColumnCount = columns;
    // Also resets the derived fields of each row, which stay at "not possible" until
    // MakePossibleGenerate runs.
    _dropGenerateVec.assign(static_cast<size_t>(rows), DropInfo{});
    for (DropInfo& drop : _dropGenerateVec)
        drop.presetIndex = pReader.ReadShort();
    _fixedGenerateVec.resize(cells);
    for (int& id : _fixedGenerateVec)
        id = pReader.ReadShort();
    return !pReader.overran();
}

// The ids are copied by flat index, so rowCount has to match the row count the table was built
// with: index 8 is row 8 of column 0 with 9 rows, but row 0 of column 1 with 8.
void CandyGenerator::WriteGenerateBytes(DataReader& writer, int rowCount, int columnCount) const {
    const size_t rows = static_cast<size_t>(std::max(rowCount, 0));
    const size_t cells = rows * static_cast<size_t>(std::max(columnCount, 0));
    for (size_t row = 0; row < rows; ++row)
        writer.WriteShort(row < _dropGenerateVec.size() ? _dropGenerateVec[row].presetIndex : -1);
    for (size_t cell = 0; cell < cells; ++cell)
        writer.WriteShort(cell < _fixedGenerateVec.size() ? _fixedGenerateVec[cell] : -1);
}

// Needs the presets, both tables and the stored board size. Earlier results are reset first, so it
// can run again after any of these change.
void CandyGenerator::MakePossibleGenerate() {
    _isPossibleGenerate = false;
    for (size_t row = 0; row < _dropGenerateVec.size(); ++row) {
        DropInfo& drop = _dropGenerateVec[row];
        drop.isPossibleGenerate = false;
        drop.possibleColumn = -1;
        const GenerateInfo* preset = GetPreset(drop.presetIndex);
        if (!preset || !preset->IsPossibleGenerate()) continue;
        // Searches from the highest column down, past cells whose preset has a fixed candy. With 9
        // columns and such cells at 8 and 7, possibleColumn becomes 6; if every column is like
        // that it stays -1 and the row does not generate.
        for (int column = _fixedColumnCount - 1; column >= 0; --column) {
            if (!HaveFixedCandyFixedGenerate(static_cast<int>(row), column)) {
                drop.possibleColumn = column;
                break;
            }
        }
        if (drop.possibleColumn >= 0) {
            drop.isPossibleGenerate = true;
            _isPossibleGenerate = true;
        }
    }
}

void CandyGenerator::CollectBundleSettings(const StageFormat& format) {
    _lstBundleBaseData.clear();
    // Under a format that does not report this version the list stays empty, whatever the presets
    // hold.
    if (!format.IsVersion(VersionList::cVersion0003)) return;
    for (const GenerateInfo& preset : _generatePresetVec) {
        // A single-entry preset carries no bundle setting.
        if (preset.HasBundle())
            _lstBundleBaseData.push_back({preset._generateId, preset._bundleSize, preset._bundleCount});
    }
}

void CandyGenerator::TallyPossibleCandyTypes(int bossCounterPreset,
                                             const std::function<void(CandyType, int)>& add) const {
    // Amounts go by key, not by piece: a preset with 3 entries used by 10 cells leads to 30 calls
    // with amount 1. The callback therefore has to add up repeated calls for the same kind.
    auto addKeys = [&add](const GenerateInfo* preset, int amount) {
        if (!preset) return;
        for (const GenerateWeight& entry : preset->_generateWeightVec)
            add(MissionKey::ConvertCandyType(entry.candyType), amount);
    };
    for (int id : _fixedGenerateVec)
        addKeys(GetPreset(id), 1);
    for (const DropInfo& drop : _dropGenerateVec)
        addKeys(GetPreset(drop.presetIndex), 1);
    if (bossCounterPreset >= 0) addKeys(GetPreset(bossCounterPreset), 3);
}

// The result points into _generatePresetVec and is valid only until that vector changes.
const GenerateInfo* CandyGenerator::GetPreset(int id) const {
    if (id == -1) return nullptr;
    for (const GenerateInfo& preset : _generatePresetVec) {
        if (preset.GetGenerateId() == id) return &preset;
    }
    return nullptr;
}

int CandyGenerator::GetFixedGenerateID(int row, int column) const {
    // Widened before the multiplication so that large arguments cannot overflow an int. With 9
    // rows, row 2 of column 3 is at 2 + 3 * 9 = 29.
    const long long index = static_cast<long long>(row) + static_cast<long long>(column) * _fixedRowCount;
    if (index < 0 || index >= static_cast<long long>(_fixedGenerateVec.size())) return -1;
    return _fixedGenerateVec[static_cast<size_t>(index)];
}

bool CandyGenerator::HaveFixedCandyFixedGenerate(int row, int column) const {
    const long long index = static_cast<long long>(row) + static_cast<long long>(column) * _fixedRowCount;
    if (index < 0 || index >= static_cast<long long>(_fixedGenerateVec.size())) return false;
    const GenerateInfo* preset = GetPreset(_fixedGenerateVec[static_cast<size_t>(index)]);
    // A cell without a preset gives false, which lets MakePossibleGenerate use it as a starting
    // column.
    return preset && preset->HaveFixedCandy();
}

const DropInfo* CandyGenerator::GetDropInfo(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= _dropGenerateVec.size()) return nullptr;
    return &_dropGenerateVec[static_cast<size_t>(row)];
}

std::vector<int> CandyGenerator::GetPossibleGenerateCandyTypeVec() const {
    std::vector<int> keys;
    for (const GenerateInfo& preset : _generatePresetVec) {
        for (const GenerateWeight& entry : preset._generateWeightVec)
            keys.push_back(entry.candyType);
    }
    return keys;
}

// The board size, row flags and bundle settings are left out: FromJson takes the size from its
// caller and computes the rest.
nlohmann::json CandyGenerator::ToJson() const {
    nlohmann::json presets = nlohmann::json::array();
    for (const GenerateInfo& preset : _generatePresetVec)
        presets.push_back(preset.ToJson());
    std::vector<int> dropIds;
    dropIds.reserve(_dropGenerateVec.size());
    for (const DropInfo& drop : _dropGenerateVec)
        dropIds.push_back(drop.presetIndex);
    return {{"_generateType", static_cast<int>(_generateType)},
            {"_generatePresetVec", presets},
            {"_fixedGenerateVec", _fixedGenerateVec},
            {"_dropGenerateVec", dropIds}};
}

std::unique_ptr<CandyGenerator> CandyGenerator::FromJson(const nlohmann::json& json, int rows, int columns,
                                                         const StageFormat& format) {
    using namespace RecordJson;
    if (!json.is_object()) {
        Fail("_pCandyGenerator", "is not an object");
        return nullptr;
    }
    int kind = static_cast<int>(GenerateTag::REGEN_NONE);
    if (!Int(json, "_generateType", kByteMin, kByteMax, kind)) return nullptr;
    std::unique_ptr<CandyGenerator> generator = Create(kind);
    // Called on the object Create chose, so the virtual call reaches the reader of the derived
    // kind.
    if (!generator->ReadJsonFields(json)) return nullptr;

    bool ok = true;
    const nlohmann::json* presets = List(json, "_generatePresetVec", kShortMax, ok);
    // The flag tells a bad list from a null result that is no error; in the latter case the
    // generator simply has no presets.
    if (!ok) return nullptr;
    if (presets) {
        for (const nlohmann::json& item : *presets) {
            GenerateInfo preset;
            if (!preset.FromJson(item)) return nullptr;
            generator->_generatePresetVec.push_back(std::move(preset));
        }
    }

    // Negative sizes become 0 here, whereas SetGenerateBytes refuses them.
    const size_t safeRows = static_cast<size_t>(std::max(rows, 0));
    const size_t cells = safeRows * static_cast<size_t>(std::max(columns, 0));
    std::vector<int> dropIds(safeRows, -1);
    std::vector<int> cellIds(cells, -1);
    if (!IntList(json, "_dropGenerateVec", kShortMin, kShortMax, safeRows, dropIds) ||
        !IntList(json, "_fixedGenerateVec", kShortMin, kShortMax, cells, cellIds))
        return nullptr;
    // Lists shorter than the board leave the remaining rows and cells without a preset.
    dropIds.resize(safeRows, -1);
    cellIds.resize(cells, -1);

    // The size has to be stored before MakePossibleGenerate runs, since the row count feeds the
    // cell index and the column count sets where its search starts.
    generator->_fixedRowCount = static_cast<int>(safeRows);
    generator->_fixedColumnCount = std::max(columns, 0);
    generator->_dropGenerateVec.assign(safeRows, DropInfo{});
    for (size_t row = 0; row < safeRows; ++row)
        generator->_dropGenerateVec[row].presetIndex = dropIds[row];
    generator->_fixedGenerateVec = std::move(cellIds);
    generator->CollectBundleSettings(format);
    generator->MakePossibleGenerate();
    return generator;
}
