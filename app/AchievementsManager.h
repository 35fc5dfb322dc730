#pragma once

#include <map>
#include <string>
#include <vector>

struct StageProcess;

// The achievements of the game-services platform, checked after every stage result. This build
// has no platform connection, so the checks read the player's progress and report nothing; a
// platform connection goes where each check stands. Owned by the app service object.
class AchievementsManager {
public:
    // What the checks found, for the platform connection to report (and for tests).
    struct Progress {
        // The most stages first cleared within 12 and within 24 hours of the reference clear.
        int clearsWithin12h = 0;
        int clearsWithin24h = 0;
        int clearedStages = 0;
        int threeStarStages = 0;
        int stars = 0;
    };

    bool isLoadedAchievements = false;
    std::map<std::string, bool> _unLockAchievementDic;

    void InitGameCenter();
    // CheckTimeAttack, CheckClearLevel, CheckThreeStarClaer and CheckClearStar, in this order.
    void CheckAllAchievements();
    void CheckTimeAttack();
    void CheckClearLevel();
    void CheckThreeStarClaer();
    void CheckClearStar();
    void ShowGameCenterAchieve() {}
    void IncrementAchievementById(const std::string&, int, int) {}
    void ResetAchievements() {}

    const Progress& lastProgress() const { return _progress; }
    int checkCount() const { return _checkCount; }

    // Of the sorted progress list: the first-clear count, among the `window` entries up to the
    // reference (the last entry whose first clear ended in a year after 2016), of the entries
    // whose first clear started in a year after 2016 and within `hours` before the reference's
    // first clear ended, counted from the first such entry to the reference.
    static int ClearsWithin(const std::vector<StageProcess>& sorted, int window, int hours);

private:
    Progress _progress;
    int _checkCount = 0;
};
