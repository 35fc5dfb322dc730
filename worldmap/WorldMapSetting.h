#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "worldmap/WorldMapRecords.h"

// The world-map layout, a data asset on a scene object: chapter by chapter the main background,
// ground, front, stage layout and node looks, beside the league chapters, the common background
// items, the ground rings, the wheel radius, the bus offset and the star badges. The resource
// loader hands out the built-in copy or the downloaded one (WorldMapSettingJson reads both).
//
// At run time one thing changes: the current chapter list, which holds references to the
// records of the stored lists (the chapter list repeats its layouts cyclically past its end) with
// the league chapter appended while a league is open.
class WorldMapSetting : public engine::Component {
public:
    using ChapterData = ::ChapterData;

    static constexpr float DefaultStagesPivotX = StagesData::DefaultStagesPivotX;
    static constexpr float DefaultStagesBgWidth = StagesData::DefaultStagesBgWidth;
    static constexpr const char* commonSpriteAssetName = "lobby_bg_common";
    static constexpr const char* stageSpriteAssetName = "lobby_bg_stage";
    static constexpr const char* stage_disableSprietName = "lobby_stage_disable";
    static constexpr const char* kNormalLeagueKey = "Normal";

    // ---- Stored fields, in order ----
    std::string star1SpriteName;
    std::string star2SpriteName;
    std::string star3SpriteName;
    float radius = 0.0f;
    engine::Vector3 offsetBus{0.0f, -400.0f, 0.0f};
    engine::Vector2 bottomSpeed{2.0f, 4.0f};
    std::vector<ChapterDataRef> _ChampionsLeagueDataList;
    std::vector<ChapterDataRef> _chapterDataList;
    std::vector<MainBgData> _mainBgDataList;
    std::vector<StagesData> _stagesDataList;
    CommonBackgroundData _commonObjectData;
    std::vector<GroundScrollData> _groundScrollDataList;
    // The path lines of the stage layouts (at most one per layout; a layout without one has no
    // path drawn).
    std::vector<StageLineData> _stageLineList;

    // ---- The current chapter list ----
    // chapterMax chapters (the stored list grows cyclically to that count, for the run), plus the
    // league chapter chosen by the skin event when isChampionsLeague and the league list is not
    // empty. chapterMax of 0 or less gives no normal chapters.
    void SetCurrentChapterList(int chapterMax, bool isChampionsLeague);
    // Every stored chapter layout, no league chapter (the single-stage test scene).
    void SetCurrentChapterListMax();

    // ---- Lookups (indexes outside their lists answer 0 or null) ----
    int GetChapterCount() const { return static_cast<int>(_currentChapterDataList.size()); }
    const ChapterData* GetChapterData(int index) const;
    const ChapterData* GetChapterData_Editor(int index) const;
    int GetMainBgId(int chapterIndex) const;
    int GetFrontId(int chapterIndex) const;
    int GetStagesTypeId(int chapterIndex) const;
    int GetGroundId(int chapterIndex) const;
    int GetStageIconId(int chapterIndex) const;
    int GetStageNumberId(int chapterIndex) const;
    int GetStageEffectId(int chapterIndex) const;
    const MainBgData* GetMainBgData(int index) const;
    // The background's animations: the last background past the end, background 0's list when
    // the chosen one has none; empty only when there is no background at all.
    const std::vector<WorldMapSpineInfo>& GetMainBgSpineList(int mainBgIndex) const;
    const StagesData* GetStagesData(int index) const;
    // The path line of a stage layout, or null.
    const StageLineData* GetStageLineData(int stageTypeIndex) const;
    const CommonBackgroundData& GetCommonBackgroundData() const { return _commonObjectData; }
    int GetGroundScrollDataCount() const { return static_cast<int>(_groundScrollDataList.size()); }
    const GroundScrollData* GetGroundScrollData(int layerIndex) const;

    // Stage-number digit sprites: "stagenumber<style>_<n>" open, "stagenumber_disable_<n>" locked.
    std::string GetSpriteNumber(int chapterIndex, bool enable, int n, bool isEditor) const;
    std::string GetEnableSpriteNumber(int chapterIndex, int n, bool isEitor) const;
    static std::string GetDisableSpriteNumber(int n);

    const std::vector<ChapterDataRef>& currentChapterList() const { return _currentChapterDataList; }

    // ---- Authoring operations (maptool edit, the MapPreview scene) ----
    // They change the stored lists in place. An operation with an index answers false (and
    // changes nothing) when the index lies outside its list, unless its comment says otherwise.
    static constexpr const char* AssetPath =
        "Assets/~AssetbundleResource/UIPrefab/Lobby/assetbundle_bg/WorldMapSetting.asset";
    static constexpr const char* ResourcesPath = "Settings/WorldMapSetting";

