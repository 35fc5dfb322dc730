// Writes the seed inputs of the stage data fuzz target (tests/fuzz/StageDataFuzz.cpp) into a
// folder: for the packaged stage data file, when there is one, and for a file made with the
// record writers, the whole file, its plain record bytes, every record alone in a small plain
// stream (and that stream as a small whole file), every stage record body, phase record, goal
// and limit block, language block and tuning body, each with its mode byte (and format byte) in
// front.
//
//   stagedata_corpus OUT_FOLDER [--stage-file FILE] [--assets FOLDER]
//   stagedata_corpus --print-assets      prints the packaged assets folder and stops
//
// The key and IV are the packaged settings' "stageKey" and "stageIv" (the fuzz target reads the
// same settings when STAGEDATA_FUZZ_ASSETS names that folder). The packaged file is FILE, else
// the packaged assets' MapFile/stage.kwp, else <build>/assets/MapFile/stage.kwp.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "board/StageRecord.h"
#include "core/DataReader.h"
#include "core/StageDataManager.h"
#include "engine/codec/Aes.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "tests/fuzz/FuzzModes.h"
#include "tests/fuzz/SampleStageFile.h"

#ifndef STAGEDATA_BUILD_DIR
#define STAGEDATA_BUILD_DIR "build"
#endif

namespace {

using stagedata_fuzz::Mode;
using DataType = StageDataManager::DataType;

// The seeds, without duplicates, named by mode, source and number.
class Corpus {
public:
    void Add(Mode mode, std::string_view source, std::optional<StageFormat> format, std::string_view data) {
        std::string input(1, static_cast<char>(stagedata_fuzz::ModeByte(mode)));
        if (format) input += static_cast<char>(stagedata_fuzz::FormatByte(*format));
        input.append(data);
        if (!seen_.insert(input).second) return;
        int& number = numbers_[std::string(stagedata_fuzz::ModeName(mode))];
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%05d", number++);
        seeds_.push_back(
            {std::string(stagedata_fuzz::ModeName(mode)) + "-" + std::string(source) + "-" + suffix,
             std::move(input)});
    }

    bool WriteTo(const std::filesystem::path& folder) const {
        if (!engine::io::EnsureDirectory(folder)) return false;
        for (const auto& [name, bytes] : seeds_) {
            std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!file) return false;
        }
        return true;
    }

    size_t size() const { return seeds_.size(); }
    const std::map<std::string, int>& countsByMode() const { return numbers_; }

private:
    std::set<std::string> seen_;
    std::map<std::string, int> numbers_;
    std::vector<std::pair<std::string, std::string>> seeds_;
};

// A stage record of one sub-stage without phases, so that a small plain stream holds a stage.
void WriteMinimalStage(DataReader& plain, int fileVersion) {
    DataReader body;
    body.WriteByte(0);
    StageInfo().WriteStageInfo(body, StageFormat{fileVersion, 0});
    body.WriteByte(1);
    body.WriteByte(0);
    StageDataManager::WriteStageRecord(plain, 101, body.GetBuffer());
}

// The seeds of one stage record body: the body, its phase records and its goal and limit blocks.
void AddStageBody(Corpus& corpus, std::string_view source, const StageFormat& fileFormat,
                  std::string_view body) {
    corpus.Add(Mode::StageRecord, source, fileFormat, body);
    DataReader reader(body);
    const std::optional<StageRecord::Header> header = StageRecord::ReadHeader(reader);
    if (!header) return;
    StageFormat format = fileFormat;
    if (header->wrapped) format.recordVersion = header->recordVersion;
    DataReader blocks;
    for (int s = 0; s < header->subStageCount; ++s) {
        reader.ReadByte();  // the stage tag
        StageInfo info;
        if (!info.LoadStageInfo(reader, 0, 101, false, format)) return;
        if (info.GetFinishInfo()) info.GetFinishInfo()->WriteFinishBlock(blocks);
        if (info.GetLimitInfo()) info.GetLimitInfo()->WriteLimitBlock(blocks);
        reader.ReadByte();  // the phase tag
        const int phases = reader.ReadByte();
        if (reader.overran()) return;
        for (int p = 0; p < phases; ++p) {
            const size_t start = reader.Position();
            PhaseInfo phase(p);
            if (!phase.LoadPhaseInfo(reader, format)) return;
            const std::string_view record = body.substr(start, reader.Position() - start);
            corpus.Add(Mode::Phase, source, format, record);
            // The generator reader takes the start of a phase record.
            corpus.Add(Mode::Generator, source, format, record);
            if (phase.GetFinishInfo()) {
                DataReader goal;
                phase.GetFinishInfo()->WriteFinishBlock(goal);
                // A goal and the limit of its stage, as the goal and limit mode alternates.
                if (info.GetLimitInfo()) info.GetLimitInfo()->WriteLimitBlock(goal);
                corpus.Add(Mode::GoalAndLimit, source, std::nullopt, goal.GetBuffer());
            }
        }
    }
    corpus.Add(Mode::GoalAndLimit, source, std::nullopt, blocks.GetBuffer());
}

