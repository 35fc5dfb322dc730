#pragma once

// A headless UI world with a running champions league: the "LEAGUE" event of a fixed clock, its
// reward table, and the group ranking put into the league records and broadcast as the request
// layer does.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "net/Payloads.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"

class ChampionsWorldTest : public PopupWorldTest {
protected:
    // 2024-03-10 12:00:00 UTC.
    static constexpr int64_t kNow = 1710072000;
    // The league ends 90,000 s (1 d 1 h) after kNow.
    static constexpr int64_t kLeagueSeconds = 90000;
    static constexpr const char* kMe = "G2222";

    void SetUp() override {
        PopupWorldTest::SetUp();
        engine::io::PreferenceStore::ResetForTests(scratch.Path() / "prefs.json");
        Util::SetDeviceClockForTests([this] { return now; });
        LocalData::playerData->InitAccount(kMe, "", "");
        LoadLeague("L-1");
    }
    void TearDown() override {
        Util::ResetForTests();
        BuildSetting::ResetForTests();
        PopupWorldTest::TearDown();
    }

    // Places 1 to 3 rubies, 4 and 5 a day of free lives, 6 to 10 rubies (no icon past place 3).
    void LoadLeague(const std::string& key) {
        P_EventInfo event;
        event.event_code = "LEAGUE";
        event.add_info = {{"PREIOD", "2024-03-09 00:00:00~2024-03-11 13:00:00"}, {"league_key", key}};
        const char* codes[] = {"RUBY", "RUBY", "RUBY", "LIFE_FREE_1440", "RUBY"};
        const char* counts[] = {"1000", "500", "300", "1", "50"};
        const int firsts[] = {1, 2, 3, 4, 6};
        const int lasts[] = {1, 2, 3, 5, 10};
        for (int i = 0; i < 5; ++i) {
            const std::string prefix = "reward" + std::to_string(i);
            event.add_info[prefix + "_code"] = codes[i];
            event.add_info[prefix + "_count"] = counts[i];
            event.add_info[prefix + "_start"] = std::to_string(firsts[i]);
            event.add_info[prefix + "_end"] = std::to_string(lasts[i]);
        }
        LocalData::championsData->LoadData(event);
    }

    static P_LeagueInfo Row(const std::string& id, int headStage, const std::string& playform = "G",
                            const std::string& nickname = "") {
        P_LeagueInfo row;
        row.user_id = id;
        row.playform = playform;
        row.nickname = nickname;
        row.head_stage = headStage;
        return row;
    }
    // count rows "G100".. with falling head stages; the player's own row at ownPlace (0: none).
    static std::vector<P_LeagueInfo> Group(int count, int ownPlace = 0) {
        std::vector<P_LeagueInfo> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back(Row(i == ownPlace ? kMe : "G10" + std::to_string(i), 100 - i));
        return rows;
    }

    // The ranking reply's effect on the records and its broadcasts.
    void Answer(const std::vector<P_LeagueInfo>& rows, bool ended = false) {
        LocalData::_championsInfo->SetChampions(rows);
        if (ended) LocalData::championsData->IsRewardPopupOpen(true);
        Messenger::Broadcast(MessengerEvent::RefreshChampionsResultList);
        Messenger::Broadcast(MessengerEvent::RefreshChampionsRankList);
        Settle();
    }

    // A league reward row waiting to be shown.
    static void RewardWaiting(const std::string& code, const std::string& amount) {
        P_RewardInfo reward;
        reward.type = "league";
        reward.rewards = {{code, amount}};
        LocalData::champions_reward = reward;
    }

    static std::string Pref(std::string_view key) { return engine::io::PreferenceStore::GetString(key); }

    // Presses a button through its handlers. (A tap would meet the request layer's loading
    // indicator: no server answers the ranking request here.)
    void Click(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        auto* button = object->GetComponent<engine::ui::Button>();
        ASSERT_NE(button, nullptr) << path;
        const auto handlers = button->onClick;
        for (const auto& handler : handlers)
            handler();
        Settle();
    }

    testsupport::TempFolder scratch{"champions-popups"};
    int64_t now = kNow;
};
