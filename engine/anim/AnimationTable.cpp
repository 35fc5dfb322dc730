/*
 * Turns the JSON timing document into an in-memory table and answers lookups by asset and
 * animation name. LoadFile parses a file and hands it to LoadJson, which builds a new table
 * through ReadAsset, ReadAnimation and ReadBone and then puts it in place of the shared one in
 * TheTable. Lookups go through Loaded, which reads the packaged file if nothing has been loaded
 * yet. Malformed parts are dropped one by one, so a bad entry doesn't cost the rest.
 */
#include "engine/anim/AnimationTable.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>

#include "engine/io/Folders.h"
#include "engine/io/Log.h"

namespace engine::anim {

namespace {

struct AnimationEntry {
    float duration = 0.0f;
    std::vector<AnimationEventData> events;
    std::vector<AnimationCurveData> curves;
};

// An unset defaultDuration differs from 0: unset falls through to the table's default, while 0 is
// a real length.
struct AssetEntry {
    std::optional<float> defaultDuration;
    std::map<std::string, AnimationEntry, std::less<>> animations;
    std::vector<BoneData> bones;
    std::vector<std::string> skins;
};

struct Table {
    bool loaded = false;
    float defaultDuration = AnimationTable::kBuiltInDefault;
    std::map<std::string, AssetEntry, std::less<>> assets;
};

Table& TheTable() {
    static Table table;
    return table;
}

// Zero passes; a negative, infinite or non-numeric value gives nothing, which keeps the stored
// durations non-negative.
std::optional<float> ReadSeconds(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds < 0.0) return std::nullopt;
    return static_cast<float>(seconds);
}

float ReadFloat(const nlohmann::json& object, const char* key, float def) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return def;
    const double value = it->get<double>();
    return std::isfinite(value) ? static_cast<float>(value) : def;
}

// Accepts a bare number or an object with a duration. Without a valid duration the whole entry is
// refused, while a bad event, curve or key is left out and the rest kept.
std::optional<AnimationEntry> ReadAnimation(const nlohmann::json& value) {
    if (auto seconds = ReadSeconds(value)) return AnimationEntry{*seconds, {}, {}};
    if (!value.is_object()) return std::nullopt;
    const auto durationIt = value.find("duration");
    if (durationIt == value.end()) return std::nullopt;
    auto seconds = ReadSeconds(*durationIt);
    if (!seconds) return std::nullopt;
    AnimationEntry entry{*seconds, {}, {}};
    if (const auto events = value.find("events"); events != value.end() && events->is_array()) {
        for (const auto& e : *events) {
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
            AnimationEventData data;
            data.name = e["name"].get<std::string>();
            data.time = std::max(0.0f, ReadFloat(e, "time", 0.0f));
            // A number written with a fraction, such as 2.0, isn't an integer to the JSON library,
            // so intValue stays 0.
            if (const auto i = e.find("int"); i != e.end() && i->is_number_integer())
                data.intValue = i->get<int>();
            data.floatValue = ReadFloat(e, "float", 0.0f);
            if (const auto s = e.find("string"); s != e.end() && s->is_string())
                data.stringValue = s->get<std::string>();
            entry.events.push_back(std::move(data));
        }
        // Stable, so events at the same time keep the order in which the content lists them.
        std::stable_sort(entry.events.begin(), entry.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    if (const auto curves = value.find("curves"); curves != value.end() && curves->is_object()) {
        for (const auto& [name, keys] : curves->items()) {
            if (!keys.is_array()) continue;
            AnimationCurveData curve;
            curve.name = name;
            for (const auto& key : keys) {
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number())
                    continue;
                const double time = key[0].get<double>();
                const double v = key[1].get<double>();
                if (!std::isfinite(time) || !std::isfinite(v)) continue;
                curve.keys.emplace_back(static_cast<float>(std::max(0.0, time)), static_cast<float>(v));
            }
            // Sample walks the keys forward and relies on this order. A curve whose keys were all
            // dropped is still added and samples as 0.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            entry.curves.push_back(std::move(curve));
        }
    }
    return entry;
}

std::optional<BoneData> ReadBone(const std::string& name, const nlohmann::json& value) {
    BoneData bone;
    bone.name = name;
    // The short form needs at least two numbers and ignores further ones; scale and rotation keep
    // their defaults.
    if (value.is_array() && value.size() >= 2 && value[0].is_number() && value[1].is_number()) {
        bone.x = value[0].get<float>();
        bone.y = value[1].get<float>();
        return bone;
    }
    if (!value.is_object()) return std::nullopt;
    bone.x = ReadFloat(value, "x", 0.0f);
    bone.y = ReadFloat(value, "y", 0.0f);
    bone.scaleX = ReadFloat(value, "scaleX", 1.0f);
    bone.scaleY = ReadFloat(value, "scaleY", 1.0f);
    bone.rotation = ReadFloat(value, "rotation", 0.0f);
    return bone;
}

// The keys default, bones and skins are reserved, so an animation can't carry one of those names;
// each other key is read as an animation.
void ReadAsset(const std::string& assetName, const nlohmann::json& value, AssetEntry& asset) {
    for (const auto& [key, item] : value.items()) {
        if (key == "default") {
            if (auto seconds = ReadSeconds(item))
                asset.defaultDuration = seconds;
            else
                Log::Warning("animation table: ", assetName, ".default is not a duration; skipped");
        } else if (key == "bones") {
            if (!item.is_object()) continue;
            for (const auto& [boneName, boneValue] : item.items())
                if (auto bone = ReadBone(boneName, boneValue)) asset.bones.push_back(*bone);
        } else if (key == "skins") {
            if (!item.is_array()) continue;
            for (const auto& skin : item)
                if (skin.is_string()) asset.skins.push_back(skin.get<std::string>());
        } else if (auto entry = ReadAnimation(item)) {
            asset.animations[key] = std::move(*entry);
        } else {
            Log::Warning("animation table: ", assetName, ".", key, " is not a duration; skipped");
        }
    }
}

// LoadFile ends in LoadJson on its failure paths too, and that sets loaded, so a missing file is
// tried once and not at each lookup. The load assigns into the same Table object, so the reference
// taken before it stays valid.
Table& Loaded() {
    Table& table = TheTable();
    if (!table.loaded) AnimationTable::LoadFile(io::Folders::PackagedPath() / "anim" / "animations.json");
    return table;
}

const AssetEntry* FindAsset(std::string_view asset) {
    const Table& table = Loaded();
    const auto it = table.assets.find(asset);
    return it == table.assets.end() ? nullptr : &it->second;
}

}  // namespace

