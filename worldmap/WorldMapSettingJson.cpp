/*
 * Turns the world-map layout into JSON and back, strictly on the way in. Reading walks the
 * document through Fields, which checks kinds, ranges and names and remembers which fields were
 * asked for, so that leftovers can be refused. The first problem is thrown as a Refusal and comes
 * out of the public readers as a text with its path; no text means success. Read fills a local
 * setting, checks the indexes between its lists and only then moves the result into the caller's
 * object, so a refused document changes nothing there. Writing uses the same field names and the
 * same name tables, which keeps both directions in step.
 */
#include "worldmap/WorldMapSettingJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/io/AssetKey.h"
#include "worldmap/WorldMapSetting.h"

using nlohmann::json;

namespace {

// The position in the table is the number of the enum value: Enum returns it for a cast, and Write
// uses the enum as an index. The order must therefore follow WorldMapSpineInfo::Type, and a new
// type needs its name here too.
constexpr std::array<std::string_view, 3> kSpineTypes = {"Sky", "Ground", "Front"};
// Bound to WorldMapSpineInfo::Anchor in the same way, for animations and effects alike.
constexpr std::array<std::string_view, 9> kAnchors = {"Bottom", "BottomLeft", "BottomRight", "Left",  "Right",
                                                      "Top",    "TopLeft",    "TopRight",    "Center"};

// A refusal: where (record and field) and why.
struct Refusal {
    // Finished text, path first, such as "_chapterDataList[2].groundId: needs 0 to 999".
    std::string message;
};

// Reads one object's fields under a path ("_chapterDataList[2]"), refusing unknown fields.
class Fields {
public:
    // Holds a reference to the JSON object, not a copy, so that object has to outlive the reader.
    // The check for an object comes first because the lookups by field name depend on it.
    Fields(const json& object, std::string path) : _object(object), _path(std::move(path)) {
        if (!_object.is_object()) throw Refusal{_path + ": needs an object"};
    }
    ~Fields() = default;
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    // The root has an empty path, so its fields appear as "radius" and not ".radius", while nested
    // ones read "_mainBgDataList[0].isChams".
    std::string Path(std::string_view field) const {
        return _path.empty() ? std::string(field) : _path + "." + std::string(field);
    }
    // The field counts as known even when it is absent. Null means absent only: a JSON null in the
    // document is a present value, and the typed readers refuse it.
    const json* Get(std::string_view field) {
        _known.emplace_back(field);
        const auto it = _object.find(field);
        return it == _object.end() ? nullptr : &*it;
    }
    // Unknown fields are refused once every known one was asked for.
    void Done(std::span<const std::string_view> alsoAllowed = {}) const {
        // Call this last. A field that is read after it, or never asked for, is refused as
        // unknown, which turns a misspelled name into an error where it would otherwise fall back
        // to a default unnoticed.
        for (const auto& [key, value] : _object.items()) {
            bool known = false;
            for (const std::string& name : _known)
                known = known || name == key;
            for (std::string_view name : alsoAllowed)
                known = known || name == key;
            if (!known) throw Refusal{Path(key) + ": unknown field"};
        }
    }

