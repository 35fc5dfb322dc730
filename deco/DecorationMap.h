#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/VariableRecords.h"
#include "core/cSingletonDestroyObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/TweenPosition.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::ui {
class Sprite;
}
class DecorationPlate;
class DecorationMapTouch;

// The decoration sky map inside the Lobby scene: a sky coloured after the world map's current
// chapter, seven drifting clouds, a bottom strip and the island plate "g0" whose nine layers carry
// the player's decorations. It owns the pool of decoration objects the shop preview reuses, the
// loading animation of the hold gesture that opens a layer's shop, and the shop-open state.
//
// The lobby routine makes it from the object template "DecorationMap" (a root named
// "DecorationMap") and hides it until the lobby moves to it. Its objects sit on the object layer
// kObjectLayer, which the UI's hit test skips; DecorationMapTouch tests the layers itself. The map
// neither scrolls nor zooms; its camera is the screen itself, in UI units.
//
// Traces "deco.touch" {what, layer, ...} for the hold gesture's steps and "deco.map" {what "clouds",
// width, speeds, clouds: {cloud, x, y, crossings: {group, from, to, seconds}}} once laid out.
class DecorationMap : public cSingletonDestroyObject<DecorationMap> {
public:
    static constexpr const char* kTemplateName = "DecorationMap";
    static constexpr int BIG_CLOUD = 200;
    static constexpr int SMALL_CLOUD = 50;
    static constexpr const char* LOADING_SPINE_NAME = "world_loading";
    static constexpr float _touchOffset = 0.2f;
    static constexpr int CLOUD_MAX = 7;
    // The object layer of the map's touch areas (skipped by the UI hit test).
    static constexpr int kObjectLayer = 10;
    // The cloud tweens' groups: the first crossing, and the crossings from the right edge after it.
    static constexpr int kFirstCrossing = 0;
    static constexpr int kNextCrossing = 1;

    // The live map, or null.
    static DecorationMap* instance() { return PeekInstance(); }

    // Makes the template's tree under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void Awake() override;
    void OnDestroy() override;

    // Shows or hides the map; showing starts the clouds, hiding stops them.
    void SetVisible(bool visible);
    bool visible() const;
    // On each entry to the map: the sky's colours, then the plate (made on the first entry).
    void SetDataSetting();

    bool IsShopOpen() const { return _isShopOpen; }
    void IsShopOpen(bool value) { _isShopOpen = value; }
    const std::string& plateNum() const { return _currentPlateNum; }
    // The shown plate, or null before the first entry.
    DecorationPlate* CurrentPlate() const;

    void SetShopPreview(const DecorationTableData& row);
    void ResetPreview();
    void SetEquip();
    // Viewport point (0 to 1 on both axes) of a layer's empty-layer icon.
    engine::Vector3 GetTutoHandPos(const std::string& layer) const;

    void StartTouchLoading(engine::Vector2 screenPoint, int layer);
    void StopTouchLoading();

    // The pool of decoration objects by object name (one per name).
    engine::GameObject* GetDecoSpine(const std::string& name) const;
    void DeleteDecoSpine(const std::string& name);
    void AddDecoSpine(const std::string& name, engine::GameObject* object);
    size_t pooledCount() const { return _dicSpine.size(); }

    // The map's world point of a screen point (pixels, origin bottom-left) and back.
    static engine::Vector3 ScreenToWorld(engine::Vector2 screen);
    static engine::Vector3 WorldToViewport(engine::Vector3 world);

    // Cloud speeds (UI units a second) after the screen's width scale.
    float topCloudSpeed() const { return _topCloudSpeed; }
    float middleCloudSpeed() const { return _middleCloudSpeed; }
    float bottomCloudSpeed() const { return _bottomCloudSpeed; }
    const std::vector<engine::Ref<engine::GameObject>>& cloudList() const { return _cloudList; }
    engine::anim::SkeletonAnimation* loadingSpine() const;
    int selectLayerNum() const { return _selectLayerNum; }
    DecorationMapTouch* touch() const { return _mapTouch.get(); }

private:
    void AnchorToScreen();
    void SetCloudTweens(int fullWidth);
    void StartClouds();
    void StopClouds();
    void OnFirstCrossingDone(size_t cloud);
    void MakeLoadingSpine();
    void OnLoadingComplete(const std::string& animation);
    void SetSky();
    void SetPlate();

    std::string _currentPlateNum = "g0";
    std::map<std::string, engine::Ref<DecorationPlate>> _dicDecoPlate;
    engine::Ref<engine::GameObject> _spinePool;
    engine::Ref<engine::ui::Sprite> _skyBg;
    engine::Ref<engine::GameObject> _trBottom;
    engine::Ref<engine::GameObject> _camera;
    engine::Ref<DecorationMapTouch> _mapTouch;
    engine::Ref<engine::GameObject> _trTouchLoading;
    std::vector<engine::Ref<engine::GameObject>> _cloudList;
    engine::Ref<engine::GameObject> _effectPos;
    engine::Ref<engine::GameObject> _loadingSpine;
    bool _isShopOpen = false;
    int _selectLayerNum = -1;
    engine::Ref<engine::GameObject> _skyEffect;
    std::map<std::string, engine::Ref<engine::GameObject>> _dicSpine;
    float _topCloudSpeed = 50.0f;
    float _middleCloudSpeed = 30.0f;
    float _bottomCloudSpeed = 20.0f;
    std::vector<std::vector<engine::Ref<engine::ui::TweenPosition>>> _cloudTweens;
    bool _anchored = false;
};
