/*
 * Builds stage data files in memory for tests and supplies a fixture with clean global state. A
 * test writes stage and variable records to a plain DataReader, then Encode turns the bytes into a
 * whole file and File wraps that as StageArrData. The key pair used for encoding is the one the
 * fixture puts into the settings, so the two have to change together.
 */
#pragma once

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/DataReader.h"
#include "core/LocalData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"

namespace stagedata_test {

inline constexpr const char* kKey = "QAZWSXEDCRFVTGBY";
inline constexpr const char* kIv = "1357924680135792";

// The shared temporary folder, named for these tests.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("core_tests") {}
};

// A whole file around plain record bytes.
inline std::string Encode(const DataReader& plain, int version = 2) {
    return StageDataManager::EncodeFile(plain.GetBuffer(), version, kKey, kIv).value();
}
inline StageArrData File(const DataReader& plain, int version = 2) {
    return StageArrData(Encode(plain, version));
}

// A plain stage record body (one sub-stage without phases) for the given file version.
inline std::string StageBody(const StageInfo& info, int fileVersion) {
    DataReader body;
    body.WriteByte(0);  // the stage tag
    info.WriteStageInfo(body, StageFormat{fileVersion, 0});
    body.WriteByte(1);  // the phase tag
    body.WriteByte(0);  // no phases
    return body.TakeBuffer();
}

// Writes into the caller's buffer, so repeated calls build a file with several stages. The file
// version shapes the body, so a test that passes one here passes the same to Encode; both default
// to 2.
inline void Stage(DataReader& plain, int stageNum, int fileVersion = 2) {
    StageDataManager::WriteStageRecord(plain, stageNum, StageBody(StageInfo(), fileVersion));
}

// The sections are first written to a buffer of their own, because the record writer takes its
// content as finished bytes.
inline void Tuning(DataReader& plain, const std::vector<VariableSection>& sections) {
    DataReader body;
    VariableManager::WriteVariableData(body, sections);
    StageDataManager::WriteVariableRecord(plain, body.GetBuffer());
}

// A fresh world, folders and stores in a temp folder, the stage key set, and the log captured.
class StageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Folders::SetPersistent(temp / "data");
        engine::io::Folders::SetPackaged(temp / "assets");
        engine::io::PreferenceStore::ResetForTests(temp / "prefs.json");
        // The reset comes before the two Set calls, as it would otherwise wipe the key again.
        engine::io::Settings::ResetForTests();
        engine::io::Settings::Global().Set("stageKey", kKey);
        engine::io::Settings::Global().Set("stageIv", kIv);
        LocalData::Reset();
        VariableManager::ResetConstants();
        // The sink holds this fixture's address, so TearDown has to replace it before the fixture
        // is destroyed.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            // The view is copied, since its text need not outlive the call.
            logs.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        engine::Log::SetSink({});
        engine::io::Folders::Reset();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Settings::ResetForTests();
        LocalData::Reset();
        VariableManager::ResetConstants();
    }

    StageDataManager* Manager() { return StageDataManager::GetInstance(); }
    VariableManager* Variables() { return VariableManager::GetInstance(); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& [level, line] : logs) {
            if (level == engine::LogLevel::Error) lines.push_back(line);
        }
        return lines;
    }
    std::string AllLogs() const {
        std::string all;
        for (const auto& entry : logs)
            all += entry.second + "\n";
        return all;
    }

    // Declared first and so destroyed last: the folder outlasts the world and the captured logs.
    TempFolder temp;
    engine::World world;
    std::vector<std::pair<engine::LogLevel, std::string>> logs;
};

}  // namespace stagedata_test
