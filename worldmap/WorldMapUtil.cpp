/*
 * Builds the strings that name the world map's prefabs, sprites, animations and effects from
 * layout numbers and game modes. Numbers mostly pass through TwoDigits, so a change to its padding
 * renames assets across the whole map. Nothing is stored between calls; the one outside input is
 * the skin event in LocalData, which can change the league ground's name.
 */
#include "worldmap/WorldMapUtil.h"

#include "core/LocalData.h"
#include "events/EventSkinData.h"
#include "worldmap/WorldMapSortingOrder.h"

namespace {

int ModeNumber(GameMode mode) {
    return static_cast<int>(mode) + 1;
}

}  // namespace

std::string WorldMapUtil::TwoDigits(int n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Padding is applied to the digits alone and the sign is put back afterwards, so -3 becomes
    // "-03", not "-3".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string WorldMapUtil::GetStageLinePrefabName(int stageIndex) {
    return "StageLine_" + TwoDigits(stageIndex);
}

WorldMapSpriteInfo WorldMapUtil::GetGroundSpriteInfo(int groundId) {
    WorldMapSpriteInfo info;
    info.sortingOrder = static_cast<int>(WorldMapSortingOrder::DefaultLand);
    if (groundId == kLeagueGroundId) {
        const EventSkinData* skin = LocalData::eventSkinData.get();
        // With no skin data loaded, or an event of another kind, the league ground falls back to
        // the fixed 02 asset; the sprite name is the same either way.
        info.assetName = skin && skin->isSkinEventChams() ? "lobby_bge" + skin->GetChamsKey() + "_ground"
                                                          : "lobby_bge02_ground";
        info.spriteName = "ground";
    } else {
        info.assetName = "lobby_bg_ground";
        info.spriteName = "bg" + TwoDigits(groundId) + "_land_short";
    }
    return info;
}

WorldMapSpineInfo WorldMapUtil::GetFrontSpineInfo(int frontId) {
    WorldMapSpineInfo info;
    info.spineName = frontId == kLeagueFrontId ? "LobbyE02_front" : "Lobby" + TwoDigits(frontId) + "_front";
    info.type = WorldMapSpineInfo::Type::Front;
    info.anchor = WorldMapSpineInfo::Anchor::Bottom;
    info.sortingOrder = static_cast<int>(WorldMapSortingOrder::DefaultFront);
    return info;
}

std::string WorldMapUtil::GetStageIconBodySpriteName(int stageIconId, bool bHeadStage) {
    return "lobby_stage_" + TwoDigits(stageIconId) + (bHeadStage ? "_bg" : "");
}

std::string WorldMapUtil::GetStageIconModeSpriteName(int stageIconId, GameMode eGameMode) {
    return "stage" + TwoDigits(stageIconId) + "_mode" + std::to_string(ModeNumber(eGameMode));
}

std::string WorldMapUtil::GetStageIconModeMeSpriteName(GameMode eGameMode) {
    // The mode is padded here but not in GetStageIconModeSpriteName: mode value 0 gives "_mode_01"
    // here and "_mode1" there.
    return "lobby_stage_enable_mode_" + TwoDigits(ModeNumber(eGameMode));
}

std::string WorldMapUtil::GetStageIconModeMeBgSpriteName(GameMode eGameMode) {
    return "lobby_stage_enable_" + TwoDigits(ModeNumber(eGameMode));
}

std::string WorldMapUtil::GetStageEffectName(int stageEffectId) {
    return "open_stage_" + TwoDigits(stageEffectId);
}

std::string WorldMapUtil::GetGroundDecoAssetName(int groundId) {
    // Must come before the formatting, which would turn -1 into "lobby_bg-01_ground".
    if (groundId == -1) return "lobby_bge01_ground";
    return "lobby_bg" + TwoDigits(groundId) + "_ground";
}

std::string WorldMapUtil::GetStageIconAssetName(int stageIconId) {
    return "lobby_bg" + TwoDigits(stageIconId) + "_stage";
}
