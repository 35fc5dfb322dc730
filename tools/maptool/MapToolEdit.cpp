/*
 * Runs one named edit on a world-map layout file. Operations builds a table from each name to its
 * argument count, usage text and handler; Edit looks the name up, checks the count, loads the
 * layout and gives the handler a Call with the arguments, the live setting and its JSON from
 * before the call. A handler changes setting or fills result, and returns false to abandon the
 * call. Edit then writes setting to JSON again and stores the file only if that differs from the
 * earlier JSON and the reader accepts it. Effects is separate and just prints lookups from
 * WorldMapUtil.
 */
#include "tools/maptool/MapToolEdit.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/io/AssetKey.h"
#include "engine/io/Files.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSettingJson.h"
#include "worldmap/WorldMapUtil.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One operation's call: its arguments as text, the layout, its stored form before the call
// (for the records it prints or patches) and what it prints.
struct Call {
    // Operands only, so index 0 is the first word after the operation name. The readers below
    // index without a bounds test because Edit has already matched the count to the arity.
    const std::vector<std::string>& args;
    // The live layout: what a handler changes here is what Edit compares and saves.
    WorldMapSetting& setting;
    // A snapshot that does not follow changes to setting. Getters print from it and Patched copies
    // it.
    const json& stored;
    // Left null by operations that have nothing to show; Edit then prints "done" instead.
    json result;
    // May stay empty when a handler returns false; Edit then says "refused".
    std::string error;

    // Reads a whole argument as an int, so "3.5" fails because parsing stops at the point.
    // Messages count from 1: a failure of Int(0) speaks of argument 1. Negative numbers pass here
    // and are turned down where the index is used.
    std::optional<int> Int(size_t i) {
        int value = 0;
        const std::string& text = args[i];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) {
            error = "argument " + std::to_string(i + 1) + " (\"" + text + "\") needs a whole number";
            return std::nullopt;
        }
        return value;
    }
    // Works as Int does, but from_chars also accepts "inf" and "nan", so the finite test is needed
    // to keep them out of the layout.
    std::optional<float> Float(size_t i) {
        float value = 0.0f;
        const std::string& text = args[i];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            error = "argument " + std::to_string(i + 1) + " (\"" + text + "\") needs a finite number";
            return std::nullopt;
        }
        return value;
    }
    // A plain asset key or the empty text.
    std::optional<std::string> Name(size_t i) {
        const std::string& text = args[i];
        if (!text.empty() && !engine::io::IsAssetKey(text)) {
            error = "argument " + std::to_string(i + 1) + " (\"" + text + "\") is not a plain asset name";
            return std::nullopt;
        }
        return text;
    }
    // "r,g,b,a" in 0..1.
    std::optional<engine::Color> Colour(size_t i) {
        float parts[4] = {};
        size_t start = 0;
        const std::string& text = args[i];
        for (int k = 0; k < 4; ++k) {
            // Each part runs to the next comma or to the text's end. For "1,0.5,0,1" the parts end
            // at 1, 5, 7 and 9, and 9 is the length. The tests below want a comma after the first
            // three parts and none after the fourth, so "1,0,0" and five numbers are both refused.
            // They also keep start within the text for the next round.
            const size_t comma = std::min(text.find(',', start), text.size());
            const auto [end, ec] = std::from_chars(text.data() + start, text.data() + comma, parts[k]);
            if (ec != std::errc() || end != text.data() + comma || !std::isfinite(parts[k]) ||
                (k < 3 && comma == text.size()) || (k == 3 && comma != text.size())) {
                error = "argument " + std::to_string(i + 1) + " (\"" + text + "\") needs r,g,b,a";
                return std::nullopt;
            }
            start = comma + 1;
        }
        return engine::Color{parts[0], parts[1], parts[2], parts[3]};
    }
    // The stored record at a path of the layout's asset; null when an index lies outside.
    const json* Stored(const json::json_pointer& where) const {
        // at throws for a place that does not exist, so contains is asked first. The pointer leads
        // into the snapshot and stays good for the whole call.
        return stored.contains(where) ? &stored.at(where) : nullptr;
    }
    // Writes value at the pointer into a copy of the stored layout and reads it back as the
    // client does; the layout read, or nullopt with the reader's refusal.
    std::optional<WorldMapSetting> Patched(const json::json_pointer& where, const json& value) {
        // Working on a copy leaves both the snapshot and the live setting untouched when the
        // reader refuses the value.
        json copy = stored;
        // Writing through a pointer fills in missing steps, so a wrong index could create entries.
        // This tests only the parent: for ".../spineList/7" that is the list itself, so callers
        // look the entry up with Stored first.
        if (!copy.contains(where.parent_pointer())) {
            error = "an index lies outside its list";
            return std::nullopt;
        }
        copy[where] = value;
        WorldMapSetting read;
        if (const auto refusal = WorldMapSettingJson::Read(copy, read)) {
            error = *refusal;
            return std::nullopt;
        }
        return read;
    }
};

