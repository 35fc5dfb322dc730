/*
 * Runs one decoration island: its layers follow the island's bones, carry the equipped
 * decorations, and can show one decoration on trial. SetData fills the layers from the stored
 * choice, and SetDecoSpinePreview puts the trial object on its layer. From there ResetPreview
 * undoes the trial, or DecoEquipNetwork takes it through the tutorial, purchase or server path,
 * which on success meet in SetDecoSpineEquip. That method swaps the objects and starts
 * FlashRoutine, which stores the choice and forgets the preview last. The preview object and the
 * equipped object can be one and the same, so the code compares them before it pools or hides
 * either.
 */
#include "deco/DecorationPlate.h"

#include <algorithm>

#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/VariableManager.h"
#include "deco/DecoNotiData.h"
#include "deco/DecoParts.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationMapScene.h"
#include "deco/DecorationPurchasePopup.h"
#include "deco/DecorationTutorialPopup.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"
#include "engine/scene/ObjectLayers.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

using deco_parts::SetParticleOrder;
using engine::SetLayerRecursively;

namespace {

// Where the layers stand on the island when it has no bone for them (the island's own bones).
constexpr float kLayerPlaces[DecorationPlate::MAX_BONE_COUNT][2] = {
    {-170.0f, -150.0f}, {120.0f, -170.0f}, {-40.0f, -40.0f}, {180.0f, -30.0f}, {-200.0f, 30.0f},
    {40.0f, 90.0f},     {-120.0f, 170.0f}, {160.0f, 150.0f}, {0.0f, 260.0f},
};
// The order matters: BuildEffectSize returns an index into this table, with 0 for small, 1 for
// middle and 2 for big.
constexpr EffectType kBuildEffects[3] = {EffectType::fx_Deco_Build_shot_001_at02,
                                         EffectType::fx_Deco_Build_shot_002_at02,
                                         EffectType::fx_Deco_Build_shot_003_at02};

// A missing object and an object without a skeleton both give null, so callers need a single test.
engine::anim::SkeletonAnimation* Skeleton(GameObject* object) {
    return object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
}

DecorationData* Data() {
    return LocalData::decorationData.get();
}

bool PlayingTutorial() {
    return Data() && Data()->IsPlayTutorial();
}

DecorationMap* Map() {
    return DecorationMap::instance();
}

UIManager* Views() {
    return UIManager::PeekInstance();
}

Vector3 LayerScale(int layer) {
    return layer == 0 ? Vector3(0.65f, 0.65f, 1.0f) : Vector3::One();
}

// The pose a decoration takes on a plate: mirrored with flipX, "stand" looping on the bus layer
// at its scale, "idle" looping elsewhere.
void PoseOnPlate(GameObject* object, const DecorationTableData& row) {
    // Rotation, position and scale are all set for every row, so an object that comes back from
    // the pool keeps nothing of its former place.
    object->SetLocalEulerAngles(row.flipX ? Vector3(0.0f, 180.0f, 0.0f) : Vector3::Zero());
    object->SetLocalPosition(Vector3::Zero());
    object->SetLocalScale(LayerScale(row.layer));
    if (auto* skeleton = Skeleton(object))
        skeleton->state().SetAnimation(
            0, row.layer == 0 ? DecorationPlate::SPINE_ANI_NAME_BUS : DecorationPlate::SPINE_ANI_NAME, true);
}

}  // namespace

// ---- DecorationLayerInfo ----

void DecorationLayerInfo::Awake() {
    FindParts();
    // Both tweens drive the scale of this same node, so they stay off until a preview or a touch
    // starts one of them.
    if (eui::TweenScale* pulse = _tweenScale.get()) pulse->SetEnabled(false);
    if (eui::TweenScale* touch = _touchAni.get()) touch->SetEnabled(false);
    if (eui::Sprite* empty = _emptyIcon.get()) {
        empty->depth = 10;
        empty->gameObject()->SetActive(true);
    }
}

void DecorationLayerInfo::FindParts() {
    GameObject* node = gameObject();
    if (GameObject* empty = node->Find("EmptyIcon"))
        _emptyIcon = engine::Ref<eui::Sprite>(empty->GetComponent<eui::Sprite>());
    if (GameObject* noti = node->Find("NotiIcon"))
        _notiIcon = engine::Ref<eui::Sprite>(noti->GetComponent<eui::Sprite>());
    // Two tweens of the same type sit on the node, and only their group number tells them apart.
    // The first match of each group is kept.
    for (eui::TweenScale* tween : node->GetComponents<eui::TweenScale>()) {
        if (tween->tweenGroup == kPulseGroup && !_tweenScale)
            _tweenScale = engine::Ref<eui::TweenScale>(tween);
        if (tween->tweenGroup == kTouchGroup && !_touchAni) _touchAni = engine::Ref<eui::TweenScale>(tween);
    }
}

