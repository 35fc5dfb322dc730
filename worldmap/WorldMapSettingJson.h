#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class WorldMapSetting;
struct StageLineData;

// The world-map layout's data asset: one JSON object with the stored fields by their names
// (vectors as [x, y] or [x, y, z], colours as [r, g, b, a], the enums by their member names) and
// the asset's "name". The layout is outside input: Read takes only finite numbers, indexes inside
// the lists they point into, non-empty chapter, background and stage-layout lists, a positive
// radius and widths, and names that are plain asset keys, and refuses anything else naming the
// record and field ("_chapterDataList[2].stageTypeId: ...") without touching the target.
class WorldMapSettingJson {
public:
    // The reason of the refusal, or nullopt once `out` holds the layout.
    static std::optional<std::string> Read(const nlohmann::json& json, WorldMapSetting& out);
    // The asset named `name` (the stored fields only; the current chapter list is not stored).
    static nlohmann::json Write(const WorldMapSetting& setting, const std::string& name);

    // One path line's record ({"stageTypeIndex", "resolution", "position", "pts"} and, once
    // sampled, "positions"), as the layout's "_stageLineList" holds it and as its source file
    // does: the reason of a refusal (a resolution outside 1..100, more than 1000 points or 100000
    // samples, numbers that are not finite), or nullopt once `out` holds it.
    static std::optional<std::string> ReadStageLine(const nlohmann::json& json, StageLineData& out);
    static nlohmann::json WriteStageLine(const StageLineData& line);
};
