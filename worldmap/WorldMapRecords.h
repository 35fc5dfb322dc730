#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

// The records of the world-map layout (WorldMapSetting). Positions, widths, offsets and the
// radius are map units (UI units of the 640 x 1136 design screen); colours are r, g, b, a in 0..1;
// angles are degrees.

// One chapter's layout. The numbers name art through WorldMapUtil's rules.
struct ChapterData {
    std::string eventKey;   // league layouts only: "Normal" or a skin event's code
    int mainBgId = 0;       // index into the main backgrounds
    int groundId = 0;       // ground sprite and ground-decoration asset; 100 is the league ground
    int frontId = 0;        // front animation; 100 is the league front
    int stageTypeId = 0;    // index into the stage layouts, and the path-line template's number
    int stageIconId = 0;    // stage-node look
    int stageNumberId = 0;  // stage-number digit style
    int stageEffectId = 0;  // the chapter's stage-opening effect

    bool operator==(const ChapterData&) const = default;
};

// One skeletal animation of a main background or a front.
struct WorldMapSpineInfo {
    enum class Type : int { Sky = 0, Ground = 1, Front = 2 };
    enum class Anchor : int {
        Bottom = 0,
        BottomLeft = 1,
        BottomRight = 2,
        Left = 3,
        Right = 4,
        Top = 5,
        TopLeft = 6,
        TopRight = 7,
        Center = 8,
    };

    std::string spineName;
    Type type = Type::Sky;
    Anchor anchor = Anchor::Bottom;
    engine::Vector2 position;
    int sortingOrder = 0;

    bool operator==(const WorldMapSpineInfo&) const = default;
};

// One sprite of a background (drawn only by the authoring preview) or a chapter's ground.
struct WorldMapSpriteInfo {
    std::string assetName;
    std::string spriteName;
    engine::Vector2 position;
    int sortingOrder = 0;

    bool operator==(const WorldMapSpriteInfo&) const = default;
};

// One main background: animations, effects and the three sky colours.
struct MainBgData {
    struct EffectInfo {
        std::string assetName;  // empty: no effect
        engine::Vector2 position;
        int sortingOrder = 0;
        WorldMapSpineInfo::Anchor anchor = WorldMapSpineInfo::Anchor::Bottom;

        bool operator==(const EffectInfo&) const = default;
    };

    std::vector<WorldMapSpineInfo> spineList;
    std::vector<WorldMapSpriteInfo> sprietList;
    std::vector<EffectInfo> effectsList;
    engine::Color startColor;
    engine::Color middleColor;
    engine::Color endColor;
    bool isChams = false;

    bool operator==(const MainBgData&) const = default;
};

// One stage layout: the node positions of a chapter, its container's x and its width on the rim.
struct StagesData {
    static constexpr float DefaultStagesPivotX = 640.0f;
    static constexpr float DefaultStagesBgWidth = 1920.0f;

    std::vector<engine::Vector2> stagePositions;
    float pivotX = DefaultStagesPivotX;
    float bgWidth = DefaultStagesBgWidth;

    bool operator==(const StagesData&) const = default;
};

// One stage layout's path line ("StageLine_" + NN of the layout): the control points with their
// sample density and the line object's local place as authored, and the samples the line draws
// (StageLine::MakeSpline of the points). Points are in the line object's local space.
struct StageLineData {
    static constexpr int DefaultResolution = 5;

    int stageTypeIndex = -1;
    int resolution = DefaultResolution;
    std::vector<engine::Vector3> pts;
    engine::Vector3 position;
    std::vector<engine::Vector3> positions;

    bool operator==(const StageLineData&) const = default;
};

// The background items behind every chapter.
struct CommonBackgroundData {
    struct Item {
        std::string assetName;
        std::string spriteName;  // the object's name; "newSprites" when empty
        engine::Vector3 startPostions;
        engine::Vector3 localScale = engine::Vector3::One();
        int sortingOrder = 0;

        bool operator==(const Item&) const = default;
    };

    std::vector<Item> itemList;

    bool operator==(const CommonBackgroundData&) const = default;
};

// One ground ring: small sprites turning with the wheel at their own speed.
struct GroundScrollData {
    struct Item {
        std::string assetName;
        std::string spriteName;

        bool operator==(const Item&) const = default;
    };

    int sortingOrder = 0;
    float speed = 0.0f;
    std::vector<Item> itemList;

    bool operator==(const GroundScrollData&) const = default;
};

using ChapterDataRef = std::shared_ptr<ChapterData>;