// The flag does more than hide the marks: SetTouchAni answers only on an equipped layer, and the
// notice icon takes its place according to it.
void DecorationLayerInfo::SetEquip() {
    _isEquip = true;
    SetVisibleEmptyIcon(false);
    SetVisibleNotiIcon(false);
}

void DecorationLayerInfo::ResetEquipIcon() {
    _isEquip = false;
    SetVisibleEmptyIcon(true);
}

void DecorationLayerInfo::SetVisibleEmptyIcon(bool visible) {
    if (eui::Sprite* empty = _emptyIcon.get()) empty->gameObject()->SetActive(visible);
}

// Hiding switches the icon and its effect off but keeps both for the next time. When shown, the
// icon goes to the given world position on an equipped layer. On a bare layer worldPosition is
// ignored and the icon returns to its default place.
void DecorationLayerInfo::SetVisibleNotiIcon(bool visible, Vector3 worldPosition) {
    eui::Sprite* noti = _notiIcon.get();
    if (!visible) {
        if (noti) noti->gameObject()->SetActive(false);
        if (GameObject* effect = _notiEffectObj.get()) effect->SetActive(false);
        return;
    }
    if (!noti) return;
    noti->gameObject()->SetActive(true);
    if (_isEquip)
        noti->gameObject()->SetPosition(worldPosition);
    else
        noti->gameObject()->SetLocalPosition(notiDefaultPos);
    // The effect is created on first use and then reused. It is moved each time, because the icon
    // may have changed place since it was last shown.
    if (GameObject* effect = _notiEffectObj.get()) {
        effect->SetActive(true);
        effect->SetPosition(noti->gameObject()->position());
        return;
    }
    if (EffectControl* effect = EffectManager::GetInstance()->PlayEffect(
            EffectType::fx_Deco_RedAlert_001, gameObject(), noti->gameObject()->position(), "", 10, false)) {
        _notiEffectObj = engine::Ref<GameObject>(effect->gameObject());
        SetLayerRecursively(effect->gameObject(), DecorationMap::kObjectLayer);
        SetParticleOrder(effect->gameObject(), 10);
        effect->gameObject()->SetActive(true);
    }
}

void DecorationLayerInfo::SetTouchAni() {
    // Bare layers don't react to a touch. A preview calls the other method directly, since its
    // layer may have nothing equipped yet.
    if (_isEquip) SetPreviewTouchAni();
}

void DecorationLayerInfo::SetPreviewTouchAni() {
    eui::TweenScale* touch = _touchAni.get();
    if (!touch) return;
    touch->SetEnabled(true);
    // Rewinding first makes a second touch during the bump start again from normal scale.
    touch->ResetToBeginning();
    touch->PlayForward();
    engine::Trace::Event("deco.touch", {{"what", "touchAni"}, {"layer", _decoLayerNum}});
}

void DecorationLayerInfo::PreviewAniStart() {
    eui::TweenScale* pulse = _tweenScale.get();
    if (!pulse) return;
    pulse->SetEnabled(true);
    pulse->SetTweenFactor(0.0f);
    pulse->PlayForward();
}

void DecorationLayerInfo::PreviewAniStop() {
    if (eui::TweenScale* pulse = _tweenScale.get()) pulse->SetEnabled(false);
    // Switching the tween off leaves the node at whatever scale it had reached, for example 1.04,
    // so it is put back to normal by hand.
    gameObject()->SetLocalScale(Vector3::One());
}

// Without the icon sprite the layer's own position stands in for it.
Vector3 DecorationLayerInfo::GetEmptyIcon() const {
    eui::Sprite* empty = _emptyIcon.get();
    return empty ? empty->gameObject()->position() : gameObject()->position();
}

bool DecorationLayerInfo::notiVisible() const {
    const eui::Sprite* noti = _notiIcon.get();
    return noti && noti->gameObject()->activeSelf();
}

bool DecorationLayerInfo::emptyVisible() const {
    const eui::Sprite* empty = _emptyIcon.get();
    return empty && empty->gameObject()->activeSelf();
}

// ---- DecorationPlate: template and creation ----

