#include "devserver/EventRules.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>

#include "devserver/AdConfig.h"
#include "devserver/Champions.h"
#include "devserver/LeagueRules.h"
#include "devserver/Seasons.h"
#include "devserver/StageRules.h"
#include "engine/io/Log.h"

namespace devserver::rules {

using nlohmann::json;

namespace {

bool BoughtPiggyBank(const Context& c) {
    if (c.user.userId.empty()) return false;
    const std::vector<std::string> bought = c.storage.OrderedProducts(c.user.userId);
    return std::find(bought.begin(), bought.end(), "PIGGY_BANK") != bought.end();
}

bool TimedEvent(const std::string& code) {
    return code == "EVENT_STAGE" || code == "STAR_REWARDS" || code == "THREE_SUPPORT" || code == "EVT_SKIN";
}

// A placement's count of today's server day (counts start again from 0 each UTC day).
int TodaysAdCount(const Context& c, const AdRow& ad) {
    return ad.countDay == ServerDay(c.now) ? ad.count : 0;
}

// The crown event's "MIN_STAGE": the 1-based place in the stage list from which the crown is
// shown (1 when absent or not a whole number).
int CrownMinStage(const Context& c) {
    for (const json& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "THREE_SUPPORT") continue;
        const json info = event.value("add_info", json::object());
        const std::string text =
            info.is_object() && info.contains("MIN_STAGE") && info["MIN_STAGE"].is_string()
                ? info["MIN_STAGE"].get<std::string>()
                : "";
        if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
            return 1;
        return std::max(1, std::stoi(text));
    }
    return 1;
}

// Equip results: "1" worn (and bought when it was not held); anything else changes nothing.
namespace equip {
constexpr const char* kDone = "1";
constexpr const char* kUnknown = "0";     // no such decoration, or a plate other than 0
constexpr const char* kNotForSale = "2";  // not held, and not sold for rubies or oranges
constexpr const char* kLocked = "3";      // not held, and its stage lock is ahead of the head stage
constexpr const char* kShort = "4";       // not held, and the balance does not cover its price
}  // namespace equip

const char* EquipDecoration(Context& c, const std::string& decoId, std::int64_t group) {
    const DecorationTableData* row = c.config.decorations.Find(decoId);
    if (!row || group != 0 || row->layer < 0 || row->layer >= DecorationCatalogue::kLayers)
        return equip::kUnknown;
    const auto held = c.storage.Decorations(c.user.userId);
    if (std::find(held.begin(), held.end(), decoId) == held.end()) {
        // Bought first: price, currency and lock are the catalogue's, never the request's.
        if (row->purchaseType != 0 && row->purchaseType != 1) return equip::kNotForSale;
        if (row->openStage > 0 && StageIndex(c.user.headStage) + 1 < row->openStage) return equip::kLocked;
        if (!Spend(c.user, row->purchaseType == 1, row->purchaseCount)) return equip::kShort;
        c.storage.AddDecoration(c.user.userId, decoId);
        engine::Log::Info("devserver: ", c.user.userId, " bought decoration ", decoId);
    }
    c.storage.Equip(c.user.userId, 0, row->layer, decoId);
    return equip::kDone;
}

}  // namespace

// Whether an event's "PREIOD" ("start~end", UTC) runs at `now`.
bool PeriodRuns(const json& info, std::int64_t now) {
    if (!info.is_object() || !info.contains("PREIOD") || !info["PREIOD"].is_string()) return false;
    const std::string period = info["PREIOD"].get<std::string>();
    const size_t tilde = period.find('~');
    if (tilde == std::string::npos) return false;
    const auto start = seasons::ParseUtc(period.substr(0, tilde));
    const auto end = seasons::ParseUtc(period.substr(tilde + 1));
    return start && end && now >= *start && now <= *end;
}

