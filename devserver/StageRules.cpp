#include "devserver/StageRules.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "devserver/Champions.h"
#include "devserver/EventRules.h"
#include "devserver/LeagueRules.h"
#include "devserver/Seasons.h"
#include "engine/io/Log.h"

namespace devserver::rules {

using nlohmann::json;

namespace {

std::string StagePrefix(const std::string& mode) {
    if (mode == "E") return "e";
    if (mode == "L") return "l";
    return "s";
}

// The configured star-box event ("STAR_REWARDS"): the stars it asks for, the head-stage index
// from which it runs, and its boxes (those of weight above 0, in key order, as the client keeps
// them). Absent without such an event.
struct StarBoxEvent {
    int required = kStarBoxStars;
    int startIndex = 0;
    struct Box {
        int weight = 0;
        std::vector<std::pair<std::string, int>> rewards;
    };
    std::vector<Box> boxes;
};

int WholeNumber(const json& value) {
    if (value.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), -1000000, 1000000));
    if (!value.is_string()) return 0;
    const std::string text = value.get<std::string>();
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    return text.empty() || *end != '\0' ? 0 : static_cast<int>(std::clamp<long>(number, -1000000, 1000000));
}

std::optional<StarBoxEvent> FindStarBoxEvent(const Context& c) {
    for (const json& event : Events(c)) {
        if (!event.is_object() || event.value("event_code", "") != "STAR_REWARDS") continue;
        const json info = event.value("add_info", json::object());
        if (!info.is_object()) continue;
        StarBoxEvent found;
        if (const auto it = info.find("REQ_STAR"); it != info.end()) found.required = WholeNumber(*it);
        if (const auto it = info.find("START_STAGE"); it != info.end())
            found.startIndex = WholeNumber(*it) - 1;
        for (int i = 0; i < 10; ++i) {
            const std::string n = std::to_string(i);
            const auto weight = info.find("PROB_ON_" + n);
            const int w = weight == info.end() ? 0 : WholeNumber(*weight);
            if (w <= 0) continue;
            StarBoxEvent::Box box{w, {}};
            const auto rewards = info.find("REWARD_ON_" + n);
            const std::string list =
                rewards != info.end() && rewards->is_string() ? rewards->get<std::string>() : "";
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                const std::string pair = list.substr(at, comma - at);
                const size_t colon = pair.find(':');
                if (colon != std::string::npos && colon > 0 && colon + 1 < pair.size())
                    box.rewards.emplace_back(pair.substr(0, colon),
                                             WholeNumber(json(pair.substr(colon + 1))));
                at = comma + 1;
            }
            found.boxes.push_back(std::move(box));
        }
        return found;
    }
    return std::nullopt;
}

// Whether new stars go into the star box: while a configured "STAR_REWARDS" runs; always when
// the configuration has no such event.
bool StarBoxCounts(const Context& c) {
    if (FindStarBoxEvent(c)) return true;
    const auto& config = c.config.config;
    const json& events = config.is_object() && config.contains("events") ? config["events"] : config;
    if (!events.is_array()) return true;
    for (const json& event : events)
        if (event.is_object() && event.value("event_code", json()) == "STAR_REWARDS") return false;
    return true;
}

// The highest score a finish of a stage may report. The game's score counter stops at 999,999
// (StageState::AddScore), so no play reports more. Below that, the stage's own record bounds it:
// a play's score is the groups it clears and the moves it has left, both limited by the stage
// (its board and its move or time limit), and its three-star score is set where good plays of
// that stage land. The game's scripted player makes up to 7.5 times it on the 80 sample stages
// (the most on boss and small-board stages, whose three-star scores are low); fifty times it
// leaves room for a best play's bigger groups, twist doublings and bought continues on top of
// that. A stage the served file does not define keeps the counter's bound.
constexpr std::int64_t kScoreCounterLimit = 999999;
constexpr std::int64_t kThreeStarTimes = 50;

std::int64_t MaxStageScore(const Context& c, int stage) {
    const int threeStar = c.config.decorations.ThreeStarScore(stage);
    if (threeStar <= 0) return kScoreCounterLimit;
    return std::min(kScoreCounterLimit, kThreeStarTimes * threeStar);
}

// Whether a normal stage number is a stage of the map: one the served stage data file lists, or,
// without a file, a chapter's place (15 a chapter from 101) up to the last stage when known.
bool OnTheMap(const Context& c, int stage) {
    const std::set<int>& listed = c.config.decorations.MapStages();
    if (!listed.empty()) return listed.contains(stage);
    if (stage < 101 || stage % 100 < 1 || stage % 100 > 15) return false;
    return c.config.lastStage <= 0 || StageIndex(stage) <= StageIndex(c.config.lastStage);
}

// A stage of the map the player has reached: at or before the head stage.
bool OpenOnTheMap(const Context& c, int stage) {
    return OnTheMap(c, stage) && (c.config.openStages || StageIndex(stage) <= StageIndex(c.user.headStage));
}

}  // namespace

int NextStage(int stage) {
    return stage % 100 >= 15 ? (stage / 100 + 1) * 100 + 1 : stage + 1;
}

