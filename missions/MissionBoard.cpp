/*
 * Keeps the one shared pointer to the board that goals and limits ask by default.
 */
#include "missions/MissionBoard.h"

#include "missions/FinishInfo.h"

MissionBoard::~MissionBoard() {
    // Destroying a board that is not current leaves the current one in place.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

MissionBoard*& MissionBoard::CurrentSlot() {
    static MissionBoard* current = nullptr;
    return current;
}

MissionBoard* MissionBoard::Current() {
    return CurrentSlot();
}

void MissionBoard::SetCurrent(MissionBoard* board) {
    CurrentSlot() = board;
}

bool MissionBoard::IsReservedFinishGame() const {
    return GetReservedFinishGame() != ReservedFinishType::FinishNone;
}