// The seeds of plain record bytes: the whole stream, then every record on its own.
void AddPlainRecords(Corpus& corpus, std::string_view source, int fileVersion, std::string_view plainBytes,
                     std::string_view key, std::string_view iv) {
    corpus.Add(Mode::PlainRecords, source, StageFormat{fileVersion, 0}, plainBytes);
    DataReader plain(plainBytes);
    int version = fileVersion;
    while (plain.isBytesAvailable()) {
        const size_t start = plain.Position();
        const int tag = plain.ReadByte();
        std::optional<std::string_view> body;
        switch (static_cast<DataType>(tag)) {
            case DataType::DATATYPE_TEXT: {
                plain.ReadUTF8();
                const int size = plain.ReadInt();
                if (size > 0 && static_cast<size_t>(size) <= plain.Remaining()) {
                    body = plainBytes.substr(plain.Position(), static_cast<size_t>(size));
                    corpus.Add(Mode::Language, source, std::nullopt, *body);
                }
                break;
            }
            case DataType::DATATYPE_STAGE: {
                plain.ReadInt();
                const int size = plain.ReadInt();
                if (size > 0 && static_cast<size_t>(size) <= plain.Remaining()) {
                    body = plainBytes.substr(plain.Position(), static_cast<size_t>(size));
                    AddStageBody(corpus, source, StageFormat{version, 0}, *body);
                }
                break;
            }
            case DataType::DATATYPE_PARTICLE: {
                const int size = plain.ReadInt();
                if (size >= 0 && static_cast<size_t>(size) <= plain.Remaining())
                    body = plainBytes.substr(plain.Position(), static_cast<size_t>(size));
                break;
            }
            case DataType::DATATYPE_VARIABLE: {
                const int size = plain.ReadInt();
                if (size > 0 && static_cast<size_t>(size) <= plain.Remaining()) {
                    body = plainBytes.substr(plain.Position(), static_cast<size_t>(size));
                    corpus.Add(Mode::Tuning, source, StageFormat{version, 0}, *body);
                }
                break;
            }
            case DataType::DATATYPE_VERSION:
                version = plain.ReadShort();
                break;
            default:
                break;
        }
        if (plain.overran()) break;
        if (body) plain.SetPosition(plain.Position() + body->size());

        // The record alone in a small stream that the record loop takes: the version in force,
        // the record, and a stage when the record is none.
        DataReader alone;
        StageDataManager::WriteVersionRecord(alone, version);
        alone.WriteBytes(plainBytes.substr(start, plain.Position() - start));
        if (tag != static_cast<int>(DataType::DATATYPE_STAGE)) WriteMinimalStage(alone, version);
        corpus.Add(Mode::PlainRecords, source, StageFormat{version, 0}, alone.GetBuffer());
        corpus.Add(Mode::Container, source, StageFormat{version, 0}, alone.GetBuffer());
        // And as a whole file of its own, small enough for the fuzzer's length limit.
        if (const std::optional<std::string> file =
                StageDataManager::EncodeFile(alone.GetBuffer(), std::clamp(version, 0, 9999), key, iv))
            corpus.Add(Mode::File, source, std::nullopt, *file);
    }
}

