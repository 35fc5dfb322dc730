#pragma once

#include <map>

#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

// Counts of removed pieces by mission key (piece kind plus colour: 113 is a red plain candy, a
// piece without colour counts under its kind), the counts the mission panel shows, pieces lost
// without counting, the counts of the current turn, and the bad blocks and iced pieces now on
// the board. Base of the stage's counters (StageState) and of each phase's (PhaseState); every
// counted removal is recorded on both. Keys never recorded read as 0.
class CandyRemoveCountState {
public:
    // The highest score a stage or phase can hold.
    static constexpr int kMaxScore = 999999;

    CandyRemoveCountState() { CandyRemoveCountState::Init(); }
    virtual ~CandyRemoveCountState() = default;

    // Everything back to 0: the counted map holds the plain kinds 110 to 116 and the special
    // kinds 54, 55, 59, 56, 57, 58, 50, 62, 140 at 0; the panel, lost and turn maps hold 111 to
    // 116 at 0; the eaten map is empty.
    virtual void Init();

    // A counted removal of count pieces: under kind + colour, and for a coloured piece also under
    // the kind alone (so 110 counts every plain candy); raises the total and the turn's counts.
    void RecordRemovedCandyCount(CandyType candyType, ColorType colorType, int count);
    // A piece that reached the mission panel (or was removed without a flight): the panel's
    // counts, under kind + colour and for a coloured piece also under the kind alone.
    virtual void RecordRemovedCandyCountForUI(CandyType candyType, ColorType colorType, int count);
    // Adds count to the turn's map under kind + colour and to the panel's running total.
    virtual void RecordTurnRemovedCandyCountMap(CandyType candyType, ColorType colorType, int count);
    void ClearTurnRemovedCandyCountMap() { _turnRemovedCandyCountMap.clear(); }
    // A piece removed without counting; key is a mission key. A lost twice block (10) also
    // counts for the turn.
    void RecordRemovedCandyUnCount(CandyType candyType);
    // Folds every lost piece into the counted and panel counts and empties the lost counts;
    // broadcasts "RefreshPercentOrder".
    void ConvertAllRemovedUnCountToRemovedCount();
    // Pieces added back to the board (a group that became a special): lowers the total only.
    void RecordAddCandyCount(CandyType candyType, ColorType colorType, int count);

    // The pieces of a key eaten this turn: set (not added); nothing for a key below 1.
    void RecordTrunEatCount(CandyType type, ColorType colorType, int count);
    void ClearTrunEatCount() { _trunEatCount.clear(); }
    int GetTrunEatCount(CandyType type, ColorType colorType) const;

    int GetRemovedCandyCount() const { return _removedCandyCount; }
    // candyType is a mission key here and below.
    int GetRemovedCandyCount(CandyType candyType) const { return Read(_removedCandyCountMap, candyType); }
    int GetRemovedCandyCountForUI() const { return _removedCandyCountForUI; }
    int GetRemovedCandyCountForUI(CandyType candyType) const {
        return Read(_removedCandyCountMapForUI, candyType);
    }
    int GetRemovedCandyUnCount() const { return _removedCandyUnCount; }
    int GetRemovedCandyUnCount(CandyType candyType) const { return Read(_removedCandyUnCountMap, candyType); }
    const std::map<int, int>& GetRemovedCandyCountMap() const { return _removedCandyCountMap; }
    const std::map<int, int>& GetRemovedCandyCountMapForUI() const { return _removedCandyCountMapForUI; }
    const std::map<int, int>& GetRemovedCandyUnCountMap() const { return _removedCandyUnCountMap; }
    const std::map<int, int>& GetTurnRemovedCandyCountMap() const { return _turnRemovedCandyCountMap; }

    // Bad blocks and iced pieces now on the board follow pieces, not layers; they never go
    // below 0. uiUpdate asks the stage counters to refresh the mission panel.
    virtual void RecordAddViewBadBlock(int count, bool uiUpdate);
    virtual void RecordRemoveViewBadBlock(int count, bool uiUpdate);
    virtual void RecordAddViewIce(int count, bool uiUpdate);
    virtual void RecordRemovedViewIce(int count);
    // Pieces freed from their ice.
    virtual void RecordRemoveIce(int count);
    int GetViewBadBlockCount() const { return _badBlockViewCount; }
    int GetViewIceCount() const { return _iceViewCount; }
    int GetRemoveIceCount() const { return _iceRemoveCount; }

    int GetScore() const { return _score; }

protected:
    static int Read(const std::map<int, int>& map, CandyType key);
    static void Add(std::map<int, int>& map, int key, int count) { map[key] += count; }
    // score + added, within 0 and kMaxScore.
    static int CapScore(int score, int added);
    // count × 100 / total in single precision; 0 when total is 0 or less.
    static float PercentOf(int count, int total);

    int _score = 0;
    int _badBlockViewCount = 0;
    int _iceViewCount = 0;
    int _iceRemoveCount = 0;
    int _removedCandyCount = 0;
    std::map<int, int> _removedCandyCountMap;
    int _removedCandyCountForUI = 0;
    std::map<int, int> _removedCandyCountMapForUI;
    int _removedCandyUnCount = 0;
    std::map<int, int> _removedCandyUnCountMap;
    std::map<int, int> _turnRemovedCandyCountMap;
    std::map<int, int> _trunEatCount;
};
