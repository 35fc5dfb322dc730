/*
 * Loads, saves and converts a generator preset, either as a binary record or as JSON.
 * LoadGenerateInfo and WriteGenerateInfo walk the same fields in the same order, so a field added
 * to one has to be added to the other at the same place and under the same version test. The entry
 * count read at the start decides between the two record forms, and WritesSingleForm makes that
 * choice when saving. Both ways of loading finish with UpdatePossibleGenerate, because
 * _isPossibleGenerate is derived from the entries and is stored in neither format.
 */
#include "board/GenerateInfo.h"

#include <algorithm>

#include "board/RecordJson.h"

namespace {

// Most texts a byte count carries (255 reads as -1).
constexpr size_t kMaxTexts = 254;
// Smallest list-form entry: key, ice, life, text count, restriction kind and value, weight.
constexpr size_t kEntryMinBytes = 10;

// Reads count texts (none for a count below 1); false when they cannot fit the bytes left.
bool ReadTexts(DataReader& reader, int count, std::vector<std::string>& out) {
    out.clear();
    // A count byte of 255 arrives as -1 and so means no texts.
    if (count < 1) return true;
    // Takes two bytes as the least a text can occupy: a count of 5 with 9 bytes left is refused
    // before anything is read.
    if (static_cast<size_t>(count) * 2 > reader.Remaining()) return false;
    for (int i = 0; i < count; ++i)
        out.push_back(reader.ReadUTF8());
    // The check above is only a lower bound; longer texts can still run past the end.
    return !reader.overran();
}

void WriteTexts(DataReader& writer, const std::vector<std::string>& texts) {
    // Uses the same cap as TextCount, so the count byte written earlier agrees with the texts that
    // follow. Texts past the 254th are dropped.
    const size_t count = std::min(texts.size(), kMaxTexts);
    for (size_t i = 0; i < count; ++i)
        WriteRecordText(writer, texts[i]);
}

int TextCount(const std::vector<std::string>& texts) {
    return static_cast<int>(std::min(texts.size(), kMaxTexts));
}

// The share text of record version 6 and later: a spare byte, then one text.
void ReadShareText(DataReader& reader, const StageFormat& format, GenerateWeight& entry) {
    entry._lstShardData.clear();
    // Older records have no such field, and the list stays empty.
    if (!format.IsSubVersion(VersionList::cVersion0006)) return;
    reader.ReadByte();
    entry._lstShardData.push_back(reader.ReadUTF8());
}

void WriteShareText(DataReader& writer, const StageFormat& format, const GenerateWeight& entry) {
    if (!format.IsSubVersion(VersionList::cVersion0006)) return;
    writer.WriteByte(0);
    // The field has no presence flag, so an entry without a shared text still writes an empty one
    // to keep the layout. Texts after the first are not stored.
    WriteRecordText(writer, entry._lstShardData.empty() ? std::string() : entry._lstShardData.front());
}

// A stored life of 255 means 0.
int LifeFromByte(int value) {
    // The byte 255 arrives as -1 and becomes 0 here; the ice count read just before it keeps its
    // -1.
    return value < 0 ? 0 : value;
}

}  // namespace

