#pragma once

#include <string>
#include <vector>

#include "engine/scene/Math.h"

// Rows of the smaller tuning tables.

// A locked world-map area and the animation it shows.
struct AreaData {
    int areaNum = 0;
    int bLock = 0;
    std::string aniName;

    bool operator==(const AreaData&) const = default;
};

// A loading picture with its draw weight and background colour (components 0 to 255 in the
// file, 0 to 1 here; opaque black unless the row gives three).
struct LoadingData {
    std::string imageName;
    int loadingWeight = 0;
    engine::Color backgroundColor = engine::Color::Black();

    bool operator==(const LoadingData&) const = default;
};

// One how-to-play page.
struct HowToPlayInfo {
    int index = 0;
    std::string title;
    int unlock_stage = 0;
    std::string comment;
    std::string animation;

    bool operator==(const HowToPlayInfo&) const = default;
};

// The how-to-play pages of a stage.
struct HowToPlayList {
    std::vector<int> numbers;

    bool operator==(const HowToPlayList&) const = default;
};

// One decoration of the catalogue.
struct DecorationTableData {
    std::string decoId;
    int layer = 0;
    std::string fileName;
    bool flipX = false;
    int purchaseType = 0;
    int purchaseCount = 0;
    int depth = 0;
    int openStage = 0;
    int sortOrder = 0;
    float uiScale = 0.0f;
    float uiPosX = 0.0f;
    float uiPosY = 0.0f;

    bool operator==(const DecorationTableData&) const = default;
};
