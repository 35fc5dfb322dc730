/*
 * Base fixture for tests of the popup data holders. It replaces the clock, the text source and the
 * preference store, which are global, and resets the global holders both before and after each
 * test, so no test depends on the one before it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"
#include "net/Packets.h"
#include "popups/MailProcessData.h"
#include "popups/NoticePopupNoviewData.h"

// A fresh world, preferences that never reach the disk, a fixed clock, texts "T" + id, and
// counters of the notifications these holders send.
class PopupsTest : public ::testing::Test {
protected:
    // 2024-03-10 12:00:00 UTC.
    static constexpr int64_t kNow = 1710072000;

    void SetUp() override {
        // Clears what an earlier test may have left behind; it must run before the clock, texts
        // and listeners are set, as it would remove them again.
        ResetAll();
        engine::io::PreferenceStore::ResetForTests(std::filesystem::temp_directory_path() /
                                                   "popups_tests_never_written" / "prefs.json");
        // The function captures this fixture and reads its clock member on each call; TearDown
        // resets it before the fixture goes.
        Util::SetDeviceClockForTests([this] { return now; });
        Util::SetLanguageTextSource([this](const std::string& id) {
            const auto found = texts.find(id);
            return found == texts.end() ? "T" + id : found->second;
        });
        for (std::string_view name : {MessengerEvent::RefreshMessageCount, MessengerEvent::RefreshMessageList,
                                      MessengerEvent::RefreshNoticeAlarm})
            Messenger::AddListener<>(name, [this, name] { ++heard[std::string(name)]; });
    }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        Util::ResetForTests();
        Messenger::ResetForTests();
        MailProcessData::ResetForTests();
        NoticePopupNoviewData::ResetForTests();
    }

    // A notification that was never sent counts as 0 and adds no entry to the map.
    int Heard(std::string_view name) const {
        const auto found = heard.find(std::string(name));
        return found == heard.end() ? 0 : found->second;
    }

    template <class T>
    static T Reply(const std::string& json) {
        T reply;
        // A failed parse is reported with its JSON, but the test goes on with whatever the reply
        // holds.
        EXPECT_TRUE(ParseReply(json, reply)) << json;
        return reply;
    }

    // A test moves time by assigning this.
    int64_t now = kNow;
    // Texts that differ from "T" + id.
    std::map<std::string, std::string> texts;
    std::map<std::string, int> heard;
    engine::World world;
};