// Events the client shows only while they run, so they are sent only then.
json Events(const Context& c) {
    const auto& config = c.config.config;
    json events = config.is_array() ? config : json::array();
    if (config.is_object())
        if (const auto it = config.find("events"); it != config.end() && it->is_array()) events = *it;
    events.erase(std::remove_if(events.begin(), events.end(),
                                [&](const json& event) {
                                    return event.is_object() && TimedEvent(event.value("event_code", "")) &&
                                           !PeriodRuns(event.value("add_info", json::object()), c.now);
                                }),
                 events.end());
    // A league season in force replaces the configured event of its code. An ended champions
    // league goes only to the players whose result is still to come.
    for (const char* kind : {"star", "champions"}) {
        const auto season = seasons::Current(c.storage, kind, c.now);
        if (!season) continue;
        const std::string code = seasons::EventCode(kind);
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const json& event) {
                                        return event.is_object() && event.value("event_code", "") == code;
                                    }),
                     events.end());
        if (season->kind == "champions" && !champions::SendsEvent(c.storage, *season, c.user.userId, c.now))
            continue;
        events.push_back(seasons::EventOf(*season));
    }
    // The notice board's pictures name this server's content folder as "{content}".
    constexpr std::string_view kContent = "{content}";
    for (json& event : events) {
        if (!event.is_object() || event.value("event_code", "") != "NOTICE_BOARD") continue;
        const auto info = event.find("add_info");
        if (info == event.end() || !info->is_object()) continue;
        for (auto& [key, value] : info->items()) {
            if (!value.is_string()) continue;
            std::string text = value.get<std::string>();
            for (size_t at = text.find(kContent); at != std::string::npos; at = text.find(kContent, at)) {
                text.replace(at, kContent.size(), c.config.baseUrl + "/content");
                at += c.config.baseUrl.size();
            }
            value = text;
        }
    }
    // A player's bought piggy bank stays listed with its period ended, so that its store id
    // still maps to "PIGGY_BANK" while the bank is closed.
    if (BoughtPiggyBank(c))
        for (json& event : events)
            if (event.is_object() && event.value("event_code", json()) == "PIGGY_BANK" &&
                event.contains("add_info") && event["add_info"].is_object()) {
                json& info = event["add_info"];
                const std::string period =
                    info.value("PREIOD", json()).is_string() ? info["PREIOD"].get<std::string>() : "";
                const std::string start = period.substr(0, period.find('~'));
                info["PREIOD"] = start + "~" + start;
            }
    return events;
}

// Whether the configuration's event of a code is sent now.
bool EventRuns(const Context& c, const std::string& code) {
    for (const json& event : Events(c))
        if (event.is_object() && event.value("event_code", "") == code) return true;
    return false;
}

// The lady-bug crown level the player is told: 0 to 3 while "THREE_SUPPORT" runs, else 0.
int CrownLevel(Context& c) {
    return EventRuns(c, "THREE_SUPPORT") ? std::clamp(c.storage.CrownLevel(c.user.userId), 0, 3) : 0;
}

// The piggy-bank event of the configuration while its period ("PREIOD" "start~end") runs: its
// maximum (MAX_STACK_COIN); none when there is no such event or it is not running.
std::optional<int> RunningPiggyMaximum(const Context& c) {
    for (const auto& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "PIGGY_BANK") continue;
        const json info = event.value("add_info", json::object());
        if (!PeriodRuns(info, c.now)) continue;
        const std::string maximum = info.value("MAX_STACK_COIN", "0");
        const bool digits = !maximum.empty() && maximum.size() < 10 &&
                            maximum.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::stoi(maximum) : 0;
    }
    return std::nullopt;
}

int ReportedPiggyCoin(Context& c) {
    return RunningPiggyMaximum(c) ? c.storage.PiggyCoin(c.user.userId) : 0;
}

// A new player holds and wears the first decoration of layers 0 (the bus) and 1 on plate 0.
void GiveStarterDecorations(Storage& storage, const DecorationCatalogue& decorations,
                            const std::string& userId) {
    for (const int layer : {0, 1}) {
        const DecorationTableData* row = decorations.FirstOfLayer(layer);
        if (!row) continue;
        storage.AddDecoration(userId, row->decoId);
        storage.Equip(userId, 0, layer, row->decoId);
    }
}

void GiveStarterDecorations(Context& c, const std::string& userId) {
    GiveStarterDecorations(c.storage, c.config.decorations, userId);
}