// The nearest listed value wins. With a table default of 1.0, an asset default of 0.8 and an
// animation at 1.25, that animation gives 1.25, another name of the asset 0.8 and an unknown asset
// 1.0.
float AnimationTable::Duration(std::string_view asset, std::string_view animation) {
    const Table& table = Loaded();
    const AssetEntry* entry = FindAsset(asset);
    if (!entry) return table.defaultDuration;
    if (const auto it = entry->animations.find(animation); it != entry->animations.end())
        return it->second.duration;
    return entry->defaultDuration.value_or(table.defaultDuration);
}

bool AnimationTable::HasAsset(std::string_view asset) {
    return FindAsset(asset) != nullptr;
}

bool AnimationTable::Has(std::string_view asset, std::string_view animation) {
    const AssetEntry* entry = FindAsset(asset);
    return entry && entry->animations.find(animation) != entry->animations.end();
}

std::vector<AnimationEventData> AnimationTable::Events(std::string_view asset, std::string_view animation) {
    const AssetEntry* entry = FindAsset(asset);
    if (!entry) return {};
    const auto it = entry->animations.find(animation);
    return it == entry->animations.end() ? std::vector<AnimationEventData>{} : it->second.events;
}

std::vector<AnimationCurveData> AnimationTable::Curves(std::string_view asset, std::string_view animation) {
    const AssetEntry* entry = FindAsset(asset);
    if (!entry) return {};
    const auto it = entry->animations.find(animation);
    return it == entry->animations.end() ? std::vector<AnimationCurveData>{} : it->second.curves;
}

// Finds the first key at or after the time and interpolates from the one before it: keys (1, 10)
// and (3, 20) at time 2 give 10 + 10 * 1 / 2 = 15. Where two keys share a time, that exact time
// gives the earlier key's value and a later time moves on from the second, which makes a step.
float AnimationCurveData::Sample(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (time > t1) continue;
        const auto& [t0, v0] = keys[i - 1];
        return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
    }
    return keys.back().second;
}

std::vector<BoneData> AnimationTable::Bones(std::string_view asset) {
    const AssetEntry* entry = FindAsset(asset);
    return entry ? entry->bones : std::vector<BoneData>{};
}

std::vector<std::string> AnimationTable::Skins(std::string_view asset) {
    const AssetEntry* entry = FindAsset(asset);
    return entry ? entry->skins : std::vector<std::string>{};
}

// Marks the new table as loaded even for a bad document, so the defaults stay in force and the
// packaged file isn't read over them.
bool AnimationTable::LoadJson(const nlohmann::json& document) {
    Table fresh;
    fresh.loaded = true;
    if (!document.is_object()) {
        TheTable() = std::move(fresh);
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "default") {
            if (auto seconds = ReadSeconds(value))
                fresh.defaultDuration = *seconds;
            else
                Log::Warning("animation table: the default is not a duration; kept ", fresh.defaultDuration,
                             " s");
        } else if (value.is_object()) {
            // Indexing creates the asset even when its object is empty, which is enough for
            // HasAsset to report it.
            ReadAsset(key, value, fresh.assets[key]);
        } else {
            Log::Warning("animation table: entry ", key, " is not an object; skipped");
        }
    }
    TheTable() = std::move(fresh);
    return true;
}

bool AnimationTable::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LoadJson(nlohmann::json::object());
        Log::Info("animation table: ", file.string(), " not found; every animation lasts ", kBuiltInDefault,
                  " s");
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check treats like a non-object.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        LoadJson(nlohmann::json::object());
        Log::Warning("animation table: ", file.string(), " is not a JSON object; using the built-in default");
        return false;
    }
    return LoadJson(document);
}

void AnimationTable::Reset() {
    TheTable() = Table{};
}

}  // namespace engine::anim