// Whether a stage key is a stage of the map: "s" and a stage number up to 99999 (as the store
// counts a star total, Storage::NormalStarSum).
bool IsMapStageKey(const std::string& key) {
    if (key.size() < 2 || key.size() > 6 || key[0] != 's' ||
        key.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    const int stage = std::stoi(key.substr(1));
    return stage >= 1 && stage <= 99999;
}
// The 0-based order of a stage in the stage list (15 stages a chapter from 101).
int StageIndex(int stage) {
    return (stage / 100 - 1) * 15 + stage % 100 - 1;
}

Reply OnPlayGame(Context& c) {
    const std::string mode = Text(c.packet, "mode");
    const int stage = static_cast<int>(Number(c.packet, "stage_number"));
    if (stage <= 0) return Error(c, code::kRequestErr, "no stage");
    if (mode != "N" && mode != "L" && mode != "E")
        return Error(c, code::kRequestErr, "the play mode must be N, L or E");
    // "E" is the event run's mode: its stages are played in it and no other stage is.
    if ((stage > kLastNormalStage) != (mode == "E"))
        return Error(c, code::kRequestErr,
                     mode == "E" ? "mode E names no event stage" : "an event stage needs mode E");
    if (stage > kLastNormalStage) {
        const auto run = OpenEventRun(c);
        if (!run || !Lists(*run, stage))
            return Error(c, code::kStageError, "no open event run lists the stage");
    }
    if (mode == "N" && !OpenOnTheMap(c, stage))
        return Error(c, code::kStageError, "the stage is not open on the map");
    if (mode == "L" && !champions::MayPlay(c.storage, c.user.userId, c.config.lastStage, c.now))
        return Error(c, code::kStageError, "no champions league of the player runs");
    RefillLives(c.user, c.now);
    // No life is taken during an unlimited-lives period.
    const bool lifeFree = LifeFreeLeft(c) > 0;
    if (!lifeFree && c.user.lives <= 0) return Error(c, code::kStartLifeError, "no lives");
    // Start items must be held; a missing one refuses the start and takes nothing.
    auto items = c.storage.Items(c.user.userId);
    const auto startItems = TextList(c.packet, "start_items");
    for (const auto& item : startItems) {
        if (items[item] <= 0) return Error(c, code::kRequestErr, "start item not held");
        --items[item];
    }
    for (const auto& item : std::set<std::string>(startItems.begin(), startItems.end())) {
        c.storage.SetItem(c.user.userId, item, items[item]);
    }
    if (!lifeFree) {
        if (c.user.lives >= kMaxLives) c.user.lifeBase = c.now;
        --c.user.lives;
    }
    c.session.playSession = RandomHex(12);
    c.session.playMode = mode;
    c.session.playStage = stage;
    json body = {{"play_session", c.session.playSession}, {"score_boundary", json::array()}};
    AddWallet(c, body);
    return {"ToC_PLAY_GAME", body};
}

Reply OnFinishGame(Context& c) {
    const std::string playSession = Text(c.packet, "play_session");
    if (playSession.empty() || playSession != c.session.playSession) {
        return Error(c, code::kStageSessionError, "no such play");
    }
    // A result no play can have is refused whole: it changes nothing, the play stays open.
    const std::int64_t reportedScore = Number(c.packet, "score");
    const std::int64_t reportedStar = Number(c.packet, "star");
    if (reportedStar < 0 || reportedStar > 3) return Error(c, code::kStageError, "stars out of range");
    const int stage = c.session.playStage;
    if (reportedScore < 0 || reportedScore > MaxStageScore(c, stage))
        return Error(c, code::kStageError, "score out of range");
    const int score = static_cast<int>(reportedScore);
    const int star = static_cast<int>(reportedStar);
    if (c.session.playMode == "N" && !OpenOnTheMap(c, stage))
        return Error(c, code::kStageError, "the stage is not open on the map");
    const std::string key = StagePrefix(c.session.playMode) + std::to_string(stage);
    StageRow best = c.storage.FindStage(c.user.userId, key).value_or(StageRow{key, 0, 0});
    const int newStars = std::max(0, star - best.star);
    // A stage's first clear earns oranges (a league play's come from its league's milestones);
    // at or past the head stage it also fills the piggy bank while its event runs (a league
    // stage always does).
    const bool firstClear = star > 0 && best.star == 0;
    if (firstClear && c.session.playMode != "L")
        c.user.orange += std::max(0, FixtureInt(c, "clear_oranges", kClearOranges));
    const bool fillsPiggy =
        star > 0 &&
        (c.session.playMode == "L" || (c.session.playMode != "E" && firstClear && stage >= c.user.headStage));
    if (const auto maximum = RunningPiggyMaximum(c); maximum && fillsPiggy) {
        const int coin = c.storage.PiggyCoin(c.user.userId);
        const int add = std::max(0, FixtureInt(c, "piggy_per_clear", kPiggyPerClear));
        c.storage.SetPiggyCoin(c.user.userId, std::max(coin, std::min(*maximum, coin + add)));
    }
    if (c.session.playMode == "N" && stage <= kLastNormalStage)
        seasons::CountStars(c.storage, c.user.userId, stage, newStars, c.now);
    const bool leaguePlay = c.session.playMode == "L";
    if (leaguePlay)
        champions::FinishPlay(c.storage, c.user.userId, stage, star, c.config.lastStage, c.now,
                              [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    best.score = std::max(best.score, score);
    best.star = std::max(best.star, star);
    c.storage.SaveStage(c.user.userId, best);
    const bool eventRewarded = stage > kLastNormalStage && RecordEventFinish(c, stage, star);
    RecordCrownFinish(c, stage, star);
    // The star box fills from the stages of the map and the league plays, not from event stages.
    if (c.session.playMode != "E" && StarBoxCounts(c)) c.user.starBox += newStars;
    c.user.starSum = c.storage.NormalStarSum(c.user.userId);
    if (star > 0) {
        GiveLives(c.user, 1, c.now);
        if (c.session.playMode != "E" && c.session.playMode != "L" && stage == c.user.headStage) {
            c.user.headStage = NextStage(stage);
        }
    }
    c.session.playSession.clear();
    json body = {{"ad_counts", json::object()},
                 {"head_stage", c.user.headStage},
                 {"options", eventRewarded ? json{{"event_reward", "1"}} : json::object()},
                 {"piggy_coin", ReportedPiggyCoin(c)},
                 {"score", best.score},
                 {"star", best.star},
                 {"star_num", c.user.starBox},
                 {"three_support", CrownLevel(c)},
                 {"tournament_grade", seasons::StarRankingOf(c.storage, c.user.userId, c.now).grade},
                 {"tournament_info", json::array()},
                 {"updated_friend_info", json::object()}};
    AddChampionsLeague(c, body, leaguePlay);
    body.erase("league_head_stage");
    AddWallet(c, body);
    return {"ToC_FINISH_GAME", body};
}

Reply OnStageScore(Context& c) {
    const std::string key =
        StagePrefix(Text(c.packet, "mode")) + std::to_string(Number(c.packet, "stage_number"));
    json scores = json::array();
    std::vector<std::pair<int, std::string>> rows;
    std::vector<std::string> players = c.storage.Friends(c.user.userId);
    players.insert(players.begin(), c.user.userId);
    for (const auto& id : players) {
        if (const auto stage = c.storage.FindStage(id, key); stage && stage->score > 0)
            rows.emplace_back(stage->score, id);
    }
    // Best first; equal scores in id order, the player's own first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [score, id] : rows)
        scores.push_back({{"friend_id", id}, {"score", score}});
    json body = {
        {"options", json::object()}, {"score_list", scores}, {"stage_num", Number(c.packet, "stage_number")}};
    AddWallet(c, body);
    return {"ToC_STAGE_SCORE", body};
}

Reply OnUseItem(Context& c) {
    const std::string itemCode = Text(c.packet, "item_code");
    const int amount = static_cast<int>(std::max<std::int64_t>(1, Number(c.packet, "amount")));
    const auto items = c.storage.Items(c.user.userId);
    const auto it = items.find(itemCode);
    const bool inPlay =
        !c.session.playSession.empty() && Text(c.packet, "play_session") == c.session.playSession;
    int flag = 2;
    if (inPlay && it != items.end() && it->second >= amount) {
        c.storage.SetItem(c.user.userId, itemCode, it->second - amount);
        flag = 1;
    }
    json body = {{"options", json::object()}, {"use_flag", flag}};
    AddWallet(c, body);
    return {"ToC_USE_ITEM", body};
}

Reply OnRewardStarBox(Context& c) {
    int result = 0;
    const std::optional<StarBoxEvent> event = FindStarBoxEvent(c);
    if (!event) {
        // Without a configured event: three boxes of 5, 10 and 15 free rubies in turn.
        if (c.user.starBox >= kStarBoxStars) {
            c.user.starBox -= kStarBoxStars;
            result = c.user.starBoxPicks % 3 + 1;
            ++c.user.starBoxPicks;
            c.user.freeRuby += 5 * result;
        }
    } else if (event->required > 0 && !event->boxes.empty() && c.user.starBox >= event->required &&
               StageIndex(c.user.headStage) >= event->startIndex) {
        // One box by its weight; its rewards are granted and the stars it asked for are used up.
        int total = 0;
        for (const StarBoxEvent::Box& box : event->boxes)
            total += box.weight;
        int roll = RandomBelow(total);
        size_t picked = 0;
        while (roll >= event->boxes[picked].weight) {
            roll -= event->boxes[picked].weight;
            ++picked;
        }
        for (const auto& [itemCode, amount] : event->boxes[picked].rewards)
            Grant(c, itemCode, amount);
        c.user.starBox -= event->required;
        ++c.user.starBoxPicks;
        result = static_cast<int>(picked) + 1;
    }
    json body = {{"result", result}, {"star_num", c.user.starBox}};
    AddWallet(c, body);
    return {"ToC_REWARD_STARBOX", body};
}

}  // namespace devserver::rules