GameObject* DecorationPlate::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kTemplateName, parent);
    root->SetLayer(DecorationMap::kObjectLayer);
    GameObject::Create(ISLAND_PARENT_OBJECT, root)->SetLayer(DecorationMap::kObjectLayer);
    for (int i = 0; i < MAX_BONE_COUNT; ++i) {
        // Awake finds the layers again by this name with the same index, and the index as text is
        // the key used for layers throughout the plate.
        GameObject* layer = GameObject::Create(DECO_PARENT_OBJECT + std::to_string(i), root);
        layer->SetLayer(DecorationMap::kObjectLayer);
        layer->SetLocalPosition({kLayerPlaces[i][0], kLayerPlaces[i][1], 0.0f});
        auto* area = layer->AddComponent<eui::BoxCollider>();
        // The touch area keeps the fixed size set below and does not take it from a widget.
        area->autoFromWidget = false;
        area->size = {110.0f, 100.0f};
        auto* pulse = layer->AddComponent<eui::TweenScale>();
        pulse->tweenGroup = DecorationLayerInfo::kPulseGroup;
        pulse->style = eui::TweenStyle::PingPong;
        pulse->from = Vector3::One();
        pulse->to = {1.06f, 1.06f, 1.0f};
        pulse->duration = 0.6f;
        pulse->ignoreTimeScale = false;
        auto* touch = layer->AddComponent<eui::TweenScale>();
        touch->tweenGroup = DecorationLayerInfo::kTouchGroup;
        touch->from = Vector3::One();
        // The curve below makes this the peak and not the end. At a quarter of the run it gives
        // 0.5, so scale 1.06; at half, after 0.15 seconds, 1.12; at the end the node is back at 1.
        touch->to = {1.12f, 1.12f, 1.0f};
        touch->duration = 0.3f;
        touch->ignoreTimeScale = false;
        // A bump: out and back in one run.
        touch->customCurve = [](float t) { return t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t); };
        for (const char* name : {"EmptyIcon", "NotiIcon"}) {
            GameObject* icon = GameObject::Create(name, layer);
            icon->SetLayer(DecorationMap::kObjectLayer);
            auto* sprite = icon->AddComponent<eui::Sprite>();
            sprite->atlas = "deco_map";
            sprite->spriteName = name == std::string("EmptyIcon") ? "icon_empty_layer" : "icon_noti";
            sprite->SetDimensions(name == std::string("EmptyIcon") ? 44 : 30,
                                  name == std::string("EmptyIcon") ? 44 : 30);
            sprite->depth = name == std::string("EmptyIcon") ? 10 : 12;
            if (name != std::string("EmptyIcon")) icon->SetActive(false);
        }
        // Added after the icons and tweens, because its Awake looks them up and would find nothing
        // if it came first.
        layer->AddComponent<DecorationLayerInfo>();
    }
    // The plate comes last for the same reason: its Awake collects the finished layers.
    root->AddComponent<DecorationPlate>();
    return root;
}

void DecorationPlate::Awake() {
    _dicEquipSpine.clear();
    GameObject* root = gameObject();
    for (int size = 0; size < 3; ++size) {
        // An effect that already exists is kept, so a repeated Awake doesn't create it twice. The
        // effects wait switched off until PlayEffect needs one.
        if (_buildEffects[size]) continue;
        if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                kBuildEffects[size], root, Vector3::Zero(), "", 14, false)) {
            _buildEffects[size] = engine::Ref<GameObject>(effect->gameObject());
            SetLayerRecursively(effect->gameObject(), DecorationMap::kObjectLayer);
            SetParticleOrder(effect->gameObject(), 14);
            effect->gameObject()->SetActive(false);
        }
    }
    _trSpineList.clear();
    for (int i = 0; i < MAX_BONE_COUNT; ++i)
        if (GameObject* node = root->Find(DECO_PARENT_OBJECT + std::to_string(i)))
            if (auto* layer = node->GetComponent<DecorationLayerInfo>()) {
                // The layer learns its number here, and the same number as text becomes its key in
                // _trSpineList.
                layer->DecoLayerNum(i);
                _trSpineList[std::to_string(i)] = engine::Ref<DecorationLayerInfo>(layer);
            }
    _trMainIsland = engine::Ref<GameObject>(root->Find(ISLAND_PARENT_OBJECT));
    if (!_mainSpineBg && _trMainIsland) {
        GameObject* island = ResourceLoaderManager::GetInstance()->LoadDecorationObject(ISLAND_SPINE_NAME,
                                                                                        _trMainIsland.get());
        if (island) {
            island->SetName(ISLAND_SPINE_NAME);
            SetLayerRecursively(island, DecorationMap::kObjectLayer);
            island->SetLocalPosition(Vector3::Zero());
            if (auto* renderer = island->GetComponent<engine::anim::MeshRenderer>())
                renderer->sortingOrder = 0;
            if (auto* skeleton = Skeleton(island)) skeleton->state().SetAnimation(0, SPINE_ANI_NAME, true);
            _mainSpineBg = engine::Ref<GameObject>(island);
        } else {
            // A missing island is not fatal. LateUpdate then returns early and the layers keep the
            // places they got from the template.
            engine::Log::Warning("decoration plate: no island \"", ISLAND_SPINE_NAME, "\"");
        }
    }
    // Run once right away so that the layers already stand on their bones when SetData places
    // decorations and notices.
    LateUpdate();
}

