/*
 * Turns one tuning item of the stage source into a VariableSection. TuningSource::Build sends an
 * item with raw "entries" to BuildEntries and any other item to the typed builder listed under its
 * name. A typed builder reads its fields through SourceObject, lets VariableManager make the
 * section, and has ReadBack write it and read it again with the game's reader. Builders of number
 * lists and row tables then compare what came back with what the source gave. The first problem
 * stops the work: the function returns false and leaves the text in the shared error string.
 */
#include "tools/stagetool/TuningSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "core/DataReader.h"
#include "core/StageDataManager.h"
#include "core/TableText.h"
#include "core/VariableManager.h"
#include "tools/stagetool/JsonDiff.h"
#include "tools/stagetool/SourceObject.h"

namespace {

using json = nlohmann::json;
using Update = VariableManager::VariableUpdate;

// Upper limit of a colour component in the source; BuildLoadingData and LoadingJson scale by the
// same 255.
constexpr long long kByte = 255;

// Writes one section as a tuning record body and reads it back with the game's reader.
bool ReadBack(const VariableSection& section, int version, Update& update, const SourceOrigin& origin,
              std::string& error) {
    // The section writer stores each text with a 16-bit byte count and does not cut longer ones.
    for (size_t i = 0; i < section.entries.size(); ++i) {
        // The longer of key and value decides, so a 10 byte key with a 40000 byte value is
        // refused. The check looks at the finished entry because a value joined from several
        // fields can pass the limit even when each field is short.
        const size_t longest = std::max(section.entries[i].key.size(), section.entries[i].value.size());
        if (longest <= SourceObject::kMaxTextBytes) continue;
        error = origin.Problem("entry " + std::to_string(i) + " of the section is " +
                               std::to_string(longest) + " bytes long; a table entry holds at most 32767");
        return false;
    }
    // The record body holds this one section alone. Callers pass a fresh update, so whatever it
    // holds afterwards came from this section.
    DataReader body;
    VariableManager::WriteVariableData(body, {section});
    DataReader reader(body.GetBuffer());
    // The reader's message is kept apart from error, so that the section's origin can be put in
    // front of it.
    std::string readError;
    if (!VariableManager::ReadVariableData(reader, version, update, readError)) {
        error = origin.Problem("does not read back: " + readError);
        return false;
    }
    return true;
}

// Compares a source value with what was read back. The difference carries a pointer relative to
// the compared value, and Below hangs it under at: a difference at /score in a row whose origin
// ends in /rows/2 is reported as /rows/2/score.
bool Same(const json& expected, const json& actual, const SourceOrigin& at, std::string& error) {
    if (const auto difference = JsonDiff::FirstMissing(expected, actual)) {
        error =
            at.Below(difference->pointer).Problem("does not read back as written: it " + difference->message);
        return false;
    }
    return true;
}

// Calls read for every item of the list member `key`, each as a strict object.
template <class Read>
bool ForRows(SourceObject& section, std::string_view key, std::string& error, Read read) {
    // Elsewhere in these readers a list that is absent is accepted; Require makes it a problem
    // here, so a null from List below means a bad value. An empty list is fine and yields no rows.
    if (!section.Require(key)) return false;
    const json* rows = section.List(key);
    if (!rows) return false;
    const SourceOrigin at = section.origin().Key(key);
    for (size_t i = 0; i < rows->size(); ++i) {
        // Each row has its own origin, so a problem names the row by its index. Finish runs here
        // after read has taken the row's fields, so a callback must read every field it knows and
        // need not call Finish itself. The first bad row ends the loop.
        SourceObject row((*rows)[i], at.Index(i), error);
        if (!row.ok() || !read(row, i) || !row.Finish()) return false;
    }
    return true;
}

// Notes a row's key; a key met before is a problem (the game keeps one row per key).
template <class Key>
bool Unique(std::map<Key, size_t>& seen, const Key& key, size_t row, SourceObject& object,
            std::string_view field) {
    // emplace leaves an existing entry alone, so the number kept is that of the row that first
    // used the key. If rows 0 and 3 both use key 7, the problem stands at row 3 and says it
    // repeats the key of row 0.
    const auto [it, inserted] = seen.emplace(key, row);
    if (inserted) return true;
    return object.Fail(field, "repeats the key of row " + std::to_string(it->second));
}

// A text inside a value whose fields are joined by '|': it must not hold one itself.
bool FieldText(SourceObject& row, std::string_view key, std::string& out) {
    if (!row.Text(key, out)) return false;
    // In a joined value, a text such as "a|b" would count as two fields and shift those after it
    // by one place.
    if (out.find('|') != std::string::npos)
        return row.Fail(key, "holds a '|', which separates the fields of this table");
    return true;
}

// Compares every source row with the row the game read back for it.
bool SameRows(const std::vector<json>& expected, const std::vector<json>& actual, const SourceOrigin& rows,
              std::string& error) {
    // Rows are paired by position, so callers must fill both lists in source order. If actual is
    // shorter, the missing row is compared as null and reported at its own index.
    for (size_t i = 0; i < expected.size(); ++i) {
        if (!Same(expected[i], i < actual.size() ? actual[i] : json(nullptr), rows.Index(i), error))
            return false;
    }
    return true;
}

// Sections of plain numbers.

bool BuildValues(SourceObject& object, int version, VariableSection& section, std::string& error,
                 VariableSection (*make)(const std::vector<int>&),
                 std::optional<std::vector<int>> Update::*table) {
    // Shared by the tables that are one list of numbers. The caller supplies the function that
    // makes the section and a pointer to the Update member in which the reader leaves that table.
    std::vector<int> values;
    if (!object.Require("values") || !object.IntList("values", values) || !object.Finish()) return false;
    section = make(values);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    // A table the reader did not set counts as an empty list. For a source list with numbers in it
    // this shows up as a difference, and no empty optional is dereferenced.
    return Same(json(values), json((update.*table).value_or(std::vector<int>{})),
                object.origin().Key("values"), error);
}

// The maker and the Update member must belong to the same section. With a mismatched pair, the
// comparison would look at a table this read never filled.
bool BuildScoreMultiplier(SourceObject& object, int version, VariableSection& section, std::string& error) {
    return BuildValues(object, version, section, error, VariableManager::MakeScoreMultiplierSection,
                       &Update::scoreMultiplier);
}

bool BuildBalanceScale(SourceObject& object, int version, VariableSection& section, std::string& error) {
    return BuildValues(object, version, section, error, VariableManager::MakeBalanceScaleSection,
                       &Update::balanceScale);
}

// Reads the rows, makes the section and checks each row under its key. Most row builders below
// follow the same steps: read and reject repeats, finish the object, make the section, read it
// back, compare.
bool BuildScorePivot(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<std::pair<int, int>> rows;
    std::map<int, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        int key = 0;
        int score = 0;
        // The chain stops at the first check that fails. The comma expression at its end adds the
        // row only after all checks have passed, and then makes the callback return true.
        return row.Require("missionKey") && row.Int("missionKey", key) && row.Int("score", score) &&
               Unique(seen, key, i, row, "missionKey") && (rows.emplace_back(key, score), true);
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeScorePivotSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    std::vector<json> expected;
    std::vector<json> actual;
    for (const auto& [key, score] : rows) {
        expected.push_back({{"missionKey", key}, {"score", score}});
        // The table read back is searched by key, so its own order does not matter. A key that is
        // not found becomes null at the row's position, which SameRows reports for that row.
        const auto found = update.scorePivot->find(key);
        actual.push_back(found == update.scorePivot->end()
                             ? json(nullptr)
                             : json{{"missionKey", key}, {"score", found->second}});
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// Builds the weights per candy type. Unlike the tables searched by key, this one is read back as a
// sequence, so the rows must also return in the order of the source.
bool BuildFinishConvert(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<std::pair<int, int>> rows;
    std::map<int, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        int type = 0;
        int weight = 0;
        return row.Require("candyType") && row.Int("candyType", type) && row.Int("weight", weight) &&
               Unique(seen, type, i, row, "candyType") && (rows.emplace_back(type, weight), true);
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeFinishConvertSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    // One function shapes both sides, so a difference can only come from the values and not from
    // how the two were turned into JSON.
    auto rowJson = [](const std::pair<int, int>& row) {
        return json{{"candyType", row.first}, {"weight", row.second}};
    };
    std::vector<json> expected;
    std::vector<json> actual;
    for (const auto& row : rows)
        expected.push_back(rowJson(row));
    for (const auto& row : *update.finishConvert)
        actual.push_back(rowJson(row));
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// Sections of small records.

bool BuildAreaLock(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<AreaData> rows;
    std::map<int, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        AreaData area;
        // aniName is read with Text and not FieldText, so a '|' in it is not refused at this
        // point; the comparison after the read-back shows whether the name survived.
        return row.Require("areaNum") && row.Int("areaNum", area.areaNum) &&
               row.Text("aniName", area.aniName) && Unique(seen, area.areaNum, i, row, "areaNum") &&
               (rows.push_back(area), true);
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeAreaLockSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    auto rowJson = [](const AreaData& area) {
        return json{{"areaNum", area.areaNum}, {"aniName", area.aniName}};
    };
    std::vector<json> expected;
    std::vector<json> actual;
    for (const AreaData& area : rows) {
        expected.push_back(rowJson(area));
        const auto found = update.areaLock->find(area.areaNum);
        // The whole stored record is compared, including its own areaNum, so the number inside the
        // record is checked as well as the key it was found under.
        actual.push_back(found == update.areaLock->end() ? json(nullptr) : rowJson(found->second));
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// Gives a loading row in the form of the source, with colour components as whole numbers from 0 to
// 255. Alpha is left out because the source has no field for it.
json LoadingJson(const std::string& id, const LoadingData& data) {
    const engine::Color& c = data.backgroundColor;
    // Rounding is needed because a component divided by 255 is rarely exact as a float: 128
    // becomes about 0.50196, and a product just below 128 would be cut to 127 by a plain cast.
    auto component = [](float value) { return std::lround(value * 255.0f); };
    return {{"id", id},
            {"imageName", data.imageName},
            {"loadingWeight", data.loadingWeight},
            {"backgroundColor", {component(c.r), component(c.g), component(c.b)}}};
}

bool BuildLoadingData(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<std::pair<std::string, LoadingData>> rows;
    std::map<std::string, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        std::string id;
        LoadingData data;
        // Starts with three zeros, so when IntList leaves it untouched the size check below still
        // passes and the colour is black.
        std::vector<int> colour{0, 0, 0};
        if (!row.Require("id") || !row.Text("id", id) || !FieldText(row, "imageName", data.imageName) ||
            !row.Int("loadingWeight", data.loadingWeight) ||
            !row.IntList("backgroundColor", colour, 0, kByte))
            return false;
        if (colour.size() != 3)
            return row.Fail("backgroundColor", "is not three numbers [r, g, b] from 0 to 255");
        // Brings 0 to 255 into the range 0 to 1: 255 becomes 1.0 and 51 becomes 0.2. Alpha is
        // fixed at 1, fully opaque.
        data.backgroundColor = {static_cast<float>(colour[0]) / 255.0f,
                                static_cast<float>(colour[1]) / 255.0f,
                                static_cast<float>(colour[2]) / 255.0f, 1.0f};
        // Runs after the value checks, so a row with both a bad colour and a repeated id is
        // reported for the colour.
        if (!Unique(seen, id, i, row, "id")) return false;
        rows.emplace_back(id, data);
        return true;
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeLoadingDataSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    std::vector<json> expected;
    std::vector<json> actual;
    for (const auto& [id, data] : rows) {
        expected.push_back(LoadingJson(id, data));
        const auto found = update.loadingData->find(id);
        actual.push_back(found == update.loadingData->end() ? json(nullptr) : LoadingJson(id, found->second));
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// The rows have no unique key: two rows may share an index, so there is no call to Unique. The
// reader returns a list and the comparison goes by position.
bool BuildHowToPlayList(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<HowToPlayInfo> rows;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t) {
        HowToPlayInfo info;
        // The three texts go through FieldText because they share one joined value with the
        // numbers, where a '|' of their own would move the fields behind them.
        return row.Int("index", info.index) && FieldText(row, "title", info.title) &&
               row.Int("unlock_stage", info.unlock_stage) && FieldText(row, "comment", info.comment) &&
               FieldText(row, "animation", info.animation) && (rows.push_back(info), true);
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeHowToPlayListSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    auto rowJson = [](const HowToPlayInfo& info) {
        return json{{"index", info.index},
                    {"title", info.title},
                    {"unlock_stage", info.unlock_stage},
                    {"comment", info.comment},
                    {"animation", info.animation}};
    };
    std::vector<json> expected;
    std::vector<json> actual;
    for (const HowToPlayInfo& info : rows)
        expected.push_back(rowJson(info));
    for (const HowToPlayInfo& info : *update.howToPlayInfos)
        actual.push_back(rowJson(info));
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// Builds the table from a stage to its list of numbers. A row with stageId 105 and numbers [1, 2]
// must be found again under key 105 with those numbers.
bool BuildHowToPlay(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<std::pair<int, HowToPlayList>> rows;
    std::map<int, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        int stageId = 0;
        HowToPlayList list;
        return row.Require("stageId") && row.Int("stageId", stageId) &&
               row.IntList("numbers", list.numbers) && Unique(seen, stageId, i, row, "stageId") &&
               (rows.emplace_back(stageId, list), true);
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeHowToPlaySection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    std::vector<json> expected;
    std::vector<json> actual;
    for (const auto& [stageId, list] : rows) {
        expected.push_back({{"stageId", stageId}, {"numbers", list.numbers}});
        const auto found = update.howToPlayLists->find(stageId);
        // Only the list is stored under the key, so the stageId is put back by hand to give both
        // sides the same fields.
        actual.push_back(found == update.howToPlayLists->end()
                             ? json(nullptr)
                             : json{{"stageId", stageId}, {"numbers", found->second.numbers}});
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// Builds one tooltip row per map_id. The repeat check comes last in the chain, so a row with a bad
// field is reported for that field even when its map_id is also a repeat.
bool BuildSideTooltip(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<SideTooltipInfo> rows;
    std::map<int, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        SideTooltipInfo info;
        return row.Require("map_id") && row.Int("map_id", info.map_id) &&
               FieldText(row, "text_id", info.text_id) && row.Int("visible_time", info.visible_time) &&
               row.Int("visible_interval", info.visible_interval) &&
               row.Int("visible_count", info.visible_count) && Unique(seen, info.map_id, i, row, "map_id") &&
               (rows.push_back(info), true);
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeSideTooltipSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    auto rowJson = [](const SideTooltipInfo& info) {
        return json{{"map_id", info.map_id},
                    {"text_id", info.text_id},
                    {"visible_time", info.visible_time},
                    {"visible_interval", info.visible_interval},
                    {"visible_count", info.visible_count}};
    };
    std::vector<json> expected;
    std::vector<json> actual;
    for (const SideTooltipInfo& info : rows) {
        expected.push_back(rowJson(info));
        const auto found = update.sideTooltip->find(info.map_id);
        actual.push_back(found == update.sideTooltip->end() ? json(nullptr) : rowJson(found->second));
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// Builds the start items that are disabled per stage. An empty items list is allowed, and the
// comparison at the end has to treat it specially.
bool BuildStartItemDisable(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<std::pair<int, std::vector<StartItemType>>> rows;
    std::map<int, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        int stageNum = 0;
        std::vector<int> items;
        if (!row.Require("stageNum") || !row.Int("stageNum", stageNum) || !row.IntList("items", items) ||
            !Unique(seen, stageNum, i, row, "stageNum"))
            return false;
        std::vector<StartItemType> typed;
        // The cast keeps the number as given and rowJson below casts it back, so the comparison is
        // between plain numbers.
        for (const int item : items)
            typed.push_back(static_cast<StartItemType>(item));
        rows.emplace_back(stageNum, std::move(typed));
        return true;
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeStartItemDisableSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    auto rowJson = [](int stageNum, const std::vector<StartItemType>& items) {
        std::vector<int> numbers;
        for (const StartItemType item : items)
            numbers.push_back(static_cast<int>(item));
        return json{{"stageNum", stageNum}, {"items", numbers}};
    };
    std::vector<json> expected;
    std::vector<json> actual;
    for (const auto& [stageNum, items] : rows) {
        expected.push_back(rowJson(stageNum, items));
        // A stage without disabled items has no row in the file.
        const auto found = update.startItemDisable->find(stageNum);
        // A missing row stands for an empty list and not for null. Items [] therefore match a row
        // that is gone, while items [3] with no row read back still differ and are reported.
        actual.push_back(rowJson(stageNum, found == update.startItemDisable->end()
                                               ? std::vector<StartItemType>{}
                                               : found->second));
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// The constants VariableManager applies from "const_data", and the form each takes in the source.
enum class ConstantForm : int {
    Integer = 0,
    // Whole numbers joined by '|' into one text: [105, 110] is stored as "105|110".
    StageList = 1,
    Text = 2,
};

// Ties a constant's name to the form its value must have; BuildConstData chooses its check by it.
struct ConstantRow {
    std::string_view name;
    ConstantForm form;
};

// The row count is part of the type, so a new constant needs it raised too. A count that is too
// high would leave rows with an empty name, and BuildConstData would then accept a constant named
// "".
constexpr std::array<ConstantRow, 11> kConstants{{
    {"cMovingAcceleration", ConstantForm::Integer},
    {"cMovingMaxSpeed", ConstantForm::Integer},
    {"cConvertTimeFactor", ConstantForm::Integer},
    {"cConvertScore", ConstantForm::Integer},
    {"cConvertAllClearScore", ConstantForm::Integer},
    {"cFacebookLoginReward", ConstantForm::Integer},
    {"cRatingShowStageNumVec", ConstantForm::StageList},
    {"cRatingPageIOS", ConstantForm::Text},
    {"cRatingPageAndroid", ConstantForm::Text},
    {"cBoosterUnlock", ConstantForm::StageList},
    {"tnk_stage", ConstantForm::StageList},
}};

// Builds the section from an object of named constants instead of rows. Each value is checked
// against the form kConstants gives for its name and then stored as text.
bool BuildConstData(SourceObject& object, int version, VariableSection& section, std::string& error) {
    if (!object.Require("constants")) return false;
    const json* constants = object.Find("constants");
    const SourceOrigin at = object.origin().Key("constants");
    // Has to come before the loop: items() also walks a list, with the indexes as names, and the
    // problem would then be an unknown constant called "0".
    if (!SourceObject::IsObject(*constants, at, error)) return false;
    std::vector<std::pair<std::string, std::string>> rows;
    // This JSON type keeps its members sorted by name, so the entries are written in that order
    // and not in the order of the source file.
    for (const auto& [name, value] : constants->items()) {
        const SourceOrigin where = at.Key(name);
        const auto row = std::find_if(kConstants.begin(), kConstants.end(),
                                      [&](const ConstantRow& known) { return known.name == name; });
        // An unknown name stops the build, and the message lists every name in the table, so a
        // misspelled constant is found here with the right spelling beside it.
        if (row == kConstants.end()) {
            std::string names;
            for (const ConstantRow& known : kConstants)
                names += (names.empty() ? "" : ", ") + std::string(known.name);
            error = where.Problem("is not a constant the game reads (" + names + ")");
            return false;
        }
        std::string text;
        if (row->form == ConstantForm::Integer) {
            int number = 0;
            // The full int range is allowed. The number is parsed first and then printed again, so
            // the stored text is a plain decimal whatever the source held.
            if (!SourceObject::ReadInt(value, where, INT_MIN, INT_MAX, number, error)) return false;
            text = std::to_string(number);
        } else if (row->form == ConstantForm::Text) {
            if (!SourceObject::ReadText(value, where, text, error)) return false;
        } else {
            if (!value.is_array()) {
                error = where.Problem("is not a list of stage numbers");
                return false;
            }
            std::vector<std::string> items;
            for (size_t i = 0; i < value.size(); ++i) {
                int number = 0;
                // The item's index goes into the origin, so a bad third number of cBoosterUnlock
                // is named /constants/cBoosterUnlock/2.
                if (!SourceObject::ReadInt(value[i], where.Index(i), INT_MIN, INT_MAX, number, error))
                    return false;
                items.push_back(std::to_string(number));
            }
            text = TableText::Join(items, '|');
        }
        rows.emplace_back(name, std::move(text));
    }
    if (!object.Finish()) return false;
    section = VariableManager::MakeConstDataSection(rows);
    Update update;
    // The reader's verdict is the last check here. The values are not compared one by one as in
    // the row tables; the forms were checked while they were read.
    return ReadBack(section, version, update, object.origin(), error);
}

// Gives a decoration row in the form of the source. The three floats are widened to double, which
// changes no value, so both sides of the comparison show exactly what the float holds.
json DecorationJson(const DecorationTableData& row) {
    return {{"decoId", row.decoId},
            {"layer", row.layer},
            {"fileName", row.fileName},
            {"flipX", row.flipX},
            {"purchaseType", row.purchaseType},
            {"purchaseCount", row.purchaseCount},
            {"depth", row.depth},
            {"openStage", row.openStage},
            {"sortOrder", row.sortOrder},
            {"uiScale", static_cast<double>(row.uiScale)},
            {"uiPosX", static_cast<double>(row.uiPosX)},
            {"uiPosY", static_cast<double>(row.uiPosY)}};
}

bool BuildDecoData(SourceObject& object, int version, VariableSection& section, std::string& error) {
    std::vector<DecorationTableData> rows;
    std::map<std::string, size_t> seen;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t i) {
        DecorationTableData data;
        // The numbers are read as double and narrowed to float further down, before the expected
        // rows are made. A source value of 0.1 is thus compared as the nearest float on both
        // sides, and the narrowing itself is not reported as a difference.
        double scale = 0.0;
        double x = 0.0;
        double y = 0.0;
        if (!row.Require("decoId") || !FieldText(row, "decoId", data.decoId) ||
            !row.Int("layer", data.layer) || !FieldText(row, "fileName", data.fileName) ||
            !row.Bool("flipX", data.flipX) || !row.Int("purchaseType", data.purchaseType) ||
            !row.Int("purchaseCount", data.purchaseCount) || !row.Int("depth", data.depth) ||
            !row.Int("openStage", data.openStage) || !row.Int("sortOrder", data.sortOrder) ||
            !row.Number("uiScale", scale) || !row.Number("uiPosX", x) || !row.Number("uiPosY", y) ||
            !Unique(seen, data.decoId, i, row, "decoId"))
            return false;
        data.uiScale = static_cast<float>(scale);
        data.uiPosX = static_cast<float>(x);
        data.uiPosY = static_cast<float>(y);
        rows.push_back(std::move(data));
        return true;
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeDecoDataSection(rows);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    std::vector<json> expected;
    std::vector<json> actual;
    for (const DecorationTableData& row : rows) {
        expected.push_back(DecorationJson(row));
        // The decorations are searched through the byId index, with the decoId the row was given
        // in the source.
        const auto found = update.decorations->byId.find(row.decoId);
        actual.push_back(found == update.decorations->byId.end() ? json(nullptr)
                                                                 : DecorationJson(found->second));
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// The tutorial table.

bool ReadCell(const json& value, const SourceOrigin& origin, TutoMatrix& cell, std::string& error) {
    // A cell is a strict object of its own, so a bad number is named down to its column or row.
    // With column 3 and row 5 the text is "3-5"; a column of -1 would give "-1-5", where the sign
    // looks like the separator.
    SourceObject object(value, origin, error);
    // Cells are written as "column-row", so neither number may be negative.
    return object.ok() && object.Int("column", cell.column, 0, INT_MAX) &&
           object.Int("row", cell.row, 0, INT_MAX) && object.Finish();
}

// Reads an optional cell. A null from Find has two meanings: if the row is no longer ok it is a
// failure, otherwise the field is absent and the cell keeps the value it had.
bool CellField(SourceObject& row, std::string_view key, TutoMatrix& cell, std::string& error) {
    const json* value = row.Find(key);
    if (!row.ok()) return false;
    return !value || ReadCell(*value, row.origin().Key(key), cell, error);
}

// Reads an optional list of cells and appends them to cells. As in CellField, ok() separates a bad
// list from an absent one; an absent list adds nothing.
bool CellList(SourceObject& row, std::string_view key, std::vector<TutoMatrix>& cells, std::string& error) {
    const json* list = row.List(key);
    if (!row.ok()) return false;
    if (!list) return true;
    for (size_t i = 0; i < list->size(); ++i) {
        TutoMatrix cell;
        if (!ReadCell((*list)[i], row.origin().Key(key).Index(i), cell, error)) return false;
        cells.push_back(cell);
    }
    return true;
}

// A list of [x, y] pairs of whole numbers. Sizes are written as "w-h", so they take no negative
// number; positions are written with a back-quote between the two and take any.
bool VectorList(SourceObject& row, std::string_view key, std::vector<engine::Vector2>& out,
                std::string& error, long long min = INT_MIN) {
    const json* list = row.List(key);
    if (!row.ok()) return false;
    if (!list) return true;
    const SourceOrigin at = row.origin().Key(key);
    for (size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        // The size is checked before the two items are read, so item[0] and item[1] below are sure
        // to exist.
        if (!item.is_array() || item.size() != 2) {
            error = at.Index(i).Problem("is not a pair [x, y] of whole numbers");
            return false;
        }
        int x = 0;
        int y = 0;
        // Both numbers share the lower limit. With a min of 0, the pair [-5, 10] is refused and
        // named by its first item; with the default it is accepted.
        if (!SourceObject::ReadInt(item[0], at.Index(i).Index(0), min, INT_MAX, x, error) ||
            !SourceObject::ReadInt(item[1], at.Index(i).Index(1), min, INT_MAX, y, error))
            return false;
        // A float holds whole numbers exactly up to 16777216, so coordinates within that range
        // survive the conversion.
        out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return true;
}

// Reads an enum given as its number. The local value starts from what out already holds, so if Int
// leaves it untouched, the same enum value is written back.
template <class Enum>
bool EnumField(SourceObject& row, std::string_view key, Enum& out) {
    int value = static_cast<int>(out);
    if (!row.Int(key, value)) return false;
    out = static_cast<Enum>(value);
    return true;
}

// Reads the numbers into a list of their own first, so a bad item leaves out unchanged.
template <class Enum>
bool EnumList(SourceObject& row, std::string_view key, std::vector<Enum>& out) {
    std::vector<int> values;
    if (!row.IntList(key, values)) return false;
    for (const int value : values)
        out.push_back(static_cast<Enum>(value));
    return true;
}

// Fills one tutorial row. Most fields belong to the step, but the landscape and web lists belong
// to the row itself. The calls for sizes pass 0 as the lower limit and those for positions pass
// none, so a new list must choose the one that suits how it is written. TutorialJson has to list
// the same fields.
bool ReadTutorialRow(SourceObject& row, TutorialRow& out, std::string& error) {
    TutoSequence& step = out.step;
    // Read into a growing list first, because the step holds a fixed array and the number of items
    // has to be checked before any are copied.
    std::vector<int> textPosY;
    double sleep = 0.0;
    if (!row.Require("stageNum") || !row.Int("stageNum", out.stageNum) ||
        !EnumField(row, "_tutoType", step._tutoType) ||
        !FieldText(row, "_tutoSpineName", step._tutoSpineName) ||
        !EnumField(row, "_tutoEmotion", step._tutoEmotion) || !FieldText(row, "_textId", step._textId) ||
        !FieldText(row, "_titleTextId", step._titleTextId) ||
        !row.IntList("_arrTextPosY", textPosY, 0, INT_MAX) ||
        !EnumField(row, "_tutoCover", step._tutoCover) ||
        !CellList(row, "_highlightCandyVec", step._highlightCandyVec, error) ||
        !CellList(row, "_touchCandyVec", step._touchCandyVec, error) ||
        !EnumField(row, "_tutoObject", step._tutoObject) ||
        !EnumList(row, "_clippingTypeVec", step._clippingTypeVec) ||
        !VectorList(row, "_lstPortraitClippingSize", step._lstPortraitClippingSize, error, 0) ||
        !VectorList(row, "_lstPortraitClippingPos", step._lstPortraitClippingPos, error) ||
        !VectorList(row, "landscapeClippingSize", out.landscapeClippingSize, error, 0) ||
        !VectorList(row, "landscapeClippingPos", out.landscapeClippingPos, error) ||
        !VectorList(row, "webClippingSize", out.webClippingSize, error, 0) ||
        !VectorList(row, "webClippingPos", out.webClippingPos, error) ||
        !EnumField(row, "_tutoEmphasis", step._tutoEmphasis) ||
        !CellField(row, "_emphasisMatrix", step._emphasisMatrix, error) ||
        !EnumList(row, "_arrowEmphasisVec", step._arrowEmphasisVec) ||
        !VectorList(row, "_arrowEmphasisPosVec", step._arrowEmphasisPosVec, error) ||
        !EnumField(row, "_stageItemType", step._stageItemType) ||
        !CellField(row, "_stageItemMatrix", step._stageItemMatrix, error) ||
        !row.Number("_sleepTime", sleep) || !EnumField(row, "_tutoPopup", step._tutoPopup))
        return false;
    // Fewer positions are allowed: [10, 20] sets the first two and leaves the third as the step
    // had it.
    if (textPosY.size() > step._arrTextPosY.size())
        return row.Fail("_arrTextPosY", "holds more than three positions");
    for (size_t i = 0; i < textPosY.size(); ++i)
        step._arrTextPosY[i] = textPosY[i];
    // The table keeps the wait in hundredths of a second.
    const double hundredths = std::round(sleep * 100.0);
    // The tolerance absorbs binary rounding: 0.29 times 100 is slightly below 29 and still passes
    // as 29. A wait of 0.125 gives 12.5, which is half a unit from the nearest whole number and is
    // refused. The upper limit keeps the cast to int below in range.
    if (std::fabs(sleep * 100.0 - hundredths) > 1e-6 || hundredths < 0 || hundredths > INT_MAX)
        return row.Fail("_sleepTime", "is not a whole number of hundredths of a second (0 or more)");
    // The wait is rebuilt from the whole hundredths, so 25 gives about 0.25 and any excess the
    // tolerance let through is gone. This is the value that is later compared with the one read
    // back.
    step._sleepTime = static_cast<float>(static_cast<int>(hundredths)) * 0.01f;
    return true;
}

// Turns vectors back into [x, y] pairs of whole numbers, as VectorList takes them. Starting from
// an array matters: a default JSON value is null, so an empty list would otherwise compare as null
// and not as []. CellsJson and EnumsJson start the same way.
json VectorsJson(const std::vector<engine::Vector2>& vectors) {
    json list = json::array();
    for (const engine::Vector2& v : vectors)
        list.push_back({std::lround(v.x), std::lround(v.y)});
    return list;
}

json CellJson(const TutoMatrix& cell) {
    return {{"column", cell.column}, {"row", cell.row}};
}

json CellsJson(const std::vector<TutoMatrix>& cells) {
    json list = json::array();
    for (const TutoMatrix& cell : cells)
        list.push_back(CellJson(cell));
    return list;
}

// Writes enums as their numbers, the form in which EnumList reads them.
template <class Enum>
json EnumsJson(const std::vector<Enum>& values) {
    json list = json::array();
    for (const Enum value : values)
        list.push_back(static_cast<int>(value));
    return list;
}

// Gives a whole row under the field names of the source, because a difference found here is
// reported with these names as its pointer. A field that ReadTutorialRow reads but this function
// leaves out would never be compared.
json TutorialJson(const TutorialRow& row) {
    const TutoSequence& step = row.step;
    return {{"stageNum", row.stageNum},
            {"_tutoType", static_cast<int>(step._tutoType)},
            {"_tutoSpineName", step._tutoSpineName},
            {"_tutoEmotion", static_cast<int>(step._tutoEmotion)},
            {"_textId", step._textId},
            {"_titleTextId", step._titleTextId},
            {"_arrTextPosY", step._arrTextPosY},
            {"_tutoCover", static_cast<int>(step._tutoCover)},
            {"_highlightCandyVec", CellsJson(step._highlightCandyVec)},
            {"_touchCandyVec", CellsJson(step._touchCandyVec)},
            {"_tutoObject", static_cast<int>(step._tutoObject)},
            {"_clippingTypeVec", EnumsJson(step._clippingTypeVec)},
            {"_lstPortraitClippingSize", VectorsJson(step._lstPortraitClippingSize)},
            {"_lstPortraitClippingPos", VectorsJson(step._lstPortraitClippingPos)},
            {"landscapeClippingSize", VectorsJson(row.landscapeClippingSize)},
            {"landscapeClippingPos", VectorsJson(row.landscapeClippingPos)},
            {"webClippingSize", VectorsJson(row.webClippingSize)},
            {"webClippingPos", VectorsJson(row.webClippingPos)},
            {"_tutoEmphasis", static_cast<int>(step._tutoEmphasis)},
            {"_emphasisMatrix", CellJson(step._emphasisMatrix)},
            {"_arrowEmphasisVec", EnumsJson(step._arrowEmphasisVec)},
            {"_arrowEmphasisPosVec", VectorsJson(step._arrowEmphasisPosVec)},
            {"_stageItemType", static_cast<int>(step._stageItemType)},
            {"_stageItemMatrix", CellJson(step._stageItemMatrix)},
            {"_sleepTime", static_cast<double>(step._sleepTime)},
            {"_tutoPopup", static_cast<int>(step._tutoPopup)}};
}

bool BuildTutorial(SourceObject& object, int version, VariableSection& section, std::string& error) {
    // Decides both what the rows may contain and what the section writer puts out, so the two must
    // use the same flag.
    const bool withScreenLayouts = version >= static_cast<int>(VersionList::cVersion0002);
    std::vector<TutorialRow> rows;
    const bool read = ForRows(object, "rows", error, [&](SourceObject& row, size_t) {
        TutorialRow tutorial;
        if (!ReadTutorialRow(row, tutorial, error)) return false;
        if (!withScreenLayouts) {
            for (const char* key :
                 {"landscapeClippingSize", "landscapeClippingPos", "webClippingSize", "webClippingPos"}) {
                // An empty list loses nothing and is accepted in an older version:
                // "webClippingPos": [] passes, while [[0, 0]] is refused and named by its key.
                if (row.Has(key) && !row.json()[key].empty())
                    return row.Fail(key, "is not carried by format version " + std::to_string(version) +
                                             " (the landscape and web layouts come with version 2)");
            }
        }
        rows.push_back(std::move(tutorial));
        return true;
    });
    if (!read || !object.Finish()) return false;
    section = VariableManager::MakeTutorialSection(rows, withScreenLayouts);
    Update update;
    if (!ReadBack(section, version, update, object.origin(), error)) return false;
    std::vector<json> expected;
    std::vector<json> actual;
    // Counts the rows met so far for each stage, because the game keeps the steps per stage and
    // the source is one flat list. A new stage starts at 0.
    std::map<int, int> stepOfStage;
    for (const TutorialRow& row : rows) {
        expected.push_back(TutorialJson(row));
        // Rows for stages 101, 101 and 102 get the step indexes 0, 1 and 0. Rows of one stage need
        // not stand together, but their order among themselves is the order of the steps.
        const int index = stepOfStage[row.stageNum]++;
        const auto found = update.tutorial->find(row.stageNum);
        const TutoSequence* step =
            found == update.tutorial->end() ? nullptr : found->second.GetSequence(index);
        // Covers a stage that did not come back and a step that GetSequence does not find; either
        // one makes this row null and therefore a difference.
        if (!step) {
            actual.push_back(nullptr);
            continue;
        }
        // The game drops the landscape and web lists; only the portrait layout reads back.
        TutorialRow back = row;
        // Only the step is replaced. The landscape and web lists still come from the source row
        // and match by construction, so a difference can only come from the step.
        back.step = *step;
        actual.push_back(TutorialJson(back));
    }
    return SameRows(expected, actual, object.origin().Key("rows"), error);
}

// Raw entries, for any section.
bool BuildEntries(SourceObject& object, const std::string& name, int version, VariableSection& section,
                  std::string& error) {
    const json* entries = object.List("entries");
    // Finish can come before the loop because the entries are items of a list, not further members
    // of this object; a stray member is thus reported before any bad entry.
    if (!entries || !object.Finish()) return false;
    section = {name, {}};
    const SourceOrigin at = object.origin().Key("entries");
    for (size_t i = 0; i < entries->size(); ++i) {
        const json& item = (*entries)[i];
        VariableEntry entry;
        // The size check protects item[0] and item[1] below. An entry must be a list of exactly
        // two items, so ["a"] or an object is refused with its index.
        if (!item.is_array() || item.size() != 2) {
            error = at.Index(i).Problem("is not a pair [key, value] of texts");
            return false;
        }
        if (!SourceObject::ReadText(item[0], at.Index(i).Index(0), entry.key, error) ||
            !SourceObject::ReadText(item[1], at.Index(i).Index(1), entry.value, error))
            return false;
        section.entries.push_back(std::move(entry));
    }
    Update update;
    // Raw entries have no typed form to compare with, so the length check and the reader's
    // acceptance decide.
    return ReadBack(section, version, update, object.origin(), error);
}

using Builder = bool (*)(SourceObject&, int, VariableSection&, std::string&);

// Links a section name to the builder for its typed form. Every builder shares the Builder
// signature, so Build can call any of them without knowing the section.
struct TypedSection {
    std::string_view name;
    Builder build;
};

// A new typed section needs a row here and a higher count. A count above the number of rows would
// leave slots with an empty name and a null builder, which Build would call for a section named
// "".
constexpr std::array<TypedSection, 13> kTypedSections{{
    {VariableManager::cSectionScoreMultiplier, BuildScoreMultiplier},
    {VariableManager::cSectionScorePivot, BuildScorePivot},
    {VariableManager::cSectionBalanceScale, BuildBalanceScale},
    {VariableManager::cSectionFinishConvert, BuildFinishConvert},
    {VariableManager::cSectionAreaLock, BuildAreaLock},
    {VariableManager::cSectionLoadingData, BuildLoadingData},
    {VariableManager::cSectionHowToPlayList, BuildHowToPlayList},
    {VariableManager::cSectionHowToPlay, BuildHowToPlay},
    {VariableManager::cSectionTutorial, BuildTutorial},
    {VariableManager::cSectionSideTooltip, BuildSideTooltip},
    {VariableManager::cSectionStartItemDisable, BuildStartItemDisable},
    {VariableManager::cSectionConstData, BuildConstData},
    {VariableManager::cSectionDecoData, BuildDecoData},
}};

}  // namespace

// Lists the section names that have a typed form, in table order. The views point at
// VariableManager's names and copy no text.
std::vector<std::string_view> TuningSource::TypedSections() {
    std::vector<std::string_view> names;
    for (const TypedSection& typed : kTypedSections)
        names.push_back(typed.name);
    return names;
}

bool TuningSource::Build(const SourceValue& item, int fileVersion, VariableSection& section,
                         std::string& error) {
    SourceObject object(item.value, item.origin, error);
    std::string name;
    // The name is read here, on the same object that is then handed to the builder, so the
    // builders do not read it again before they call Finish.
    if (!object.Require("name") || !object.Text("name", name)) return false;
    // Tested before the name is looked up, so raw entries work for a name without a typed builder
    // and also take the place of the typed form for a name that has one.
    if (object.Has("entries")) return BuildEntries(object, name, fileVersion, section, error);
    for (const TypedSection& typed : kTypedSections) {
        // The builder's result is returned directly: once the name matches, a failure in the
        // builder is final and no other form is tried.
        if (typed.name == name) return typed.build(object, fileVersion, section, error);
    }
    return object.Fail(
        "name", "\"" + name + "\" has no typed form; give its rows as \"entries\": [[key, value], ...]");
}
