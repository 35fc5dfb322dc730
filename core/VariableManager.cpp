/*
 * Reads, checks, queues, looks up and writes tuning tables held as a record of named sections,
 * each a list of key and value texts. A direct load parses the whole record into a VariableUpdate
 * and only then moves its tables into the members, so a cut-off record changes nothing. The
 * deferred path walks the record with CheckVariableData, then QueueVariableData sets its constants
 * at once and keeps its bytes; SettleQueued parses those later, oldest first. Table lookups
 * therefore call Settle before they read a member. The writers at the end produce the layout the
 * readers take.
 */
#include "core/VariableManager.h"

#include <array>
#include <cmath>

#include "core/StageDataManager.h"
#include "core/TableText.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace {

using Update = VariableManager::VariableUpdate;
using Entries = std::vector<VariableEntry>;

// The length GetBoosterUnlock pads its list to.
constexpr size_t kBoosterCount = 5;
// The largest count that reads back as positive: counts are 16-bit and read as signed, and a
// negative count is taken as an empty list. Writers cut longer lists to this length.
constexpr size_t kMaxEntries = 32767;
// The smallest entry or section head: two 16-bit counts.
constexpr size_t kMinHeadBytes = 4;

// Gives the caller no sign of a text that is not a number. Where that matters, as in
// "cBoosterUnlock", TableText::TryStringToInt is used instead.
int Number(std::string_view text) {
    return Util::StringToInt(text);
}

// Loaders test the size of the result before they index it, since a row may have any number of
// fields.
std::vector<std::string> Fields(const std::string& value) {
    return TableText::Split(value, '|');
}

// A ','-list of numbers; an empty text holds none.
std::vector<int> CommaNumbers(const std::string& text) {
    // Without the early return an empty text would still split into one empty item and put one
    // number in the list.
    std::vector<int> numbers;
    if (text.empty()) return numbers;
    for (const std::string& item : TableText::Split(text, ','))
        numbers.push_back(Number(item));
    return numbers;
}

// Hands each item of text between separators to take, as TableText::Split splits it.
template <class Take>
void ForEachItem(std::string_view text, char separator, Take&& take) {
    // Every separator ends an item, so "3||7" gives "3", "" and "7", and an empty text gives one
    // empty item. Callers for which empty means no items must test for that first. The items are
    // views into text and allocate nothing.
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            take(text.substr(start));
            return;
        }
        take(text.substr(start, at - start));
        start = at + 1;
    }
}

// A '|'-list of stage numbers into a list that is emptied first; an empty text holds none.
void FillStageList(std::string_view text, std::vector<int>& numbers) {
    // Emptied before the test for empty text, so an empty value clears the old list instead of
    // leaving it in place.
    numbers.clear();
    if (text.empty()) return;
    ForEachItem(text, '|', [&](std::string_view item) { numbers.push_back(Number(item)); });
}