void DecorationPlate::LateUpdate() {
    // Each layer follows its bone of the island.
    GameObject* island = _mainSpineBg.get();
    engine::anim::SkeletonAnimation* skeleton = Skeleton(island);
    if (!skeleton) return;
    for (const auto& [text, ref] : _trSpineList) {
        DecorationLayerInfo* layer = ref.get();
        if (!layer) continue;
        // The bone name is the prefix plus the layer's key. A layer whose bone is missing keeps
        // the position it has.
        const engine::anim::Bone* bone = skeleton->skeleton().FindBone(BONE_NAME + text);
        if (bone) layer->gameObject()->SetPosition(bone->GetWorldPosition(*island));
    }
}

DecorationLayerInfo* DecorationPlate::Layer(const std::string& layer) const {
    // Null stands for an unknown key as well as for a layer object that no longer exists.
    const auto it = _trSpineList.find(layer);
    return it == _trSpineList.end() ? nullptr : it->second.get();
}

GameObject* DecorationPlate::EquippedObject(const std::string& layer) const {
    const auto it = _dicEquipSpine.find(layer);
    return it == _dicEquipSpine.end() ? nullptr : it->second.get();
}

std::string DecorationPlate::ObjectName(const DecorationTableData& row) {
    // The suffix keeps the two facings apart: a row "tree" with flipX becomes "tree_L". The name
    // serves as the pool key and as the test for "already equipped", so both facings can be held
    // side by side.
    return row.flipX ? row.fileName + "_L" : row.fileName;
}

// Layer 6 gets the small effect, layers 1 to 3 the big one, and the others, such as 0, 4 or 8, the
// middle one.
int DecorationPlate::BuildEffectSize(int layer) {
    if (layer == 6) return 0;
    if (layer >= 1 && layer <= 3) return 2;
    return 1;
}

int DecorationPlate::GroupId() const {
    const DecorationMap* map = Map();
    const std::string plate = map ? map->plateNum() : std::string(DecorationData::cShownPlate);
    // The first character is skipped and the rest read as a number, so "A12" gives 12. A name of
    // one character or none gives 0.
    return plate.size() > 1 ? std::atoi(plate.c_str() + 1) : 0;
}

// ---- Filling ----

GameObject* DecorationPlate::LoadDeco(const DecorationTableData& row, GameObject* parent, bool name) const {
    // The file name has to pass as an asset key before anything is loaded. A bad key, a missing
    // parent and a failed load all give null, so callers must test the result.
    if (!parent || !engine::io::IsAssetKey(row.fileName)) return nullptr;
    GameObject* object = ResourceLoaderManager::GetInstance()->LoadDecorationObject(row.fileName, parent);
    if (!object) {
        engine::Log::Warning("decoration plate: no decoration \"", row.fileName, "\"");
        return nullptr;
    }
    if (name) object->SetName(ObjectName(row));
    SetLayerRecursively(object, DecorationMap::kObjectLayer);
    if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>())
        renderer->sortingOrder = row.depth;
    PoseOnPlate(object, row);
    return object;
}

void DecorationPlate::PlaceEquip(const DecorationTableData& row) {
    const std::string layer = std::to_string(row.layer);
    DecorationLayerInfo* info = Layer(layer);
    if (!info) return;
    if (GameObject* object = LoadDeco(row, info->gameObject(), true)) {
        // The first decoration on a layer wins. If two stored ids name the same layer, the object
        // just loaded for the second is destroyed and the first stays.
        if (EquippedObject(layer))
            engine::DestroyImmediate(object);
        else
            _dicEquipSpine[layer] = engine::Ref<GameObject>(object);
    }
    info->SetEquip();
}

void DecorationPlate::SetData(const std::string& plateName) {
    const DecorationData* data = Data();
    const std::vector<std::string>* equipped = data ? data->GetEquipDecoByPlate(plateName) : nullptr;
    if (equipped) {
        const VariableManager* variables = VariableManager::GetInstance();
        for (const std::string& id : *equipped) {
            // An empty id is skipped before the table is asked for it.
            if (id.empty()) continue;
            if (const DecorationTableData* row = variables->GetDecoTableDataByLayer(id)) PlaceEquip(*row);
        }
    }
    // The icons come after the decorations, because a notice on an equipped layer is placed at a
    // bone of the decoration standing there.
    SetLayerIcon();
}

// This only switches notices on. A layer whose list is empty is left as it is, and SetNotiCheck is
// what clears one.
void DecorationPlate::SetLayerIcon() {
    const DecoNotiData* notices = LocalData::_decoNotiData.get();
    if (!notices) return;
    for (int i = 0; i < MAX_BONE_COUNT; ++i) {
        const std::string text = std::to_string(i);
        const auto* list = notices->GetDecoNotiList(text);
        if (!list || list->empty()) continue;
        if (DecorationLayerInfo* layer = Layer(text)) layer->SetVisibleNotiIcon(true, GetNoticePos(text));
    }
}

