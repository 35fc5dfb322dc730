#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/VariableRecords.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Sprite;
class TweenScale;
}  // namespace engine::ui

// One layer of a plate: its empty-layer icon, its notice icon with the alert effect, its touch
// animation (a scale bump) and the scale pulse of a previewed layer. Its object carries the touch
// area the map's touch handler tests.
class DecorationLayerInfo : public engine::Component {
public:
    static constexpr int kPulseGroup = 0;
    static constexpr int kTouchGroup = 1;

    engine::Vector3 notiDefaultPos{0.0f, 26.0f, 0.0f};

    void Awake() override;

    int DecoLayerNum() const { return _decoLayerNum; }
    void DecoLayerNum(int value) { _decoLayerNum = value; }
    bool DecoEquip() const { return _isEquip; }

    void SetEquip();
    void ResetEquipIcon();
    void SetVisibleEmptyIcon(bool visible);
    void SetVisibleNotiIcon(bool visible, engine::Vector3 worldPosition = {});
    void SetTouchAni();
    void SetPreviewTouchAni();
    void PreviewAniStart();
    void PreviewAniStop();
    engine::Vector3 GetEmptyIcon() const;
    bool notiVisible() const;
    bool emptyVisible() const;

private:
    void FindParts();

    int _decoLayerNum = -1;
    bool _isEquip = false;
    engine::Ref<engine::GameObject> _notiEffectObj;
    engine::Ref<engine::ui::Sprite> _emptyIcon;
    engine::Ref<engine::ui::Sprite> _notiIcon;
    engine::Ref<engine::ui::TweenScale> _touchAni;
    engine::Ref<engine::ui::TweenScale> _tweenScale;
};

// A floating island of the decoration map with nine layers: it draws the island, the decoration
// equipped on each layer, the notices of new decorations and the preview of the decoration the
// shop has centred, and runs the equip (the server for a held decoration, the price check and the
// purchase popup for one not held, a local equip during the tutorial).
//
// Traces "deco.equip" {what, decoId, layer, ...}.
class DecorationPlate : public engine::Component {
public:
    static constexpr const char* kTemplateName = "DecorationPlate";
    static constexpr int MAX_BONE_COUNT = 9;
    static constexpr const char* ISLAND_SPINE_NAME = "World_0";
    static constexpr const char* SPINE_ANI_NAME = "idle";
    static constexpr const char* SPINE_ANI_NAME_BUS = "stand";
    static constexpr const char* BONE_NAME = "deco_";
    static constexpr const char* ISLAND_PARENT_OBJECT = "Spine_Plate";
    static constexpr const char* DECO_PARENT_OBJECT = "Spine_Layer";
    static constexpr const char* NOTI_BONE = "notice";
    static constexpr const char* EFFECT_BONE = "fx_01";
    static constexpr const char* kPlusColor = "_PlusColor";
    static constexpr const char* kFillColor = "_FillColor";

    float animTime = 0.6f;
    float alpha_start = 0.15f;
    float alpha_end = 0.0f;
    float time = 0.0f;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void Awake() override;
    void LateUpdate() override;

    void SetData(const std::string& plateName);
    void SetLayerIcon();
    void SetNotiCheck(const std::string& layer);
    bool GetEquipByLayerNum(const std::string& layer) const;
    engine::Vector3 GetNoticePos(const std::string& layer) const;
    engine::Vector3 GetTutorialHandPos(const std::string& layer) const;
    void SetDecoSpinePreview(const DecorationTableData& row);
    void ResetPreview();
    void DecoEquipNetwork();
    void DecoEquipCallback(const std::string& packetName, const std::string& reply);
    void PurchaseCallback(bool bought);
    void SetDecoSpineEquip();
    void PreviewAni();
    void TipAnimation();

    DecorationLayerInfo* Layer(const std::string& layer) const;
    engine::GameObject* EquippedObject(const std::string& layer) const;
    engine::GameObject* previewObject() const { return _previewSpineObj.get(); }
    const std::string& previewLayer() const { return _previewLayer; }
    const std::optional<DecorationTableData>& previewData() const { return _previewData; }
    // The object name of a row: its file name, with "_L" when mirrored.
    static std::string ObjectName(const DecorationTableData& row);
    // The build effect a layer plays: 0 small, 1 middle, 2 big.
    static int BuildEffectSize(int layer);

private:
    void PlaceEquip(const DecorationTableData& row);
    engine::GameObject* LoadDeco(const DecorationTableData& row, engine::GameObject* parent, bool name) const;
    void ToPool(engine::GameObject* object) const;
    void ResetPreviewEffect();
    void ClearPreview();
    void EndEquippedPreview();
    void PlayEffect(engine::GameObject* deco);
    engine::Routine PulseRoutine();
    engine::Routine FlashRoutine(DecorationTableData row, engine::Ref<engine::GameObject> deco);
    void SetPlusColor(engine::GameObject* object, float value) const;
    int GroupId() const;

    engine::Ref<engine::GameObject> _trMainIsland;
    std::map<std::string, engine::Ref<DecorationLayerInfo>> _trSpineList;
    engine::Ref<engine::GameObject> _mainSpineBg;
    std::map<std::string, engine::Ref<engine::GameObject>> _dicEquipSpine;
    engine::Ref<engine::GameObject> _previewSpineObj;
    std::string _previewLayer;
    std::optional<DecorationTableData> _previewData;
    engine::Ref<engine::GameObject> _buildEffects[3];
    engine::RoutineHandle previewCoroutine;
    engine::RoutineHandle _flashRoutine;
    uint64_t _previewAniInvoke = 0;
    bool _fadingOut = false;
};
