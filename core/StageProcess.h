#pragma once

#include <optional>

#include "core/UtcDateTime.h"

// One normal stage's result: best score and stars, wins and losses, keyed in the stage progress
// by the stage number as decimal text.
struct StageProcess {
    // Chapter × 100 + position.
    int stageNum = 0;
    int score = 0;
    // 0 to 3.
    int star = 0;
    // 1 for every stage the server's list reports, plus each local win since.
    int successCount = 0;
    // Losses; the board engine picks the stage's sub-stage variant by it.
    int failCount = 0;
    int usingTurn = 0;
    int usingTime = 0;
    // Losses since the last win.
    int continuityFailCount = 0;
    // When the game that first advanced the player past this stage was started and recorded.
    std::optional<UtcDateTime> firstClearStartTime;
    std::optional<UtcDateTime> firstClearEndTime;

    bool operator==(const StageProcess&) const = default;
};
