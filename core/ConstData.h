#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/ItemTypes.h"

// Game constants: rules, map motion, server results, price colours, files and folders, sorting
// layers and the labels of the unlimited-lives items.
struct ConstData {
    // Rules.
    static constexpr int firstStageNum = 101;
    static constexpr int ChapterInStageCount = 15;
    static constexpr int cMaxStar = 3;
    static constexpr int cMaxLife = 5;
    static constexpr int cMaxLeftTime = 1800;  // seconds for one life
    static constexpr int Max_Tutorial = 6;
    static constexpr int cMaxInviteCount = 40;
    static constexpr int cUserNameMaxLenght = 10;
    static constexpr int expireMailDay = 7;
    static constexpr int EventStageNumber = 100000;
    static constexpr int ADRewardCoinMax = 10;
    static constexpr int cConvite24HourSecond = 86400;
    static constexpr float SkipSpeed = 1.5f;

    // Motion and map (the maximum is the negative one).
    static constexpr float cCandyMoveRandomMax = -0.8f;
    static constexpr float cCandyMoveRandomMin = 0.8f;
    static constexpr float cMapGroundScrollAngleMax = 330.0f;
    static constexpr float cMapGroundScrollAngleMin = 30.0f;
    static constexpr float cMapGroundDecoScrollAngleMax = 330.0f;
    static constexpr float cMapGroundDecoScrollAngleMin = 290.0f;

    // Server results.
    static constexpr std::string_view API_SUCCESS = "SUCCESS";
    static constexpr std::string_view API_FAIL = "FAIL";

    // Price colour names.
    static constexpr std::string_view cRubyPricePinkColor = "YELLOW";
    static constexpr std::string_view cRubyPriceGreenColor = "RED";
    static constexpr std::string_view cRubyPriceOrangeColor = "BLUE";

    // Files and folders.
    static constexpr std::string_view cAssetBundleLocalDirName = "LocalAssetbundle";
    static constexpr std::string_view cAssetbundleManifestFileName = "AssetBundleManifest.asset";
    static constexpr std::string_view cStageDirName = "MapFile";
    static constexpr std::string_view cStageFileName = "stage.kwp";

    // Sorting layers.
    static constexpr std::string_view SortingLayerDefault = "Default";
    static constexpr std::string_view StageScrollLayer = "StageScroll";
    static constexpr std::string_view LoadingLayer = "Loading";
    static constexpr std::string_view DecorationLayer = "Decoration";

    // The label of each unlimited-lives item code ("LIFE_FREE_60" -> "1h").
    static const std::map<std::string, std::string, std::less<>> _dicLifeFreeItem;

    // The booster's item code: 1 "B_01_HAMMER" to 5 "B_05_SHUFFLE"; any other value gives "".
    static std::string GetStageItemType(StageItemType type);
};