using Run = std::function<bool(Call&)>;

// One row of the table. When run returns false, Edit reports the call's error and leaves the file
// alone.
struct Operation {
    // The exact number of operands, not a minimum; run may read args up to arity - 1.
    size_t arity;
    const char* arguments;  // for the usage line
    Run run;
};

// Each slash starts a step: "/_chapterDataList/2/mainBgId" is field mainBgId of entry 2. The text
// has to begin with a slash, or the constructor throws.
json::json_pointer P(const std::string& path) {
    return json::json_pointer(path);
}

// An index as a pointer step; a negative one names no entry.
std::string I(int n) {
    // -1 makes "/_chapterDataList/none", which no list contains, so Stored answers null and the
    // user sees the usual message about an index outside.
    return n < 0 ? std::string("none") : std::to_string(n);
}

// "index outside" unless ok.
bool Done(Call& call, bool ok) {
    // A message set earlier, such as one from Int, is more exact and is kept.
    if (!ok && call.error.empty()) call.error = "an index lies outside its list";
    return ok;
}

// Takes what Stored returned, so a null pointer means an index outside its list. The value is
// copied into result.
bool Print(Call& call, const json* value) {
    if (!value) return Done(call, false);
    call.result = *value;
    return true;
}

// Builds the whole table. The handlers run long after this function has returned, so they capture
// their strings, flags and numbers by value; only the local helper add holds a reference to ops.
std::map<std::string, Operation, std::less<>> Operations() {
    std::map<std::string, Operation, std::less<>> ops;
    auto add = [&ops](std::string name, size_t arity, const char* arguments, Run run) {
        // emplace keeps the first entry when a name repeats and drops the later one without a
        // word, so names put together in the loops below must stay distinct.
        ops.emplace(std::move(name), Operation{arity, arguments, std::move(run)});
    };

    // ---- Chapter layouts ----
    add("NewChapterData", 0, "", [](Call& c) { return c.setting.NewChapterData(), true; });
    add("NewChapterData_Champions", 0, "",
        [](Call& c) { return c.setting.NewChapterData_Champions(), true; });
    add("ChapterAdd", 1, "COUNT", [](Call& c) {
        const auto n = c.Int(0);
        // When COUNT is not a number the chain stops before ChapterAdd, with Int's message already
        // set. The comma makes the handler succeed after the call.
        return n && (c.setting.ChapterAdd(*n), true);
    });
    add("CopyChapterData", 2, "FROM TO", [](Call& c) {
        const auto from = c.Int(0), to = c.Int(1);
        if (!from || !to) return false;
        const ChapterData* source = c.setting.GetChapterData_Editor(*from);
        // target is looked up only to test TO; the copy below writes through the list itself.
        const ChapterData* target = c.setting.GetChapterData_Editor(*to);
        if (!source || !target) return Done(c, false);
        WorldMapSetting::CopyChapterData(*source, *c.setting._chapterDataList[static_cast<size_t>(*to)]);
        return true;
    });
    // Registers the chapter operations twice, for the plain and the league list. Getters end in
    // "_Editor" or "_Champions", setters in nothing or "_Champions": GetMainBgId_Editor pairs with
    // SetMainBgId.
    for (const bool league : {false, true}) {
        const std::string suffix = league ? "_Champions" : "";
        const std::string list = league ? "/_ChampionsLeagueDataList/" : "/_chapterDataList/";
        add(league ? "DeleteChapterData_Champions" : "DeleteChapterData", 1, "INDEX", [league](Call& c) {
            const auto i = c.Int(0);
            return i && Done(c, league ? c.setting.DeleteChapterData_Champions(*i)
                                       : c.setting.DeleteChapterData(*i));
        });
        add(league ? "GetChapterCount_Champions" : "GetChapterCount_Editor", 0, "", [league](Call& c) {
            c.result = league ? c.setting.GetChapterCount_Champions() : c.setting.GetChapterCount_Editor();
            return true;
        });
        // Prints the record as JSON from the snapshot, not from the live setting.
        add(league ? "GetChapterData_Champions" : "GetChapterData_Editor", 1, "INDEX", [list](Call& c) {
            const auto i = c.Int(0);
            return i && Print(c, c.Stored(P(list + I(*i))));
        });
        if (league) {
            add("GetEventId_Champions", 1, "INDEX", [](Call& c) {
                const auto i = c.Int(0);
                // The index is not tested here; the output is whatever GetEventId_Champions
                // answers for it.
                return i && (c.result = c.setting.GetEventId_Champions(*i), true);
            });
            add("SetEventCode_Champions", 2, "INDEX KEY", [](Call& c) {
                const auto i = c.Int(0);
                const auto key = c.Name(1);
                // key is tested for holding a value, not for its text, so an empty KEY passes on
                // to the setter.
                return i && key && Done(c, c.setting.SetEventCode_Champions(*i, *key));
            });
        }
        // Getters and setters of one field; the getters of an index outside answer 0 (MainBg,
        // Front), as the layout's own do.
        const std::pair<const char*, const char*> fields[] = {
            {"MainBgId", "mainBgId"},           {"FrontId", "frontId"},
            {"StagesTypeId", "stageTypeId"},    {"GroundId", "groundId"},
            {"StageIconId", "stageIconId"},     {"StageNumberId", "stageNumberId"},
            {"StageEffectId", "stageEffectId"},
        };
        // Makes one getter and one setter per field, so a new row in the table above adds four
        // operations over both lists.
        for (const auto& [name, field] : fields) {
            const std::string getter = std::string("Get") + name + (league ? "_Champions" : "_Editor");
            const std::string fieldName = field;
            const bool zeroOutside = fieldName == "mainBgId" || fieldName == "frontId";
            add(getter, 1, "INDEX", [league, fieldName, zeroOutside](Call& c) {
                const auto i = c.Int(0);
                if (!i) return false;
                const std::optional<int> value = c.setting.GetChapterField(league, *i, fieldName);
                // On a list of 3 chapters, GetMainBgId_Editor 99 prints 0, while
                // GetGroundId_Editor 99 is refused.
                if (!value && !zeroOutside) return Done(c, false);
                c.result = value.value_or(0);
                return true;
            });
            // One setter does not share its getter's stem: GetStagesTypeId_Editor goes with
            // SetStagesTypeIndex.
            const std::string setterBase = fieldName == "stageTypeId" ? "StagesTypeIndex" : name;
            const std::string setter = "Set" + setterBase + suffix;
            add(setter, 2, "INDEX VALUE", [league, fieldName](Call& c) {
                // Both arguments are read before either is tested. If both are bad, the message
                // names VALUE, because the later failure overwrites the text.
                const auto i = c.Int(0), v = c.Int(1);
                return i && v && Done(c, c.setting.SetChapterField(league, *i, fieldName, *v));
            });
        }
    }

    // ---- Main backgrounds ----
    add("NewMainBgData", 0, "", [](Call& c) {
        if (c.setting.NewMainBgData()) return true;
        // No index is involved, so this sets its own text instead of going through Done.
        c.error = "NewMainBgData needs at least two backgrounds (the last is the league's)";
        return false;
    });
    add("NewMainBgData_Champions", 0, "", [](Call& c) { return c.setting.NewMainBgData_Champions(), true; });
    add("CopyMainBgData", 2, "SOURCE DEST", [](Call& c) {
        const auto s = c.Int(0), d = c.Int(1);
        return s && d && Done(c, c.setting.CopyMainBgData(*s, *d));
    });
    add("DeleteMainBgData", 1, "INDEX", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.DeleteMainBgData(*i));
    });
    // The closing true marks success whatever the count is, so a count of 0 is printed and not
    // taken for a refusal.
    add("GetMainBgCount", 0, "", [](Call& c) { return c.result = c.setting.GetMainBgCount(), true; });
    const std::pair<const char*, const char*> colours[] = {
        {"Start", "startColor"}, {"MIddle", "middleColor"}, {"End", "endColor"}};
    // The position in the table is also the number SetBgColor takes: 0 for start, 1 for middle, 2
    // for end.
    for (int which = 0; which < 3; ++which) {
        const std::string field = colours[which].second;
        add(std::string("Get") + colours[which].first + "BgColor", 1, "BG", [field](Call& c) {
            const auto i = c.Int(0);
            return i && Print(c, c.Stored(P("/_mainBgDataList/" + I(*i) + "/" + field)));
        });
        // The getter is spelled GetMIddleBgColor after the table and the setter SetMiddleBgColor,
        // so the middle one cannot be built from the table. Names are matched exactly, including
        // case.
        const std::string setter =
            which == 1 ? "SetMiddleBgColor" : std::string("Set") + colours[which].first + "BgColor";
        add(setter, 2, "BG R,G,B,A", [which](Call& c) {
            const auto i = c.Int(0);
            const auto colour = c.Colour(1);
            return i && colour && Done(c, c.setting.SetBgColor(*i, which, *colour));
        });
    }

    // ---- Skeletal-animation entries ----
    add("GetMainBgSpineCount", 1, "BG", [](Call& c) {
        const auto i = c.Int(0);
        return i && (c.result = c.setting.GetMainBgSpineCount(*i), true);
    });
    const std::pair<const char*, const char*> spineFields[] = {
        {"MainBgSpineName", "spineName"},
        {"MainBgSpineSortingOrder", "sortingOrder"},
        {"MainBgSpineType", "type"},
        {"MainBgAnchor", "anchor"},
    };
    for (const auto& [name, field] : spineFields) {
        const std::string f = field;
        add(std::string("Get") + name, 2, "BG SPINE", [f](Call& c) {
            const auto b = c.Int(0), s = c.Int(1);
            return b && s &&
                   Print(c, c.Stored(P("/_mainBgDataList/" + I(*b) + "/spineList/" + I(*s) + "/" + f)));
        });
        // A setter for one field that goes through JSON: the new value is patched into a copy, the
        // copy is read back, and the entry that comes out replaces the live one.
        add(std::string("Set") + name, 3, "BG SPINE VALUE", [f](Call& c) {
            const auto b = c.Int(0), s = c.Int(1);
            if (!b || !s) return false;
            // Patched tests only the parent of the field, so the entry is looked up here first.
            if (!c.Stored(P("/_mainBgDataList/" + I(*b) + "/spineList/" + I(*s)))) return Done(c, false);
            // VALUE starts out as a JSON string, and only sortingOrder is turned into a number:
            // "12" becomes 12 there, but stays "12" for the other fields.
            json value = c.args[2];
            if (f == "sortingOrder") {
                const auto n = c.Int(2);
                if (!n) return false;
                value = *n;
            }
            // The entry is read back through the layout's reader, which checks names and kinds.
            const auto read =
                c.Patched(P("/_mainBgDataList/" + I(*b) + "/spineList/" + I(*s) + "/" + f), value);
            // Patched has already set the reader's reason. Past this point just the one entry is
            // taken over from the layout read back.
            if (!read) return false;
            *c.setting.MainBgSpine(*b, *s) =
                read->_mainBgDataList[static_cast<size_t>(*b)].spineList[static_cast<size_t>(*s)];
            return true;
        });
    }
    add("CreateMainBgSpine", 1, "BG", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.CreateMainBgSpine(*i));
    });
    add("ClearSpineList", 1, "BG", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.ClearSpineList(*i));
    });
    add("DeleteSpine", 2, "BG SPINE", [](Call& c) {
        const auto b = c.Int(0), s = c.Int(1);
        return b && s && Done(c, c.setting.DeleteSpine(*b, *s));
    });
    // TYPE is a whole number here, while SetMainBgSpineType hands its VALUE to the reader as text.
    add("SortingSpineList", 2, "BG TYPE", [](Call& c) {
        const auto b = c.Int(0), t = c.Int(1);
        return b && t && Done(c, c.setting.SortingSpineList(*b, *t));
    });

    // ---- Sprite and effect entries ----
    for (const bool effects : {false, true}) {
        // These are the keys of the stored records, used in the pointers below. They must be
        // spelled as the writer spells them, or each lookup would end as an index outside.
        const std::string list = effects ? "effectsList" : "sprietList";
        add(effects ? "GetMainBgEffectsCount" : "GetMainBgSpriteCount", 1, "BG", [effects](Call& c) {
            const auto i = c.Int(0);
            return i && (c.result = effects ? c.setting.GetMainBgEffectsCount(*i)
                                            : c.setting.GetMainBgSpriteCount(*i),
                         true);
        });
        add(effects ? "GetMainBgEffectInfo" : "GetMainBgSpriteInfo", 2, "BG ENTRY", [list](Call& c) {
            const auto b = c.Int(0), e = c.Int(1);
            return b && e && Print(c, c.Stored(P("/_mainBgDataList/" + I(*b) + "/" + list + "/" + I(*e))));
        });
        // Replaces a whole entry with the given JSON object. Nothing is merged: a field left out
        // is not carried over from the old entry, and the reader decides whether the object will
        // do without it.
        add(effects ? "SetMainBgEffectInfo" : "SetMainBgSpriteInfo", 3, "BG ENTRY JSON",
            [list, effects](Call& c) {
                const auto b = c.Int(0), e = c.Int(1);
                if (!b || !e) return false;
                if (!c.Stored(P("/_mainBgDataList/" + I(*b) + "/" + list + "/" + I(*e))))
                    return Done(c, false);
                // Text that is not JSON gives a discarded value, which is not an object either, so
                // one test covers both cases.
                const json value = json::parse(c.args[2], nullptr, false);
                if (!value.is_object()) {
                    c.error = "argument 3 needs a JSON object";
                    return false;
                }
                const auto read = c.Patched(P("/_mainBgDataList/" + I(*b) + "/" + list + "/" + I(*e)), value);
                if (!read) return false;
                // bg refers into read, which lives until the setter below has returned.
                const MainBgData& bg = read->_mainBgDataList[static_cast<size_t>(*b)];
                // The result is returned without Done, since both indexes were found above; a
                // false here would be reported as "refused".
                return effects
                           ? c.setting.SetMainBgEffectInfo(*b, *e, bg.effectsList[static_cast<size_t>(*e)])
                           : c.setting.SetMainBgSpriteInfo(*b, *e, bg.sprietList[static_cast<size_t>(*e)]);
            });
        add(effects ? "ClearMainBgEffects" : "ClearMainBgSprite", 1, "BG", [effects](Call& c) {
            const auto i = c.Int(0);
            return i && Done(c, effects ? c.setting.ClearMainBgEffects(*i) : c.setting.ClearMainBgSprite(*i));
        });
        add(effects ? "DeleteMainBgEffects" : "DeleteMainBgSprite", 2, "BG ENTRY", [effects](Call& c) {
            const auto b = c.Int(0), e = c.Int(1);
            return b && e &&
                   Done(c, effects ? c.setting.DeleteMainBgEffects(*b, *e)
                                   : c.setting.DeleteMainBgSprite(*b, *e));
        });
        add(effects ? "CreateMainBgEffectInfo" : "CreateMainBgSpriteInfo", 1, "BG", [effects](Call& c) {
            const auto i = c.Int(0);
            return i && Done(c, effects ? c.setting.CreateMainBgEffectInfo(*i)
                                        : c.setting.CreateMainBgSpriteInfo(*i));
        });
    }
    add("SetMainBgSpriteAsset", 4, "BG ENTRY ASSET SPRITE", [](Call& c) {
        const auto b = c.Int(0), e = c.Int(1);
        // Both names are checked before the layout is touched. If both are bad, the message speaks
        // of SPRITE.
        const auto asset = c.Name(2), sprite = c.Name(3);
        return b && e && asset && sprite && Done(c, c.setting.SetMainBgSpriteAsset(*b, *e, *asset, *sprite));
    });
    add("SetMainBgEffectAsset", 3, "BG ENTRY ASSET", [](Call& c) {
        const auto b = c.Int(0), e = c.Int(1);
        const auto asset = c.Name(2);
        return b && e && asset && Done(c, c.setting.SetMainBgEffectAsset(*b, *e, *asset));
    });

    // ---- Stage layouts ----
    add("NewStagesData", 0, "", [](Call& c) { return c.setting.NewStagesData(), true; });
    add("GetStagesDataCount", 0, "", [](Call& c) { return c.result = c.setting.GetStagesDataCount(), true; });
    add("DeleteStagesData", 1, "INDEX", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.DeleteStagesData(*i));
    });
    // Like the other getters built on Print, this reads one field by its path, so an index outside
    // and a negative one get the same refusal.
    add("GetStagesBgWidth", 1, "INDEX", [](Call& c) {
        const auto i = c.Int(0);
        return i && Print(c, c.Stored(P("/_stagesDataList/" + I(*i) + "/bgWidth")));
    });
    add("GetStagesPivotX", 1, "INDEX", [](Call& c) {
        const auto i = c.Int(0);
        return i && Print(c, c.Stored(P("/_stagesDataList/" + I(*i) + "/pivotX")));
    });
    add("SetStagesBgWidth", 2, "INDEX VALUE", [](Call& c) {
        const auto i = c.Int(0);
        const auto v = c.Float(1);
        return i && v && Done(c, c.setting.SetStagesBgWidth(*i, *v));
    });
    add("SetStagesPivotX", 2, "INDEX VALUE", [](Call& c) {
        const auto i = c.Int(0);
        const auto v = c.Float(1);
        return i && v && Done(c, c.setting.SetStagesPivotX(*i, *v));
    });
    add("GetStageCount", 1, "INDEX", [](Call& c) {
        const auto i = c.Int(0);
        if (!i) return false;
        // GetStageCount gives a plain number, which could not be told from a real count, so the
        // range is tested here first.
        if (*i < 0 || *i >= c.setting.GetStagesDataCount()) return Done(c, false);
        return c.result = c.setting.GetStageCount(*i), true;
    });
    add("GetStagePostion", 2, "INDEX STAGE", [](Call& c) {
        const auto i = c.Int(0), s = c.Int(1);
        if (!i || !s) return false;
        const std::optional<engine::Vector2> at = c.setting.GetStagePostion(*i, *s);
        if (!at) return Done(c, false);
        // Printed as a list of two numbers, x before y, such as [1.5,-2.0].
        c.result = json::array({at->x, at->y});
        return true;
    });
    add("CreateStage", 1, "INDEX", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.CreateStage(*i));
    });
    add("DeleteStage", 2, "INDEX STAGE", [](Call& c) {
        const auto i = c.Int(0), s = c.Int(1);
        return i && s && Done(c, c.setting.DeleteStage(*i, *s));
    });

    // ---- Common items ----
    add("GetCommonItemCount", 0, "", [](Call& c) { return c.result = c.setting.GetCommonItemCount(), true; });
    add("GetCommonItem", 1, "ITEM", [](Call& c) {
        const auto i = c.Int(0);
        return i && Print(c, c.Stored(P("/_commonObjectData/itemList/" + I(*i))));
    });
    // Here the names are arguments 2 and 3, since a common item needs one index, not two.
    add("SetCommonItemSprite", 3, "ITEM ASSET SPRITE", [](Call& c) {
        const auto i = c.Int(0);
        const auto asset = c.Name(1), sprite = c.Name(2);
        return i && asset && sprite && Done(c, c.setting.SetCommonItemSprite(*i, *asset, *sprite));
    });
    add("DeleteCommonItem", 1, "ITEM", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.DeleteCommonItem(*i));
    });
    add("CreateCommonItem", 0, "", [](Call& c) { return c.setting.CreateCommonItem(), true; });

    // ---- Ground rings ----
    add("GetGroundScrollDataCount", 0, "",
        [](Call& c) { return c.result = c.setting.GetGroundScrollDataCount(), true; });
    add("GetGroundScrollData", 1, "RING", [](Call& c) {
        const auto i = c.Int(0);
        return i && Print(c, c.Stored(P("/_groundScrollDataList/" + I(*i))));
    });
    add("CreateGroundScrollData", 0, "", [](Call& c) { return c.setting.CreateGroundScrollData(), true; });
    // The name is matched as spelled here, so this is the form to type.
    add("DeletGroundScrollData", 1, "RING", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.DeletGroundScrollData(*i));
    });
    add("GetGroundScrollSortingOrder", 1, "RING", [](Call& c) {
        const auto i = c.Int(0);
        return i && Print(c, c.Stored(P("/_groundScrollDataList/" + I(*i) + "/sortingOrder")));
    });
    add("SetGroundScrollSortingOrder", 2, "RING VALUE", [](Call& c) {
        const auto i = c.Int(0), v = c.Int(1);
        return i && v && Done(c, c.setting.SetGroundScrollSortingOrder(*i, *v));
    });
    add("GetGroundScrollSpeed", 1, "RING", [](Call& c) {
        const auto i = c.Int(0);
        return i && Print(c, c.Stored(P("/_groundScrollDataList/" + I(*i) + "/speed")));
    });
    add("SetGroundScrollSpeed", 2, "RING VALUE", [](Call& c) {
        const auto i = c.Int(0);
        const auto v = c.Float(1);
        return i && v && Done(c, c.setting.SetGroundScrollSpeed(*i, *v));
    });
    add("GetGourndSpriteItemCount", 1, "RING", [](Call& c) {
        const auto i = c.Int(0);
        if (!i) return false;
        // The ring is looked up first so that a missing one ends as an error and not as a count.
        if (!c.setting.GetGroundScrollData(*i)) return Done(c, false);
        return c.result = c.setting.GetGourndSpriteItemCount(*i), true;
    });
    add("GetGroundSpriteItem", 2, "RING ITEM", [](Call& c) {
        const auto r = c.Int(0), i = c.Int(1);
        // Steps through two lists, ring and then item, so either index being outside gives the
        // same message.
        return r && i && Print(c, c.Stored(P("/_groundScrollDataList/" + I(*r) + "/itemList/" + I(*i))));
    });
    add("SetGroundSpriteItem", 4, "RING ITEM ASSET SPRITE", [](Call& c) {
        const auto r = c.Int(0), i = c.Int(1);
        const auto asset = c.Name(2), sprite = c.Name(3);
        return r && i && asset && sprite && Done(c, c.setting.SetGroundSpriteItem(*r, *i, *asset, *sprite));
    });
    add("DeleteGroundSpriteItem", 2, "RING ITEM", [](Call& c) {
        const auto r = c.Int(0), i = c.Int(1);
        return r && i && Done(c, c.setting.DeleteGroundSpriteItem(*r, *i));
    });
    add("CreateGroundSpriteItem", 1, "RING", [](Call& c) {
        const auto i = c.Int(0);
        return i && Done(c, c.setting.CreateGroundSpriteItem(*i));
    });
    return ops;
}