    float Float(std::string_view field, float fallback) {
        const json* value = Get(field);
        return value ? Number(*value, Path(field)) : fallback;
    }
    int Int(std::string_view field, int fallback) {
        const json* value = Get(field);
        if (!value) return fallback;
        // 3 passes, 3.0 does not: the JSON library keeps the latter as a floating-point number.
        if (!value->is_number_integer()) throw Refusal{Path(field) + ": needs a whole number"};
        // Taken as 64 bits and checked before narrowing, so that 5000000000 is refused and not cut
        // down to some other int.
        const int64_t number = value->get<int64_t>();
        if (number < -1000000 || number > 1000000) throw Refusal{Path(field) + ": out of range"};
        return static_cast<int>(number);
    }
    bool Bool(std::string_view field, bool fallback) {
        const json* value = Get(field);
        if (!value) return fallback;
        if (!value->is_boolean()) throw Refusal{Path(field) + ": needs true or false"};
        return value->get<bool>();
    }
    // A name: empty, or a plain asset key (no path separators, no parent steps).
    std::string Name(std::string_view field, bool required = false) {
        // An optional name may be absent or empty, with the same empty result. A required one is
        // refused in both cases, each with its own message.
        const json* value = Get(field);
        if (!value) {
            if (required) throw Refusal{Path(field) + ": missing"};
            return {};
        }
        if (!value->is_string()) throw Refusal{Path(field) + ": needs a text"};
        std::string text = value->get<std::string>();
        if (text.empty() && required) throw Refusal{Path(field) + ": needs a name"};
        // The empty text skips the key check, since optional names use it for "none".
        if (!text.empty() && !engine::io::IsAssetKey(text))
            throw Refusal{Path(field) + ": \"" + text + "\" is not a plain asset name"};
        return text;
    }
    engine::Vector2 Vec2(std::string_view field, engine::Vector2 fallback) {
        const json* value = Get(field);
        if (!value) return fallback;
        // Numbers has checked the length, so v[0] and v[1] exist. The fallback covers an absent
        // field only; a pair with one number is refused and not filled up.
        const std::vector<float> v = Numbers(*value, Path(field), 2);
        return {v[0], v[1]};
    }
    engine::Vector3 Vec3(std::string_view field, engine::Vector3 fallback) {
        const json* value = Get(field);
        if (!value) return fallback;
        const std::vector<float> v = Numbers(*value, Path(field), 3);
        return {v[0], v[1], v[2]};
    }
    // Red, green, blue, alpha, four numbers in that order. There is no fallback to pass: an absent
    // colour takes the defaults of engine::Color.
    engine::Color Colour(std::string_view field) {
        const json* value = Get(field);
        if (!value) return {};
        const std::vector<float> v = Numbers(*value, Path(field), 4);
        return {v[0], v[1], v[2], v[3]};
    }
    // An absent field means the first name of the table, so "Sky" for a type and "Bottom" for an
    // anchor. A value that is no text and a text that is not in the table both fall through to the
    // refusal at the end.
    template <size_t N>
    int Enum(std::string_view field, const std::array<std::string_view, N>& names) {
        const json* value = Get(field);
        if (!value) return 0;
        if (value->is_string())
            for (size_t i = 0; i < N; ++i)
                if (names[i] == value->get<std::string>()) return static_cast<int>(i);
        throw Refusal{Path(field) + ": not one of the names of its kind"};
    }
    // The list's entries with their paths; an absent list is empty.
    template <class Fn>
    void List(std::string_view field, Fn&& each) {
        // Entries are handed over in document order, which matters because chapters refer to
        // backgrounds and layouts by position. An entry that is refused ends the whole reading, as
        // the exception passes through here.
        const json* value = Get(field);
        if (!value) return;
        if (!value->is_array()) throw Refusal{Path(field) + ": needs a list"};
        for (size_t i = 0; i < value->size(); ++i)
            each((*value)[i], Path(field) + "[" + std::to_string(i) + "]");
    }

    // Static, like Numbers, so that list entries which are plain arrays can be checked without a
    // Fields object. Whole numbers are accepted as well.
    static float Number(const json& value, const std::string& path) {
        if (!value.is_number()) throw Refusal{path + ": needs a number"};
        // Checked as a double before it becomes a float. The finite test is needed beside the size
        // test, because a NaN compares false with everything and would pass the latter.
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > 1.0e7)
            throw Refusal{path + ": needs a finite number (at most 10000000 in size)"};
        return static_cast<float>(number);
    }
    // The result has exactly count entries, which lets callers index it without a check of their
    // own. A bad entry is reported with its position, as in "offsetBus[1]".
    static std::vector<float> Numbers(const json& value, const std::string& path, size_t count) {
        if (!value.is_array() || value.size() != count)
            throw Refusal{path + ": needs " + std::to_string(count) + " numbers"};
        std::vector<float> out;
        for (size_t i = 0; i < count; ++i)
            out.push_back(Number(value[i], path + "[" + std::to_string(i) + "]"));
        return out;
    }

private:
    // The reference is why a Fields object is used only while its document is being read.
    const json& _object;
    std::string _path;
    // Filled by Get, compared by Done.
    std::vector<std::string> _known;
};

