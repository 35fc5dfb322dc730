/*
 * Turns the merged source into record bytes, encodes them and checks the outcome by reading it
 * back. BuildFile calls BuildRecords, which writes the version, texts, tuning, stages and skip
 * records in that order into one writer. Stages and text blocks are also read back on their own
 * before they are appended, so that a loss is reported at the JSON member it came from. The
 * callers' outputs are set only once everything has passed, and the number of the last event stage
 * is handed from stage to stage to check their order.
 */
#include "tools/stagetool/StagePacker.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "board/StageRecord.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "tools/stagetool/JsonDiff.h"
#include "tools/stagetool/LogCapture.h"
#include "tools/stagetool/RecordBlame.h"
#include "tools/stagetool/SourceObject.h"
#include "tools/stagetool/StageFileReader.h"
#include "tools/stagetool/TuningSource.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

namespace {

using json = nlohmann::json;

// Also bounds what a fill can grow to: 254 * 254 = 64516 ids at most.
constexpr int kMaxBoardSide = 254;
constexpr std::string_view kRecordJsonPrefix = "stage record JSON: ";

// The reason in a line the record readers logged.
std::string Reason(std::string line) {
    // The prefix tells a source writer nothing, so only the text behind it is kept; an empty line
    // gets the general wording.
    if (line.starts_with(kRecordJsonPrefix)) line.erase(0, kRecordJsonPrefix.size());
    return line.empty() ? "does not fit the stage record" : line;
}

// Expands {"fill": id} in the preset tables of every phase into one id per cell or drop row.
bool ExpandFills(json& record, const SourceOrigin& origin, std::string& error) {
    auto subStages = record.find("subStages");
    // Members of another shape are passed over in this function without a message; PackStage hands
    // the same JSON to StageRecord::FromJson next.
    if (subStages == record.end() || !subStages->is_array()) return true;
    for (size_t s = 0; s < subStages->size(); ++s) {
        json& subStage = (*subStages)[s];
        if (!subStage.is_object() || !subStage.contains("phases") || !subStage["phases"].is_array()) continue;
        json& phases = subStage["phases"];
        for (size_t p = 0; p < phases.size(); ++p) {
            json& phase = phases[p];
            if (!phase.is_object() || !phase.contains("_pCandyGenerator")) continue;
            json& generator = phase["_pCandyGenerator"];
            if (!generator.is_object()) continue;
            const SourceOrigin at = origin.Key("subStages").Index(s).Key("phases").Index(p);
            for (const char* key : {"_fixedGenerateVec", "_dropGenerateVec"}) {
                // A table written out as a list is not an object and stays as it is.
                if (!generator.contains(key) || !generator[key].is_object()) continue;
                const SourceOrigin where = at.Key("_pCandyGenerator").Key(key);
                SourceObject fill(generator[key], where, error);
                int id = 0;
                // Finish makes "fill" the only member allowed, so an extra one beside it stops the
                // pack instead of being lost when the object is replaced.
                if (!fill.Require("fill") || !fill.Int("fill", id, SHRT_MIN, SHRT_MAX) || !fill.Finish())
                    return false;
                int rows = 0;
                int columns = 0;
                // The two counts are demanded only when a fill needs them; a phase with
                // written-out lists is not checked for them here.
                if (!phase.contains("_fixedRowCount") || !phase.contains("_fixedColumnCount")) {
                    error = where.Problem("needs the phase's _fixedRowCount and _fixedColumnCount");
                    return false;
                }
                if (!SourceObject::ReadInt(phase["_fixedRowCount"], at.Key("_fixedRowCount"), 0,
                                           kMaxBoardSide, rows, error) ||
                    !SourceObject::ReadInt(phase["_fixedColumnCount"], at.Key("_fixedColumnCount"), 0,
                                           kMaxBoardSide, columns, error))
                    return false;
                // With 9 rows and 8 columns, _fixedGenerateVec gets 9 * 8 = 72 ids and
                // _dropGenerateVec gets 9 * 1 = 9. A count of 0 gives an empty list.
                const size_t count =
                    static_cast<size_t>(rows) *
                    (std::string_view(key) == "_fixedGenerateVec" ? static_cast<size_t>(columns) : 1);
                // This overwrites the very object that fill refers to, so fill must not be used
                // after this line.
                generator[key] = std::vector<int>(count, id);
            }
        }
    }
    return true;
}

// The table of LocalizedString a text section fills, as its loader picks it by the name's start;
// -1 for a section the game reads and drops.
int TextTable(std::string_view name) {
    // Only the start of the name counts, so "text" and "text_extra" both give table 0.
    if (name.starts_with("text")) return 0;
    if (name.starts_with("mission_message1")) return 1;
    if (name.starts_with("mission_message2")) return 2;
    return -1;
}

// Entry s of sources must be the origin of entry s of written; PackTexts keeps them in step by
// adding one section per source item. The first difference ends the comparison.
bool SameBlock(const std::vector<LocalizedSection>& written, const std::vector<LocalizedSection>& read,
               const std::vector<SourceValue>& sources, std::string& error) {
    for (size_t s = 0; s < written.size(); ++s) {
        const SourceOrigin at = sources[s].origin;
        if (s >= read.size() || read[s].name != written[s].name) {
            error = at.Key("name").Problem("does not read back as written");
            return false;
        }
        // Comparing the counts first lets the loop below index both lists with the same p.
        if (read[s].pairs.size() != written[s].pairs.size()) {
            error =
                at.Key("texts").Problem("holds " + std::to_string(written[s].pairs.size()) + " texts but " +
                                        std::to_string(read[s].pairs.size()) + " read back");
            return false;
        }
        for (size_t p = 0; p < written[s].pairs.size(); ++p) {
            const LocalizedPair& mine = written[s].pairs[p];
            const LocalizedPair& back = read[s].pairs[p];
            if (mine.id != back.id || mine.value != back.value) {
                error = at.Key("texts").Key(mine.id).Problem("does not read back as written: it reads as " +
                                                             JsonDiff::Brief(json(back.value)));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Place counts from 0. With the 15 stages per chapter that PackStage's message describes, place 0
// gives 101, place 14 gives 115 and place 15 gives (15 / 15 + 1) * 100 + 0 + 1 = 201.
int StagePacker::StageNumAt(size_t place) {
    const int index = static_cast<int>(place);
    const int perChapter = StageDataManager::cStagesPerChapter;
    return (index / perChapter + 1) * 100 + index % perChapter + 1;
}

bool StagePacker::BuildRecords(const StageSource& source, std::string& plain, Summary& summary,
                               std::string& error) {
    Summary next;
    next.version = source.version;
    DataReader writer;
    // Goes first because a reader applies a version only to the records behind it.
    StageDataManager::WriteVersionRecord(writer, source.version);

    for (const SourceLanguage& language : source.texts) {
        if (!PackTexts(language, writer, error)) return false;
        ++next.languages;
        next.textSections += language.sections.size();
    }

    // All tuning sections share one record; without any, no tuning record is written.
    if (!source.tuning.empty()) {
        std::vector<VariableSection> sections;
        for (size_t i = 0; i < source.tuning.size(); ++i) {
            const SourceValue& item = source.tuning[i];
            VariableSection section;
            if (!TuningSource::Build(item, source.version, section, error)) return false;
            // A later section of a name replaces the table of an earlier one; only the constants
            // add up.
            for (size_t earlier = 0; earlier < sections.size(); ++earlier) {
                if (sections[earlier].name != section.name ||
                    section.name == VariableManager::cSectionConstData)
                    continue;
                // One section is added per source item, so the same index finds the earlier
                // section's origin in source.tuning.
                error = item.origin.Key("name").Problem("repeats the section of " +
                                                        source.tuning[earlier].origin.Describe() +
                                                        " (the game keeps only the later one); merge them");
                return false;
            }
            sections.push_back(std::move(section));
        }
        // The count is read back as a short, whose largest value is 32767, the same number as the
        // text limit borrowed here.
        if (sections.size() > SourceObject::kMaxTextBytes) {
            error = source.tuning.back().origin.Problem("is past the 32767 sections a tuning record holds");
            return false;
        }
        DataReader body;
        VariableManager::WriteVariableData(body, sections);
        StageDataManager::WriteVariableRecord(writer, body.GetBuffer());
        next.tuningSections = sections.size();
    }

    // 0 means no event stage has been met; PackStage raises it and from then on refuses chapter
    // stages.
    int lastEventStage = 0;
    for (size_t i = 0; i < source.stages.size(); ++i) {
        if (!PackStage(source.stages[i], static_cast<int>(i), source.version, writer, lastEventStage, error))
            return false;
    }
    next.stages = source.stages.size();
    if (next.stages == 0) {
        error = (source.files.empty() ? std::string("the source") : source.files.front().string()) +
                ": the source holds no stage (the game refuses a file without one)";
        return false;
    }

    for (const SourceValue& item : source.skip) {
        std::string bytes;
        if (!SourceObject::ReadText(item.value, item.origin, bytes, error)) return false;
        StageDataManager::WriteParticleRecord(writer, bytes);
    }
    next.skipRecords = source.skip.size();

    plain = writer.TakeBuffer();
    summary = next;
    return true;
}

bool StagePacker::BuildFile(const StageSource& source, std::string_view key, std::string_view iv,
                            std::string& file, Summary& summary, std::string& error) {
    std::string plain;
    Summary built;
    if (!BuildRecords(source, plain, built, error)) return false;
    std::optional<std::string> encoded = StageDataManager::EncodeFile(plain, built.version, key, iv);
    if (!encoded) {
        error = "the stage key and IV must be 16 bytes each";
        return false;
    }
    // Reads the finished bytes with the same key and IV, which covers the encoding and the walk
    // across record borders that the checks on single records cannot see.
    StageFileReader::Contents contents;
    std::string readError;
    if (!StageFileReader::Read(*encoded, key, iv, contents, readError)) {
        error = "the packed file does not read back: " + readError;
        return false;
    }
    // StageFileReader passes over a stage record without a body, so a lower count shows a lost
    // stage. Only one version record was written, so the final version must be the source's.
    if (contents.stages.size() != built.stages || contents.version != built.version) {
        error = "the packed file does not read back with its " + std::to_string(built.stages) + " stages";
        return false;
    }
    file = std::move(*encoded);
    summary = built;
    return true;
}

// Checks the number, expands fills, builds the record from JSON, compares it with the source, then
// writes it and compares what reads back. The bytes go to plain only at the very end, so a stage
// that fails adds nothing to it.
bool StagePacker::PackStage(const SourceValue& item, int sequence, int version, DataReader& plain,
                            int& lastEventStage, std::string& error) {
    SourceObject head(item.value, item.origin, error);
    int stageNum = 0;
    // Finish is not called on head, since the other members belong to the stage record; unknown
    // ones come to light in the comparison with ToJson below.
    if (!head.Require("stageNum") || !head.Int("stageNum", stageNum)) return false;
    const int expected = StageNumAt(static_cast<size_t>(sequence));
    // Event stages (above 99999) follow the chapters, in rising order.
    if (stageNum > StageDataManager::cLastNormalStageNum) {
        // An equal number is refused as well, so an event stage cannot appear twice.
        if (stageNum <= lastEventStage)
            return head.Fail("stageNum", "is " + std::to_string(stageNum) +
                                             ", but event stages come in rising order (" +
                                             std::to_string(lastEventStage) + " came before it)");
        lastEventStage = stageNum;
    } else if (lastEventStage != 0) {
        return head.Fail("stageNum", "is " + std::to_string(stageNum) +
                                         ", a chapter stage after the event stages (they come last)");
    } else if (stageNum != expected) {
        // The place in the message counts from 0: the second stage of the list is place 1 and must
        // be 102.
        return head.Fail("stageNum", "is " + std::to_string(stageNum) + ", but place " +
                                         std::to_string(sequence) + " of the stage list must hold stage " +
                                         std::to_string(expected) +
                                         " (stages are numbered 101 to 115, 201 to 215, ... in file order)");
    }

    // Works on a copy because expanding fills edits it. The number is taken out as it is handed to
    // WriteStageRecord separately from the body.
    json wanted = item.value;
    wanted.erase("stageNum");
    if (!ExpandFills(wanted, item.origin, error)) return false;

    // Gives nothing when the value is accepted and the reason when it is not, taken from the first
    // line logged during the attempt. RecordBlame calls it to find the failing member.
    const RecordBlame::Reader read = [version](const json& value) -> std::optional<std::string> {
        LogCapture capture;
        if (StageRecord::FromJson(value, version)) return std::nullopt;
        return Reason(capture.First());
    };
    std::optional<StageRecord> record;
    {
        LogCapture capture;
        record = StageRecord::FromJson(wanted, version);
    }
    if (!record) {
        // The search runs only after a failure; its pointer gives the place, while the reason
        // comes from reading the whole record once more.
        const std::string pointer = RecordBlame::Locate(wanted, read);
        error = item.origin.Below(pointer).Problem(read(wanted).value_or("does not fit the stage record"));
        return false;
    }
    if (record->subStages.empty()) {
        error =
            item.origin.Key("subStages")
                .Problem("a stage needs at least one sub-stage (the game reads the first one for the lobby)");
        return false;
    }
    // Being accepted by FromJson is not enough: comparing the source with what the record now
    // holds brings out names it passed over and values it altered.
    if (const auto difference = JsonDiff::FirstMissing(wanted, record->ToJson())) {
        // Depends on the exact wording of JsonDiff's message, so the two texts must be changed
        // together.
        const bool unknown = difference->message == "is not a field of the record";
        error = item.origin.Below(difference->pointer)
                    .Problem(unknown ? "is not a field of the stage record"
                                     : "is changed by the stage record: it " + difference->message);
        return false;
    }

    const StageFormat format{version, 0};
    DataReader body;
    StageRecord back;
    std::string readProblem;
    bool readOk = false;
    {
        LogCapture capture;
        record->Write(body, format);
        DataReader reader(body.GetBuffer());
        // Bytes left over count as a failure, since the reader then took the record to be shorter
        // than it was written.
        readOk = back.Read(reader, sequence, stageNum, format) && reader.Remaining() == 0;
        DataReader lobby(body.GetBuffer());
        StageData entry(sequence, stageNum);
        // A fresh reader over the same bytes tries the lobby path too, the one StageFileReader
        // takes; it is skipped when the full read has already failed.
        readOk = readOk && entry.LoadLobbyData(lobby, static_cast<int>(body.Length()), format);
        // Must be taken before the block ends, because capture does not exist after it.
        readProblem = capture.First();
    }
    if (!readOk) {
        error = item.origin.Problem("the written record does not read back" +
                                    (readProblem.empty() ? std::string() : " (" + readProblem + ")"));
        return false;
    }
    // The first comparison passed, so a difference here arose in writing or reading the bytes: the
    // chosen format version does not keep that value.
    if (const auto difference = JsonDiff::FirstMissing(wanted, back.ToJson())) {
        const int recordVersion = record->FormatFor(format).recordVersion;
        error =
            item.origin.Below(difference->pointer)
                .Problem("is not carried by format version " + std::to_string(version) + " (record version " +
                         std::to_string(recordVersion) + "): it " + difference->message);
        return false;
    }
    StageDataManager::WriteStageRecord(plain, stageNum, body.GetBuffer());
    return true;
}

// Builds the sections of one language, writes them as a block, and appends the block to plain only
// after it has read back equal.
bool StagePacker::PackTexts(const SourceLanguage& language, DataReader& plain, std::string& error) {
    const auto& table = LanguageManager::LanguageTable();
    // The table may hold a row with an empty code, so an empty code is refused outright instead of
    // matching it. The list in the message leaves such rows out as well.
    const bool known = !language.code.empty() &&
                       std::any_of(table.begin(), table.end(), [&](const LanguageManager::LanguageRow& row) {
                           return row.code == language.code;
                       });
    if (!known) {
        std::string codes;
        for (const LanguageManager::LanguageRow& row : table) {
            if (!row.code.empty()) codes += (codes.empty() ? "" : ", ") + std::string(row.code);
        }
        error = language.origin.Problem("is not a language code of the game (" + codes + ")");
        return false;
    }
    std::vector<LocalizedSection> sections;
    for (const SourceValue& item : language.sections) {
        SourceObject object(item.value, item.origin, error);
        LocalizedSection section;
        if (!object.Require("name") || !object.Text("name", section.name) || !object.Require("texts"))
            return false;
        // Require has made sure the member exists, so the pointer is not null. Find also notes the
        // name; without it Finish would refuse "texts".
        const json* texts = object.Find("texts");
        const SourceOrigin at = item.origin.Key("texts");
        if (!SourceObject::IsObject(*texts, at, error)) return false;
        // A JSON object of this type is walked in sorted key order, so the texts are written by id
        // and not in the order of the source file.
        for (const auto& [id, value] : texts->items()) {
            LocalizedPair pair;
            pair.id = id;
            // The id is a member name and not a value, so ReadText never sees it and its length
            // has to be checked here.
            if (id.size() > SourceObject::kMaxTextBytes) {
                error = at.Key(id).Problem("has a text id longer than 32767 bytes");
                return false;
            }
            if (!SourceObject::ReadText(value, at.Key(id), pair.value, error)) return false;
            section.pairs.push_back(std::move(pair));
        }
        if (!object.Finish()) return false;
        const int table = TextTable(section.name);
        // Sections with table -1 may repeat, as the game drops them. "text" followed by
        // "text_extra" is refused, since both give table 0.
        for (size_t earlier = 0; earlier < sections.size() && table >= 0; ++earlier) {
            if (TextTable(sections[earlier].name) != table) continue;
            error = item.origin.Key("name").Problem("fills the same table as " +
                                                    language.sections[earlier].origin.Describe() +
                                                    " (the game keeps only the later one); merge them");
            return false;
        }
        sections.push_back(std::move(section));
    }
    DataReader block;
    {
        LogCapture capture;
        LocalizedString::WriteBlock(block, sections);
    }
    DataReader reader(block.GetBuffer());
    // The block is judged by what reads back: first that it can be read at all, then, in
    // SameBlock, that names, ids and values are unchanged.
    const std::optional<std::vector<LocalizedSection>> back = LocalizedString::ReadBlock(reader);
    if (!back) {
        error = language.origin.Problem("the written text block does not read back");
        return false;
    }
    if (!SameBlock(sections, *back, language.sections, error)) return false;
    StageDataManager::WriteTextRecord(plain, language.code, block.GetBuffer());
    return true;
}
