#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "board/CandyRemoveCountState.h"

class StageInfo;

// The live counters of the stage being played, held by the stage controller for the whole
// stage and reset (Init) for every game: the removal counters, and the score, the turns used,
// extra turns, the seconds of play, the boss's damage and attack charge, the totals the
// percentages and the dice goal compare with, and the turn observer.
//
// What it needs of the stage definition (the three grade scores and the boss's maximum hit
// points) is copied in by SetStageInfo and kept across Init. The mission panel, the boss display
// and the move counter are reached through the observers the in-game interface sets; unset
// observers are skipped.
class StageState : public CandyRemoveCountState {
public:
    StageState() = default;

    // The base reset, then score, turns, time, totals and boss numbers to 0 and the success flag
    // to false. Observers and the copied definition values stay.
    void Init() override;

    // Takes the grade scores and the boss's maximum hit points of the stage to play.
    void SetStageInfo(const StageInfo& info);
    void SetStageInfo(std::vector<int> gradeScores, int bossMaxHp);
    const std::vector<int>& GetGradeScoreVec() const { return _gradeScoreVec; }
    int GetBossMaxHp() const { return _bossMaxHp; }

    // Adds to the score, which stays within 0 and 999999; broadcasts "RefreshScore".
    void AddScore(int score);
    // The stars of the current score.
    int GetScoreStarNum() const { return ScoreStarNum(_score, _gradeScoreVec); }
    // The stars a score earns against grade scores stored highest first: 3 from the first
    // reached, 2 from the second, 1 from the third; 0 below all three. Entries past the third
    // earn nothing.
    static int ScoreStarNum(int score, const std::vector<int>& gradeScores);

    // The move counter's observer, called after every change of the turns or extra turns.
    void SetObserverAddTurnUI(std::function<void()> obs) { _observerAddTurn = std::move(obs); }
    // The mission panel's refresh of its goal counts, and the boss display's refresh.
    void SetObserverRefreshMission(std::function<void()> obs) { _observerRefreshMission = std::move(obs); }
    void SetObserverRefreshGameMode(std::function<void()> obs) { _observerRefreshGameMode = std::move(obs); }

    void AddTurn(int turn);
    int GetTurn() const { return _turn; }
    void AddExtraTurn(int extraTurn);
    int GetExtraTurn() const { return _extraTurn; }

    // Seconds of play, fed by the stage controller while the stage is played. Kept in whole
    // microseconds like the engine clock, so the fixed frame step never drifts; a delta that is
    // not a finite positive number changes nothing.
    void AddTime(float delta);
    // Extra seconds granted; an amount that is not a finite positive number changes nothing.
    void AddExtraTime(float extraTime);
    float GetTime() const { return _time; }
    float GetExtraTime() const { return _extraTime; }

    void SetSuccess(bool isSuccess) { _isSuccess = isSuccess; }
    bool IsSuccess() const { return _isSuccess; }
    // The pieces of all phases counted at build: the base of the stage's removal percentage.
    void SetTotalCandyCount(int count) { _totalCandyCount = count; }
    int GetTotalCandyCount() const { return _totalCandyCount; }
    void SetTotalDiceCount(int count) { _totalDiceCount = count; }
    int GetTotalDiceCount() const { return _totalDiceCount; }
    // Counted removals × 100 / total pieces, truncated; 0 when the total is 0 or less.
    int GetRemovedPercent() const {
        return static_cast<int>(PercentOf(_removedCandyCount, _totalCandyCount));
    }
    // Uncounted removals × 100 / total pieces; 0 when the total is 0 or less.
    float GetRemovedUnCountPercent() const { return PercentOf(_removedCandyUnCount, _totalCandyCount); }

    // The boss's maximum hit points less the damage, never below 0.
    float GetBossHp() const;
    // GetBossHp over the maximum, 0 to 1; 0 when the stage has no boss hit points.
    float GetBossHpPercent() const;
    float GetDamage() const { return _bossDamaged; }
    void BeDamageBoss(float damage) { _bossDamaged += damage; }
    void SetDamageBoss(float damage) { _bossDamaged = damage; }
    int GetAttackCharge() const { return _bossAttackCharge; }
    void AddAttackCharge();
    void RestoreAttackCharge();

    void RefreshMissionInfo() const;
    void RefreshGameModeInfo() const;

    // The base counting, then a refresh of the mission panel (always, or when uiUpdate is set).
    void RecordRemovedCandyCountForUI(CandyType candyType, ColorType colorType, int count) override;
    void RecordAddViewBadBlock(int count, bool uiUpdate) override;
    void RecordRemoveViewBadBlock(int count, bool uiUpdate) override;
    void RecordAddViewIce(int count, bool uiUpdate) override;
    void RecordRemovedViewIce(int count) override;
    void RecordRemoveIce(int count) override;

private:
    int _turn = 0;
    int _extraTurn = 0;
    // Always _timeMicros in seconds.
    float _time = 0.0f;
    int64_t _timeMicros = 0;
    float _extraTime = 0.0f;
    bool _isSuccess = false;
    int _totalCandyCount = 0;
    int _totalDiceCount = 0;
    float _bossDamaged = 0.0f;
    int _bossAttackCharge = 0;
    std::function<void()> _observerAddTurn;
    std::function<void()> _observerRefreshMission;
    std::function<void()> _observerRefreshGameMode;
    std::vector<int> _gradeScoreVec;
    int _bossMaxHp = 0;
};
