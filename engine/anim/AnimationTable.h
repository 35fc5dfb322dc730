#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::anim {

// A named moment inside an animation, with the values the content gives it.
struct AnimationEventData {
    std::string name;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// A keyed value of an animation: (time, value) keys in time order, sampled linearly between
// keys and held before the first and after the last.
struct AnimationCurveData {
    std::string name;
    std::vector<std::pair<float, float>> keys;

    // The value at a time; 0 for a curve without keys.
    float Sample(float time) const;
};

// Placement of a bone in its skeleton's space, as the content lists it.
struct BoneData {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
};

// The timing table of every animated asset: skeletal animations, animator states and effects.
// Headless runs have no animation files, so how long a named animation lasts and when its
// events fall comes from this table (packaged asset "anim/animations.json"):
//
//   { "default": 1.0,                           seconds for any asset not listed
//     "<asset>": { "default": 0.8,              seconds for any animation of it not listed
//                  "<animation>": 1.25,         seconds, or
//                  "<animation>": { "duration": 1.5,
//                                   "events": [ { "name": "hit", "time": 0.5,
//                                                 "int": 0, "float": 0.0, "string": "" } ],
//                                   "curves": { "<value>": [ [time, value], ... ] } },
//                  "bones": { "<bone>": [x, y] or { "x":, "y":, "scaleX":, "scaleY":, "rotation": } },
//                  "skins": [ "default", ... ] } }
//
// The table is read on first use; a missing or damaged file leaves the built-in default of
// 1 second (logged once), so every sequence that waits for an animation still ends.
class AnimationTable {
public:
    static constexpr float kBuiltInDefault = 1.0f;

    // Seconds of one cycle of the animation (never negative).
    static float Duration(std::string_view asset, std::string_view animation);
    // Whether the table lists the animation itself (not just a default).
    static bool Has(std::string_view asset, std::string_view animation);
    // Whether the table lists the asset (a skeleton that exists, even with defaults only).
    static bool HasAsset(std::string_view asset);
    // Events of the animation in time order; empty when none are listed.
    static std::vector<AnimationEventData> Events(std::string_view asset, std::string_view animation);
    // Keyed values of the animation; empty when none are listed.
    static std::vector<AnimationCurveData> Curves(std::string_view asset, std::string_view animation);
    static std::vector<BoneData> Bones(std::string_view asset);
    static std::vector<std::string> Skins(std::string_view asset);

    // Replaces the table with the given document; false (and the table left empty, defaults
    // only) when it is not an object. Entries of the wrong shape are skipped with a warning.
    static bool LoadJson(const nlohmann::json& document);
    // Reads a table file; false when it is missing or damaged (defaults only, logged).
    static bool LoadFile(const std::filesystem::path& file);
    // Forgets the table; the next lookup reads the packaged file again.
    static void Reset();
};

}  // namespace engine::anim
