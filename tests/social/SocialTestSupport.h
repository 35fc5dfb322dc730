/*
 * Holds the base fixture for social tests that need a world but no popups. Settings, sources,
 * messages and player data are static, so ResetAll runs both before and after each test to keep
 * one test from leaking into the next. SetUp then puts in a test clock, temporary preferences and
 * predictable texts, and the helpers build players, events and parsed replies on top of that.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "net/Packets.h"
#include "social/SocialSources.h"
#include "social/TournamentRankData.h"

// A fresh world, preferences that never reach the disk, a fixed clock and no plugged-in sources.
class SocialTest : public ::testing::Test {
protected:
    // 2024-03-10 12:00:00 UTC.
    static constexpr int64_t kNow = 1710072000;

    void SetUp() override {
        ResetAll();
        engine::io::PreferenceStore::ResetForTests(scratch / "prefs.json");
        // The lambda reads the field on every call, so a test moves time by changing now. It holds
        // this, so the reset in TearDown has to drop it before the fixture is destroyed.
        Util::SetDeviceClockForTests([this] { return now; });
        Util::SetLanguageTextSource([](const std::string& id) { return "T" + id; });
    }
    void TearDown() override {
        ResetAll();
        std::filesystem::remove_all(scratch);
    }

    static void ResetAll() {
        Util::ResetForTests();
        SocialSources::ResetForTests();
        TournamentRankData::ResetForTests();
        Messenger::ResetForTests();
        LocalData::Reset();
        BuildSetting::ResetForTests();
        engine::io::Settings::ResetForTests();
        engine::io::Folders::Reset();
    }

    void SetPlayer(const std::string& userId) {
        SocialSources::SetPlayerSource([userId] {
            SocialSources::PlayerProfile player;
            player.userId = userId;
            return player;
        });
    }

    // Reads a reply of type T from JSON text, failing the test when it does not parse.
    template <class T>
    static T Reply(const std::string& json) {
        T reply;
        // A failed parse is reported but does not stop the test, so the caller still receives the
        // reply object.
        EXPECT_TRUE(ParseReply(json, reply)) << json;
        return reply;
    }

    static P_EventInfo Event(const std::string& code, std::map<std::string, std::string> settings) {
        P_EventInfo event;
        event.event_code = code;
        event.add_info = std::move(settings);
        return event;
    }

    static std::string Pref(std::string_view key) { return engine::io::PreferenceStore::GetString(key); }

    int64_t now = kNow;
    // The test name in the path keeps tests of different names out of each other's folder.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() /
        ("social_tests_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::World world;
};