// Checks what a chapter can tell about itself. mainBgId and stageTypeId are left to Read, which
// knows the lengths of the lists they point into.
ChapterDataRef ReadChapter(const json& value, const std::string& path) {
    Fields f(value, path);
    auto chapter = std::make_shared<ChapterData>();
    chapter->eventKey = f.Name("eventKey");
    chapter->mainBgId = f.Int("mainBgId", 0);
    chapter->groundId = f.Int("groundId", 0);
    chapter->frontId = f.Int("frontId", 0);
    chapter->stageTypeId = f.Int("stageTypeId", 0);
    chapter->stageIconId = f.Int("stageIconId", 0);
    chapter->stageNumberId = f.Int("stageNumberId", 0);
    chapter->stageEffectId = f.Int("stageEffectId", 0);
    f.Done();
    // These ids have no list in the layout to be compared with, hence a fixed range: 0 and 999
    // pass, -1 and 1000 do not.
    for (const auto& [field, number] : {std::pair{"groundId", chapter->groundId},
                                        {"frontId", chapter->frontId},
                                        {"stageIconId", chapter->stageIconId},
                                        {"stageNumberId", chapter->stageNumberId},
                                        {"stageEffectId", chapter->stageEffectId}})
        if (number < 0 || number > 999) throw Refusal{f.Path(field) + ": needs 0 to 999"};
    return chapter;
}

// The animation's name is the one required name in the layout, so an entry without it is refused
// while a sprite or an effect without names is let through.
WorldMapSpineInfo ReadSpine(const json& value, const std::string& path) {
    Fields f(value, path);
    WorldMapSpineInfo spine;
    spine.spineName = f.Name("spineName", true);
    spine.type = static_cast<WorldMapSpineInfo::Type>(f.Enum("type", kSpineTypes));
    spine.anchor = static_cast<WorldMapSpineInfo::Anchor>(f.Enum("anchor", kAnchors));
    spine.position = f.Vec2("position", {});
    spine.sortingOrder = f.Int("sortingOrder", 0);
    f.Done();
    return spine;
}

// Each nested entry gets a Fields of its own with the longer path, and its own Done, so an unknown
// field is found at whatever depth it sits.
MainBgData ReadMainBg(const json& value, const std::string& path) {
    Fields f(value, path);
    MainBgData bg;
    f.List("spineList",
           [&](const json& entry, const std::string& at) { bg.spineList.push_back(ReadSpine(entry, at)); });
    f.List("sprietList", [&](const json& entry, const std::string& at) {
        Fields s(entry, at);
        WorldMapSpriteInfo sprite;
        sprite.assetName = s.Name("assetName");
        sprite.spriteName = s.Name("spriteName");
        sprite.position = s.Vec2("position", {});
        sprite.sortingOrder = s.Int("sortingOrder", 0);
        s.Done();
        bg.sprietList.push_back(sprite);
    });
    f.List("effectsList", [&](const json& entry, const std::string& at) {
        Fields e(entry, at);
        MainBgData::EffectInfo effect;
        effect.assetName = e.Name("assetName");
        effect.position = e.Vec2("position", {});
        effect.sortingOrder = e.Int("sortingOrder", 0);
        effect.anchor = static_cast<WorldMapSpineInfo::Anchor>(e.Enum("anchor", kAnchors));
        e.Done();
        bg.effectsList.push_back(effect);
    });
    bg.startColor = f.Colour("startColor");
    bg.middleColor = f.Colour("middleColor");
    bg.endColor = f.Colour("endColor");
    // Absent means an ordinary background.
    bg.isChams = f.Bool("isChams", false);
    f.Done();
    return bg;
}