// An int16 entry count, then that many (key, value) texts.
bool ReadEntries(DataReader& reader, Entries& entries, std::string& error) {
    // On failure entries may already hold the rows read so far; callers drop them.
    const int count = reader.ReadShort();
    if (reader.overran()) {
        error = "the entry count is cut off";
        return false;
    }
    // A count of zero or below is a valid empty list, not an error.
    if (count <= 0) return true;
    // An entry takes at least 4 bytes even when both texts are empty, so a count of 100 with 399
    // bytes left is refused. Testing this before reserve keeps a corrupt count from causing a
    // large allocation.
    if (static_cast<size_t>(count) * kMinHeadBytes > reader.Remaining()) {
        error = "an entry count of " + std::to_string(count) + " runs past the end of the data";
        return false;
    }
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        VariableEntry entry;
        entry.key = reader.ReadUTF8();
        entry.value = reader.ReadUTF8();
        // One test covers both reads, which relies on the flag staying set from the key's read
        // through the value's.
        if (reader.overran()) {
            error = "entry " + std::to_string(i) + " runs past the end of the data";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

// The position of an entry is its index in the table; the key is not looked at. Values are tenths,
// which GetScoreMultiplier scales. A section without entries still sets the update's table, so
// applying it clears the loaded one. The unnamed int in the loaders is the file version, which
// only LoadTutorial needs.
void LoadScoreMultiplier(const Entries& entries, int, Update& update) {
    std::vector<int> values;
    for (const VariableEntry& entry : entries)
        values.push_back(Number(entry.value));
    update.scoreMultiplier = std::move(values);
}

// A repeated key keeps its last value.
void LoadScorePivot(const Entries& entries, int, Update& update) {
    std::map<int, int> pivots;
    for (const VariableEntry& entry : entries)
        pivots[Number(entry.key)] = Number(entry.value);
    update.scorePivot = std::move(pivots);
}

// Indexed by position like the score multipliers, so reordering the rows changes the result of
// GetBalanceScaleFactor.
void LoadBalanceScale(const Entries& entries, int, Update& update) {
    std::vector<int> values;
    for (const VariableEntry& entry : entries)
        values.push_back(Number(entry.value));
    update.balanceScale = std::move(values);
}

// Kept as a list in order of first appearance because the weighted draw walks it in that order. A
// repeated type gets its new weight in its old place: rows 3:10, 5:20, 3:40 become (3,40), (5,20).
void LoadFinishConvert(const Entries& entries, int, Update& update) {
    std::vector<std::pair<int, int>> weights;
    for (const VariableEntry& entry : entries) {
        const int type = Number(entry.key);
        const int weight = Number(entry.value);
        bool replaced = false;
        for (auto& [knownType, knownWeight] : weights) {
            if (knownType == type) {
                knownWeight = weight;
                replaced = true;
                break;
            }
        }
        if (!replaced) weights.emplace_back(type, weight);
    }
    update.finishConvert = std::move(weights);
}

// The loader for sections that feed nothing. Their entries have been read by the time it runs, so
// the reader already stands at the next section. TableBit also compares against this function to
// recognise such sections.
void LoadDefaultVariable(const Entries&, int, Update&) {}

void LoadAreaLock(const Entries& entries, int, Update& update) {
    std::map<int, AreaData> areas;
    for (const VariableEntry& entry : entries) {
        AreaData area;
        area.areaNum = Number(entry.key);
        // The record carries only the area number and the name, so applying this section puts each
        // listed area's bLock back to 0.
        area.bLock = 0;
        area.aniName = entry.value;
        areas[area.areaNum] = std::move(area);
    }
    update.areaLock = std::move(areas);
}

void LoadLoadingData(const Entries& entries, int, Update& update) {
    std::map<std::string, LoadingData> rows;
    for (const VariableEntry& entry : entries) {
        const std::vector<std::string> fields = Fields(entry.value);
        // A row with the wrong number of fields is skipped without failing the load; the other
        // table loaders treat such rows the same way.
        if (fields.size() != 3) continue;
        LoadingData row;
        row.imageName = fields[0];
        row.loadingWeight = Number(fields[1]);
        const std::vector<std::string> colour = TableText::Split(fields[2], ',');
        // Components are stored as 0 to 255 and held as 0 to 1, so "51,0,255" becomes 0.2, 0, 1
        // with alpha 1. If there are not exactly three, the row is still kept, with the default
        // colour of LoadingData.
        if (colour.size() == 3) {
            row.backgroundColor = {static_cast<float>(Number(colour[0])) / 255.0f,
                                   static_cast<float>(Number(colour[1])) / 255.0f,
                                   static_cast<float>(Number(colour[2])) / 255.0f, 1.0f};
        }
        rows[entry.key] = std::move(row);
    }
    update.loadingData = std::move(rows);
}

// Rows stay in file order, and rows that share a key are all kept, since this table is a list and
// not a map.
void LoadHowToPlayList(const Entries& entries, int, Update& update) {
    std::vector<HowToPlayInfo> rows;
    for (const VariableEntry& entry : entries) {
        const std::vector<std::string> fields = Fields(entry.value);
        if (fields.size() != 4) continue;
        rows.push_back({Number(entry.key), fields[0], Number(fields[1]), fields[2], fields[3]});
    }
    update.howToPlayInfos = std::move(rows);
}

// A stage with an empty value gets an entry with an empty list, so GetHowToPlayList returns a list
// for it and not null.
void LoadHowToPlay(const Entries& entries, int, Update& update) {
    std::map<int, HowToPlayList> lists;
    for (const VariableEntry& entry : entries)
        lists[Number(entry.key)] = {CommaNumbers(entry.value)};
    update.howToPlayLists = std::move(lists);
}

// The version is the one passed in with the record, not the current one of StageDataManager. A
// queued record may be parsed long after it was read, and the version decides how the fields of a
// step are laid out.
void LoadTutorial(const Entries& entries, int version, Update& update) {
    update.tutorial = VariableManager::ParseTutorialEntries(
        entries, version >= static_cast<int>(VersionList::cVersion0002));
}

void LoadSideTooltipSection(const Entries& entries, int, Update& update) {
    update.sideTooltip = VariableManager::ParseSideTooltipEntries(entries);
}

void LoadStartItemDisable(const Entries& entries, int, Update& update) {
    std::map<int, std::vector<StartItemType>> disabled;
    for (const VariableEntry& entry : entries) {
        std::vector<StartItemType> items;
        for (const std::string& item : Fields(entry.value))
            items.push_back(static_cast<StartItemType>(Number(item)));
        // try_emplace keeps the first row of a repeated stage, unlike the maps above, where the
        // last row wins.
        disabled.try_emplace(Number(entry.key), std::move(items));
    }
    update.startItemDisable = std::move(disabled);
}

// Appends instead of replacing, so several constant sections in one record add up. They are
// applied in this order and a later value for the same key wins.
void LoadConstData(const Entries& entries, int, Update& update) {
    update.constData.insert(update.constData.end(), entries.begin(), entries.end());
}

void LoadDecoData(const Entries& entries, int, Update& update) {
    Update::Decorations decorations;
    for (const VariableEntry& entry : entries) {
        const std::vector<std::string> fields = Fields(entry.value);
        // Nine fields are required and the tenth, the UI placement, is optional. Field 0 is not
        // read: the id comes from the entry's key.
        if (fields.size() < 9) continue;
        DecorationTableData row;
        row.decoId = entry.key;
        row.layer = Number(fields[1]);
        row.fileName = fields[2];
        row.flipX = fields[3] != "0";
        row.purchaseType = Number(fields[4]);
        row.purchaseCount = Number(fields[5]);
        row.depth = Number(fields[6]);
        row.openStage = Number(fields[7]);
        row.sortOrder = Number(fields[8]);
        if (fields.size() > 9) {
            const std::vector<std::string> ui = TableText::Split(fields[9], ',');
            // Without exactly three parts the row keeps the default scale and position of
            // DecorationTableData.
            if (ui.size() == 3) {
                row.uiScale = Util::StringToFloat(ui[0]);
                row.uiPosX = Util::StringToFloat(ui[1]);
                row.uiPosY = Util::StringToFloat(ui[2]);
            }
        }
        // The layer list takes every row, even one whose id came before, while byId keeps the
        // first row of an id and idOrder names each id once. Two rows with one id therefore give
        // two layer entries but a single id entry.
        decorations.byLayer[row.layer].push_back(row);
        if (decorations.byId.try_emplace(row.decoId, row).second) decorations.idOrder.push_back(row.decoId);
    }
    update.decorations = std::move(decorations);
}

using SectionLoader = void (*)(const Entries&, int, Update&);

// Ties a section name in the record to the function that parses its entries.
struct SectionEntry {
    std::string_view name;
    SectionLoader loader;
};

// A section's position here is its bit number in TableBit. The bits are used in memory only, by
// CheckedRecord and QueuedRecord. The array size must equal the number of rows: a spare slot would
// have an empty name and a null loader, which FindLoader would return for a section with an empty
// name.
constexpr std::array<SectionEntry, 14> kSectionLoaders{{
    {VariableManager::cSectionScoreMultiplier, LoadScoreMultiplier},
    {VariableManager::cSectionScorePivot, LoadScorePivot},
    {VariableManager::cSectionBalanceScale, LoadBalanceScale},
    {VariableManager::cSectionFinishConvert, LoadFinishConvert},
    {VariableManager::cSectionAreaSpine, LoadDefaultVariable},
    {VariableManager::cSectionAreaLock, LoadAreaLock},
    {VariableManager::cSectionLoadingData, LoadLoadingData},
    {VariableManager::cSectionHowToPlayList, LoadHowToPlayList},
    {VariableManager::cSectionHowToPlay, LoadHowToPlay},
    {VariableManager::cSectionTutorial, LoadTutorial},
    {VariableManager::cSectionSideTooltip, LoadSideTooltipSection},
    {VariableManager::cSectionStartItemDisable, LoadStartItemDisable},
    {VariableManager::cSectionConstData, LoadConstData},
    {VariableManager::cSectionDecoData, LoadDecoData},
}};

// The table a section replaces, as a bit; 0 for sections that feed no table ("const_data" sets
// constants, "area_spine" and unknown names nothing).
unsigned TableBit(std::string_view name) {
    // Tested first because this section has a real loader and would otherwise get a bit. A record
    // holding only constants must end up with no bits, so that QueueVariableData does not queue
    // it.
    if (name == VariableManager::cSectionConstData) return 0;
    for (size_t i = 0; i < kSectionLoaders.size(); ++i) {
        // The bit is 1 shifted by the position: the score pivot section, at position 1, gives 2.
        if (kSectionLoaders[i].name == name)
            return kSectionLoaders[i].loader == LoadDefaultVariable ? 0 : 1u << i;
    }
    return 0;
}

// An unknown name gets the loader that does nothing, so ReadVariableData can call the result
// without a null test and a record with unfamiliar sections still loads.
SectionLoader FindLoader(std::string_view name) {
    for (const SectionEntry& entry : kSectionLoaders) {
        if (entry.name == name) return entry.loader;
    }
    return LoadDefaultVariable;
}

// Start items and their item codes.
struct StartItemCodeEntry {
    StartItemType item;
    std::string_view code;
};

// Used in both directions: StartItemCode goes from item to code and IsDisableStartItem from code
// to item, so items and codes must both stay unique.
constexpr std::array<StartItemCodeEntry, 4> kStartItemCodes{{
    {StartItemType::StartItemType_LadyBug, "S_01_LADYBUG"},
    {StartItemType::StartItemType_RandomFork, "S_02_RANDOM_FORK"},
    {StartItemType::StartItemType_LightningBall, "S_03_LIGHTNINGBALL"},
    {StartItemType::StartItemType_Squeezer, "S_04_SQUEEZER"},
}};

// Integer constants of "const_data".
struct IntConstant {
    // The key as it appears in the record, the variable it sets, and the value ResetConstants puts
    // back.
    std::string_view key;
    int* value;
    int fallback;
};

// The one list behind both ResetConstants and ApplyConstant: a constant added here can be loaded
// and reset without further code.
std::array<IntConstant, 6> IntConstants() {
    return {{
        {"cMovingAcceleration", &VariableManager::cMovingAcceleration, 100},
        {"cMovingMaxSpeed", &VariableManager::cMovingMaxSpeed, 1000},
        {"cConvertTimeFactor", &VariableManager::cConvertTimeFactor, 5},
        {"cConvertScore", &VariableManager::cConvertScore, 1000},
        {"cConvertAllClearScore", &VariableManager::cConvertAllClearScore, 20000},
        {"cFacebookLoginReward", &VariableManager::cFacebookLoginReward, 10},
    }};
}

// Makes one entry per row in the order given. That order counts for tables the reader indexes by
// position and for those where the first or last duplicate wins.
template <class Row, class Format>
VariableSection MakeSection(std::string_view name, const std::vector<Row>& rows, Format format) {
    VariableSection section;
    section.name = std::string(name);
    for (const Row& row : rows)
        section.entries.push_back(format(row));
    return section;
}

std::string Text(int value) {
    return std::to_string(value);
}

// Rounds instead of truncating so that colours survive a write and a read: 128 is held as 128/255,
// and multiplied back it may land just under 128, which truncation would turn into 127.
std::string Colour255(float component) {
    return Text(static_cast<int>(std::lround(component * 255.0f)));
}

}  // namespace

// Covers the integer constants only; the stage lists, rating pages and booster unlocks keep their
// values. ccDestroyerConvertScore is set apart because it is not in the table, so no record can
// change it.
void VariableManager::ResetConstants() {
    for (const IntConstant& constant : IntConstants())
        *constant.value = constant.fallback;
    ccDestroyerConvertScore = 100;
}

// Loading.

bool VariableManager::LoadVariableData(DataReader& reader) {
    // StageDataManager must already hold the version that belongs to this record, because the
    // version decides how the tutorial steps are read.
    return LoadVariableData(reader, StageDataManager::GetInstance()->GetVersion());
}

bool VariableManager::LoadVariableData(DataReader& reader, int fileVersion) {
    // Parsing fills this local update and touches no member, which is what leaves the loaded
    // tables unchanged on an error.
    VariableUpdate update;
    std::string error;
    if (!ReadVariableData(reader, fileVersion, update, error)) {
        engine::Log::Error("Tuning tables not loaded: ", error, "; the loaded tables are unchanged");
        return false;
    }
    ApplyVariableData(std::move(update));
    return true;
}

// On failure update may hold the sections parsed before the error, so the caller must discard it.
// When a table section appears twice in one record, the second replaces the first.
bool VariableManager::ReadVariableData(DataReader& reader, int fileVersion, VariableUpdate& update,
                                       std::string& error) {
    // A flag left from an earlier read would make this record look cut off.
    reader.ClearOverran();
    const int sections = reader.ReadShort();
    if (reader.overran()) {
        error = "the section count is cut off";
        return false;
    }
    if (sections <= 0) return true;
    // The smallest section is a name length and an entry count, again 4 bytes.
    if (static_cast<size_t>(sections) * kMinHeadBytes > reader.Remaining()) {
        error = "a section count of " + std::to_string(sections) + " runs past the end of the data";
        return false;
    }
    for (int i = 0; i < sections; ++i) {
        const std::string name = reader.ReadUTF8();
        if (reader.overran()) {
            error = "the name of section " + std::to_string(i) + " runs past the end of the data";
            return false;
        }
        Entries entries;
        std::string entryError;
        if (!ReadEntries(reader, entries, entryError)) {
            error = "section \"" + name + "\": " + entryError;
            return false;
        }
        FindLoader(name)(entries, fileVersion, update);
    }
    return true;
}

// Walks the record in the same way as ReadVariableData but parses no table: it notes which tables
// have a section, gathers the constants and marks the extent of the bytes. Both walks must accept
// the same layout, since a queued body is parsed later with nobody to report an error to. On
// failure checked may be partly filled.
bool VariableManager::CheckVariableData(DataReader& reader, std::string& error, CheckedRecord& checked) {
    reader.ClearOverran();
    // Taken before the section count, so that the body is a complete record ReadVariableData can
    // parse by itself.
    const size_t start = reader.Position();
    checked = CheckedRecord{};
    const int sections = reader.ReadShort();
    if (reader.overran()) {
        error = "the section count is cut off";
        return false;
    }
    if (sections > 0 && static_cast<size_t>(sections) * kMinHeadBytes > reader.Remaining()) {
        error = "a section count of " + std::to_string(sections) + " runs past the end of the data";
        return false;
    }
    for (int i = 0; i < sections; ++i) {
        const std::string_view name = reader.ReadUTF8View();
        if (reader.overran()) {
            error = "the name of section " + std::to_string(i) + " runs past the end of the data";
            return false;
        }
        const int count = reader.ReadShort();
        const bool constants = name == cSectionConstData;
        checked.tables |= TableBit(name);
        std::string entryError;
        // The count is tested for truncation first, then for size, and only then are entries read.
        // A negative count passes the size test and the loop simply does not run, as in
        // ReadEntries.
        if (reader.overran()) {
            entryError = "the entry count is cut off";
        } else if (count > 0 && static_cast<size_t>(count) * kMinHeadBytes > reader.Remaining()) {
            entryError = "an entry count of " + std::to_string(count) + " runs past the end of the data";
        } else {
            for (int e = 0; e < count; ++e) {
                const std::string_view key = reader.ReadUTF8View();
                const std::string_view value = reader.ReadUTF8View();
                if (reader.overran()) {
                    entryError = "entry " + std::to_string(e) + " runs past the end of the data";
                    break;
                }
                // Gathered in record order, so the last value of a repeated key wins when they are
                // applied.
                if (constants) checked.constants.emplace_back(key, value);
            }
        }
        if (!entryError.empty()) {
            error = "section \"" + std::string(name) + "\": " + entryError;
            return false;
        }
    }
    // Ends where the last section ended, so data that follows the record in the same reader is
    // left out, and the reader stands right after the record.
    checked.body = reader.Bytes().substr(start, reader.Position() - start);
    return true;
}

// checked must come from a CheckVariableData call that returned true. The constants take effect
// during this call, while the tables wait for SettleQueued.
void VariableManager::QueueVariableData(std::shared_ptr<const void> owner, const CheckedRecord& checked,
                                        int fileVersion) {
    // The constants are plain variables that are read without a lookup: they are set now.
    for (const auto& [key, value] : checked.constants)
        ApplyConstant(key, value);
    // A record without tables changes nothing more.
    if (checked.tables == 0) return;
    // The owner stays in the queue for as long as the body does. The version is stored per record
    // because queued records may differ in it.
    _queued.push_back({std::move(owner), checked.body, fileVersion, checked.tables});
    // A section replaces its whole table, so a queued record whose tables all have a section
    // in a later record no longer counts.
    unsigned later = 0;
    // Goes from newest to oldest, gathering the tables that later records replace. With masks 3,
    // 1, 2 from oldest to newest, 2 stays, 1 stays because only 2 is covered so far, and 3 is
    // dropped because 1 and 2 together cover it. A record that is only partly covered stays whole.
    for (size_t i = _queued.size(); i-- > 0;) {
        const unsigned own = _queued[i].tables;
        if ((own & ~later) == 0) _queued[i].tables = 0;
        later |= own;
    }
    // The remaining records keep their order, which SettleQueued depends on.
    std::erase_if(_queued, [](const QueuedRecord& record) { return record.tables == 0; });
}

void VariableManager::SettleQueued() {
    std::vector<QueuedRecord> queued = std::move(_queued);
    _queued.clear();
    // Oldest first, so that the newest section of a table ends up in place. Only the tables are
    // applied: the constants were set at queue time, and setting them again here could put an old
    // value over a newer one.
    for (const QueuedRecord& record : queued) {
        DataReader reader = DataReader::Over(record.body);
        VariableUpdate update;
        std::string error;
        // The body was checked when it was queued.
        if (ReadVariableData(reader, record.fileVersion, update, error)) ApplyTables(update);
    }
}

void VariableManager::ApplyVariableData(VariableUpdate update) {
    // Records queued before this one come first.
    Settle();
    // ApplyTables moves the tables out but leaves constData alone, so the constants can still be
    // read from update afterwards.
    ApplyTables(update);
    for (const VariableEntry& entry : update.constData)
        ApplyConstant(entry);
}

// Each table is replaced as a whole. A section missing from the record leaves its table alone,
// whereas one that is present but empty clears it. The three decoration members change together
// because they index the same rows.
void VariableManager::ApplyTables(VariableUpdate& update) {
    if (update.scoreMultiplier) _scoreMultiplierVec = std::move(*update.scoreMultiplier);
    if (update.scorePivot) _socrePivotMap = std::move(*update.scorePivot);
    if (update.balanceScale) _balanceScaleVec = std::move(*update.balanceScale);
    if (update.finishConvert) _finishConvertCandyMap = std::move(*update.finishConvert);
    if (update.areaLock) _areaLockData = std::move(*update.areaLock);
    if (update.loadingData) _loadingDataMap = std::move(*update.loadingData);
    if (update.howToPlayInfos) _howToPlayInfos = std::move(*update.howToPlayInfos);
    if (update.howToPlayLists) _howToPlayLists = std::move(*update.howToPlayLists);
    if (update.tutorial) _tutorialDataVec = std::move(*update.tutorial);
    if (update.sideTooltip) _side_tooltip_lists = std::move(*update.sideTooltip);
    if (update.startItemDisable) _dicStartItemDisable = std::move(*update.startItemDisable);
    if (update.decorations) {
        _dicDecorationShop = std::move(update.decorations->byLayer);
        _dicDecorationData = std::move(update.decorations->byId);
        _decorationIdOrder = std::move(update.decorations->idOrder);
    }
}

void VariableManager::ApplyConstant(const VariableEntry& entry) {
    ApplyConstant(entry.key, entry.value);
}

// Keys that match nothing here are ignored. The value replaces what was there, lists included.
void VariableManager::ApplyConstant(std::string_view key, std::string_view value) {
    for (const IntConstant& constant : IntConstants()) {
        if (key == constant.key) {
            *constant.value = Number(value);
            return;
        }
    }
    if (key == "cRatingShowStageNumVec") {
        FillStageList(value, _ratingShowStageNumVec);
    } else if (key == "cRatingPageIOS") {
        _ratingPageIOS.assign(value);
    } else if (key == "cRatingPageAndroid") {
        _ratingPageAndroid.assign(value);
    } else if (key == "cBoosterUnlock") {
        _lstBoosterUnlock.clear();
        // An empty value leaves the list empty, and GetBoosterUnlock then fills it with
        // cBoosterLocked.
        if (value.empty()) return;
        ForEachItem(value, '|', [this](std::string_view item) {
            // An item that is not a number still takes its place in the list, as cBoosterLocked,
            // so the boosters after it keep their positions.
            _lstBoosterUnlock.push_back(TableText::TryStringToInt(item).value_or(cBoosterLocked));
        });
    } else if (key == "tnk_stage") {
        FillStageList(value, _tnkStage);
    }
}

// Reads a bare entry list with no section name, as WriteTutorialData writes it.
bool VariableManager::LoadTutorialData(DataReader& reader) {
    // Queued records are older than this table. If they were left waiting, a tutorial section
    // among them would later overwrite what is loaded here.
    Settle();
    reader.ClearOverran();
    Entries entries;
    std::string error;
    if (!ReadEntries(reader, entries, error)) {
        engine::Log::Error("Tutorial table not loaded: ", error, "; the loaded table is unchanged");
        return false;
    }
    // No version is passed in, so the step layout follows the version StageDataManager holds at
    // this moment.
    const bool withScreenLayouts = StageDataManager::GetInstance()->IsVersion(VersionList::cVersion0002);
    _tutorialDataVec = ParseTutorialEntries(entries, withScreenLayouts);
    return true;
}

// Takes the bare list that WriteSideTooltip writes, and settles the queue first for the same
// reason as LoadTutorialData.
bool VariableManager::LoadSideTooltip(DataReader& reader) {
    Settle();
    reader.ClearOverran();
    Entries entries;
    std::string error;
    if (!ReadEntries(reader, entries, error)) {
        engine::Log::Error("Side tooltip table not loaded: ", error, "; the loaded table is unchanged");
        return false;
    }
    _side_tooltip_lists = ParseSideTooltipEntries(entries);
    return true;
}

std::map<int, TutorialData> VariableManager::ParseTutorialEntries(const std::vector<VariableEntry>& entries,
                                                                  bool withScreenLayouts) {
    std::map<int, TutorialData> tutorials;
    for (const VariableEntry& entry : entries) {
        const int stageNum = Number(entry.key);
        // Stage 0 holds no tutorial, so its rows are dropped.
        if (stageNum == 0) continue;
        std::optional<TutoSequence> step = TutorialTable::ParseStep(Fields(entry.value), withScreenLayouts);
        if (!step) continue;
        // Each row is one step, and rows of the same stage add up in file order. The stage is
        // created only once a step has parsed, so a stage whose steps were all refused has no
        // entry and GetTutorialData returns null for it.
        tutorials[stageNum].AddSequence(std::move(*step));
    }
    return tutorials;
}

std::map<int, SideTooltipInfo> VariableManager::ParseSideTooltipEntries(
    const std::vector<VariableEntry>& entries) {
    std::map<int, SideTooltipInfo> tooltips;
    for (const VariableEntry& entry : entries) {
        const std::vector<std::string> fields = Fields(entry.value);
        if (fields.size() != 4) continue;
        SideTooltipInfo info;
        info.map_id = Number(entry.key);
        info.text_id = fields[0];
        info.visible_time = Number(fields[1]);
        info.visible_interval = Number(fields[2]);
        info.visible_count = Number(fields[3]);
        // A repeated stage keeps its last row.
        tooltips[info.map_id] = std::move(info);
    }
    return tooltips;
}

// Lookups.

int VariableManager::GetScorePivot(int missionKey) const {
    // Settling must come before the search, or the answer would come from tables that a queued
    // record is about to replace. A missing key gives 0, which the caller cannot tell from a
    // stored 0.
    Settle();
    const auto found = _socrePivotMap.find(missionKey);
    return found == _socrePivotMap.end() ? 0 : found->second;
}

float VariableManager::GetScoreMultiplier(int groupSize) const {
    Settle();
    // Negative sizes must be caught before the cast: -1 would become a huge size_t and be clamped
    // to the last entry.
    if (groupSize < 0 || _scoreMultiplierVec.empty()) return 0.0f;
    // Sizes past the end use the last value. With 10, 12, 15 loaded, a size of 7 reads 15 and
    // returns 1.5.
    const size_t index = std::min(static_cast<size_t>(groupSize), _scoreMultiplierVec.size() - 1);
    return static_cast<float>(_scoreMultiplierVec[index]) * 0.1f;
}

int VariableManager::GetFinishConvertCandyType() {
    Settle();
    // 64 bits wide because a few large int weights would overflow an int sum.
    int64_t sum = 0;
    for (const auto& [type, weight] : _finishConvertCandyMap) {
        if (weight > 0) sum += weight;
    }
    if (sum <= 0) return cDefaultFinishConvertCandyType;
    // The cap keeps top + 1 within int in the call below.
    const int top = static_cast<int>(std::min<int64_t>(sum, INT_MAX - 1));
    const int drawn = engine::World::Current().random().Range(1, top + 1);
    int64_t running = 0;
    for (const auto& [type, weight] : _finishConvertCandyMap) {
        if (weight <= 0) continue;
        running += weight;
        // Picks the type whose share of the running total contains the draw. With weights 40 for
        // type 3 and 20 for type 5 the sum is 60: draws 1 to 40 give 3 and 41 to 60 give 5.
        // Weights of zero or below count neither in the sum nor here; the two loops must agree on
        // that.
        if (running >= drawn) return type;
    }
    return cDefaultFinishConvertCandyType;
}

// Uses the same clamping as GetScoreMultiplier, but returns the stored number unscaled.
int VariableManager::GetBalanceScaleFactor(int difference) const {
    Settle();
    if (difference < 0 || _balanceScaleVec.empty()) return 0;
    const size_t index = std::min(static_cast<size_t>(difference), _balanceScaleVec.size() - 1);
    return _balanceScaleVec[index];
}

// Returns a copy, so the caller's list stays valid when the table is replaced.
std::vector<StartItemType> VariableManager::GetStartItemDisableList(int stageNum) const {
    Settle();
    const auto found = _dicStartItemDisable.find(stageNum);
    return found == _dicStartItemDisable.end() ? std::vector<StartItemType>{} : found->second;
}

bool VariableManager::IsDisableStartItem(const std::vector<StartItemType>& list, std::string_view itemCode) {
    for (const StartItemCodeEntry& entry : kStartItemCodes) {
        if (entry.code != itemCode) continue;
        for (const StartItemType item : list) {
            if (item == entry.item) return true;
        }
        // Codes are unique, so once the code has matched no other row can change the answer.
        return false;
    }
    return false;
}

// The view refers to a string literal and stays valid; an item without a code gives an empty view.
std::string_view VariableManager::StartItemCode(StartItemType item) {
    for (const StartItemCodeEntry& entry : kStartItemCodes) {
        if (entry.item == item) return entry.code;
    }
    return {};
}

// The pointer leads into the table itself and must not be kept: LoadSideTooltip replaces the
// table, and so can any later lookup that settles a queued record.
const SideTooltipInfo* VariableManager::GetSideTooltipInfo(int stageNum) const {
    Settle();
    const auto found = _side_tooltip_lists.find(stageNum);
    return found == _side_tooltip_lists.end() ? nullptr : &found->second;
}

// The result has the same short life as that of GetSideTooltipInfo.
const TutorialData* VariableManager::GetTutorialData(int stageNum) const {
    Settle();
    const auto found = _tutorialDataVec.find(stageNum);
    return found == _tutorialDataVec.end() ? nullptr : &found->second;
}

// Pads the member itself and returns a reference to it, so indexes 0 to 4 are valid: a loaded list
// of three gets two cBoosterLocked added, and a longer one is not cut. No Settle is needed,
// because constants are applied when a record is queued.
std::vector<int>& VariableManager::GetBoosterUnlock() {
    while (_lstBoosterUnlock.size() < kBoosterCount)
        _lstBoosterUnlock.push_back(cBoosterLocked);
    return _lstBoosterUnlock;
}

// Null means the stage has no row; a row without numbers gives a list that is empty.
const HowToPlayList* VariableManager::GetHowToPlayList(int stageId) const {
    Settle();
    const auto found = _howToPlayLists.find(stageId);
    return found == _howToPlayLists.end() ? nullptr : &found->second;
}

// Searches by decoration id, not by layer, and finds the first row loaded for that id.
const DecorationTableData* VariableManager::GetDecoTableDataByLayer(const std::string& decoId) const {
    Settle();
    const auto found = _dicDecorationData.find(decoId);
    return found == _dicDecorationData.end() ? nullptr : &found->second;
}

// Writers.

namespace {

// Longest text a 16-bit count carries (the reader takes the count as signed).
constexpr size_t kMaxTextBytes = 32767;

// what and section serve only the log message, where long names are cut to 64 bytes.
bool TextFits(std::string_view text, std::string_view what, std::string_view section) {
    if (text.size() <= kMaxTextBytes) return true;
    engine::Log::Error("Tuning section \"", section.substr(0, 64), "\" not written: ", what, " of ",
                       text.size(), " bytes is longer than the ", kMaxTextBytes,
                       " bytes a text of the record can hold");
    return false;
}

// Looks only at the entries that will be written; those past kMaxEntries are dropped by the writer
// and cannot cause a refusal.
bool EntriesFit(const std::vector<VariableEntry>& entries, std::string_view section) {
    const size_t count = std::min(entries.size(), kMaxEntries);
    for (size_t i = 0; i < count; ++i) {
        if (!TextFits(entries[i].key, "a key", section)) return false;
        if (!TextFits(entries[i].value, "the value of \"" + entries[i].key.substr(0, 64) + "\"", section))
            return false;
    }
    return true;
}

}  // namespace

// Only an overlong text makes this return false. Too many sections or entries are cut and logged,
// and the result is still true.
bool VariableManager::WriteVariableData(DataReader& writer, const std::vector<VariableSection>& sections) {
    const size_t count = std::min(sections.size(), kMaxEntries);
    // Checked before anything is written, so a refused record leaves the writer as it was.
    for (size_t i = 0; i < count; ++i) {
        if (!TextFits(sections[i].name, "the section name", sections[i].name) ||
            !EntriesFit(sections[i].entries, sections[i].name))
            return false;
    }
    if (count < sections.size()) {
        engine::Log::Error("Tuning record holds ", sections.size(), " sections; only ", count,
                           " are written");
    }
    // The reader expects exactly this many sections, so none may be refused after this point; the
    // check above has already made sure of that for the calls below.
    writer.WriteShort(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i)
        WriteSection(writer, sections[i]);
    return true;
}

// Name and entries are both checked before the name is written, since a name without its entries
// would shift everything after it.
bool VariableManager::WriteSection(DataReader& writer, const VariableSection& section) {
    if (!TextFits(section.name, "the section name", section.name) ||
        !EntriesFit(section.entries, section.name))
        return false;
    writer.WriteString(section.name);
    return WriteSectionEntries(writer, section.entries);
}

// Checks again because it is also called directly, without WriteSection. There is no section name
// to log in that case.
bool VariableManager::WriteSectionEntries(DataReader& writer, const std::vector<VariableEntry>& entries) {
    if (!EntriesFit(entries, "")) return false;
    const size_t count = std::min(entries.size(), kMaxEntries);
    if (count < entries.size()) {
        engine::Log::Error("Tuning section holds ", entries.size(), " entries; only ", count, " are written");
    }
    writer.WriteShort(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        writer.WriteString(entries[i].key);
        writer.WriteString(entries[i].value);
    }
    return true;
}

// withScreenLayouts must agree with the version in force when LoadTutorialData reads this back.
bool VariableManager::WriteTutorialData(DataReader& writer, const std::vector<TutorialRow>& rows,
                                        bool withScreenLayouts) {
    return WriteSectionEntries(writer, MakeTutorialSection(rows, withScreenLayouts).entries);
}

bool VariableManager::WriteSideTooltip(DataReader& writer, const std::vector<SideTooltipInfo>& rows) {
    return WriteSectionEntries(writer, MakeSideTooltipSection(rows).entries);
}

// The keys are the indexes, but the reader goes by order alone. The multipliers are tenths, so 15
// stands for 1.5.
VariableSection VariableManager::MakeScoreMultiplierSection(const std::vector<int>& multipliers) {
    VariableSection section{std::string(cSectionScoreMultiplier), {}};
    for (size_t i = 0; i < multipliers.size(); ++i)
        section.entries.push_back({std::to_string(i), Text(multipliers[i])});
    return section;
}

VariableSection VariableManager::MakeScorePivotSection(const std::vector<std::pair<int, int>>& keyToScore) {
    return MakeSection(cSectionScorePivot, keyToScore, [](const std::pair<int, int>& row) {
        return VariableEntry{Text(row.first), Text(row.second)};
    });
}

VariableSection VariableManager::MakeBalanceScaleSection(const std::vector<int>& factors) {
    VariableSection section{std::string(cSectionBalanceScale), {}};
    for (size_t i = 0; i < factors.size(); ++i)
        section.entries.push_back({std::to_string(i), Text(factors[i])});
    return section;
}

VariableSection VariableManager::MakeFinishConvertSection(
    const std::vector<std::pair<int, int>>& typeToWeight) {
    return MakeSection(cSectionFinishConvert, typeToWeight, [](const std::pair<int, int>& row) {
        return VariableEntry{Text(row.first), Text(row.second)};
    });
}

// bLock is not written; the loader starts it at 0.
VariableSection VariableManager::MakeAreaLockSection(const std::vector<AreaData>& rows) {
    return MakeSection(cSectionAreaLock, rows, [](const AreaData& row) {
        return VariableEntry{Text(row.areaNum), row.aniName};
    });
}

// Gives, for example, "name|5|51,0,255". The alpha is not stored, and the loader sets it to 1.
VariableSection VariableManager::MakeLoadingDataSection(
    const std::vector<std::pair<std::string, LoadingData>>& rows) {
    return MakeSection(cSectionLoadingData, rows, [](const std::pair<std::string, LoadingData>& row) {
        const LoadingData& data = row.second;
        const engine::Color& c = data.backgroundColor;
        return VariableEntry{row.first, data.imageName + "|" + Text(data.loadingWeight) + "|" +
                                            Colour255(c.r) + "," + Colour255(c.g) + "," + Colour255(c.b)};
    });
}

// The field order must match LoadHowToPlayList. The texts must not contain '|': an extra field
// makes five, and the loader skips the row.
VariableSection VariableManager::MakeHowToPlayListSection(const std::vector<HowToPlayInfo>& rows) {
    return MakeSection(cSectionHowToPlayList, rows, [](const HowToPlayInfo& row) {
        return VariableEntry{Text(row.index), row.title + "|" + Text(row.unlock_stage) + "|" + row.comment +
                                                  "|" + row.animation};
    });
}

// The numbers are joined with ',' because CommaNumbers splits on that, not on '|'.
VariableSection VariableManager::MakeHowToPlaySection(
    const std::vector<std::pair<int, HowToPlayList>>& rows) {
    return MakeSection(cSectionHowToPlay, rows, [](const std::pair<int, HowToPlayList>& row) {
        std::vector<std::string> items;
        for (const int number : row.second.numbers)
            items.push_back(Text(number));
        return VariableEntry{Text(row.first), TableText::Join(items, ',')};
    });
}

// FormatStep has to be given the same flag that ParseStep will get on reading.
VariableSection VariableManager::MakeTutorialSection(const std::vector<TutorialRow>& rows,
                                                     bool withScreenLayouts) {
    return MakeSection(cSectionTutorial, rows, [withScreenLayouts](const TutorialRow& row) {
        return VariableEntry{Text(row.stageNum), TutorialTable::FormatStep(row, withScreenLayouts)};
    });
}

VariableSection VariableManager::MakeSideTooltipSection(const std::vector<SideTooltipInfo>& rows) {
    return MakeSection(cSectionSideTooltip, rows, [](const SideTooltipInfo& row) {
        return VariableEntry{Text(row.map_id), row.text_id + "|" + Text(row.visible_time) + "|" +
                                                   Text(row.visible_interval) + "|" +
                                                   Text(row.visible_count)};
    });
}

// If a stage appears twice in rows, the loader keeps only its first entry.
VariableSection VariableManager::MakeStartItemDisableSection(
    const std::vector<std::pair<int, std::vector<StartItemType>>>& rows) {
    VariableSection section{std::string(cSectionStartItemDisable), {}};
    for (const auto& [stageNum, items] : rows) {
        // An empty value would read back as one item 0; a stage without disabled items has no row.
        if (items.empty()) continue;
        std::vector<std::string> texts;
        for (const StartItemType item : items)
            texts.push_back(Text(static_cast<int>(item)));
        section.entries.push_back({Text(stageNum), TableText::Join(texts, '|')});
    }
    return section;
}

// Values are written as given, so list constants must already be joined with '|' as ApplyConstant
// expects.
VariableSection VariableManager::MakeConstDataSection(
    const std::vector<std::pair<std::string, std::string>>& constants) {
    return MakeSection(cSectionConstData, constants, [](const std::pair<std::string, std::string>& row) {
        return VariableEntry{row.first, row.second};
    });
}

VariableSection VariableManager::MakeDecoDataSection(const std::vector<DecorationTableData>& rows) {
    return MakeSection(cSectionDecoData, rows, [](const DecorationTableData& row) {
        // The id is written as the key and again as field 0. The loader uses the key, but the
        // field must be there because the others are found by position.
        const std::vector<std::string> fields{
            row.decoId,
            Text(row.layer),
            row.fileName,
            row.flipX ? "1" : "0",
            Text(row.purchaseType),
            Text(row.purchaseCount),
            Text(row.depth),
            Text(row.openStage),
            Text(row.sortOrder),
            TableText::FloatToString(row.uiScale) + "," + TableText::FloatToString(row.uiPosX) + "," +
                TableText::FloatToString(row.uiPosY),
        };
        return VariableEntry{row.decoId, TableText::Join(fields, '|')};
    });
}
