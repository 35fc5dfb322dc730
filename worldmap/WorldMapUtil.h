#pragma once

#include <string>
#include <vector>

#include "board/StageInfo.h"
#include "worldmap/WorldMapRecords.h"

// The rules that make asset and sprite names from the layout's numbers. NN is a number of at
// least two digits, zero-padded (3 gives 03, 100 gives 100); a mode number is the game mode + 1.
class WorldMapUtil {
public:
    static constexpr int kLeagueGroundId = 100;
    static constexpr int kLeagueFrontId = 100;

    // "StageLine_" + NN of the stage layout index.
    static std::string GetStageLinePrefabName(int stageIndex);
    // The chapter's ground sprite (position 0, 0, order 15): the league ground by the skin
    // event's league key for 100, else "lobby_bg_ground" / "bg" + NN + "_land_short".
    static WorldMapSpriteInfo GetGroundSpriteInfo(int groundId);
    // The chapter's front animation: "LobbyE02_front" for 100, else "Lobby" + NN + "_front".
    static WorldMapSpineInfo GetFrontSpineInfo(int frontId);
    static std::string GetStageIconBodySpriteName(int stageIconId, bool bHeadStage);
    static std::string GetStageIconModeSpriteName(int stageIconId, GameMode eGameMode);
    static std::string GetStageIconModeMeSpriteName(GameMode eGameMode);
    static std::string GetStageIconModeMeBgSpriteName(GameMode eGameMode);
    static std::string GetStageEffectName(int stageEffectId);
    static std::string GetGroundDecoAssetName(int groundId);
    static std::string GetStageIconAssetName(int stageIconId);

    // The effect kinds whose names hold "lobby" or "Lobby", in ascending order of value (a fresh
    // copy each call), and a name's place in that list (-1 when it is not there).
    static std::vector<std::string> GetLobbyEffectList();
    static int GetLobbyEffectIndex(const std::string& assetName);

    // NN: at least two digits.
    static std::string TwoDigits(int n);
};