Reply OnEventInfo(Context& c) {
    // Every counted placement is sent, counted from 0 each server day, so the client knows how
    // many are left before the first one; its next time likewise (0: free now).
    json counts = json::object();
    json nextTimes = json::object();
    const auto ads = c.storage.Ads(c.user.userId);
    for (const AdPlacement& placement : AdConfig::All()) {
        if (placement.countKey.empty()) continue;
        const auto found = ads.find(std::string(placement.id));
        const AdRow ad = found == ads.end() ? AdRow{} : found->second;
        counts[std::string(placement.countKey)] = TodaysAdCount(c, ad);
        nextTimes[std::string(placement.countKey)] = ad.nextTime;
    }
    json body = {{"ad_counts", counts},
                 {"ad_next_time", nextTimes},
                 {"deco_tuto", c.storage.DecoTutorialDone(c.user.userId) ? 1 : 0},
                 {"init_options", Fixture(c, "init_options", json::object())},
                 {"piggy_coin", ReportedPiggyCoin(c)},
                 {"star_box_num", c.user.starBox},
                 {"three_support", CrownLevel(c)},
                 {"event_info", Events(c)}};
    AddStarLeague(c, body);
    AddWallet(c, body);
    return {"ToC_EVENT_INFO", body};
}

// Plate "g0" always goes as one entry per layer, an empty text for an empty layer; other plates
// the player wears something on likewise.
Reply OnGetDeco(Context& c) {
    auto worn = c.storage.Equipped(c.user.userId);
    worn.try_emplace(0);
    json equip = json::object();
    for (const auto& [group, layers] : worn) {
        json entries = json::array();
        for (int layer = 0; layer < DecorationCatalogue::kLayers; ++layer) {
            const auto found = layers.find(layer);
            entries.push_back(found == layers.end() ? "" : found->second);
        }
        equip["g" + std::to_string(group)] = std::move(entries);
    }
    // The lobby's own request (init 0) starts the tutorial, so it is done from then on.
    if (c.packet.contains("init") && Number(c.packet, "init") == 0)
        c.storage.SetDecoTutorialDone(c.user.userId, true);
    json body = {
        {"equip", equip}, {"hold", c.storage.Decorations(c.user.userId)}, {"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_GET_DECO", body};
}

std::optional<EventRunInfo> OpenEventRun(const Context& c) {
    for (const json& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "EVENT_STAGE") continue;
        const json info = event.value("add_info", json::object());
        EventRunInfo run;
        run.name = info.value("PREIOD", "");
        for (int slot = 1; slot <= 5; ++slot) {
            const std::string key = "STAGE" + std::to_string(slot);
            const std::string text =
                info.contains(key) && info[key].is_string() ? info[key].get<std::string>() : "";
            if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
                continue;
            run.stages.push_back(std::stoi(text));
            run.name += "|" + text;
        }
        std::stringstream lines(info.value("REWARD", json()).is_string() ? info["REWARD"].get<std::string>()
                                                                         : "");
        for (std::string line; std::getline(lines, line, ',');) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) continue;
            run.rewards.emplace_back(line.substr(0, colon), std::atoi(line.c_str() + colon + 1));
        }
        return run;
    }
    return std::nullopt;
}

bool Lists(const EventRunInfo& run, int stage) {
    return std::find(run.stages.begin(), run.stages.end(), stage) != run.stages.end();
}

// While the crown event runs and the head stage has reached its "MIN_STAGE", each clear of the
// head stage raises the crown one level (to 3) and a failed head stage takes it back to 0.
void RecordCrownFinish(Context& c, int stage, int star) {
    if (c.session.playMode != "N" || stage != c.user.headStage || !EventRuns(c, "THREE_SUPPORT")) return;
    if (StageIndex(c.user.headStage) < CrownMinStage(c) - 1) return;
    c.storage.SetCrownLevel(c.user.userId, star > 0 ? std::min(3, CrownLevel(c) + 1) : 0);
}

// An event stage's finish: a clear joins the attempt's clears, a failure empties them; the fifth
// distinct clear grants the run's reward, once per run. True when it was granted now.
bool RecordEventFinish(Context& c, int stage, int star) {
    const auto run = OpenEventRun(c);
    if (!run || !Lists(*run, stage)) return false;
    Storage::EventRun state = c.storage.FindEventRun(c.user.userId, run->name);
    if (star <= 0) {
        state.clears.clear();
    } else if (std::find(state.clears.begin(), state.clears.end(), stage) == state.clears.end()) {
        state.clears.push_back(stage);
    }
    bool granted = false;
    if (!state.rewarded && state.clears.size() >= 5) {
        for (const auto& [itemCode, amount] : run->rewards)
            Grant(c, itemCode, amount);
        state.rewarded = granted = true;
        engine::Log::Info("devserver: ", c.user.userId, " finished the event run");
    }
    c.storage.SaveEventRun(c.user.userId, run->name, state);
    return granted;
}

