#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

// The HUD's move counter. It follows the turns of the stage (it is the stage counters' turn
// observer) and adds the extra moves of a continue or of the ladybug start item one by one;
// when all are in it returns the stage from WaitForMissionItem to Started, or in
// StartItemDirection ends the ladybug's entry.
class IngameFrontLimitNode : public engine::Component {
public:
    // Seconds between two extra moves coming in.
    static constexpr float kExtraMoveInterval = 0.1f;

    // Registers the turn check as the stage counters' turn observer and shows the moves left.
    void Init();
    void OnDestroy() override;
    // Replays the counter's attention animation (counted; there is nothing to draw yet).
    void StartDirection() { ++_directionCount; }
    // With false ends the looping effect shown while moves are converted; true does nothing.
    void PlayEffectScoreCountLool(bool play) {
        if (!play) _isScoreCountLoop = false;
    }
    // Adds count extra moves to the stage, one every kExtraMoveInterval seconds.
    void AddExtraMoves(int count);
    bool IsAddingMoves() const { return _pendingMoves > 0; }

    // The moves left as last shown.
    int shownRemain() const { return _shownRemain; }
    int directionCount() const { return _directionCount; }

private:
    void RefreshTurn();
    void AddOneMove();

    int _shownRemain = 0;
    int _directionCount = 0;
    int _pendingMoves = 0;
    bool _isScoreCountLoop = false;
    bool _observing = false;
};
