#pragma once

// One event stage cleared in the current attempt; stageIndex is its position in the progress list.
struct EventStageProcess {
    int stageNum = 0;
    int stageIndex = 0;
    int score = 0;
    int star = 0;

    bool operator==(const EventStageProcess&) const = default;
};
