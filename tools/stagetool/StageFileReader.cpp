/*
 * Decodes the container, then walks the plain bytes record by record, choosing the reader by the
 * tag byte and comparing each body size with the bytes left. Version records take effect as they
 * are met, so their place decides how later stage and tuning records are read. The walk fills a
 * local Contents that reaches the caller only when all of it succeeded.
 */
#include "tools/stagetool/StageFileReader.h"

#include <algorithm>
#include <optional>

#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"

namespace {

using DataType = StageDataManager::DataType;

std::string At(size_t offset) {
    return " at byte " + std::to_string(offset);
}

// Returns false so that a case can hand it straight back; tagAt is where the record starts, not
// where the bytes ran out.
bool Cut(const std::string& record, size_t tagAt, std::string& error) {
    error = "the " + record + " record" + At(tagAt) + " is cut off";
    return false;
}

// A negative size would become a huge unsigned number and be reported as too long, so the callers
// deal with sizes below zero first.
bool BodyFits(int size, const DataReader& reader, const std::string& record, size_t tagAt,
              std::string& error) {
    if (static_cast<size_t>(size) <= reader.Remaining()) return true;
    error = "the " + record + " record" + At(tagAt) + " has a body of " + std::to_string(size) +
            " bytes but only " + std::to_string(reader.Remaining()) + " are left";
    return false;
}

// The section names and entry counts of a tuning record body, which the game's reader turns into
// tables without keeping them.
bool TuningSections(const std::string& body, std::vector<StageFileReader::TuningSection>& out,
                    std::string& error) {
    DataReader reader(body);
    const int sections = reader.ReadShort();
    // The overran test ends the loop soon after the bytes run out, so a damaged count of 30000 in
    // a short body does not add 30000 empty sections.
    for (int s = 0; s < sections && !reader.overran(); ++s) {
        StageFileReader::TuningSection section;
        section.name = reader.ReadUTF8();
        // A negative count is taken as no entries.
        section.entries = std::max<int>(0, reader.ReadShort());
        for (int e = 0; e < section.entries && !reader.overran(); ++e) {
            // Each entry is two texts, read here only to move past them.
            reader.ReadUTF8();
            reader.ReadUTF8();
        }
        out.push_back(std::move(section));
    }
    // Sections read before the overrun are already in out; ReadRecords drops its whole local
    // result on failure, so they go no further.
    if (reader.overran()) {
        error = "runs past its end";
        return false;
    }
    return true;
}

}  // namespace

bool StageFileReader::Read(std::string_view fileBytes, std::string_view key, std::string_view iv,
                           Contents& contents, std::string& error) {
    StageDataManager::DecodedFile decoded = StageDataManager::DecodeFile(fileBytes, key, iv);
    if (!decoded.ok) {
        error = "the file does not decode: " + decoded.error;
        return false;
    }
    // Set before the walk because ReadRecords copies it from contents into its own result.
    contents.headerVersion = decoded.version;
    DataReader plain(decoded.plain);
    decoded.plain.clear();
    return ReadRecords(plain, contents.headerVersion, contents, error);
}

