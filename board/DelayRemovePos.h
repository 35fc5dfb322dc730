#pragma once

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class Candy;

// One delayed removal: a cell to hit (or a piece to remove) once its due time has come. Queued
// with StageManager::AddDelayRemoveVec, worked off by the delayed-removal routine.
struct DelayRemovePos {
    // Sequence number given when queued (the controller's _deleteCandyIndex, from 0).
    int _UID = 0;
    // Index of the piece whose activation queued the record; passed on as the hit's origin.
    int _linkCandyIndex = -1;
    int _removeRow = -1;
    int _removeColumn = -1;
    // A piece to remove instead of looking at the cell (may be empty).
    engine::Ref<Candy> _candy;
    // The delay in seconds when handed in; from queueing on, the due time on the game clock.
    float _time = 0.0f;
    // Local centre of the cell.
    engine::Vector3 _localPos;
    // Remove _candy outright instead of hitting it.
    bool _unconditionalDelete = false;
    bool _deleteSound = true;
    bool _lowQualityRemoveEffect = true;
    // The board index _candy had when queued: pooled pieces are reused, so a handle that is
    // still alive may name another piece by the due time.
    int _candyIndex = -1;

    // Records are told apart by their sequence number.
    bool operator==(const DelayRemovePos& other) const { return _UID == other._UID; }
};