StagesData ReadStages(const json& value, const std::string& path) {
    Fields f(value, path);
    StagesData stages;
    f.List("stagePositions", [&](const json& entry, const std::string& at) {
        // A stage position is a bare pair such as [120, -40] and no object, so it goes straight to
        // Numbers.
        const std::vector<float> v = Fields::Numbers(entry, at, 2);
        stages.stagePositions.push_back({v[0], v[1]});
    });
    stages.pivotX = f.Float("pivotX", StagesData::DefaultStagesPivotX);
    stages.bgWidth = f.Float("bgWidth", StagesData::DefaultStagesBgWidth);
    f.Done();
    // Tested after the default is filled in, so an absent width is judged by the same rule as a
    // given one.
    if (stages.bgWidth <= 0.0f) throw Refusal{f.Path("bgWidth") + ": needs a width above 0"};
    return stages;
}

// At most this many control points and samples in one path line.
constexpr size_t kMaxLinePoints = 1000;
// Equal to the other two limits multiplied, 1000 control points by a resolution of 100.
constexpr size_t kMaxLineSamples = 100000;
constexpr int kMaxLineResolution = 100;

// Used both for the lines inside a layout and for a single line on its own, so it checks only what
// holds for either.
StageLineData ReadLine(const json& value, const std::string& path) {
    Fields f(value, path);
    StageLineData line;
    // An absent index becomes -1. ReadStageLine lets that pass, while Read refuses it, since -1
    // lies outside the layout list.
    line.stageTypeIndex = f.Int("stageTypeIndex", -1);
    line.resolution = f.Int("resolution", StageLineData::DefaultResolution);
    // Shared by both point lists, which differ only in their limit.
    const auto points = [&](std::string_view field, size_t most, std::vector<engine::Vector3>& into) {
        f.List(field, [&](const json& entry, const std::string& at) {
            // Tested before the point is added: with a limit of 1000 the list may reach 1000, and
            // the next entry is refused without reading on through a huge list.
            if (into.size() >= most)
                throw Refusal{f.Path(field) + ": more than " + std::to_string(most) + " points"};
            const std::vector<float> v = Fields::Numbers(entry, at, 3);
            into.push_back({v[0], v[1], v[2]});
        });
    };
    points("pts", kMaxLinePoints, line.pts);
    line.position = f.Vec3("position", {});
    points("positions", kMaxLineSamples, line.positions);
    f.Done();
    if (line.resolution < 1 || line.resolution > kMaxLineResolution)
        throw Refusal{f.Path("resolution") + ": needs 1 to " + std::to_string(kMaxLineResolution)};
    return line;
}

// The negative test has to come before the cast, which would turn -1 into a huge number. With
// three backgrounds, 2 passes and 3 gives "index 3 lies outside _mainBgDataList (3 entries)".
void CheckIndex(int index, size_t count, const std::string& path, std::string_view list) {
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw Refusal{path + ": index " + std::to_string(index) + " lies outside " + std::string(list) +
                      " (" + std::to_string(count) + " entries)"};
}

// A float as the shortest decimal that reads back as it (0.1f writes 0.1).
double Num(float value) {
    // The shortest form of a float takes well under 32 characters, so there is always room.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    // to_chars writes no closing zero, which strtod needs, so the characters are first put into a
    // string.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}
// The overloads write plain arrays in the order in which Vec2, Vec3 and Colour take them apart.
json Vec(engine::Vector2 v) {
    return json::array({Num(v.x), Num(v.y)});
}
json Vec(engine::Vector3 v) {
    return json::array({Num(v.x), Num(v.y), Num(v.z)});
}
json Vec(engine::Color c) {
    return json::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)});
}

// Starts as an array, so an empty list is written as [] and not as null, which the reader refuses.
json Points(const std::vector<engine::Vector3>& points) {
    json out = json::array();
    for (const engine::Vector3& p : points)
        out.push_back(Vec(p));
    return out;
}

json WriteChapter(const ChapterData& c) {
    json out = {
        {"mainBgId", c.mainBgId},          {"groundId", c.groundId},       {"frontId", c.frontId},
        {"stageTypeId", c.stageTypeId},    {"stageIconId", c.stageIconId}, {"stageNumberId", c.stageNumberId},
        {"stageEffectId", c.stageEffectId}};
    // Left out when empty; ReadChapter turns an absent key back into the empty text.
    if (!c.eventKey.empty()) out["eventKey"] = c.eventKey;
    return out;
}

}  // namespace