void DecorationPlate::SetNotiCheck(const std::string& layer) {
    if (DecorationLayerInfo* info = Layer(layer)) info->SetVisibleNotiIcon(false);
}

bool DecorationPlate::GetEquipByLayerNum(const std::string& layer) const {
    const DecorationLayerInfo* info = Layer(layer);
    return info && info->DecoEquip();
}

// Gives the zero vector when the layer has no object, skeleton or notice bone. For a layer that is
// not equipped this does no harm, since SetVisibleNotiIcon then uses its default place.
Vector3 DecorationPlate::GetNoticePos(const std::string& layer) const {
    GameObject* object = EquippedObject(layer);
    engine::anim::SkeletonAnimation* skeleton = Skeleton(object);
    if (!skeleton) return {};
    const engine::anim::Bone* bone = skeleton->skeleton().FindBone(NOTI_BONE);
    return bone ? bone->GetWorldPosition(*object) : Vector3{};
}

Vector3 DecorationPlate::GetTutorialHandPos(const std::string& layer) const {
    const DecorationLayerInfo* info = Layer(layer);
    if (!info) return {};
    return DecorationMap::WorldToViewport(info->GetEmptyIcon());
}

// ---- Preview ----

void DecorationPlate::ToPool(GameObject* object) const {
    if (!object) return;
    // Undoes the mirroring and the bus layer's smaller scale that PoseOnPlate gave the object.
    object->SetLocalEulerAngles(Vector3::Zero());
    object->SetLocalScale(Vector3::One());
    if (DecorationMap* map = Map()) {
        map->AddDecoSpine(object->name(), object);
        // A name already pooled keeps its own object: this one goes.
        if (map->GetDecoSpine(object->name()) != object) engine::Destroy(object);
    } else {
        engine::Destroy(object);
    }
}

void DecorationPlate::SetPlusColor(GameObject* object, float value) const {
    if (!object) return;
    auto* renderer = object->GetComponent<engine::anim::MeshRenderer>();
    if (!renderer) return;
    engine::anim::MaterialPropertyBlock block;
    // The current block is read first, so other properties already set on this renderer survive
    // the change.
    renderer->GetPropertyBlock(block);
    block.SetFloat(kPlusColor, value);
    block.SetColor(kFillColor, engine::Color::White());
    renderer->SetPropertyBlock(block);
}

void DecorationPlate::SetDecoSpinePreview(const DecorationTableData& row) {
    // Has to run while _previewSpineObj still names the old object, because it takes the tint off
    // that object before it is pooled or replaced.
    ResetPreviewEffect();
    const std::string layer = std::to_string(row.layer);
    DecorationLayerInfo* info = Layer(layer);
    _previewData = row;
    _previewLayer = layer;
    if (info) {
        info->SetVisibleEmptyIcon(false);
        info->SetVisibleNotiIcon(false);
    }
    const std::string name = ObjectName(row);
    GameObject* equipped = EquippedObject(layer);
    GameObject* preview = _previewSpineObj.get();
    // Previewing what is already equipped uses the equipped object itself instead of a second
    // copy. ResetPreview and the equip methods recognise this case and end it without pooling the
    // object.
    if (equipped && equipped->name() == name) {
        if (preview && preview != equipped) ToPool(preview);
        _previewSpineObj = engine::Ref<GameObject>(equipped);
        equipped->SetActive(true);
    } else {
        // A separate old preview goes to the pool; on the same layer, the equipped object was
        // already hidden when that preview began. Otherwise the equipped object is still showing
        // and is hidden now to make room.
        if (preview && preview != equipped)
            ToPool(preview);
        else if (equipped)
            equipped->SetActive(false);
        _previewSpineObj = {};
        DecorationMap* map = Map();
        GameObject* pooled = map ? map->GetDecoSpine(name) : nullptr;
        if (!pooled) {
            if (info) _previewSpineObj = engine::Ref<GameObject>(LoadDeco(row, info->gameObject(), true));
        } else {
            pooled->SetParent(info ? info->gameObject() : gameObject(), false);
            PoseOnPlate(pooled, row);
            // SetDecoSpineEquip pools the replaced object while it is still hidden, so one taken
            // from the pool has to be switched on.
            pooled->SetActive(true);
            // An object in use leaves the pool, so a later lookup of the name can't hand it out a
            // second time.
            map->DeleteDecoSpine(name);
            _previewSpineObj = engine::Ref<GameObject>(pooled);
        }
    }
    engine::Trace::Event("deco.shop",
                         {{"what", "preview"},
                          {"decoId", row.decoId},
                          {"layer", row.layer},
                          {"object", _previewSpineObj ? _previewSpineObj->name() : std::string()}});
    // If nothing could be loaded there is nothing to pulse, but the preview data stays set and the
    // layer still reacts.
    if (_previewSpineObj) {
        SetPlusColor(_previewSpineObj.get(), alpha_start);
        _fadingOut = false;
        time = 0.0f;
        previewCoroutine = StartCoroutine(PulseRoutine());
    }
    if (info) info->SetPreviewTouchAni();
    // Drops the pulse start of an earlier preview, which would otherwise come too soon for this
    // one.
    CancelInvoke(_previewAniInvoke);
    const engine::Ref<DecorationPlate> self(this);
    // Both delays are longer than the 0.3 second touch bump, so the two tweens don't work on the
    // layer's scale at the same time.
    _previewAniInvoke = Invoke(row.layer >= 7 ? 0.49f : 0.55f, [self] {
        if (DecorationPlate* plate = self.get()) plate->PreviewAni();
    });
}

