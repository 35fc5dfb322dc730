/*
 * Keeps the running numbers of one game and tells the interface when they change. Mutators store
 * the new value first and notify afterwards, because the observers take no arguments and have to
 * read the state back. Copied stage limits feed the star and boss calculations.
 */
#include "board/StageState.h"

#include <algorithm>
#include <cmath>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "board/StageInfo.h"

namespace {

// The star count of each grade score, in stored order.
constexpr int kGradeStars = 3;

}  // namespace

void StageState::Init() {
    // The score is inherited and not listed below, so its reset is left to this base call.
    CandyRemoveCountState::Init();
    _turn = 0;
    _extraTurn = 0;
    _time = 0.0f;
    _timeMicros = 0;
    _extraTime = 0.0f;
    _isSuccess = false;
    _totalCandyCount = 0;
    _totalDiceCount = 0;
    _bossDamaged = 0.0f;
    _bossAttackCharge = 0;
}

void StageState::SetStageInfo(const StageInfo& info) {
    SetStageInfo(info.GetGradeScoreVec(), info.GetBossMaxHp());
}

void StageState::SetStageInfo(std::vector<int> gradeScores, int bossMaxHp) {
    // The vector arrives by value and is moved in, so the state owns its grades independently of
    // the StageInfo.
    _gradeScoreVec = std::move(gradeScores);
    _bossMaxHp = bossMaxHp;
}

void StageState::AddScore(int score) {
    _score = CapScore(_score, score);
    Messenger::Broadcast(MessengerEvent::RefreshScore);
}

int StageState::ScoreStarNum(int score, const std::vector<int>& gradeScores) {
    const int grades = std::min(static_cast<int>(gradeScores.size()), kGradeStars);
    for (int k = 0; k < grades; ++k) {
        // The first match wins, which is why the order must be highest first. With grades 9000,
        // 6000, 3000 a score of 6500 misses the first, reaches the second and returns 3 - 1 = 2.
        // An empty list gives 0.
        if (gradeScores[k] <= score) return kGradeStars - k;
    }
    return 0;
}

void StageState::AddTurn(int turn) {
    // No range check is made: a negative amount lowers the count, and even 0 notifies the
    // observer.
    _turn += turn;
    if (_observerAddTurn) _observerAddTurn();
}

void StageState::AddExtraTurn(int extraTurn) {
    _extraTurn += extraTurn;
    if (_observerAddTurn) _observerAddTurn();
}

void StageState::AddTime(float delta) {
    if (!std::isfinite(delta) || delta <= 0.0f) return;
    // Each delta is rounded to whole microseconds, so a 1/60 s frame adds 16667 and three frames
    // make 50001. The float is derived anew from that integer total, so float additions do not
    // pile up error.
    _timeMicros += std::llround(static_cast<double>(delta) * 1e6);
    _time = static_cast<float>(static_cast<double>(_timeMicros) / 1e6);
}

void StageState::AddExtraTime(float extraTime) {
    if (!std::isfinite(extraTime) || extraTime <= 0.0f) return;
    _extraTime += extraTime;
}

float StageState::GetBossHp() const {
    // Damage may exceed the maximum: 100 hit points with 130 damage would be -30 and is reported
    // as 0.
    return std::max(static_cast<float>(_bossMaxHp) - _bossDamaged, 0.0f);
}

float StageState::GetBossHpPercent() const {
    // Guards the division below. The result is a fraction: 200 hit points with 50 damage give 150
    // / 200 = 0.75.
    if (_bossMaxHp <= 0) return 0.0f;
    return GetBossHp() / static_cast<float>(_bossMaxHp);
}

void StageState::AddAttackCharge() {
    ++_bossAttackCharge;
    RefreshGameModeInfo();
}

void StageState::RestoreAttackCharge() {
    _bossAttackCharge = 0;
    RefreshGameModeInfo();
}

void StageState::RefreshMissionInfo() const {
    if (_observerRefreshMission) _observerRefreshMission();
}

void StageState::RefreshGameModeInfo() const {
    if (_observerRefreshGameMode) _observerRefreshGameMode();
}

void StageState::RecordRemovedCandyCountForUI(CandyType candyType, ColorType colorType, int count) {
    CandyRemoveCountState::RecordRemovedCandyCountForUI(candyType, colorType, count);
    RefreshMissionInfo();
}

void StageState::RecordAddViewBadBlock(int count, bool uiUpdate) {
    CandyRemoveCountState::RecordAddViewBadBlock(count, uiUpdate);
    // With uiUpdate false the count still changes, but the panel is not told until a later
    // refresh.
    if (uiUpdate) RefreshMissionInfo();
}

void StageState::RecordRemoveViewBadBlock(int count, bool uiUpdate) {
    CandyRemoveCountState::RecordRemoveViewBadBlock(count, uiUpdate);
    if (uiUpdate) RefreshMissionInfo();
}

void StageState::RecordAddViewIce(int count, bool uiUpdate) {
    CandyRemoveCountState::RecordAddViewIce(count, uiUpdate);
    if (uiUpdate) RefreshMissionInfo();
}

void StageState::RecordRemovedViewIce(int count) {
    CandyRemoveCountState::RecordRemovedViewIce(count);
    RefreshMissionInfo();
}

void StageState::RecordRemoveIce(int count) {
    CandyRemoveCountState::RecordRemoveIce(count);
    RefreshMissionInfo();
}
