/*
 * Turns decoded file contents into one JSON object whose members keep the order they are added in.
 * The general listing is finished before the optional stage lookup starts, so when that fails, out
 * already holds the listing. The lookup parses the stage's stored body again as a whole record.
 */
#include "tools/stagetool/StageDumper.h"

#include "board/StageRecord.h"

namespace {

// Converts by way of text. A plain dump throws on bytes that are not valid UTF-8; the replace
// handler writes U+FFFD for them, so such a text is listed differently from its stored bytes.
nlohmann::ordered_json Ordered(const nlohmann::json& value) {
    return nlohmann::ordered_json::parse(
        value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

bool StageDumper::Dump(const StageFileReader::Contents& contents, std::optional<int> stageNum,
                       nlohmann::ordered_json& out, std::string& error) {
    out = nlohmann::ordered_json::object();
    out["formatVersion"] = contents.version;
    out["headerVersion"] = contents.headerVersion;
    out["versionRecords"] = contents.versionRecords;

    nlohmann::ordered_json stages = nlohmann::ordered_json::array();
    for (const StageFileReader::Stage& stage : contents.stages) {
        // The chapter is an integer division: stage 215 gives 215 / 100 = 2.
        stages.push_back({{"sequence", stage.sequence},
                          {"stageNum", stage.stageNum},
                          {"chapter", stage.stageNum / 100},
                          {"gameMode", static_cast<int>(stage.gameMode)},
                          {"gradeScores", stage.gradeScores}});
    }
    out["stages"] = std::move(stages);

    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    for (const StageFileReader::TextBlock& block : contents.texts) {
        nlohmann::ordered_json sections = nlohmann::ordered_json::array();
        for (const LocalizedSection& section : block.sections)
            sections.push_back({{"name", section.name}, {"entries", section.pairs.size()}});
        texts.push_back({{"language", block.language}, {"sections", std::move(sections)}});
    }
    out["texts"] = std::move(texts);

    nlohmann::ordered_json tuning = nlohmann::ordered_json::array();
    for (const StageFileReader::TuningSection& section : contents.tuning)
        tuning.push_back({{"name", section.name}, {"entries", section.entries}});
    out["tuningRecords"] = contents.tuningRecords;
    out["tuning"] = std::move(tuning);
    out["skipRecords"] = contents.skipRecords;
    out["unknownTags"] = contents.unknownTags;

    if (!stageNum) return true;
    for (const StageFileReader::Stage& stage : contents.stages) {
        // The first stage with the number is taken; a later one with the same number is not looked
        // at.
        if (stage.stageNum != *stageNum) continue;
        DataReader reader(stage.body);
        StageRecord record;
        // Uses the version in force where this record sits, not contents.version, which a version
        // record further on may have changed.
        if (!record.Read(reader, stage.sequence, stage.stageNum, StageFormat{stage.fileVersion, 0})) {
            error = "the record of stage " + std::to_string(*stageNum) + " cannot be read in full";
            return false;
        }
        out["stage"] = {{"sequence", stage.sequence},
                        {"stageNum", stage.stageNum},
                        {"fileVersion", stage.fileVersion},
                        {"record", Ordered(record.ToJson())}};
        return true;
    }
    error = "stage " + std::to_string(*stageNum) + " is not in the file";
    return false;
}
