#pragma once

#include <string>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "worldmap/WorldMapRecords.h"

class GroundDeco;
class GroundScroll;
class Stage;
class StageBus;
class StageLine;
class WorldMapSetting;

// The layout preview: one chapter of the map built from a layout's records as scene objects, for
// the author to move and re-order, and the save operations that copy the objects' state back into
// the records they were made from. The shipped game never uses it; the developer scene
// "MapPreview" does. It reads the layout of the wheel in its scene, or the one given.
class WorldMapLoader : public engine::Component {
public:
    struct SpriteRendererInfo {
        std::string assetName;
        engine::Ref<engine::ui::Sprite> renderer;
    };
    struct EffectObjectInfo {
        std::string assetName;
        engine::Ref<engine::GameObject> effectObj;
    };

    engine::Ref<engine::GameObject> transScroll;
    engine::Ref<engine::GameObject> stages;
    engine::Ref<engine::GameObject> scrollSprites;
    engine::Ref<engine::GameObject> mainBgSpines;
    engine::Ref<engine::GameObject> mainBgSprites;
    engine::Ref<engine::GameObject> mainBgEffects;
    engine::Ref<engine::GameObject> transBottom;
    engine::Ref<engine::GameObject> ground;
    engine::Ref<engine::GameObject> front;
    engine::Ref<StageLine> stageLine;
    engine::Ref<engine::GameObject> commonBasic;
    engine::Vector2 _bottomSpeed{2.0f, 4.0f};
    MainBgData* _mainBgData = nullptr;
    StagesData* _stagesData = nullptr;
    std::vector<engine::Ref<Stage>> _stageList;
    std::vector<engine::Ref<engine::anim::SkeletonAnimation>> _mainBgSpineAnimations;
    std::vector<SpriteRendererInfo> _mainBgSpriteInfoList;
    std::vector<EffectObjectInfo> _mainBgEffectInfoList;
    std::vector<SpriteRendererInfo> _scrollSpriteList;
    std::vector<engine::Ref<engine::anim::SkeletonAnimation>> _bottomSpines;
    CommonBackgroundData* _commonBgData = nullptr;
    std::vector<SpriteRendererInfo> _commonSpriteList;
    std::shared_ptr<engine::anim::Material> matSkyBg;
    float _radius = 1550.0f;
    float groundRadius_0 = 1550.0f;
    float groundRadius_1 = 1160.0f;
    std::vector<engine::Ref<GroundScroll>> _groundScrollList;
    std::vector<engine::Ref<GroundDeco>> _groundDecoList;
    engine::Ref<StageBus> stageBus;

    // The preview's tree (scrollObjects/stages, sprits; mainBg/spines, sprites, effects;
    // bottom/ground, front; commonBg/basic; skyBg with its gradient material; the map's ground
    // decoration rings; StageBus) with the component on its root.
    static engine::GameObject* Build(engine::GameObject* parent);

    void Awake() override;
    void AutoSetting();
    // The layout previewed: the one given, else the wheel's.
    void SetLayout(WorldMapSetting* layout);
    WorldMapSetting* Layout() const;

    // ---- Whole chapter ----
    // False (and nothing made) for an index outside the stored chapter list.
    bool LoadChapter(int chapterIndex);

    // ---- Main background ----
    void LoadMainBgData(int mainBgIndex, MainBgData* mainBgData, bool editor);
    void LoadMainBgSpines();
    void LoadMainBgSprits();
    void LoadMainBgEfffects(bool editor);
    void LoadSkyBgColor();
    void SaveMainBgData();
    void SaveMainBgSpines();
    void SaveMainBgSprites();
    void SaveMainBgEffects();
    void SaveMainBgSkyBgColor();
    engine::Vector3 GetMainBgSpinePos(int index) const;
    void SetMainBgSpinePos(int index, engine::Vector3 pos);

    // ---- Stage layout ----
    void LoadStagesData(int chapterIndex, int stageTypeId, int stageIconId);
    void SaveStagesData();
    void SetRotationStages();
    void LoadStageLines(int stageTypeIndex);
    StageLine* GetStageLine() const { return stageLine.get(); }

    // ---- Ground and front ----
    void LoadGround(int groundId);
    void LoadFront(int frontId);

    // ---- Common items ----
    void LoadCommonBackground(CommonBackgroundData* data);
    void LoadCommonBaisc();
    void SaveCommonBackground();
    void SaveCommonBasic();

    // ---- Ground rings ----
    // The layout's ground rings ("Ground_0", ...) under the component, their centre the rim's
    // groundRadius_0 below the root whatever the screen's height.
    void LoadGroundScrollData(const WorldMapSetting& setting);
    void DeleteAllGroundScrollData();
    // Ring settings are edited in the layout itself.
    void SaveGroundScrollData() {}

    // ---- Wheel ----
    float radius() const { return _radius; }
    void SetBottomSpeed(engine::Vector2 speed) { _bottomSpeed = speed; }
    void SetScrollAngle(float value, float r);
    void CalcMoveDistance(float prevAngle, float nextAngle);
    float CalcAngltToMoveX(float angle) const;
    float CalcDistanceToAngle(const Stage& stage) const;
    static float CalcDistanceToAngle(float x, float y);
    float GetWorldToLocalScale() const;
    void MoveBottomSpineAnimation(float distance);
    // Each ground ring turns as in the lobby.
    void MoveGroundScrollObjects(float prevAngle, float nextAngle);
    // Each ground decoration ring turns, with ground id 0.
    void MoveGroundDeco(float prevAngle, float nextAngle);
    void MoveToStage(int stageIndex);

    // ---- Bus marker ----
    void OnSpineBus(engine::Vector3 busOffset);
    void OffSpineBus();
    engine::GameObject* GetSpineBus();
    void SetSpineBusOffset(engine::Vector3 busOffset);
    engine::Vector3 GetSpineBusOffset();

    // ---- Selection ----
    engine::GameObject* SelectStage(int selectIndex) const;
    engine::GameObject* SelectMainBgSpineAnimation(const std::string& spineName) const;
    engine::GameObject* SelectMainBgSpriteRenderer(int selectIndex) const;
    engine::GameObject* SelectMainBgEffect(int selectIndex) const;
    engine::GameObject* SelectCommonSprite(int index) const;
    engine::GameObject* SelectScrollSprite(int) const { return nullptr; }
    int GetSpineSortingOrder(const std::string& spineName) const;

    // ---- Clearing ----
    void DestroyObjects();
    void DestroyChapterObjects();
    void DestroyMainBgObject();
    void DestroyStageType();
    void DestroyGround();
    void DestroyFront();
    void DestroyCommonObjects();

private:
    bool FindStageBus();
    engine::Ref<WorldMapSetting> _layout;
};