bool StageFileReader::ReadRecords(DataReader& plain, int startVersion, Contents& contents,
                                  std::string& error) {
    Contents next;
    next.headerVersion = contents.headerVersion;
    next.version = startVersion;
    // A flag left over from earlier reads would make the first record look cut off.
    plain.ClearOverran();
    while (plain.isBytesAvailable()) {
        const size_t tagAt = plain.Position();
        switch (static_cast<DataType>(plain.ReadByte())) {
            case DataType::DATATYPE_TEXT: {
                TextBlock block;
                block.language = plain.ReadUTF8();
                const int size = plain.ReadInt();
                if (plain.overran()) return Cut("text", tagAt, error);
                // With no body to step over, the walk goes on at the next tag, and the record
                // leaves no trace in the result.
                if (size <= 0) break;
                if (!BodyFits(size, plain, "text", tagAt, error)) return false;
                DataReader body(plain.ReadBytes(static_cast<size_t>(size)));
                std::optional<std::vector<LocalizedSection>> sections = LocalizedString::ReadBlock(body);
                if (!sections) {
                    error = "the \"" + block.language + "\" text block" + At(tagAt) + " is damaged";
                    return false;
                }
                block.sections = std::move(*sections);
                next.texts.push_back(std::move(block));
                break;
            }
            case DataType::DATATYPE_STAGE: {
                const int stageNum = plain.ReadInt();
                const int size = plain.ReadInt();
                const std::string record = "stage " + std::to_string(stageNum);
                if (plain.overran()) return Cut("stage", tagAt, error);
                if (size <= 0) break;
                if (!BodyFits(size, plain, record, tagAt, error)) return false;
                // Counts the stages kept so far, not the records met: of three stage records with
                // an empty one in the middle, the others get 0 and 1.
                const int sequence = static_cast<int>(next.stages.size());
                StageData entry(sequence, stageNum);
                // The body is read straight from plain, so the walk relies on this call to leave
                // the reader just past it.
                if (!entry.LoadLobbyData(plain, size, StageFormat{next.version, 0}) ||
                    !entry.stageInfo().IsStageLoaded()) {
                    error = "the body of " + record + At(tagAt) + " cannot be read";
                    return false;
                }
                Stage stage;
                stage.sequence = sequence;
                stage.stageNum = stageNum;
                stage.fileVersion = next.version;
                stage.gameMode = entry.eGameMode;
                stage.gradeScores = entry.gradeScores();
                stage.body = entry.GetPhaseReader()->GetBuffer();
                next.stages.push_back(std::move(stage));
                break;
            }
            case DataType::DATATYPE_PARTICLE: {
                const int size = plain.ReadInt();
                if (plain.overran()) return Cut("skip", tagAt, error);
                // Unlike the other sized records, one of size 0 is counted here and a negative
                // size stops the read.
                if (size < 0) {
                    error = "the skip record" + At(tagAt) + " has a negative size";
                    return false;
                }
                if (!BodyFits(size, plain, "skip", tagAt, error)) return false;
                plain.SetPosition(plain.Position() + static_cast<size_t>(size));
                ++next.skipRecords;
                break;
            }
            case DataType::DATATYPE_VARIABLE: {
                const int size = plain.ReadInt();
                if (plain.overran()) return Cut("tuning", tagAt, error);
                if (size <= 0) break;
                if (!BodyFits(size, plain, "tuning", tagAt, error)) return false;
                const std::string body = plain.ReadBytes(static_cast<size_t>(size));
                DataReader reader(body);
                VariableManager::VariableUpdate update;
                std::string tuningError;
                // The body is parsed twice: first by the game's reader as a check, then from its
                // start again for the names and counts.
                if (!VariableManager::ReadVariableData(reader, next.version, update, tuningError) ||
                    !TuningSections(body, next.tuning, tuningError)) {
                    error = "the tuning record" + At(tagAt) + " is damaged: " + tuningError;
                    return false;
                }
                ++next.tuningRecords;
                break;
            }
            case DataType::DATATYPE_VERSION: {
                const int version = plain.ReadShort();
                if (plain.overran()) return Cut("version", tagAt, error);
                // Applies to the records after it: with start version 5 and a version record of 7
                // between two stages, they get fileVersion 5 and 7.
                next.version = version;
                next.versionRecords.push_back(version);
                break;
            }
            default:
                // An unknown tag has no size to go by, so only its one byte is used up and the
                // next byte is tried as a tag.
                ++next.unknownTags;
                break;
        }
    }
    // Stage records without a body were passed over above, so a file with nothing but those is
    // refused too.
    if (next.stages.empty()) {
        error = "the file holds no stage record";
        return false;
    }
    contents = std::move(next);
    return true;
}