std::optional<std::string> WorldMapSettingJson::Read(const json& value, WorldMapSetting& out) {
    try {
        Fields f(value, "");
        // Everything goes into this local setting first. If any step below throws, the caller's
        // object still has its old layout.
        WorldMapSetting read;
        read.star1SpriteName = f.Name("star1SpriteName");
        read.star2SpriteName = f.Name("star2SpriteName");
        read.star3SpriteName = f.Name("star3SpriteName");
        // The fallback of 0 is refused further down, so the radius is in effect required.
        read.radius = f.Float("radius", 0.0f);
        // The fallback is the initial value from the class, (0, -400, 0), so the default is kept
        // in one place.
        read.offsetBus = f.Vec3("offsetBus", read.offsetBus);
        read.bottomSpeed = f.Vec2("bottomSpeed", read.bottomSpeed);
        f.List("_ChampionsLeagueDataList", [&](const json& entry, const std::string& at) {
            read._ChampionsLeagueDataList.push_back(ReadChapter(entry, at));
        });
        f.List("_chapterDataList", [&](const json& entry, const std::string& at) {
            read._chapterDataList.push_back(ReadChapter(entry, at));
        });
        f.List("_mainBgDataList", [&](const json& entry, const std::string& at) {
            read._mainBgDataList.push_back(ReadMainBg(entry, at));
        });
        f.List("_stagesDataList", [&](const json& entry, const std::string& at) {
            read._stagesDataList.push_back(ReadStages(entry, at));
        });
        // Absent common data simply leaves the item list empty; present data must be an object.
        if (const json* common = f.Get("_commonObjectData")) {
            Fields c(*common, "_commonObjectData");
            c.List("itemList", [&](const json& entry, const std::string& at) {
                Fields i(entry, at);
                CommonBackgroundData::Item item;
                item.assetName = i.Name("assetName");
                item.spriteName = i.Name("spriteName");
                item.startPostions = i.Vec3("startPostions", {});
                // Falls back to one and not to zero, which would shrink the item to nothing.
                item.localScale = i.Vec3("localScale", engine::Vector3::One());
                item.sortingOrder = i.Int("sortingOrder", 0);
                i.Done();
                read._commonObjectData.itemList.push_back(item);
            });
            c.Done();
        }
        f.List("_groundScrollDataList", [&](const json& entry, const std::string& at) {
            Fields g(entry, at);
            GroundScrollData ring;
            ring.sortingOrder = g.Int("sortingOrder", 0);
            ring.speed = g.Float("speed", 0.0f);
            g.List("itemList", [&](const json& itemJson, const std::string& itemAt) {
                Fields i(itemJson, itemAt);
                GroundScrollData::Item item;
                item.assetName = i.Name("assetName");
                item.spriteName = i.Name("spriteName");
                i.Done();
                ring.itemList.push_back(item);
            });
            g.Done();
            read._groundScrollDataList.push_back(ring);
        });
        f.List("_stageLineList", [&](const json& entry, const std::string& at) {
            read._stageLineList.push_back(ReadLine(entry, at));
        });
        // Write puts a name at the top of the document. It has no place in the setting, so it is
        // allowed here without being read.
        static constexpr std::string_view kAlso[] = {"name"};
        f.Done(kAlso);

        if (!(read.radius > 0.0f)) throw Refusal{"radius: needs a radius above 0"};
        // The three lists that must not be empty are tested before the indexes, so the message
        // names the empty list and not the first chapter pointing into it. The league list may be
        // empty.
        if (read._chapterDataList.empty())
            throw Refusal{"_chapterDataList: needs at least one chapter layout"};
        if (read._mainBgDataList.empty()) throw Refusal{"_mainBgDataList: needs at least one background"};
        if (read._stagesDataList.empty()) throw Refusal{"_stagesDataList: needs at least one stage layout"};
        // Possible only now that all lists are complete: the chapters are read before the
        // backgrounds and stage layouts they refer to.
        const auto checkChapters = [&](const std::vector<ChapterDataRef>& list, std::string_view name) {
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
                CheckIndex(list[i]->mainBgId, read._mainBgDataList.size(), at + ".mainBgId",
                           "_mainBgDataList");
                CheckIndex(list[i]->stageTypeId, read._stagesDataList.size(), at + ".stageTypeId",
                           "_stagesDataList");
            }
        };
        checkChapters(read._chapterDataList, "_chapterDataList");
        checkChapters(read._ChampionsLeagueDataList, "_ChampionsLeagueDataList");
        for (size_t i = 0; i < read._stageLineList.size(); ++i) {
            const std::string at = "_stageLineList[" + std::to_string(i) + "].stageTypeIndex";
            const int type = read._stageLineList[i].stageTypeIndex;
            CheckIndex(type, read._stagesDataList.size(), at, "_stagesDataList");
            // Compares with the earlier lines only, so the second of two lines for one layout is
            // the one reported. This keeps the rule of at most one line per layout, on which a
            // lookup by layout depends.
            for (size_t k = 0; k < i; ++k)
                if (read._stageLineList[k].stageTypeIndex == type)
                    throw Refusal{at + ": layout " + std::to_string(type) + " has a line already"};
        }

        // From here on nothing is refused. The fields are moved one at a time so that the caller's
        // component itself stays in place with only its layout exchanged. A new stored field needs
        // a line here as well as one in the reading above and one in Write.
        out.star1SpriteName = std::move(read.star1SpriteName);
        out.star2SpriteName = std::move(read.star2SpriteName);
        out.star3SpriteName = std::move(read.star3SpriteName);
        out.radius = read.radius;
        out.offsetBus = read.offsetBus;
        out.bottomSpeed = read.bottomSpeed;
        out._ChampionsLeagueDataList = std::move(read._ChampionsLeagueDataList);
        out._chapterDataList = std::move(read._chapterDataList);
        out._mainBgDataList = std::move(read._mainBgDataList);
        out._stagesDataList = std::move(read._stagesDataList);
        out._commonObjectData = std::move(read._commonObjectData);
        out._groundScrollDataList = std::move(read._groundScrollDataList);
        out._stageLineList = std::move(read._stageLineList);
        // The current chapter list still refers to the records of the former layout. This empties
        // it, so the caller has to set it again with the real chapter count before any chapter
        // shows up.
        out.SetCurrentChapterList(0, false);
        return std::nullopt;
    } catch (const Refusal& refusal) {
        // Only refusals become a returned text; other exceptions pass on to the caller.
        return refusal.message;
    }
}

