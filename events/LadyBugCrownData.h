#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/UtcDateTime.h"
#include "net/Payloads.h"

// The lady-bug crown: while the event "THREE_SUPPORT" runs, the server keeps a crown level of 0
// to 3 that applies to the player's head stage while it is not yet cleared.
class LadyBugCrownData {
public:
    // What the holder needs of the leagues, the player and the stage progress. Unplugged: not in
    // the champions league, head stage 101, and no stage has progress.
    struct Hooks {
        // The champions-league stage mode is on (ChampionsLeagueData.GetChampionsIngameMode).
        std::function<bool()> isChampionsIngameMode;
        // PlayerData.headStage.
        std::function<int()> headStage;
        // The recorded score of a stage (StageProcessData.GetStageProcess), none without progress.
        std::function<std::optional<int>(int stageNum)> stageScore;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    UtcDateTime startTime;
    UtcDateTime endTime;

    // Reads a "THREE_SUPPORT" event: the period ("PREIOD"; zero dates without it) and, when
    // present, "MIN_STAGE" (an integer; text that is not one reads as 0).
    void SetEventData(const P_EventInfo& info);
    // Keeps the current level as the backup, then takes the new one.
    void SetCorwnLevel(int level);
    void SetBackupCorwnLevel(int level) { _backupCrownLevel = level; }
    int GetBackupCrownLeve() const { return _backupCrownLevel; }
    // 0 once the period has no time left; otherwise the level last received (-1 before any).
    int GetCrownLevel() const;
    // Whole seconds to endTime, never below 0.
    int64_t leftTime() const;
    // The 1-based position in the stage list of the first stage that shows the icon.
    int GetOpenStageSequence() const { return _openStageSequence; }
    // The crown applies to the stage: a level above 0 and, outside the champions league, the stage
    // is the head stage and has no progress or a score of 0.
    bool IsCurrStageLadyBug(int stageNum) const;

private:
    int _openStageSequence = 0;
    int _crownLevel = -1;
    int _backupCrownLevel = -1;
};