// Fills the preset in place: on false it holds whatever was read so far, but bundleSettings has
// not been touched, since the append is the last step.
bool GenerateInfo::LoadGenerateInfo(DataReader& pReader, std::vector<BundleToolData>& bundleSettings,
                                    const StageFormat& format) {
    _generateWeightVec.clear();
    _bundleCount = 0;
    _bundleSize = 0;
    _generateId = pReader.ReadShort();
    // Present in both forms, but used only when the entry count is below 1.
    const int singleKey = pReader.ReadShort();
    const int entryCount = pReader.ReadShort();

    if (entryCount < 1) {
        GenerateWeight entry;
        entry.candyType = singleKey;
        // The single form stores no weight. WritesSingleForm relies on this value and accepts only
        // an entry of weight 1.
        entry.weight = 1;
        entry.iceCount = pReader.ReadByte();
        entry.lifeCount = LifeFromByte(pReader.ReadByte());
        const int textCount = pReader.ReadByte();
        entry.restrictType = static_cast<RestrictType>(pReader.ReadByte());
        entry.restrictValue = pReader.ReadShort();
        pReader.ReadShort();  // spare
        // The text count comes before the restriction fields and the texts after them, hence the
        // count held in a local.
        if (!ReadTexts(pReader, textCount, entry._lstNewData)) return false;
        ReadShareText(pReader, format, entry);
        _generateWeightVec.push_back(std::move(entry));
    } else {
        // Records before version 3 lack these four fields; the zeros set at the top then stand,
        // and HasBundle is false.
        if (format.IsVersion(VersionList::cVersion0003)) {
            pReader.ReadByte();  // two flags, not used
            pReader.ReadByte();
            _bundleCount = pReader.ReadShort();
            _bundleSize = pReader.ReadShort();
        }
        // Refuses an impossible count before memory is reserved for it: 300 entries need at least
        // 3000 bytes. The remove kind and the share text only add to that, so the bound holds for
        // every version.
        if (static_cast<size_t>(entryCount) * kEntryMinBytes > pReader.Remaining()) return false;
        _generateWeightVec.reserve(static_cast<size_t>(entryCount));
        for (int i = 0; i < entryCount; ++i) {
            GenerateWeight entry;
            entry.candyType = pReader.ReadShort();
            entry.iceCount = pReader.ReadByte();
            entry.lifeCount = LifeFromByte(pReader.ReadByte());
            const int textCount = pReader.ReadByte();
            entry.restrictType = static_cast<RestrictType>(pReader.ReadByte());
            entry.restrictValue = pReader.ReadShort();
            entry.weight = pReader.ReadShort();
            if (format.IsVersion(VersionList::cVersion0003)) entry._removeCandyType = pReader.ReadInt();
            if (!ReadTexts(pReader, textCount, entry._lstNewData)) return false;
            ReadShareText(pReader, format, entry);
            // Checked per entry, so one cut short by the end of the data is never added to the
            // table.
            if (pReader.overran()) return false;
            _generateWeightVec.push_back(std::move(entry));
        }
    }
    if (pReader.overran()) return false;
    UpdatePossibleGenerate();
    // The setting is listed as id, size, count, while the record holds the count before the size.
    if (entryCount >= 1 && format.IsVersion(VersionList::cVersion0003) && HasBundle())
        bundleSettings.push_back({_generateId, _bundleSize, _bundleCount});
    return true;
}

// True when the single form loses nothing that the list form would keep. One entry of weight 5
// needs the list, because loading the single form would turn the weight into 1.
bool GenerateInfo::WritesSingleForm(const StageFormat& format) const {
    if (_generateWeightVec.empty()) return true;
    if (_generateWeightVec.size() != 1 || _generateWeightVec.front().weight != 1) return false;
    // The list form of file version 3 carries a remove kind and bundles; the single form none.
    return !format.IsVersion(VersionList::cVersion0003) ||
           (_generateWeightVec.front()._removeCandyType == 0 && !HasBundle());
}

void GenerateInfo::WriteGenerateInfo(DataReader& writer, const StageFormat& format) const {
    writer.WriteShort(_generateId);
    if (WritesSingleForm(format)) {
        // A preset without entries goes out as one entry of key 0, which never generates.
        const GenerateWeight entry =
            _generateWeightVec.empty() ? GenerateWeight{} : _generateWeightVec.front();
        writer.WriteShort(entry.candyType);
        // An entry count of 0 is what makes the loader take the single form.
        writer.WriteShort(0);
        writer.WriteByte(entry.iceCount);
        writer.WriteByte(entry.lifeCount);
        writer.WriteByte(TextCount(entry._lstNewData));
        writer.WriteByte(static_cast<int>(entry.restrictType));
        writer.WriteShort(entry.restrictValue);
        writer.WriteShort(0);  // spare
        WriteTexts(writer, entry._lstNewData);
        WriteShareText(writer, format, entry);
        return;
    }
    // The count field is a short, so entries beyond its maximum are left out; the loop below uses
    // the same capped count.
    const size_t count = std::min<size_t>(_generateWeightVec.size(), RecordJson::kShortMax);
    writer.WriteShort(_generateWeightVec.front().candyType);  // the single key, not read in this form
    writer.WriteShort(static_cast<int>(count));
    if (format.IsVersion(VersionList::cVersion0003)) {
        // Two filler bytes for the flags that the loader skips.
        writer.WriteByte(0);
        writer.WriteByte(0);
        writer.WriteShort(_bundleCount);
        writer.WriteShort(_bundleSize);
    }
    for (size_t i = 0; i < count; ++i) {
        const GenerateWeight& entry = _generateWeightVec[i];
        writer.WriteShort(entry.candyType);
        writer.WriteByte(entry.iceCount);
        writer.WriteByte(entry.lifeCount);
        writer.WriteByte(TextCount(entry._lstNewData));
        writer.WriteByte(static_cast<int>(entry.restrictType));
        writer.WriteShort(entry.restrictValue);
        writer.WriteShort(entry.weight);
        if (format.IsVersion(VersionList::cVersion0003)) writer.WriteInt(entry._removeCandyType);
        WriteTexts(writer, entry._lstNewData);
        WriteShareText(writer, format, entry);
    }
}