// The counterpart of Read. Nothing is checked here, so an edited layout is judged only when it is
// read again.
json WorldMapSettingJson::Write(const WorldMapSetting& s, const std::string& name) {
    json out;
    out["name"] = name;
    out["star1SpriteName"] = s.star1SpriteName;
    out["star2SpriteName"] = s.star2SpriteName;
    out["star3SpriteName"] = s.star3SpriteName;
    out["radius"] = Num(s.radius);
    out["offsetBus"] = Vec(s.offsetBus);
    out["bottomSpeed"] = Vec(s.bottomSpeed);
    // Lists are created before they are filled, so an empty one still appears in the document as
    // [].
    out["_ChampionsLeagueDataList"] = json::array();
    for (const ChapterDataRef& c : s._ChampionsLeagueDataList)
        out["_ChampionsLeagueDataList"].push_back(WriteChapter(*c));
    out["_chapterDataList"] = json::array();
    for (const ChapterDataRef& c : s._chapterDataList)
        out["_chapterDataList"].push_back(WriteChapter(*c));
    out["_mainBgDataList"] = json::array();
    for (const MainBgData& bg : s._mainBgDataList) {
        // The three lists start empty and are filled by the loops below; the entry joins the
        // output only after that, because push_back stores a copy.
        json entry = {{"spineList", json::array()},
                      {"sprietList", json::array()},
                      {"effectsList", json::array()},
                      {"startColor", Vec(bg.startColor)},
                      {"middleColor", Vec(bg.middleColor)},
                      {"endColor", Vec(bg.endColor)},
                      {"isChams", bg.isChams}};
        // Types and anchors are written as names, so the document does not depend on the numbers
        // of the enums. The values must lie within the name tables, as they index them directly.
        for (const WorldMapSpineInfo& spine : bg.spineList)
            entry["spineList"].push_back({{"spineName", spine.spineName},
                                          {"type", kSpineTypes[static_cast<size_t>(spine.type)]},
                                          {"anchor", kAnchors[static_cast<size_t>(spine.anchor)]},
                                          {"position", Vec(spine.position)},
                                          {"sortingOrder", spine.sortingOrder}});
        for (const WorldMapSpriteInfo& sprite : bg.sprietList)
            entry["sprietList"].push_back({{"assetName", sprite.assetName},
                                           {"spriteName", sprite.spriteName},
                                           {"position", Vec(sprite.position)},
                                           {"sortingOrder", sprite.sortingOrder}});
        for (const MainBgData::EffectInfo& effect : bg.effectsList)
            entry["effectsList"].push_back({{"assetName", effect.assetName},
                                            {"position", Vec(effect.position)},
                                            {"sortingOrder", effect.sortingOrder},
                                            {"anchor", kAnchors[static_cast<size_t>(effect.anchor)]}});
        out["_mainBgDataList"].push_back(entry);
    }
    out["_stagesDataList"] = json::array();
    for (const StagesData& stages : s._stagesDataList) {
        json positions = json::array();
        for (engine::Vector2 p : stages.stagePositions)
            positions.push_back(Vec(p));
        out["_stagesDataList"].push_back({{"stagePositions", positions},
                                          {"pivotX", Num(stages.pivotX)},
                                          {"bgWidth", Num(stages.bgWidth)}});
    }
    json items = json::array();
    for (const CommonBackgroundData::Item& item : s._commonObjectData.itemList)
        items.push_back({{"assetName", item.assetName},
                         {"spriteName", item.spriteName},
                         {"startPostions", Vec(item.startPostions)},
                         {"localScale", Vec(item.localScale)},
                         {"sortingOrder", item.sortingOrder}});
    // Wrapped in an object with a single itemList, the shape Read expects.
    out["_commonObjectData"] = {{"itemList", items}};
    out["_groundScrollDataList"] = json::array();
    for (const GroundScrollData& ring : s._groundScrollDataList) {
        json ringItems = json::array();
        for (const GroundScrollData::Item& item : ring.itemList)
            ringItems.push_back({{"assetName", item.assetName}, {"spriteName", item.spriteName}});
        out["_groundScrollDataList"].push_back(
            {{"sortingOrder", ring.sortingOrder}, {"speed", Num(ring.speed)}, {"itemList", ringItems}});
    }
    // Written only when there are lines, so layouts without them keep their form.
    if (!s._stageLineList.empty()) {
        out["_stageLineList"] = json::array();
        for (const StageLineData& line : s._stageLineList)
            out["_stageLineList"].push_back(WriteStageLine(line));
    }
    return out;
}

// For one path line without a layout around it. Whether its stageTypeIndex exists, and whether
// that layout has a line already, is not checked here but in Read.
std::optional<std::string> WorldMapSettingJson::ReadStageLine(const json& value, StageLineData& out) {
    try {
        // The assignment happens only after ReadLine has returned, so a refused line leaves out as
        // it was. The empty path makes messages start at the field, such as "pts[3]: needs 3
        // numbers".
        out = ReadLine(value, "");
        return std::nullopt;
    } catch (const Refusal& refusal) {
        return refusal.message;
    }
}

// Also used by Write for the layout's own lines, so a single line and one inside a layout have the
// same form.
json WorldMapSettingJson::WriteStageLine(const StageLineData& line) {
    json out = {{"stageTypeIndex", line.stageTypeIndex},
                {"resolution", line.resolution},
                {"position", Vec(line.position)},
                {"pts", Points(line.pts)}};
    // Left out when there are no samples; reading an absent list gives an empty one again.
    if (!line.positions.empty()) out["positions"] = Points(line.positions);
    return out;
}
