#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "missions/FinishInfo.h"

// The finish report of a played stage, as it goes to the game server.
struct StageFinishReport {
    bool success = false;
    std::string gameLog;
    int stageNumber = 0;
    int score = 0;
    // 1 to 3 on success; 0 on failure, -1 when the player gave up (a failed shuffle).
    int stars = 0;
    std::map<std::string, std::string> options;
};

// What the stage popup is to show at the end of a game.
struct StageResultShow {
    bool success = false;
    // The stage popup in start mode for stageNumber (a retry), not a result.
    bool startMode = false;
    int stageNumber = 0;
    bool championsMode = false;
    // The stage goal's kind, shown as the unmet goal of a failure.
    Clear1Tag failedGoal = Clear1Tag::COMPLETE1_NONE;
};

// The first-clear analytics event of a stage.
struct StageClearEvent {
    int stageNumber = 0;
    // The stage's place in the stage list, from 0.
    int stageSequence = 0;
    // The stage was the champions league's.
    bool championsLeague = false;
    int score = 0;
    int stars = 0;
    int continueCount = 0;
    int boostersUsed = 0;
    int boostersOwned = 0;
};

// Where the stage controller sends the end of a game: the finish report, the first-clear event
// and the stage popup with the result. The default goes through the request layer and the view
// manager; headless runs and tests plug in a recording reporter.
class StageResultReporter {
public:
    using ReplyCallback = std::function<void(const std::string& packetName, const std::string& result)>;

    StageResultReporter() = default;
    StageResultReporter(const StageResultReporter&) = delete;
    StageResultReporter& operator=(const StageResultReporter&) = delete;
    virtual ~StageResultReporter() = default;

    // Sends the report. True when it was sent and its reply will come through `reply` (perhaps
    // at once); false when nothing was sent, and the controller shows the result at once.
    virtual bool SendFinishGame(const StageFinishReport& report, ReplyCallback reply) = 0;
    virtual void SendFirstClear(const StageClearEvent& event) = 0;
    virtual void ShowResult(const StageResultShow& show) = 0;

    // The reporter used when none is plugged in: the request layer.
    static StageResultReporter& Default();
};

// Sends the report as ToS_FINISH_GAME through the request layer (which first records the
// result in the client state) and shows the stage popup through the view manager.
class NetworkStageResultReporter : public StageResultReporter {
public:
    bool SendFinishGame(const StageFinishReport& report, ReplyCallback reply) override;
    void SendFirstClear(const StageClearEvent& event) override;
    void ShowResult(const StageResultShow& show) override;

    // The stage popup of a result, or in start mode for a retry, through the view manager.
    static void ShowStagePopup(const StageResultShow& show);
};

// Keeps everything it is given. With a scripted reply it answers every report with it at once,
// as a server would; without one it sends nothing (the single-stage runs).
class RecordingStageResultReporter : public StageResultReporter {
public:
    bool SendFinishGame(const StageFinishReport& report, ReplyCallback reply) override;
    void SendFirstClear(const StageClearEvent& event) override;
    void ShowResult(const StageResultShow& show) override;

    // The reply (packet name, reply text) to answer reports with; nullopt: send nothing.
    std::optional<std::pair<std::string, std::string>> scriptedReply;
    // Without a scripted reply, everything also goes on to this reporter (a run through the
    // server); null: nothing is sent.
    StageResultReporter* forwardTo = nullptr;

    std::vector<StageFinishReport> reports;
    std::vector<StageClearEvent> firstClears;
    std::vector<StageResultShow> shows;
};