const std::map<std::string, Operation, std::less<>>& Table() {
    // Built on first use and kept until the program ends, so the Operation that Edit refers to
    // stays in place.
    static const auto table = Operations();
    return table;
}

}  // namespace

// The map is sorted, so the names come out in character order, starting with ChapterAdd. "help" is
// not among them because MapTool::Run answers it.
std::vector<std::string> MapToolEdit::OperationNames() {
    std::vector<std::string> names;
    for (const auto& [name, op] : Table())
        names.push_back(name);
    return names;
}

// Name and operand count are checked before the file is opened, so a bad command line returns 2
// even when FILE is missing. Failures after that return 1 and come before the write or from the
// write itself.
int MapToolEdit::Edit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args: FILE OPERATION ARGS...
    if (args.size() < 2) {
        err << "usage: maptool edit FILE OPERATION ARGS...\n";
        return 2;
    }
    const fs::path file = args[0];
    const std::string& name = args[1];
    const auto found = Table().find(name);
    if (found == Table().end()) {
        err << "maptool: unknown operation " << name << " (maptool edit FILE help lists them)\n";
        return 2;
    }
    const Operation& op = found->second;
    const std::vector<std::string> operands(args.begin() + 2, args.end());
    // An operation with an arity of 0 gets a message without the list of operands.
    if (operands.size() != op.arity) {
        err << "maptool: " << name << " takes " << op.arity << " argument" << (op.arity == 1 ? "" : "s")
            << (op.arity ? std::string(": ") + op.arguments : std::string()) << "\n";
        return 2;
    }
    const std::optional<std::string> text = engine::io::ReadFile(file);
    if (!text) {
        err << "maptool: " << file.string() << ": cannot be read\n";
        return 1;
    }
    const json source = json::parse(*text, nullptr, false);
    WorldMapSetting setting;
    if (source.is_discarded()) {
        err << "maptool: " << file.string() << ": not JSON\n";
        return 1;
    }
    if (const auto refusal = WorldMapSettingJson::Read(source, setting)) {
        err << "maptool: " << file.string() << ": " << *refusal << "\n";
        return 1;
    }
    // The name goes into both writes below, so it cannot make them differ by itself.
    const std::string assetName =
        source.contains("name") && source["name"].is_string() ? source["name"].get<std::string>() : "";
    // Written from the setting just read and not taken from the source text. Differences in layout
    // or left-out fields between the file and the writer's form therefore do not count as a
    // change.
    const json before = WorldMapSettingJson::Write(setting, assetName);
    // The call holds references to operands, setting and before, so these must outlive it and stay
    // where they are.
    Call call{operands, setting, before, json(), {}};
    // A failed handler may have changed setting part of the way, but that copy is dropped here and
    // the file is not written.
    if (!op.run(call)) {
        err << "maptool: " << name << ": " << (call.error.empty() ? "refused" : call.error) << "; "
            << file.string() << " is unchanged\n";
        return 1;
    }
    json after = WorldMapSettingJson::Write(setting, assetName);
    // Compares values, not text. Getters leave setting as it was, so they skip the write and the
    // file keeps its own formatting.
    if (after != before) {
        // The changed layout must still be one the client reads.
        WorldMapSetting check;
        // Most setters take their values without a trip through the reader, so the complete result
        // is read once more. check is thrown away; only the refusal matters.
        if (const auto refusal = WorldMapSettingJson::Read(after, check)) {
            err << "maptool: " << name << " leaves a layout the game refuses (" << *refusal << "); "
                << file.string() << " is unchanged\n";
            return 1;
        }
        // Keep the source's own form: no asset name or empty line list it did not have.
        if (!source.contains("name")) after.erase("name");
        if (!source.contains("_stageLineList") && after.contains("_stageLineList") &&
            after["_stageLineList"].empty())
            after.erase("_stageLineList");
        if (!engine::io::WriteFileAtomic(file, after.dump(2) + "\n")) {
            err << "maptool: " << file.string() << ": cannot be written\n";
            return 1;
        }
    }
    // A result is printed as compact JSON on one line, so text comes out in quotes. A setter that
    // stored the value already there prints "done (nothing changed)".
    if (!call.result.is_null())
        out << call.result.dump() << "\n";
    else
        out << name << ": done" << (after != before ? "" : " (nothing changed)") << "\n";
    return 0;
}

int MapToolEdit::Effects(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() > 1) {
        err << "usage: maptool effects [NAME]\n";
        return 2;
    }
    // With a name, the index is printed just as GetLobbyEffectIndex returns it, and the status is
    // 0 for whatever name was given.
    if (args.size() == 1) {
        out << WorldMapUtil::GetLobbyEffectIndex(args[0]) << "\n";
        return 0;
    }
    // Without a name, each line shows an effect's position in the list, counted from 0, and then
    // its name.
    const std::vector<std::string> list = WorldMapUtil::GetLobbyEffectList();
    for (size_t i = 0; i < list.size(); ++i)
        out << i << " " << list[i] << "\n";
    return 0;
}