// Looks at keys alone, so an entry of key 2 counts even with weight 0.
bool GenerateInfo::HaveFixedCandy() const {
    return std::any_of(_generateWeightVec.begin(), _generateWeightVec.end(),
                       [](const GenerateWeight& entry) { return entry.candyType == 2; });
}

// Keeps duplicates and entries of weight 0, so a position here is also the index GetNewData takes.
std::vector<int> GenerateInfo::GetPossibleGenerateCandyType() const {
    std::vector<int> keys;
    keys.reserve(_generateWeightVec.size());
    for (const GenerateWeight& entry : _generateWeightVec)
        keys.push_back(entry.candyType);
    return keys;
}

// The pointer leads into the entry itself and is good only until the entry table is changed or
// reloaded.
const std::vector<std::string>* GenerateInfo::GetNewData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _generateWeightVec.size()) return nullptr;
    return &_generateWeightVec[static_cast<size_t>(index)]._lstNewData;
}

void GenerateInfo::UpdatePossibleGenerate() {
    // Key 110 with weight 3 gives true; key 110 with weight 0, or key 2 with weight 5, does not.
    // Restrictions are not looked at, so a true flag does not promise that a draw finds a piece.
    // Code that edits the entries directly has to call this again.
    _isPossibleGenerate = std::any_of(
        _generateWeightVec.begin(), _generateWeightVec.end(),
        [](const GenerateWeight& e) { return static_cast<unsigned>(e.candyType) > 2u && e.weight >= 1; });
}

nlohmann::json GenerateInfo::ToJson() const {
    return {{"_generateId", _generateId},
            {"_generateWeightVec", _generateWeightVec},
            {"_bundleCount", _bundleCount},
            {"_bundleSize", _bundleSize}};
}

bool GenerateInfo::FromJson(const nlohmann::json& json) {
    using namespace RecordJson;
    // Everything is built in a separate preset and moved over at the end, which is what leaves
    // this one unchanged on failure.
    GenerateInfo next;
    if (!Int(json, "_generateId", kShortMin, kShortMax, next._generateId) ||
        !Int(json, "_bundleCount", kShortMin, kShortMax, next._bundleCount) ||
        !Int(json, "_bundleSize", kShortMin, kShortMax, next._bundleSize))
        return false;
    bool ok = true;
    const nlohmann::json* entries = List(json, "_generateWeightVec", kShortMax, ok);
    if (!ok) return false;
    // A null list with ok still true gives a preset without entries.
    if (entries) {
        for (const nlohmann::json& item : *entries) {
            GenerateWeight entry;
            // The limits are those of the binary record, so an accepted preset can also be written
            // there. Life starts at 0 because the loader never yields a negative one, and one
            // shared text is the most a record carries. A timerCount in the JSON is not read and
            // stays 0.
            if (!Int(item, "candyType", kShortMin, kShortMax, entry.candyType) ||
                !Int(item, "weight", kShortMin, kShortMax, entry.weight) ||
                !Int(item, "iceCount", kByteMin, kByteMax, entry.iceCount) ||
                !Int(item, "lifeCount", 0, kByteMax, entry.lifeCount) ||
                !EnumValue(item, "restrictType", kByteMin, kByteMax, entry.restrictType) ||
                !Int(item, "restrictValue", kShortMin, kShortMax, entry.restrictValue) ||
                !Int(item, "_removeCandyType", kIntMin, kIntMax, entry._removeCandyType) ||
                !TextList(item, "_lstNewData", kMaxTexts, entry._lstNewData) ||
                !TextList(item, "_lstShardData", 1, entry._lstShardData))
                return false;
            next._generateWeightVec.push_back(std::move(entry));
        }
    }
    // Runs before the move so that the flag travels with the entries.
    next.UpdatePossibleGenerate();
    *this = std::move(next);
    return true;
}