void DecorationPlate::PreviewAni() {
    // The preview may have ended before the delay ran out, and the cleared layer name shows it.
    if (_previewLayer.empty()) return;
    if (DecorationLayerInfo* info = Layer(_previewLayer)) info->PreviewAniStart();
}

// Swings the tint between alpha_start and alpha_end, where time is the fraction of one swing. With
// 0.15, 0 and 0.6 seconds, the value is 0.075 after 0.3 seconds, reaches 0 after 0.6 and then
// climbs back. The comparisons that turn the direction rely on alpha_start being the larger of the
// two.
engine::Routine DecorationPlate::PulseRoutine() {
    while (true) {
        GameObject* object = _previewSpineObj.get();
        if (!object || !object->GetComponent<engine::anim::MeshRenderer>()) co_return;
        co_await engine::WaitFrame();
        // Tested again after the wait, since the object may have gone during that frame.
        if (!_previewSpineObj) co_return;
        time += engine::Time::deltaTime() / animTime;
        const float t = std::clamp(time, 0.0f, 1.0f);
        float value = 0.0f;
        if (!_fadingOut) {
            value = alpha_start + (alpha_end - alpha_start) * t;
            if (value <= alpha_end) {
                _fadingOut = true;
                time = 0.0f;
            }
        } else {
            value = alpha_end + (alpha_start - alpha_end) * t;
            if (value >= alpha_start) {
                _fadingOut = false;
                time = 0.0f;
            }
        }
        SetPlusColor(_previewSpineObj.get(), value);
    }
}

// Call this before ClearPreview: once the object reference is gone, its tint can't be taken off.
// It also sets the pulse's values, so a preview depends on this call before it starts
// PulseRoutine.
void DecorationPlate::ResetPreviewEffect() {
    if (previewCoroutine) StopCoroutine(previewCoroutine);
    previewCoroutine = {};
    if (GameObject* preview = _previewSpineObj.get()) SetPlusColor(preview, 0.0f);
    animTime = 0.6f;
    alpha_start = 0.15f;
    alpha_end = 0.0f;
    time = 0.0f;
    _fadingOut = false;
}

// Forgets the preview without destroying or pooling its object. After an equip that object belongs
// to _dicEquipSpine; in other cases the caller has dealt with it first.
void DecorationPlate::ClearPreview() {
    _previewSpineObj = {};
    _previewData.reset();
    _previewLayer.clear();
}

void DecorationPlate::EndEquippedPreview() {
    if (GameObject* equipped = EquippedObject(_previewLayer)) equipped->SetActive(true);
    if (DecorationLayerInfo* info = Layer(_previewLayer)) info->PreviewAniStop();
    ResetPreviewEffect();
    ClearPreview();
}

// Puts the layer back as it was: the equipped object reappears, or a bare layer gets its empty
// icon again. A separate preview object goes to the pool with its tint already removed.
void DecorationPlate::ResetPreview() {
    CancelInvoke(_previewAniInvoke);
    if (GameObject* preview = _previewSpineObj.get()) {
        GameObject* equipped = EquippedObject(_previewLayer);
        DecorationLayerInfo* info = Layer(_previewLayer);
        if (equipped)
            equipped->SetActive(true);
        else if (info)
            info->ResetEquipIcon();
        if (info) info->PreviewAniStop();
        // The equipped object served as its own preview, so it must stay on the layer and not
        // reach the pool.
        if (preview == equipped) {
            ResetPreviewEffect();
            ClearPreview();
            return;
        }
        ResetPreviewEffect();
        ToPool(preview);
    } else if (DecorationLayerInfo* info = Layer(_previewLayer); info && !EquippedObject(_previewLayer)) {
        // Nothing was loaded for this preview, yet its start had already hidden the empty icon, so
        // the icon is brought back here.
        info->ResetEquipIcon();
    }
    ResetPreviewEffect();
    ClearPreview();
}

