/*
 * Gathers the fixed numbers and tables of the board, so that sizes, timings, scores and cell
 * patterns are changed in one place. Plain values are compile-time constants; the vectors and the
 * map are only declared here and are filled in the source file at start-up. The world-space cell
 * sizes are the exception: they are variables shared by the whole program and hold 0 until the
 * scene has set them. The paired arrays at the end are read with one common index.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/CandyMatrix.h"
#include "core/CandyDepth.h"
#include "core/IngameLayerOrder.h"
#include "engine/scene/Math.h"

// One cell of the big bomb's pattern: its offset and how long after the blast it goes.
struct BigBombMatrix {
    int _row = 0;
    int _column = 0;
    // Grows by 0.05 s for each step from the centre in the big bomb's table, so the blast spreads
    // outwards from 0 to 0.2 s.
    float _delayTime = 0.0f;
};

// Board constants: sizes in board units, times in seconds (frames where noted), counts in cells.
struct IngameConstData {
    // Screen and board.
    static constexpr int DefaultSceenWidth = 640;
    static constexpr int DefaultSceenHeight = 1136;
    static constexpr int cShowingCandyColumns = 9;
    static constexpr int cShowingCandyRows = 9;
    // Nine cells side by side take 9 × 66 = 594 units, which fits the 640 of the screen width.
    static constexpr int cCandyWidth = 66;
    // Cells are taller than wide, so an offset in cells converts differently on the two axes: 9 ×
    // 70 = 630 units against 594.
    static constexpr int cCandyHeight = 70;
    static constexpr int cCandySpineHeight = 74;
    static constexpr int cCandySpriteHeight = 68;
    static constexpr int cGenerateFakeColumn = 12;
    static constexpr int cCreateDropCandyColumn = 3;
    static constexpr int cCandyGenerateHeightColumn = 2;
    static constexpr int cCandyGenerateHeightSize = -34;
    static constexpr float ccCandyGeneratePosY = 0.7f;
    static constexpr int cIngameFrontYGab = 194;
    static constexpr int cIngameButtonToPosition = 10;
    // Close to half the cells that fit across the screen: 640 / 66 / 2 = 4.848. It is written out
    // rather than computed, so a new screen or cell width does not carry over to it.
    static constexpr float cSceenWeightHalfCandyCount = 4.84f;
    static constexpr float cColorCandyPosY = -23.0f;
    static constexpr float cBreadCandyPosY = 14.0f;

    // Wormholes.
    static constexpr int cWormHoleExitPassingCandyColumn = 2;
    static constexpr int cWormHoleEnterY = 9;
    static constexpr int cWormHoleExitY = 2;

    // Timings.
    static constexpr int cCandyDropFrame = 6;
    static constexpr float cScoringConvertTime = 0.25f;
    static constexpr float cScoringConvertDecreaseTime = 0.01f;
    static constexpr float cMovingTimeSnowMan = 0.3f;
    static constexpr float cMovingTimeCat = 0.2f;
    static constexpr float cMovingTimeCollect = 0.6f;
    static constexpr float cMovingTimeAttackOfTheBoss = 0.6f;
    static constexpr float cRescueKeyCandyDelayTime = 0.5f;
    static constexpr float cDestroyOneCandyDelayTime = 0.5f;
    static constexpr float cPaintCandyDelayTime = 1.0f;
    static constexpr float cCandyGenerateDelay = 0.19f;
    static constexpr float cCandyRandomGenerateDelay = 0.01f;
    static constexpr float cDelayNumberHide = 0.4f;
    static constexpr float cDelayNumberHideBalloonCandy = 0.2f;
    static constexpr float cTimerBalloonRemoveTime = 0.7f;
    static constexpr int cLineDestroyerFrame = 14;
    static constexpr float cLineDestroyerDelayRemoveTime = 0.038f;
    static constexpr float cMovingTImeBossDef1 = 0.3f;
    static constexpr float cMovingTImeBossDef2 = 0.63f;
    static constexpr float cBossEatAnimationTime = 0.35f;
    static constexpr float cBombDelayRemoveMaxTime = 0.3f;
    static constexpr float cBombDelayPushMaxTime = 0.18f;
    // Longer than the largest delay in cBigBombList, 4 × 0.05 = 0.2 s.
    static constexpr float cBigBombDelayUnLock = 0.7f;
    static constexpr float cFusionBalloon_CreateLineDelayTime = 0.3f;
    static constexpr float cFusionBalloon_CreateLineIntvTime = 0.1f;

    // Motion.
    static constexpr float cMovingAcceleration = 100.0f;
    static constexpr float cDeltayMovingSpeed = 0.015f;
    static constexpr float cCatCandySpeed = 0.07f;
    static constexpr float cCollectRandomSize = 0.15f;
    static constexpr float cDropCurveRotation = 5.0f;
    static constexpr float cLineDestroyerPush = 3.0f;
    static constexpr float cCandyPushDistance = 5.0f;
    static constexpr float cCandyPush1 = 33.0f;
    static constexpr float cCandyPush2 = 22.0f;
    static constexpr float cCandyPush3 = 15.0f;
    static constexpr float cCandyPush4 = 15.0f;
    static constexpr float cCandyPush10 = 5.0f;
    static constexpr float cBombPushPow = 200.0f;
    static constexpr float cHammerMoveForce = 3.0f;
    static constexpr float cBossDefRandomMin = 0.1f;
    static constexpr float cBossDefRandomMax = 0.3f;

    // Balance mode.
    static constexpr float cBalanceLimitMin = -75.0f;
    static constexpr float cBalanceLimitMax = 75.0f;
    static constexpr float cBalanceHalfHeight = 190.0f;
    static constexpr float cBalanceExcitement = -20.0f;
    static constexpr float cBalanceStartItemY = 280.0f;
    static constexpr float cStartItemBalanceValue = 0.8f;

    // Mission icon offsets.
    static constexpr float cCatMissionPositionRevision = -0.09f;
    static constexpr float cRescueCandyMissionPositionRevision = -0.05f;

    // Rules and scores.
    static constexpr int cRedTurnNum = 5;
    static constexpr int cActionDamage = 3;
    // A text, not a number: whoever reads it has to split it at the bar. Its second part equals
    // cActionDamage, and changing one does not change the other.
    static constexpr std::string_view cDamage = "1|3";
    // LocalData::FinishGame sends stage numbers above 99999 to the event stage data, which makes
    // 100000 the lowest such number. The limit there is a literal and has to move along with this
    // one.
    static constexpr int cEventStageNum = 100000;
    static constexpr int cHammerStageItemScore = 300;
    static constexpr int cWidthItemScore = 1000;
    static constexpr int cHeightItemScore = 1000;
    static constexpr int cPrintItemScore = 1000;
    static constexpr int cBalloonItemScore = 1000;
    static constexpr int cFlyDestroyerCount = 5;
    static constexpr int cLineDestroyerCount = 6;
    static constexpr int cBombDestroyerCount = 8;
    static constexpr int cBalloonDestroyerCount = 10;

    // Stages that teach a booster.
    static constexpr int cBoosterStageNumHammer = 104;
    static constexpr int cBoosterStageNumWdith = 206;
    static constexpr int cBoosterStageNumHeight = 207;
    static constexpr int cBoosterStageNumBalloon = 409;
    static constexpr int cBoosterStageNumPaint = 312;

    // Depths.
    static constexpr float _flyCandyZ = -0.5f;
    static constexpr float cLocalPosZ_Effect = -50.0f;
    // The effect depths from here to cPosZ_FXBalloon differ by 0.01 from one to the next, so no
    // two of them lie in the same plane.
    static constexpr float cPosZ_FXSnowman = 0.85f;
    static constexpr float cPosZ_FXButterFly = 0.84f;
    static constexpr float cPosZ_FXTurnFork = 0.83f;
    static constexpr float cPosZ_FXColorRemove = 0.82f;
    static constexpr float cPosZ_FXMarkLoop = 0.81f;
    static constexpr float cPosZ_FXBalloon = 0.8f;

    // Asset bundles of the in-game scene.
    static constexpr std::array<std::string_view, 3> cIngameAssetBundles{"effect/ingame", "spine/ingame",
                                                                         "ingame/background"};

    // Shaders of the skeletal animation runtime: clipping and the 5-tap and 9-tap blurs.
    static constexpr std::string_view cShaderSpineClip = "Skeleton/Clipping";
    static constexpr std::string_view cShaderBlur5 = "Skeleton/Blur5";
    static constexpr std::string_view cShaderBlur9 = "Skeleton/Blur9";

    // The world-space size of one cell: 0 until the in-game scene sets them from its transform.
    static inline float cCandyWorldHeight = 0.0f;
    // Written at run time, so code that divides by a cell size has to wait until the scene has set
    // it; before that the divisor is 0.
    static inline float cCandyWorldHeightHalf = 0.0f;
    static inline float cCandyWorldWidth = 0.0f;
    static inline float cCandyWorldWidthHalf = 0.0f;
    static inline float cCandyWorldSpineHeight = 0.0f;
    // Back to 0 (tests).
    static void ResetWorldSizes();

    static constexpr float cCandyGimmickZ = -2.0f;
    static constexpr float cCandyGimmickHalfZ = -10.0f;
    static constexpr float cCandyIceSpineZ = -0.5f;
    // Enlarges by a fifth in x and y and leaves z alone.
    static constexpr engine::Vector3 cCandyScaleUp{1.2f, 1.2f, 1.0f};
    static constexpr engine::Vector3 cBossDefPosition{0.8f, -0.2f, 0.0f};
    static constexpr engine::Vector3 cBossFakeCandyMove{0.2f, 0.2f, 0.9f};
    static constexpr int cStartItemTurnPlus = 3;

    // The entries run from suffix 0 to 6, so an index into the list is also the suffix.
    static const std::vector<std::string> cLstBalloonCandySpine;

    // Depth class -> layer order; classes without a layer are missing.
    static const std::unordered_map<CandyDepth, IngameLayerOrder> cCandyLayerOrder;

    // Cell patterns as (row, column) offsets with preset index -1.
    static const std::vector<CandyMatrix> cBombList;              // the 3 × 3 block
    static const std::vector<BigBombMatrix> cBigBombList;         // the big bomb's diamond, 37 cells
    static const std::vector<CandyMatrix> clstLinkPos;            // the four side neighbours
    // Kept as a separate table, so one of the two patterns can change without touching the other.
    static const std::vector<CandyMatrix> clstButterLinkPos;      // the same four
    // The centre is left out, so a walk over the table does not visit the cell it starts from.
    static const std::vector<CandyMatrix> clstNewSnowmanLinkPos;  // the eight surrounding cells

    // The hammer's eight neighbours and their push, read index by index.
    static constexpr std::array<int, 8> cHammerbColumn{1, 1, 1, 0, 0, -1, -1, -1};
    // Index 0 is column 1, row -1, and its push below is (15, -15): the push is 15 times the
    // offset on both axes. The four arrays must keep one order, or a cell would be pushed the
    // wrong way.
    static constexpr std::array<int, 8> cHammerRow{-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr std::array<int, 8> cHammerMoveColumnGab{15, 15, 15, 0, 0, -15, -15, -15};
    static constexpr std::array<int, 8> cHammerMoveRowGab{-15, 0, 15, -15, 15, -15, 0, 15};

    // The boss attack's nine cells (centre included) and their push.
    static constexpr std::array<int, 9> cBossAttackColumn{1, 1, 1, 0, 0, 0, -1, -1, -1};
    // Index 4 is the centre, with offset and push both 0. Elsewhere the push is 5 times the
    // offset: index 2 is column 1, row 1 and moves by (5, 5).
    static constexpr std::array<int, 9> cBossAttackRow{-1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr std::array<int, 9> cBossAttackMoveColumnGab{5, 5, 5, 0, 0, 0, -5, -5, -5};
    static constexpr std::array<int, 9> cBossAttackMoveRowGab{-5, 0, 5, -5, 0, 5, -5, 0, 5};
};