// The seeds of a whole file. False when it does not decode with the key and IV.
bool AddFile(Corpus& corpus, std::string_view source, std::string_view file, std::string_view key,
             std::string_view iv) {
    corpus.Add(Mode::File, source, std::nullopt, file);
    const StageDataManager::DecodedFile decoded = StageDataManager::DecodeFile(file, key, iv);
    if (!decoded.ok) {
        std::fprintf(stderr, "stagedata_corpus: the %.*s stage data file does not decode: %s\n",
                     static_cast<int>(source.size()), source.data(), decoded.error.c_str());
        return false;
    }
    AddPlainRecords(corpus, source, decoded.version, decoded.plain, key, iv);
    return true;
}

std::optional<std::filesystem::path> PackagedStageFile(const std::optional<std::filesystem::path>& given) {
    if (given) return given;
    const std::filesystem::path candidates[] = {
        StageDataManager::PackagedStageFilePath(),
        std::filesystem::path(STAGEDATA_BUILD_DIR) / "assets" / StageDataManager::cStageDirName /
            StageDataManager::cStageFileName,
    };
    for (const std::filesystem::path& candidate : candidates) {
        if (engine::io::Exists(candidate)) return candidate;
    }
    return std::nullopt;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: stagedata_corpus OUT_FOLDER [--stage-file FILE] [--assets FOLDER]\n"
                 "       stagedata_corpus --print-assets\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> out;
    std::optional<std::filesystem::path> stageFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--print-assets") {
            std::printf("%s\n", engine::io::Folders::PackagedPath().string().c_str());
            return 0;
        }
        if ((arg == "--stage-file" || arg == "--assets") && i + 1 < argc) {
            if (arg == "--stage-file") {
                stageFile = argv[++i];
            } else {
                engine::io::Folders::SetPackaged(argv[++i]);
            }
        } else if (!arg.starts_with("--") && !out) {
            out = arg;
        } else {
            return Usage();
        }
    }
    if (!out) return Usage();

    engine::io::Settings& settings = engine::io::Settings::Global();
    settings.LoadPackaged();
    const std::string key = settings.GetString("stageKey");
    const std::string iv = settings.GetString("stageIv");
    if (key.size() != engine::codec::kAesKeySize || iv.size() != engine::codec::kAesBlockSize) {
        std::fprintf(stderr,
                     "stagedata_corpus: the packaged settings (%s) have no 16-byte stageKey and stageIv\n",
                     (engine::io::Folders::PackagedPath() / "settings.json").string().c_str());
        return 1;
    }

    Corpus corpus;
    bool ok = true;
    if (const std::optional<std::filesystem::path> packaged = PackagedStageFile(stageFile)) {
        const std::optional<std::string> bytes = engine::io::ReadFile(*packaged);
        if (!bytes) {
            std::fprintf(stderr, "stagedata_corpus: cannot read %s\n", packaged->string().c_str());
            return 1;
        }
        std::printf("stagedata_corpus: packaged stage data file %s (%zu bytes)\n", packaged->string().c_str(),
                    bytes->size());
        ok = AddFile(corpus, "packaged", *bytes, key, iv);
    } else {
        std::printf("stagedata_corpus: no packaged stage data file; seeding from a written one only\n");
    }
    const std::optional<std::string> written = stagedata_sample::MakeFile(key, iv);
    if (!written || !AddFile(corpus, "written", *written, key, iv)) {
        std::fprintf(stderr, "stagedata_corpus: the written stage data file does not decode\n");
        return 1;
    }

    if (!corpus.WriteTo(*out)) {
        std::fprintf(stderr, "stagedata_corpus: cannot write the seeds to %s\n", out->string().c_str());
        return 1;
    }
    std::printf("stagedata_corpus: %zu seeds in %s:", corpus.size(), out->string().c_str());
    for (const auto& [mode, count] : corpus.countsByMode())
        std::printf(" %s %d", mode.c_str(), count);
    std::printf("\n");
    return ok ? 0 : 1;
}
