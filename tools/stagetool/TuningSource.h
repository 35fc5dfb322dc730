#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/VariableSection.h"
#include "tools/stagetool/StageSource.h"

// One tuning section of a stage source, turned into the section the game reads. A section is an
// object with its "name" and either raw "entries" ([[key, value], ...], for any name) or the
// typed form of a section the game reads:
//   score_multiplier, balance_scale   "values": [n, ...] (index = group size / difference)
//   score_pivot                       "rows": [{"missionKey", "score"}]
//   finish_convert                    "rows": [{"candyType", "weight"}]
//   area_lock                         "rows": [{"areaNum", "aniName"}]
//   loading_data                      "rows": [{"id", "imageName", "loadingWeight", "backgroundColor": [r, g,
//   b]}] how_to_play_list                  "rows": [{"index", "title", "unlock_stage", "comment",
//   "animation"}] how_to_play                       "rows": [{"stageId", "numbers": [n, ...]}] tutorial
//   "rows": [{"stageNum", and the step's fields by their names}] side_tooltip                      "rows":
//   [{"map_id", "text_id", "visible_time", "visible_interval", "visible_count"}] startitem_disable "rows":
//   [{"stageNum", "items": [n, ...]}] const_data                        "constants": {"cConvertScore": 1000,
//   "cBoosterUnlock": [106, ...], ...} deco_data                         "rows": [{"decoId", "layer",
//   "fileName", "flipX", ...}]
// The typed forms are written with VariableManager's section writers, in the tutorial layout of
// the file's format version, and read back with the game's reader; a row that does not read back
// as written (a '|' inside a text, a negative number in a hyphen-joined item, a repeated key) is a
// problem named by its place in the source.
class TuningSource {
public:
    static bool Build(const SourceValue& item, int fileVersion, VariableSection& section, std::string& error);

    // The names of the sections with a typed form.
    static std::vector<std::string_view> TypedSections();
};
