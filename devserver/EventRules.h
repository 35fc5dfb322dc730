#pragma once

// Decorations and events: the events sent while they run, the event run and the crown, the
// piggy bank's state, ads, and the decorations a player holds and wears.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DecorationCatalogue.h"
#include "devserver/RuleContext.h"

namespace devserver::rules {

// Whether an event's "PREIOD" ("start~end", UTC) runs at `now`.
bool PeriodRuns(const nlohmann::json& info, std::int64_t now);
// The events sent now: the configuration's (timed ones only while they run) with the league
// seasons in force.
nlohmann::json Events(const Context& c);
// Whether the configuration's event of a code is sent now.
bool EventRuns(const Context& c, const std::string& code);
// The lady-bug crown level the player is told: 0 to 3 while "THREE_SUPPORT" runs, else 0.
int CrownLevel(Context& c);
// The piggy-bank event of the configuration while its period ("PREIOD" "start~end") runs: its
// maximum (MAX_STACK_COIN); none when there is no such event or it is not running.
std::optional<int> RunningPiggyMaximum(const Context& c);
int ReportedPiggyCoin(Context& c);

// The event run ("EVENT_STAGE") open now: its stages ("STAGE1" to "STAGE5", in slot order), its
// reward lines ("REWARD", "CODE:amount,...") and the name its attempts are kept under (its period
// and stages, so a new run starts afresh).
struct EventRunInfo {
    std::string name;
    std::vector<int> stages;
    std::vector<std::pair<std::string, int>> rewards;
};
std::optional<EventRunInfo> OpenEventRun(const Context& c);
bool Lists(const EventRunInfo& run, int stage);
// While the crown event runs and the head stage has reached its "MIN_STAGE", each clear of the
// head stage raises the crown one level (to 3) and a failed head stage takes it back to 0.
void RecordCrownFinish(Context& c, int stage, int star);
// An event stage's finish: a clear joins the attempt's clears, a failure empties them; the fifth
// distinct clear grants the run's reward, once per run. True when it was granted now.
bool RecordEventFinish(Context& c, int stage, int star);

// A new player holds and wears the first decoration of layers 0 (the bus) and 1 on plate 0.
void GiveStarterDecorations(Storage& storage, const DecorationCatalogue& decorations,
                            const std::string& userId);
void GiveStarterDecorations(Context& c, const std::string& userId);

Reply OnEventInfo(Context& c);
Reply OnNoticeBoard(Context& c);
Reply OnStartAd(Context& c);
Reply OnEndAd(Context& c);
Reply OnGetDeco(Context& c);
Reply OnEquipDeco(Context& c);

}  // namespace devserver::rules
