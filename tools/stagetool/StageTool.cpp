/*
 * Runs the stage tool's two commands. Run parses the command line and the first positional
 * argument picks the command, which gets the whole parsed line and checks its own argument count
 * and flags. Both commands resolve the cipher before they read their input, and a step that fails
 * ends the command with a logged message and an exit code. PackChapterAlone writes a source file
 * of its own and sends it through Run, so it takes the same path as a pack from the command line.
 */
#include "tools/stagetool/StageTool.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/CommandLine.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "tools/stagetool/SourceLoader.h"
#include "tools/stagetool/StageCipher.h"
#include "tools/stagetool/StageDumper.h"
#include "tools/stagetool/StageFileReader.h"
#include "tools/stagetool/StagePacker.h"

namespace {

constexpr int kDone = 0;
constexpr int kBadInput = 1;
constexpr int kBadCommandLine = 2;

void PrintUsage() {
    std::fputs(
        "usage: stagetool pack SOURCE.json OUT.kwp [--settings FILE] [--key KEY] [--iv IV]\n"
        "       stagetool dump FILE.kwp [--stage N] [--settings FILE] [--key KEY] [--iv IV]\n"
        "The key and IV are the settings \"stageKey\" and \"stageIv\" (default settings file: the\n"
        "packaged settings.json); --key and --iv replace them.\n",
        stderr);
}

// Logs the message and gives back the exit code, so a failing step can end its command with a
// plain return. Usage does the same for command line mistakes and also prints the usage text.
int Fail(const std::string& message) {
    engine::Log::Error("stagetool: ", message);
    return kBadInput;
}

int Usage(const std::string& message) {
    engine::Log::Error("stagetool: ", message);
    PrintUsage();
    return kBadCommandLine;
}

using engine::io::FlagKind;
using engine::io::FlagSpec;

// The flags of each command; every one carries a value.
constexpr FlagSpec kPackFlags[] = {
    {"settings", FlagKind::Value}, {"key", FlagKind::Value}, {"iv", FlagKind::Value}};
// Dump is checked against this list and kPackFlags together, because the settings, key and iv
// flags stand only there. A flag added to kPackFlags is therefore accepted by dump too.
constexpr FlagSpec kDumpFlags[] = {{"stage", FlagKind::Value}};

int Pack(const engine::io::CommandLine& commandLine) {
    const std::vector<std::string>& args = commandLine.Positional();
    // The command word is itself a positional argument, so pack with its two files makes three.
    if (args.size() != 3) return Usage("pack takes a source file and an output file");
    if (auto problem = engine::io::CheckFlags(commandLine, {kPackFlags})) return Usage(*problem);
    const std::filesystem::path sourceFile = args[1];
    const std::filesystem::path outFile = args[2];

    StageCipher cipher;
    std::string error;
    if (!StageCipher::Resolve(commandLine, cipher, error)) return Fail(error);
    StageSource source;
    if (!SourceLoader::Load(sourceFile, source, error)) return Fail(error);
    std::string file;
    StagePacker::Summary summary;
    if (!StagePacker::BuildFile(source, cipher.key, cipher.iv, file, summary, error)) return Fail(error);
    // Reached only once the whole file has been built, so a source with a problem leaves an
    // existing output file as it was.
    if (!engine::io::WriteFileAtomic(outFile, file)) return Fail("could not write " + outFile.string());
    engine::Log::Info("stagetool: packed ", summary.stages, " stages, ", summary.languages, " languages (",
                      summary.textSections, " text sections), ", summary.tuningSections,
                      " tuning sections into ", outFile.string(), " (format version ", summary.version, ", ",
                      file.size(), " bytes)");
    return kDone;
}

int Dump(const engine::io::CommandLine& commandLine) {
    const std::vector<std::string>& args = commandLine.Positional();
    if (args.size() != 2) return Usage("dump takes one stage data file");
    if (auto problem = engine::io::CheckFlags(commandLine, {kPackFlags, kDumpFlags})) return Usage(*problem);
    std::optional<int> stageNum;
    if (commandLine.Has("stage")) {
        const std::optional<int64_t> value = commandLine.IntValue("stage");
        // The value is parsed as 64 bits and must fit an int before the cast below: 3000000000 is
        // refused here instead of turning into another stage number.
        if (!value || *value < INT32_MIN || *value > INT32_MAX) return Usage("--stage needs a stage number");
        stageNum = static_cast<int>(*value);
    }
    const std::filesystem::path file = args[1];

    StageCipher cipher;
    std::string error;
    if (!StageCipher::Resolve(commandLine, cipher, error)) return Fail(error);
    const std::optional<std::string> bytes = engine::io::ReadFile(file);
    if (!bytes) return Fail(file.string() + ": cannot be read");
    StageFileReader::Contents contents;
    if (!StageFileReader::Read(*bytes, cipher.key, cipher.iv, contents, error))
        return Fail(file.string() + ": " + error);
    nlohmann::ordered_json dump;
    if (!StageDumper::Dump(contents, stageNum, dump, error)) return Fail(file.string() + ": " + error);
    // With the replace handler, bytes that are not valid UTF-8 print as the replacement character;
    // the default handler would throw in the middle of a dump.
    std::cout << dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return kDone;
}

}  // namespace

int StageTool::Run(int argc, const char* const* argv) {
    const engine::io::CommandLine commandLine(argc, argv);
    if (commandLine.Has("help")) {
        PrintUsage();
        return kDone;
    }
    const std::vector<std::string>& args = commandLine.Positional();
    if (args.empty()) {
        // Flags are checked first, so a mistyped flag without a command is reported as such and
        // not as a missing command.
        if (const auto problem = engine::io::CheckFlags(commandLine, {kPackFlags, kDumpFlags}))
            return Usage(*problem);
        return Usage("no command given");
    }
    if (args[0] == "pack") return Pack(commandLine);
    if (args[0] == "dump") return Dump(commandLine);
    return Usage("unknown command \"" + args[0] + "\"");
}

std::string StageTool::PackChapterAlone(const std::filesystem::path& sourceFolder,
                                        const std::string& chapterFile,
                                        const std::filesystem::path& outFolder) {
    std::ifstream chapter(sourceFolder / "chapters" / chapterFile);
    std::ifstream tuning(sourceFolder / "tuning.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // check below turns into an empty result.
    nlohmann::json stages = nlohmann::json::parse(chapter, nullptr, false);
    nlohmann::json source = nlohmann::json::parse(tuning, nullptr, false);
    if (stages.is_discarded() || source.is_discarded() || !stages.contains("stages")) return {};
    stages = stages["stages"];
    // Any number the chapter gives is replaced by its place: the first stage becomes 101 and the
    // third 103. That fits StagePacker::StageNumAt for up to 15 stages, 101 to 115.
    for (size_t i = 0; i < stages.size(); ++i)
        stages[i]["stageNum"] = 101 + static_cast<int>(i);
    source["version"] = 6;
    source["stages"] = std::move(stages);
    std::error_code error;
    std::filesystem::create_directories(outFolder, error);
    const std::filesystem::path sourceFile = outFolder / "source.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Run opens it.
    std::ofstream(sourceFile) << source.dump();
    const std::string in = sourceFile.string();
    const std::string out = (outFolder / "stage.kwp").string();
    // The array only points into in and out, so both strings must live until Run returns.
    const char* argv[] = {"stagetool", "pack", in.c_str(), out.c_str()};
    return Run(4, argv) == 0 ? out : std::string();
}
