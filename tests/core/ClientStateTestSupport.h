#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "content/PatchSystemManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"

namespace client_state_test {

// 2023-11-14 22:13:20 UTC.
inline constexpr int64_t kServerTime = 1700000000;

// A fresh world and client state with its folders and stores in a temp folder, the device clock
// fixed at `deviceNow`, and no stage data until MakeStages.
class ClientStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("client-state-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::io::Folders::SetPersistent(root / "data");
        engine::io::Folders::SetPackaged(root / "assets");
        engine::io::PreferenceStore::ResetForTests(root / "data" / "prefs.json");
        engine::io::CredentialStore::ResetForTests(root / "data" / "credentials");
        engine::io::Settings::ResetForTests();
        Util::ResetForTests();
        Util::SetDeviceClockForTests([this] { return deviceNow; });
        Messenger::ResetForTests();
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        LocalData::Reset();
        LocalData::Init();
    }
    void TearDown() override {
        engine::io::faults::FailWritesAfterBytes(std::nullopt);
        LocalData::Reset();
        Messenger::ResetForTests();
        Util::ResetForTests();
        engine::Log::SetSink({});
        engine::io::PreferenceStore::ResetForTests();
        engine::io::CredentialStore::ResetForTests();
        engine::io::Settings::ResetForTests();
        engine::io::Folders::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A stage list of whole chapters (c × 100 + 1 .. 15). With every stage's content downloaded
    // the highest available chapter is `chapters` (or the server's limit); without, it is 14.
    void MakeStages(int chapters, bool allDownloaded = true) {
        StageDataManager* stages = StageDataManager::GetInstance();
        stages->stageDataList.clear();
        int sequence = 0;
        for (int chapter = 1; chapter <= chapters; ++chapter)
            for (int n = 1; n <= StageDataManager::cStagesPerChapter; ++n)
                stages->stageDataList.push_back(std::make_unique<StageData>(sequence++, chapter * 100 + n));
        if (allDownloaded) PatchSystemManager::GetInstance()->SaveAllStageDownload();
    }

    // Applies a reply as the request layer does.
    static void Reply(std::string_view name, const nlohmann::json& reply) {
        ASSERT_TRUE(LocalData::ApplyReply(name, reply.dump())) << name;
    }

    // The service object with its clock tick (made before any server time arrives).
    AppManager* App() { return AppManager::GetInstance(); }

    // Steps frames of the given length.
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i)
            world.StepWithDelta(seconds);
    }

    PlayerData& Player() { return *LocalData::playerData; }
    TimeData& Time() { return *LocalData::timeData; }
    StageProcessData& Progress() { return *LocalData::stageProcessData; }

    std::filesystem::path DataPath(const std::filesystem::path& relative) const {
        return root / "data" / relative;
    }

    std::filesystem::path root;
    int64_t deviceNow = 1600000000;
    engine::World world;
    std::vector<std::string> warnings;
};

// Records the notifications of the client state in the order they are broadcast.
class BusRecorder {
public:
    BusRecorder() {
        for (const std::string_view name :
             {MessengerEvent::RefreshPrice, MessengerEvent::RefreshRubyAmount,
              MessengerEvent::RefreshPriceTime, MessengerEvent::RefreshEventInfo,
              MessengerEvent::RefreshMessageCount, MessengerEvent::RefreshMessageList,
              MessengerEvent::RefreshLifeCount, MessengerEvent::RefreshLifeTime,
              MessengerEvent::RefreshItemCount, MessengerEvent::RefreshOrangeAmount,
              MessengerEvent::RefrshStageClearReward})
            Messenger::AddListener<>(name, [this, text = std::string(name)] { heard.push_back(text); });
    }
    std::vector<std::string> heard;
};

}  // namespace client_state_test