    // Chapter layouts; each has a league twin (_Champions) but ChapterAdd.
    void NewChapterData();
    void NewChapterData_Champions();
    void ChapterAdd(int chapterCount);
    static void CopyChapterData(const ChapterData& from, ChapterData& to);
    // Nothing happens for an index at or past the end (false).
    bool DeleteChapterData(int index);
    bool DeleteChapterData_Champions(int index);
    int GetChapterCount_Editor() const { return static_cast<int>(_chapterDataList.size()); }
    int GetChapterCount_Champions() const { return static_cast<int>(_ChampionsLeagueDataList.size()); }
    const ChapterData* GetChapterData_Champions(int index) const;
    int GetMainBgId_Editor(int chapterIndex) const;
    int GetFrontId_Editor(int chapterIndex) const;
    int GetMainBgId_Champions(int chapterIndex) const;
    int GetFrontId_Champions(int chapterIndex) const;
    std::string GetEventId_Champions(int chapterIndex) const;
    // A chapter field by its name ("mainBgId", "stageTypeId", ...); nullopt for an index outside
    // the list or an unknown field. SetChapterField stores it (false likewise).
    std::optional<int> GetChapterField(bool champions, int chapterIndex, std::string_view field) const;
    bool SetChapterField(bool champions, int chapterIndex, std::string_view field, int value);
    bool SetEventCode_Champions(int chapterIndex, const std::string& eventKey);

    // Main backgrounds. NewMainBgData needs at least two entries (the last is the league's).
    bool NewMainBgData();
    void NewMainBgData_Champions();
    static void CopyMainBgData(const MainBgData& from, MainBgData& to);
    // Replaces the entry at sourceIndex with a copy of the entry at destIndex.
    bool CopyMainBgData(int sourceIndex, int destIndex);
    bool DeleteMainBgData(int index);
    int GetMainBgCount() const { return static_cast<int>(_mainBgDataList.size()); }
    // Sky colours of a main background (0 start, 1 middle, 2 end).
    std::optional<engine::Color> GetBgColor(int mainBgIndex, int which) const;
    bool SetBgColor(int mainBgIndex, int which, engine::Color color);

    // Skeletal-animation entries of a main background.
    int GetMainBgSpineCount(int mainBgIndex) const;
    WorldMapSpineInfo* MainBgSpine(int mainBgIndex, int spineIndex);
    bool CreateMainBgSpine(int mainBgIndex);
    bool ClearSpineList(int mainBgIndex);
    bool DeleteSpine(int mainBgIndex, int spineIndex);
    // 0 by spineName, 1 by sortingOrder, 2 by type; other types leave the list as it is.
    bool SortingSpineList(int mainBgIndex, int sortType);

    // Sprite and effect entries of a main background.
    int GetMainBgSpriteCount(int mainBgIndex) const;
    bool SetMainBgSpriteInfo(int mainBgIndex, int spriteIndex, const WorldMapSpriteInfo& spriteInfo);
    bool SetMainBgSpriteAsset(int mainBgIndex, int spriteIndex, const std::string& assetName,
                              const std::string& spriteName);
    bool ClearMainBgSprite(int mainBgIndex);
    bool DeleteMainBgSprite(int mainBgIndex, int spriteIndex);
    bool CreateMainBgSpriteInfo(int mainBgIndex);
    int GetMainBgEffectsCount(int mainBgIndex) const;
    bool SetMainBgEffectInfo(int mainBgIndex, int effectIndex, const MainBgData::EffectInfo& effectInfo);
    bool SetMainBgEffectAsset(int mainBgIndex, int effectIndex, const std::string& assetName);
    bool ClearMainBgEffects(int mainBgIndex);
    bool DeleteMainBgEffects(int mainBgIndex, int effectIndex);
    bool CreateMainBgEffectInfo(int mainBgIndex);

    // Stage layouts.
    void NewStagesData();
    int GetStagesDataCount() const { return static_cast<int>(_stagesDataList.size()); }
    bool DeleteStagesData(int index);
    bool SetStagesBgWidth(int index, float value);
    bool SetStagesPivotX(int index, float value);
    int GetStageCount(int index) const;
    // The position; a stageIndex at or past the end first pads the list with (0, 0) up to it.
    // nullopt for a layout index outside the list or a negative stageIndex.
    std::optional<engine::Vector2> GetStagePostion(int index, int stageIndex);
    bool CreateStage(int index);
    bool DeleteStage(int index, int stageIndex);

    // Common items and ground rings.
    int GetCommonItemCount() const { return static_cast<int>(_commonObjectData.itemList.size()); }
    bool SetCommonItemSprite(int itemIndex, const std::string& assetName, const std::string& spriteName);
    bool DeleteCommonItem(int itemIndex);
    void CreateCommonItem();
    void CreateGroundScrollData();
    bool DeletGroundScrollData(int layerIndex);
    bool SetGroundScrollSortingOrder(int layerIndex, int value);
    bool SetGroundScrollSpeed(int layerIndex, float value);
    int GetGourndSpriteItemCount(int layerIndex) const;
    bool SetGroundSpriteItem(int layerIndex, int itemIndex, const std::string& assetName,
                             const std::string& spriteName);
    bool DeleteGroundSpriteItem(int layerIndex, int itemIndex);
    bool CreateGroundSpriteItem(int layerIndex);

    // The layout in use (ResourceLoaderManager::GetGlobalWorkdMapSetting) on a new kept object
    // "WorldMapSetting"; a refused downloaded copy falls back to the built-in one, and null when
    // neither reads (the lobby then shows no map). Each refusal is logged with its record and field.
    static WorldMapSetting* LoadGlobal();
    // The layout of a data-asset file (a developer's --layout); a file that cannot be read or is
    // refused is logged and the layout in use (LoadGlobal) is taken instead.
    static WorldMapSetting* LoadFile(const std::string& path);
    static constexpr const char* kBuiltinPath = "UIPrefab/Lobby/LocalWorldMapSetting";

private:
    std::vector<ChapterDataRef> _currentChapterDataList;
};