// ---- Equip ----

void DecorationPlate::DecoEquipNetwork() {
    if (!_previewData || _previewLayer.empty()) return;
    // A copy, because the calls below can clear _previewData while the row is still needed.
    const DecorationTableData row = *_previewData;
    GameObject* equipped = EquippedObject(_previewLayer);
    // The decoration is already on the layer, so no request is sent and nothing is charged; the
    // preview just ends.
    if (equipped && equipped->name() == ObjectName(row)) {
        engine::Trace::Event("deco.equip", {{"what", "same"}, {"decoId", row.decoId}, {"layer", row.layer}});
        EndEquippedPreview();
        return;
    }
    const int group = GroupId();
    DecorationData* data = Data();
    UIManager* views = Views();
    // During the tutorial the decoration is placed at once, without a price check or a server
    // request.
    if (PlayingTutorial()) {
        engine::Trace::Event("deco.equip", {{"what", "local"}, {"decoId", row.decoId}, {"layer", row.layer}});
        SetDecoSpineEquip();
    } else if (!data || !data->IsHoldDecoItem(row.decoId)) {
        const PlayerData* player = LocalData::playerData.get();
        int balance = 0;
        // Type 0 is paid in rubies and type 1 in oranges. Any other type ends here with the
        // preview left as it is.
        if (row.purchaseType == 0)
            balance = player ? player->rubyAmount() : 0;
        else if (row.purchaseType == 1)
            balance = player ? player->orange() : 0;
        else
            return;
        // A balance equal to the price is enough: 100 against 100 goes on to the purchase, 99
        // opens the popup for the missing currency.
        if (balance < row.purchaseCount) {
            engine::Trace::Event("deco.equip", {{"what", "short"},
                                                {"decoId", row.decoId},
                                                {"type", row.purchaseType},
                                                {"balance", balance},
                                                {"price", row.purchaseCount}});
            if (views)
                views->ShowPanel(row.purchaseType == 0 ? UI_VIEW::RubyShopPopup
                                                       : UI_VIEW::DecorationNoOrangePopup);
            return;
        }
        engine::Trace::Event("deco.equip",
                             {{"what", "purchase"}, {"decoId", row.decoId}, {"price", row.purchaseCount}});
        if (!views) return;
        views->ShowPanel(UI_VIEW::DecorationPurchasePopup);
        if (auto* popup = views->GetpnlView<DecorationPurchasePopup>(UI_VIEW::DecorationPurchasePopup)) {
            const engine::Ref<DecorationPlate> self(this);
            popup->SetData(&row, group, [self](bool bought) {
                if (DecorationPlate* plate = self.get()) plate->PurchaseCallback(bought);
            });
        }
        // Returns without reaching the end of the method, so the shop is not hidden here while the
        // purchase popup is open. PurchaseCallback decides what becomes of the preview.
        return;
    } else {
        engine::Trace::Event("deco.equip", {{"what", "request"}, {"decoId", row.decoId}, {"group", group}});
        const engine::Ref<DecorationPlate> self(this);
        NetworkConnector::GetInstance()->SendGetDecorationEquip(
            row.decoId, group, [self](const std::string& name, const std::string& reply) {
                if (DecorationPlate* plate = self.get()) plate->DecoEquipCallback(name, reply);
            });
    }
    // Reached on the tutorial and request paths. On the latter the shop closes without waiting for
    // the server's reply.
    if (views)
        if (auto* scene = views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene))
            scene->HideDecoShop();
}

void DecorationPlate::DecoEquipCallback(const std::string& packetName, const std::string& reply) {
    ToC_EQUIP_DECO parsed;
    (void)packetName;
    if (!ParseReply(reply, parsed)) return;
    engine::Trace::Event("deco.equip", {{"what", "reply"}, {"result", parsed.result}});
    // Result "1" makes the preview the equipped decoration; any other result restores the layer.
    if (parsed.result == "1")
        SetDecoSpineEquip();
    else
        ResetPreview();
}

void DecorationPlate::PurchaseCallback(bool bought) {
    engine::Trace::Event("deco.equip", {{"what", "purchased"}, {"bought", bought}});
    if (bought)
        SetDecoSpineEquip();
    else
        ResetPreview();
}