Reply OnNoticeBoard(Context& c) {
    json body = {{"options", json::object()}, {"event_info", Events(c)}};
    AddWallet(c, body);
    return {"ToC_NOTICE_BOARD", body};
}

Reply OnStartAd(Context& c) {
    // The server's own configuration gates the session: the placement's switch, its daily
    // maximum and its next time. The client's ad_onoff and ad_max_count are not trusted.
    const AdPlacement* placement = AdConfig::Find(Text(c.packet, "ad_type"));
    const AdConfig config(Events(c));
    AdRow ad;
    int result = 0;
    std::string key;
    if (placement) {
        auto ads = c.storage.Ads(c.user.userId);
        ad = ads[std::string(placement->id)];
        const std::optional<int> maximum = config.Maximum(*placement);
        if (config.IsOn(*placement) && (!maximum || TodaysAdCount(c, ad) < *maximum) &&
            c.now >= ad.nextTime) {
            key = RandomHex(12);
            ad.sessionKey = key;
            c.storage.SaveAd(c.user.userId, std::string(placement->id), ad);
            result = 1;
        }
    }
    json body = {
        {"next_time", ad.nextTime}, {"options", json::object()}, {"result", result}, {"session_key", key}};
    AddWallet(c, body);
    return {"ToC_START_AD", body};
}

Reply OnEndAd(Context& c) {
    const AdPlacement* placement = AdConfig::Find(Text(c.packet, "ad_type"));
    const std::string key = Text(c.packet, "session_key");
    AdRow ad;
    int result = 0;
    json rewards = json::array();
    if (placement) {
        auto ads = c.storage.Ads(c.user.userId);
        ad = ads[std::string(placement->id)];
    }
    // Only the key this placement's last start issued ends it, and only once.
    if (placement && !key.empty() && key == ad.sessionKey) {
        ad.count = TodaysAdCount(c, ad) + 1;
        ad.countDay = ServerDay(c.now);
        ad.nextTime = c.now + std::max(0, FixtureInt(c, "ad_cool_seconds", static_cast<int>(kAdCoolSeconds)));
        ad.sessionKey.clear();
        c.storage.SaveAd(c.user.userId, std::string(placement->id), ad);
        // The heart popup's ad gives a life; the lobby and shop videos their configured rewards;
        // the interstitials, the continue ad (whose reward is the continue) and the ad mail
        // (accepted on its own) nothing.
        json reward = json::object();
        if (placement->id == "heart") {
            GiveLives(c.user, 1, c.now);
            reward["LIFE"] = "1";
        }
        std::map<std::string, int> granted;
        for (const auto& [item, amount] : AdConfig(Events(c)).Rewards(*placement)) {
            Grant(c, item, amount);
            granted[item] += amount;
        }
        for (const auto& [item, amount] : granted)
            reward[item] = std::to_string(amount);
        if (!reward.empty())
            rewards.push_back({{"type", "ad"},
                               {"rewards", reward},
                               {"reward_id", ""},
                               {"reward_time", c.now},
                               {"item_msg", ""},
                               {"add_info", json::object()}});
        result = 1;
    }
    json body = {{"count", ad.count},
                 {"next_time", ad.nextTime},
                 {"options", json::object()},
                 {"result", result},
                 {"reward_info", rewards}};
    AddWallet(c, body);
    return {"ToC_END_AD", body};
}

// The purchase, the holding and the wearing are one transaction (the request's), and the new
// balance is saved with the player after the reply is made.
Reply OnEquipDeco(Context& c) {
    const char* result = EquipDecoration(c, Text(c.packet, "deco_id"), Number(c.packet, "group_id"));
    json body = {{"options", json::object()}, {"result", result}};
    AddWallet(c, body);
    return {"ToC_EQUIP_DECO", body};
}

}  // namespace devserver::rules
