#pragma once

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"

namespace tool_test {

// The sample stage set and the packaged settings of this build.
inline const std::filesystem::path kSampleDir = STAGE_SOURCE_DIR;
inline const std::filesystem::path kSampleSource = kSampleDir / "stages.json";

inline std::filesystem::path PackagedSettings() {
    engine::io::Folders::Reset();
    return engine::io::Folders::PackagedPath() / "settings.json";
}

inline std::filesystem::path PackagedStageFile() {
    engine::io::Folders::Reset();
    return engine::io::Folders::PackagedPath() / "MapFile" / "stage.kwp";
}

// The key and IV of the packaged settings (the tests pass them on, they never print them).
struct Cipher {
    std::string key;
    std::string iv;
};
inline Cipher PackagedCipher() {
    engine::io::Settings settings;
    settings.Load(PackagedSettings());
    return {settings.GetString("stageKey"), settings.GetString("stageIv")};
}

// The shared temporary folder, named for these tests, that can be filled with files.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("tools_tests") {}

    // Writes files given by their path relative to the folder.
    void Write(const std::map<std::string, std::string>& files) const {
        for (const auto& [name, text] : files)
            ASSERT_TRUE(engine::io::WriteFileAtomic(Path() / name, text)) << name;
    }
};

inline std::string ReadText(const std::filesystem::path& file) {
    return engine::io::ReadFile(file).value_or("");
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadText(file));
}

// One run of the built stage tool.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (const char c : argument) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

inline ToolRun RunTool(const std::vector<std::string>& arguments, const TempFolder& scratch) {
    static std::atomic<int> counter{0};
    const std::string id = std::to_string(counter++);
    const std::filesystem::path out = scratch / ("run-" + id + ".out");
    const std::filesystem::path err = scratch / ("run-" + id + ".err");
    std::string command = Quoted(STAGETOOL_PATH);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

}  // namespace tool_test