void DecorationPlate::SetDecoSpineEquip() {
    ResetPreviewEffect();
    if (!_previewData || _previewLayer.empty()) return;
    const DecorationTableData row = *_previewData;
    GameObject* equipped = EquippedObject(_previewLayer);
    if (equipped && equipped->name() == ObjectName(row)) {
        EndEquippedPreview();
        return;
    }
    GameObject* preview = _previewSpineObj.get();
    // The replaced object goes to the pool under its own name before its entry is overwritten, so
    // it can be previewed again without a new load.
    if (equipped && equipped != preview) ToPool(equipped);
    _dicEquipSpine[_previewLayer] = engine::Ref<GameObject>(preview);
    // Without a preview object the entry is removed, so that the table holds no empty reference.
    if (!preview) _dicEquipSpine.erase(_previewLayer);
    DecorationLayerInfo* info = Layer(_previewLayer);
    if (info) {
        info->PreviewAniStop();
        info->SetEquip();
    }
    engine::Trace::Event("deco.equip", {{"what", "equipped"}, {"decoId", row.decoId}, {"layer", row.layer}});
    // _previewData and _previewLayer must still be set here: PlayEffect reads the layer number
    // from them and TipAnimation needs both later. FlashRoutine clears them.
    PlayEffect(preview);
    // An earlier run may still be in its last wait and would switch the effects off in the middle
    // of this one.
    if (_flashRoutine) StopCoroutine(_flashRoutine);
    _flashRoutine = StartCoroutine(FlashRoutine(row, engine::Ref<GameObject>(preview)));
}

void DecorationPlate::PlayEffect(GameObject* deco) {
    // Stays at the world's origin when the decoration has no skeleton or no effect bone.
    Vector3 point;
    if (auto* skeleton = Skeleton(deco))
        if (const engine::anim::Bone* bone = skeleton->skeleton().FindBone(EFFECT_BONE))
            point = bone->GetWorldPosition(*deco);
    // Sets the tint to full for the flash; FlashRoutine takes it off again after 0.1 seconds.
    SetPlusColor(deco, 1.0f);
    SoundManager::PlayEffectSound(EffectSound::sound_decorate_place);
    const int layer = _previewData ? _previewData->layer : 0;
    const int size = BuildEffectSize(layer);
    GameObject* effect = _buildEffects[size].get();
    DecorationLayerInfo* info = Layer(std::to_string(layer));
    engine::Trace::Event("deco.equip", {{"what", "effect"},
                                        {"size", size == 0 ? "small" : (size == 2 ? "big" : "middle")},
                                        {"layer", layer},
                                        {"x", point.x},
                                        {"y", point.y}});
    if (!effect || !info) return;
    // Switched off and on again so that an effect still running from an earlier equip restarts,
    // and moved to its new layer in between.
    effect->SetActive(false);
    effect->SetParent(info->gameObject(), true);
    effect->SetPosition(point);
    effect->SetActive(true);
}

// The row and the reference are taken by value, because the routine outlives its caller and clears
// _previewData halfway through.
engine::Routine DecorationPlate::FlashRoutine(DecorationTableData row, engine::Ref<GameObject> deco) {
    co_await engine::WaitSeconds(0.1f);
    SetPlusColor(deco.get(), 0.0f);
    engine::Trace::Event("deco.equip", {{"what", "flashEnd"}, {"decoId", row.decoId}});
    // Has to come before ClearPreview, since the tip reads the preview's row and layer.
    TipAnimation();
    if (DecorationData* data = Data())
        data->SetEqupDecoByPlate(Map() ? Map()->plateNum() : std::string(DecorationData::cShownPlate),
                                 row.layer, row.decoId);
    ClearPreview();
    if (PlayingTutorial()) {
        co_await engine::WaitSeconds(0.4f);
        if (UIManager* views = Views())
            if (auto* tutorial = views->GetpnlView<DecorationTutorialPopup>(UI_VIEW::DecorationTutorialPopup))
                tutorial->NextStepTutorial();
    }
    co_await engine::WaitSeconds(1.3f);
    // The effects go off 1.4 seconds after the equip, or 1.8 seconds during the tutorial because
    // of its extra wait.
    for (const engine::Ref<GameObject>& effect : _buildEffects)
        if (GameObject* object = effect.get()) object->SetActive(false);
}

void DecorationPlate::TipAnimation() {
    if (!_previewData) return;
    const DecorationTableData& row = *_previewData;
    // The tip shows the price, so it is skipped for a decoration that the player data lists as
    // held at this moment.
    if (Data() && Data()->IsHoldDecoItem(row.decoId)) return;
    UIManager* views = Views();
    auto* scene = views ? views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene) : nullptr;
    DecorationLayerInfo* info = Layer(_previewLayer);
    if (!scene || !info) return;
    // The layer's world position is turned into viewport coordinates, because the tip is shown by
    // the scene's view and not on the plate.
    scene->SetTipAnimation(DecorationMap::WorldToViewport(info->gameObject()->position()), row.purchaseType,
                           row.purchaseCount);
}
