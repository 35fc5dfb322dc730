#pragma once

#include <map>

#include "board/CandyRemoveCountState.h"

// The live state of one phase of the stage being played: the phase's removal counters and
// score (the counters its phase goal reads), the pieces it started with (the base of its
// removal percentage), the tally of pieces chosen by a generator but not yet on the board, and
// the boosters used in it. The stage controller makes one per phase for every game; the grid of
// pieces and the enabled window of columns are built on it by the stage controller.
class PhaseState : public CandyRemoveCountState {
public:
    PhaseState() = default;

    // The base reset, then the phase's piece count, the temporary tally and the booster count
    // to 0.
    void Init() override;

    // Adds to the phase score, which stays within 0 and 999999.
    void AddScore(int addedScore) { _score = CapScore(_score, addedScore); }

    // The pieces counted when the phase was built.
    void SetPhaseCandyCount(int count) { _phaseCandyCount = count; }
    int GetPhaseCandyCount() const { return _phaseCandyCount; }
    // Counted removals × 100 / phase pieces, truncated; 0 when the phase has no pieces.
    int GetRemovedPercent() const {
        return static_cast<int>(PercentOf(_removedCandyCount, _phaseCandyCount));
    }
    // Uncounted removals × 100 / phase pieces; 0 when the phase has no pieces.
    float GetRemovedUnCountPercent() const { return PercentOf(_removedCandyUnCount, _phaseCandyCount); }

    // Pieces of a mission key a generator has chosen in its current pass but not yet placed.
    void RecordTempUsingCandyCount(int candyType) { Add(_tempUsingCandyCountMap, candyType, 1); }
    int GetTempUsingCandyCount(int candyType) const;
    void ClearTempUsingCandyCount() { _tempUsingCandyCountMap.clear(); }

    void AddUsingStageItemCount(int count) { _usingStageItemCount += count; }
    int GetUsingStageItemCount() const { return _usingStageItemCount; }

private:
    int _phaseCandyCount = 0;
    std::map<int, int> _tempUsingCandyCountMap;
    int _usingStageItemCount = 0;
};
