// AppManager: the local notifications scheduled when the app goes to the background.
#include <cstdint>
#include <limits>
#include <optional>

#include "app/AppManager.h"
#include "app/DeviceHelperBridge.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "events/EventStageData.h"
#include "social/ChampionsLeagueData.h"
#include "social/TournamentData.h"
#include "ui/LocalizedString.h"

namespace {

// The notification ids the device helper delivers under.
enum class LocalNotificationId : int32_t {
    HEART_ONE = 1000,
    HEART_FULL = 1001,
    CLOSE_EVENT = 2000,
    // These three numbers equal the text ids passed with them (2205 to 2207). The other ids do
    // not: HEART_ONE, for example, goes out with text "2203".
    FIRST_GAME_EVENT_1 = 2205,
    FIRST_GAME_EVENT_2 = 2206,
    FIRST_GAME_EVENT_3 = 2207,
};

constexpr const char* kFirstAlarmKey = "FirstAlarm";
constexpr int64_t kHeartRefillMs = 1800 * 1000;
constexpr int64_t kEventWarningMs = 3 * 3600 * 1000;
// Kept in seconds, unlike the constants around it, because it is subtracted before the conversion
// to milliseconds.
constexpr int64_t kLeagueWarningSeconds = 7200;
constexpr int64_t kFirstSessionDelayMs = 900 * 1000;
// Night: notifications that would fire from 21:00 to 07:59 (server clock) wait for the player.
constexpr int kNightFromHour = 21;
constexpr int kNightUntilHour = 8;

// The delay when it fits a 32-bit signed count of milliseconds.
std::optional<int32_t> Fits(int64_t delayMs) {
    // The bounds are about 24.8 days: 24 days (2,073,600,000 ms) fits, 25 days (2,160,000,000 ms)
    // gives nullopt instead of a wrapped number.
    if (delayMs < std::numeric_limits<int32_t>::min() || delayMs > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(delayMs);
}

}  // namespace

void AppManager::SetLocalNotifications() {
    PlayerData* player = LocalData::playerData.get();
    if (!player) return;
    // Clearing comes first so that a repeated call replaces the schedule. Without a player, the
    // return above leaves the earlier alarms standing.
    CancelAllAlarms();
    const std::string title = LocalizedString::GetString("2208");
    auto request = [&](std::optional<int32_t> delayMs, LocalNotificationId id, const char* messageId) {
        const std::string message = LocalizedString::GetString(messageId);
        if (!delayMs || title.empty() || message.empty()) return;
        SetAlarm(*delayMs, title, message, "", static_cast<int32_t>(id), "");
    };

    const int hearts = player->lifeCount();
    const int64_t heartTimerMs = player->leftTime() * 1000;
    if (hearts == 0) request(Fits(heartTimerMs), LocalNotificationId::HEART_ONE, "2203");
    // The running timer already covers one heart, hence the minus one. If cMaxLife were 5, 2
    // hearts with 600 s left would give 600,000 + 2 * 1,800,000 = 4,200,000 ms.
    if (hearts <= PlayerData::cMaxLife - 1)
        request(Fits(heartTimerMs + (PlayerData::cMaxLife - 1 - hearts) * kHeartRefillMs),
                LocalNotificationId::HEART_FULL, "2201");

    if (EventStageData* run = LocalData::eventStageData.get(); run && run->ExistEvent()) {
        // A run too long for a 32-bit delay gets no warning; the rest of the schedule stands.
        const std::optional<int32_t> delay = Fits(run->leftTime() * 1000 - kEventWarningMs);
        // Five hours left give 18,000,000 - 10,800,000 = 7,200,000 ms; with three hours or less
        // the delay is below 1 and nothing is requested.
        if (delay && *delay >= 1) request(delay, LocalNotificationId::CLOSE_EVENT, "2202");
    }

    if (!engine::io::PreferenceStore::HasKey(kFirstAlarmKey)) {
        // Returning before the key is written keeps this reminder due for a later call.
        if (hearts == 0 && !player->IsLifeFree()) return;
        request(static_cast<int32_t>(kFirstSessionDelayMs), LocalNotificationId::FIRST_GAME_EVENT_1, "2205");
        engine::io::PreferenceStore::SetInt(kFirstAlarmKey, 1);
    }

    auto league = [&](int64_t leftSeconds, LocalNotificationId id, const char* messageId) {
        // Three hours left give (10,800 - 7,200) * 1000 = 3,600,000 ms.
        const std::optional<int32_t> delay = Fits((leftSeconds - kLeagueWarningSeconds) * 1000);
        if (delay && *delay > 0 && *delay < std::numeric_limits<int32_t>::max())
            request(delay, id, messageId);
    };
    if (const ChampionsLeagueData* champions = LocalData::championsData.get();
        champions && champions->IsAttendChampionsLeague())
        league(champions->leftTime(), LocalNotificationId::FIRST_GAME_EVENT_3, "2207");
    if (const TournamentData* star = LocalData::tournamentData.get(); star && star->LobbyButtonEnable())
        league(star->leftTime(), LocalNotificationId::FIRST_GAME_EVENT_2, "2206");
}

// Returns 0 when the push setting or the night rule drops the alarm, -1 when the helper gives no
// result, and otherwise the helper's own value.
int32_t AppManager::SetAlarm(int32_t delayMs, const std::string& title, const std::string& message,
                             const std::string& imageUrl, int32_t id, const std::string& launchParam) {
    if (!LocalData::IsPush()) return 0;
    if (!LocalData::IsNightPush()) {
        const int64_t fireAt = Util::GetCurrentUTCTime() + delayMs / 1000;
        // The second modulo keeps a negative time in range. A fireAt of 1,700,000,000 leaves
        // 80,000 s of the day, which is hour 22 and is dropped.
        const int hour = static_cast<int>(((fireAt % 86400) + 86400) % 86400 / 3600);
        // Or, not and: the span crosses midnight, so 23 and 3 both match.
        if (hour >= kNightFromHour || hour < kNightUntilHour) return 0;
    }
    const std::optional<int32_t> result =
        DeviceHelperBridge::instance().SetAlarm(delayMs, title, message, imageUrl, id, launchParam);
    if (!result) return -1;
    engine::Trace::Event("alarm", {{"id", id}, {"delayMs", delayMs}});
    return *result;
}

void AppManager::CancelAlarm(int32_t id) {
    DeviceHelperBridge::instance().CancelAlarm(id);
}

void AppManager::CancelAllAlarms() {
    ++_cancelAllAlarmsCount;
    DeviceHelperBridge::instance().ClearAlarm();
}

void AppManager::TestLocalNotifications() {
    const std::string title = LocalizedString::GetString("2208");
    // Goes through SetAlarm, so the push and night settings apply here too.
    SetAlarm(3000, title, LocalizedString::GetString("2205"), "",
             static_cast<int32_t>(LocalNotificationId::FIRST_GAME_EVENT_1), "");
    SetAlarm(6000, title, LocalizedString::GetString("2203"), "",
             static_cast<int32_t>(LocalNotificationId::HEART_ONE), "");
}
