/*
 * Fills a preview of one world-map chapter from the layout data, lets its parts be moved, and
 * writes the changes back into that data. Build makes the object tree, and AutoSetting, called
 * from Awake, finds the containers in it by path. Loading a part clears its container, makes
 * objects from a record and lists them in record order, so that saving can match list and record
 * by index. _mainBgData, _stagesData and _commonBgData point at the records being edited; while
 * one is null, its saves do nothing. SetScrollAngle turns the wheel about a point _radius below
 * the stages and moves the ground parts along.
 */
#include "worldmap/WorldMapLoader.h"

#include <cmath>
#include <cstdio>

#include "content/ResourceLoaderManager.h"
#include "engine/anim/RenderersAsWidgets.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Panel.h"
#include "ui/ViewTemplates.h"
#include "worldmap/GroundDeco.h"
#include "worldmap/GroundScroll.h"
#include "worldmap/Stage.h"
#include "worldmap/StageBus.h"
#include "worldmap/StageLine.h"
#include "worldmap/StageNumber.h"
#include "worldmap/UIChapterItem.h"
#include "worldmap/WorldMapBackground.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapUtil.h"

namespace eui = engine::ui;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr float kDegPerRad = 57.29578f;
constexpr float kRadPerDeg = 0.017453292f;

// Goes from the last child to the first, so the index stays right even if a destroyed child leaves
// the list at once.
void DestroyChildren(GameObject* parent) {
    if (!parent) return;
    for (size_t i = parent->childCount(); i > 0; --i)
        engine::Destroy(parent->GetChild(i - 1));
}

void SetLayerUnder(GameObject* object, int layer) {
    object->SetLayer(layer);
    for (const auto& child : object->children())
        SetLayerUnder(child.get(), layer);
}

// The 160x120 size is only a starting value; LoadGround sets its own afterwards. An object without
// a sprite name is called "newSprites".
GameObject* MakeSprite(GameObject* parent, const std::string& name, const std::string& atlas,
                       const std::string& sprite, int order) {
    GameObject* object = GameObject::Create(name.empty() ? "newSprites" : name, parent);
    auto* widget = object->AddComponent<eui::Sprite>();
    widget->SetAtlas(atlas);
    widget->SetSpriteName(sprite);
    widget->SetDimensions(160, 120);
    widget->depth = order;
    object->SetLayer(WorldMapScroll::kStageScrollLayer);
    return object;
}

// Takes the first renderer's order as the order of the whole object, and 0 when it has none.
int RendererOrder(const GameObject* object) {
    const auto renderers = object->GetComponentsInChildren<engine::anim::Renderer>(true);
    return renderers.empty() ? 0 : renderers.front()->sortingOrder;
}

// Gives all renderers below the object one order, which is why RendererOrder may read just the
// first of them back.
void SetRendererOrder(GameObject* object, int order) {
    for (engine::anim::Renderer* renderer : object->GetComponentsInChildren<engine::anim::Renderer>(true))
        renderer->sortingOrder = order;
}

}  // namespace

// The object names here are the paths AutoSetting looks up, so a renamed container must be renamed
// there too or its part of the preview stays empty.
GameObject* WorldMapLoader::Build(GameObject* parent) {
    GameObject* root = GameObject::Create("WorldMapLoader", parent);
    auto* panel = root->AddComponent<eui::Panel>();
    panel->sortingOrder = -1;
    root->AddComponent<engine::anim::RenderersAsWidgets>();
    GameObject* sky = GameObject::Create("skyBg", root);
    auto* skySprite = sky->AddComponent<eui::Sprite>();
    skySprite->SetSpriteName("lobby_sky");
    skySprite->SetDimensions(720, 1280);
    skySprite->depth = -10;
    // The sky material's three colours draw as its vertical gradient.
    auto* skyRenderer = sky->AddComponent<engine::anim::SpriteRenderer>();
    skyRenderer->sprite = sky->name();
    // This material is the shared one; AutoSetting takes the renderer's own material from it
    // before colours are written.
    skyRenderer->SetSharedMaterial(
        std::make_shared<engine::anim::Material>("LobbySkyBg", WorldMapBackground::kSkyShader));
    GameObject* commonBg = GameObject::Create("commonBg", root);
    GameObject::Create("basic", commonBg);
    GameObject* mainBg = GameObject::Create("mainBg", root);
    for (const char* name : {"spines", "sprites", "effects"})
        GameObject::Create(name, mainBg);
    GameObject* scroll = GameObject::Create("scrollObjects", root);
    GameObject::Create("stages", scroll);
    GameObject::Create("sprits", scroll);
    // The bottom of the design screen, as on the map.
    GameObject* bottom = GameObject::Create("bottom", root);
    bottom->SetLocalPosition({0.0f, -568.0f, 0.0f});
    GameObject::Create("ground", bottom);
    GameObject::Create("front", bottom);
    // Made before the loader component is added, so that AutoSetting finds the decorations when it
    // collects them.
    WorldMapScroll::BuildGroundDecos(root);
    GameObject* bus = GameObject::Create("StageBus", root);
    bus->AddComponent<StageBus>();
    // The bus marker stays hidden until OnSpineBus places and shows it.
    bus->SetActive(false);
    // Added last, so the whole tree is in place by the time Awake searches it.
    root->AddComponent<WorldMapLoader>();
    return root;
}

// AutoSetting has to come first: the two clearing calls work through the container references it
// sets, and with empty references they would destroy nothing. They remove whatever the containers
// already hold.
void WorldMapLoader::Awake() {
    AutoSetting();
    DestroyChapterObjects();
    DestroyCommonObjects();
}

// May be called again: the references are replaced, the sky material is kept once it exists, and
// the decoration list is rebuilt. A container that is not found leaves its reference empty, and
// the loaders for that part then return early.
void WorldMapLoader::AutoSetting() {
    GameObject* root = gameObject();
    transScroll = Ref<GameObject>(root->Find("scrollObjects"));
    stages = Ref<GameObject>(root->Find("scrollObjects/stages"));
    scrollSprites = Ref<GameObject>(root->Find("scrollObjects/sprits"));
    mainBgSpines = Ref<GameObject>(root->Find("mainBg/spines"));
    mainBgSprites = Ref<GameObject>(root->Find("mainBg/sprites"));
    mainBgEffects = Ref<GameObject>(root->Find("mainBg/effects"));
    transBottom = Ref<GameObject>(root->Find("bottom"));
    ground = Ref<GameObject>(root->Find("bottom/ground"));
    front = Ref<GameObject>(root->Find("bottom/front"));
    commonBasic = Ref<GameObject>(root->Find("commonBg/basic"));
    // The sky's own material, so the shared one stays as it is.
    if (!matSkyBg) {
        GameObject* sky = root->Find("skyBg");
        auto* renderer = sky ? sky->GetComponent<engine::anim::SpriteRenderer>() : nullptr;
        // Without a sky renderer a separate material is made, so LoadSkyBgColor and
        // SaveMainBgSkyBgColor still have one to write and read, though it is not drawn by the
        // sky.
        matSkyBg = renderer ? renderer->material()
                            : std::make_shared<engine::anim::Material>("skyBg (Instance)",
                                                                       WorldMapBackground::kSkyShader);
    }
    // Emptied first, or a second call would list each decoration twice and move it twice per turn.
    _groundDecoList.clear();
    for (GroundDeco* deco : root->GetComponentsInChildren<GroundDeco>(true))
        _groundDecoList.emplace_back(deco);
}

void WorldMapLoader::SetLayout(WorldMapSetting* layout) {
    _layout = Ref<WorldMapSetting>(layout);
}

// A layout given to SetLayout wins; otherwise the running map's setting is used. Null when there
// is neither, so callers have to check.
WorldMapSetting* WorldMapLoader::Layout() const {
    if (_layout) return _layout.get();
    WorldMapScroll* map = WorldMapScroll::instance();
    return map ? map->WorldMapSetting() : nullptr;
}

// ---- Whole chapter ----

bool WorldMapLoader::LoadChapter(int chapterIndex) {
    // With no layout or no such chapter the method returns false before clearing, and the preview
    // shown so far stays.
    WorldMapSetting* layout = Layout();
    const ChapterData* chapter = layout ? layout->GetChapterData_Editor(chapterIndex) : nullptr;
    if (!chapter) return false;
    DestroyChapterObjects();
    if (mainBgSpines) mainBgSpines->SetActive(true);
    const ChapterData copy = *chapter;
    // An id outside the list gives null. LoadMainBgData then still clears the old background but
    // loads nothing, and the sky keeps its previous colours.
    MainBgData* bg = copy.mainBgId >= 0 && copy.mainBgId < layout->GetMainBgCount()
                         ? &layout->_mainBgDataList[static_cast<size_t>(copy.mainBgId)]
                         : nullptr;
    LoadMainBgData(copy.mainBgId, bg, false);
    LoadStagesData(chapterIndex, copy.stageTypeId, copy.stageIconId);
    // LoadStagesData ends by making the lines too, and this call replaces them. When that method
    // returned early because of an unusable stageTypeId, this is the call that removes the
    // previous chapter's lines.
    LoadStageLines(copy.stageTypeId);
    LoadGround(copy.groundId);
    LoadFront(copy.frontId);
    // The ground decorations placed again and filled for the chapter's ground.
    for (const Ref<GroundDeco>& ref : _groundDecoList)
        if (GroundDeco* deco = ref.get()) {
            deco->gameObject()->SetActive(true);
            deco->SetPosition();
            deco->StartSpawnObjects(copy.groundId);
        }
    // Loading a whole chapter edits nothing: a save after it writes nothing.
    _mainBgData = nullptr;
    // With this null, SetScrollAngle also falls back to its fixed pivot instead of the layout's
    // pivotX.
    _stagesData = nullptr;
    engine::Trace::Event("preview.load", {{"chapter", chapterIndex},
                                          {"stages", _stageList.size()},
                                          {"spines", _mainBgSpineAnimations.size()}});
    // True means that the chapter record was found; a single part whose id or asset could not be
    // loaded may still be absent.
    return true;
}

// ---- Main background ----

void WorldMapLoader::LoadMainBgData(int /*mainBgIndex*/, MainBgData* mainBgData, bool /*editor*/) {
    // Clearing comes first because the loaders below append to the lists; leftovers would shift
    // the indexes the saves rely on. The record is kept by pointer and edited in place, so it has
    // to outlive the editing. A null record just empties the background.
    DestroyMainBgObject();
    _mainBgData = mainBgData;
    LoadMainBgSpines();
    LoadMainBgSprits();
    LoadMainBgEfffects(false);
    LoadSkyBgColor();
}

// Adds exactly one list entry per record, even for an empty name or a failed load, so index i in
// _mainBgSpineAnimations belongs to spineList[i].
void WorldMapLoader::LoadMainBgSpines() {
    if (!_mainBgData || !mainBgSpines) return;
    for (const WorldMapSpineInfo& entry : _mainBgData->spineList) {
        GameObject* object =
            entry.spineName.empty() ? nullptr : LoadPopupSpine(entry.spineName, mainBgSpines.get());
        auto* spine = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (!spine) {
            // An object that came without a skeleton animation is removed again, and an empty
            // reference holds its place in the list.
            if (object) engine::Destroy(object);
            _mainBgSpineAnimations.emplace_back();
            continue;
        }
        object->SetName(entry.spineName);
        object->SetLocalPosition({entry.position.x, entry.position.y, 0.0f});
        SetRendererOrder(object, entry.sortingOrder);
        SetLayerUnder(object, WorldMapScroll::kStageScrollLayer);
        _mainBgSpineAnimations.emplace_back(spine);
        // Ground animations are listed a second time, since MoveBottomSpineAnimation shifts them
        // as the wheel turns.
        if (entry.type == WorldMapSpineInfo::Type::Ground) _bottomSpines.emplace_back(spine);
    }
}

// Each record yields one sprite and one list entry, which keeps the indexes equal for
// SaveMainBgSprites.
void WorldMapLoader::LoadMainBgSprits() {
    if (!_mainBgData || !mainBgSprites) return;
    for (const WorldMapSpriteInfo& entry : _mainBgData->sprietList) {
        GameObject* object = MakeSprite(mainBgSprites.get(), entry.spriteName, entry.assetName,
                                        entry.spriteName, entry.sortingOrder);
        object->SetLocalPosition({entry.position.x, entry.position.y, 0.0f});
        _mainBgSpriteInfoList.push_back(
            {entry.assetName, Ref<eui::Sprite>(object->GetComponent<eui::Sprite>())});
    }
}

// Entries without a name or whose effect did not load still take a place in the list, with an
// empty reference that SaveMainBgEffects passes over.
void WorldMapLoader::LoadMainBgEfffects(bool /*editor*/) {
    if (!_mainBgData || !mainBgEffects) return;
    mainBgEffects->SetActive(true);
    for (const MainBgData::EffectInfo& entry : _mainBgData->effectsList) {
        if (entry.assetName.empty()) {
            _mainBgEffectInfoList.push_back({});
            continue;
        }
        GameObject* object = LoadPopupEffect(entry.assetName, mainBgEffects.get());
        if (object) {
            object->SetLocalPosition({entry.position.x, entry.position.y, 0.0f});
            SetLayerUnder(object, WorldMapScroll::kStageScrollLayer);
        }
        _mainBgEffectInfoList.push_back({entry.assetName, Ref<GameObject>(object)});
    }
}

// With no record or no material the colours last set remain.
void WorldMapLoader::LoadSkyBgColor() {
    if (!_mainBgData || !matSkyBg) return;
    matSkyBg->SetColor("_StartColor", _mainBgData->startColor);
    matSkyBg->SetColor("_MiddleColor", _mainBgData->middleColor);
    matSkyBg->SetColor("_EndColor", _mainBgData->endColor);
}

// Copies the live objects' state into the record that was loaded. The four steps touch different
// fields, so their order does not matter.
void WorldMapLoader::SaveMainBgData() {
    if (!_mainBgData) return;
    SaveMainBgSpines();
    SaveMainBgSprites();
    SaveMainBgEffects();
    SaveMainBgSkyBgColor();
}

void WorldMapLoader::SaveMainBgSpines() {
    if (!_mainBgData) return;
    auto& list = _mainBgData->spineList;
    // Stops at the shorter list, so records added since the load are left as they are.
    for (size_t i = 0; i < list.size() && i < _mainBgSpineAnimations.size(); ++i) {
        const engine::anim::SkeletonAnimation* spine = _mainBgSpineAnimations[i].get();
        if (spine) {
            const Vector3 at = spine->gameObject()->localPosition();
            list[i].position = {at.x, at.y};
            // Loading gave all renderers of this object the same order, so the first one stands
            // for them.
            list[i].sortingOrder = RendererOrder(spine->gameObject());
        } else {
            // A record without a live animation is stored at the origin with order 0; sprites and
            // effects in the same state keep their stored values instead.
            list[i].position = {0.0f, 0.0f};
            list[i].sortingOrder = 0;
        }
    }
}

void WorldMapLoader::SaveMainBgSprites() {
    if (!_mainBgData) return;
    auto& list = _mainBgData->sprietList;
    for (size_t i = 0; i < list.size() && i < _mainBgSpriteInfoList.size(); ++i) {
        const eui::Sprite* sprite = _mainBgSpriteInfoList[i].renderer.get();
        // A sprite that is gone or has no name leaves its record untouched. The atlas name is not
        // written back for the others either.
        if (!sprite || sprite->spriteName.empty()) continue;
        const Vector3 at = sprite->gameObject()->localPosition();
        list[i].spriteName = sprite->spriteName;
        list[i].position = {at.x, at.y};
        list[i].sortingOrder = sprite->depth;
    }
}

// Only the position is stored; it has no sorting order to read here.
void WorldMapLoader::SaveMainBgEffects() {
    if (!_mainBgData) return;
    auto& list = _mainBgData->effectsList;
    for (size_t i = 0; i < list.size() && i < _mainBgEffectInfoList.size(); ++i)
        if (const GameObject* effect = _mainBgEffectInfoList[i].effectObj.get()) {
            const Vector3 at = effect->localPosition();
            list[i].position = {at.x, at.y};
        }
}

// Reads from the same material LoadSkyBgColor writes, so colours changed on it in between reach
// the record.
void WorldMapLoader::SaveMainBgSkyBgColor() {
    if (!_mainBgData || !matSkyBg) return;
    _mainBgData->startColor = matSkyBg->GetColor("_StartColor");
    _mainBgData->middleColor = matSkyBg->GetColor("_MiddleColor");
    _mainBgData->endColor = matSkyBg->GetColor("_EndColor");
}

// Reads the record, not the live object. An index out of range gives the zero vector, which looks
// the same as an entry placed at the origin.
Vector3 WorldMapLoader::GetMainBgSpinePos(int index) const {
    if (!_mainBgData || index < 0 || index >= static_cast<int>(_mainBgData->spineList.size())) return {};
    const engine::Vector2 at = _mainBgData->spineList[static_cast<size_t>(index)].position;
    return {at.x, at.y, 0.0f};
}

// Changes only the record. The live animation stays where it is until the next load, and
// SaveMainBgSpines would overwrite this value with the live position.
void WorldMapLoader::SetMainBgSpinePos(int index, Vector3 pos) {
    if (!_mainBgData || index < 0 || index >= static_cast<int>(_mainBgData->spineList.size())) return;
    _mainBgData->spineList[static_cast<size_t>(index)].position = {pos.x, pos.y};
}

// ---- Stage layout ----

void WorldMapLoader::LoadStagesData(int chapterIndex, int stageTypeId, int stageIconId) {
    WorldMapSetting* layout = Layout();
    // Returns before anything is cleared, so with an unusable id the current nodes and _stagesData
    // stay.
    if (!layout || stageTypeId < 0 || stageTypeId >= layout->GetStagesDataCount()) return;
    // Points into the layout itself, so SaveStagesData changes that layout directly, for all
    // chapters that share this stage type.
    _stagesData = &layout->_stagesDataList[static_cast<size_t>(stageTypeId)];
    DestroyStageType();
    GameObject* parent = stages.get();
    if (!parent) return;
    const std::string atlas = WorldMapSetting::stageSpriteAssetName;
    const auto& positions = _stagesData->stagePositions;
    // Counts from 1 because k is the stage number used in the name and the digits; its position is
    // at k - 1.
    for (size_t k = 1; k <= positions.size(); ++k) {
        // Uses the registered template when there is one, else the one built in code.
        GameObject* node = ViewTemplates::Has(Stage::kTemplateName)
                               ? ViewTemplates::Build(Stage::kTemplateName, parent)
                               : Stage::BuildTemplate(parent);
        // Stops at the first node that cannot be made; the list is then shorter than the
        // positions, which SaveStagesData allows for.
        if (!node) break;
        char name[24];
        std::snprintf(name, sizeof name, "stage_%02zu", k);
        node->SetName(name);
        node->SetLocalScale(Vector3::One());
        node->SetLocalPosition({positions[k - 1].x, positions[k - 1].y, 0.0f});
        Stage* stage = node->GetComponent<Stage>();
        if (stage) {
            if (eui::Sprite* body = stage->imgBody.get()) {
                body->SetAtlas(atlas);
                body->SetSpriteName(WorldMapUtil::GetStageIconBodySpriteName(stageIconId, false));
            }
            if (eui::Sprite* mode = stage->imgStageMode.get()) {
                mode->SetAtlas(atlas);
                // The mode is not read from stage data: k % 4 just cycles through the values, so
                // stages 1 to 5 get 1, 2, 3, 0 and 1.
                mode->SetSpriteName(
                    WorldMapUtil::GetStageIconModeSpriteName(stageIconId, static_cast<GameMode>(k % 4)));
            }
            if (GameObject* digits = stage->stageNumber.get())
                if (StageNumber* number = digits->GetComponent<StageNumber>()) {
                    number->SetLayout(layout);
                    const int n = static_cast<int>(k);
                    number->SetNumberShape(n, false);
                    // Splits numbers up to 99 into digits: 23 gives 2 for num1 and 3 for num2,
                    // while 7 goes to num1 alone and num2 is not set.
                    const int first = n >= 10 ? n / 10 : n;
                    if (number->num1)
                        number->num1->SetSpriteName(layout->GetEnableSpriteNumber(chapterIndex, first, true));
                    if (n >= 10 && number->num2)
                        number->num2->SetSpriteName(
                            layout->GetEnableSpriteNumber(chapterIndex, n % 10, true));
                }
            if (GameObject* box = stage->rewardBox.get()) box->SetActive(false);
            _stageList.emplace_back(stage);
        }
    }
    // The container sits _radius above the wheel's centre, the same offset SetScrollAngle applies.
    if (parent) parent->SetLocalPosition({_stagesData->pivotX, _radius, 0.0f});
    LoadStageLines(stageTypeId);
}

// Writes back positions only, and only for nodes whose Stage is still alive; rotations set by
// SetRotationStages are not stored.
void WorldMapLoader::SaveStagesData() {
    if (!_stagesData) return;
    auto& positions = _stagesData->stagePositions;
    for (size_t k = 0; k < positions.size() && k < _stageList.size(); ++k)
        if (const Stage* stage = _stageList[k].get()) {
            const Vector3 at = stage->gameObject()->localPosition();
            positions[k] = {at.x, at.y};
        }
}

// Tilts each node so that its up direction points away from a point _radius below the container's
// origin. With _radius 1000, a node at (1000, 0) gives atan2(1000, 1000) = 45 degrees and is
// turned to -45, that is clockwise. Run it again after moving nodes or changing the radius.
void WorldMapLoader::SetRotationStages() {
    for (const Ref<Stage>& ref : _stageList) {
        Stage* stage = ref.get();
        if (!stage) continue;
        GameObject* node = stage->gameObject();
        const Vector3 at = node->localPosition();
        const float angle = -std::atan2(at.x, at.y + _radius) * kDegPerRad;
        if (!std::isfinite(angle)) continue;
        const Vector3 euler = node->localEulerAngles();
        node->SetLocalEulerAngles({euler.x, euler.y, angle});
    }
}

// The lines hang directly under the scroll object, not in the stages container, so
// DestroyStageType does not reach them. They are found by their name prefix and removed here.
void WorldMapLoader::LoadStageLines(int stageTypeIndex) {
    GameObject* root = transScroll.get();
    if (!root) return;
    for (size_t i = root->childCount(); i > 0; --i) {
        GameObject* child = root->GetChild(i - 1);
        if (child->name().find(WorldMapScroll::kStageLinePrefix) != std::string::npos) engine::Destroy(child);
    }
    // Emptied before the early returns, so the reference does not keep pointing at a line that was
    // just destroyed.
    stageLine = {};
    const WorldMapSetting* layout = Layout();
    const StageLineData* data = layout ? layout->GetStageLineData(stageTypeIndex) : nullptr;
    if (!data) return;
    GameObject* object = StageLine::Build(root, *data);
    if (!object) return;
    SetLayerUnder(object, WorldMapScroll::kStageScrollLayer);
    stageLine = Ref<StageLine>(object->GetComponent<StageLine>());
}

// ---- Ground and front ----

void WorldMapLoader::LoadGround(int groundId) {
    DestroyGround();
    if (!ground) return;
    const WorldMapSpriteInfo info = WorldMapUtil::GetGroundSpriteInfo(groundId);
    // 15 equals WorldMapBackground::kGroundOrder; the preview stacks the ground as the map does,
    // below the front.
    GameObject* object = MakeSprite(ground.get(), info.spriteName, info.assetName, info.spriteName, 15);
    object->SetLocalPosition(Vector3::Zero());
    // Replaces the starting size from MakeSprite with a strip as wide as the 720-unit sky.
    if (auto* sprite = object->GetComponent<eui::Sprite>()) sprite->SetDimensions(720, 260);
}

void WorldMapLoader::LoadFront(int frontId) {
    DestroyFront();
    if (!front) return;
    const WorldMapSpineInfo info = WorldMapUtil::GetFrontSpineInfo(frontId);
    GameObject* object = LoadPopupSpine(info.spineName, front.get());
    // When the animation cannot be loaded the front stays empty, since the old one is already
    // destroyed.
    if (!object) return;
    SetLayerUnder(object, WorldMapScroll::kStageScrollLayer);
    // The same value as WorldMapBackground::kFrontOrder, so the front draws over the ground at 15.
    SetRendererOrder(object, 20);
    object->SetName(info.spineName);
    object->SetLocalPosition(Vector3::Zero());
}

// ---- Common items ----

void WorldMapLoader::LoadCommonBackground(CommonBackgroundData* data) {
    // Kept by pointer for SaveCommonBackground, so the data has to stay alive while it is edited.
    // Passing null clears the sprites and turns the save off.
    _commonBgData = data;
    DestroyCommonObjects();
    LoadCommonBaisc();
}

// One list entry per item, in the same order, as SaveCommonBasic pairs them by index.
void WorldMapLoader::LoadCommonBaisc() {
    if (!_commonBgData || !commonBasic) return;
    for (const CommonBackgroundData::Item& item : _commonBgData->itemList) {
        GameObject* object = MakeSprite(commonBasic.get(), item.spriteName, item.assetName, item.spriteName,
                                        item.sortingOrder);
        object->SetLocalPosition(item.startPostions);
        object->SetLocalScale(item.localScale);
        _commonSpriteList.push_back({item.assetName, Ref<eui::Sprite>(object->GetComponent<eui::Sprite>())});
    }
}

void WorldMapLoader::SaveCommonBackground() {
    SaveCommonBasic();
}

// Stores position, scale and order from the live sprites; sprite and atlas names stay as loaded.
void WorldMapLoader::SaveCommonBasic() {
    if (!_commonBgData) return;
    auto& items = _commonBgData->itemList;
    for (size_t i = 0; i < items.size() && i < _commonSpriteList.size(); ++i)
        if (const eui::Sprite* sprite = _commonSpriteList[i].renderer.get()) {
            items[i].startPostions = sprite->gameObject()->localPosition();
            items[i].localScale = sprite->gameObject()->localScale();
            items[i].sortingOrder = sprite->depth;
        }
}

// ---- Ground rings ----

void WorldMapLoader::LoadGroundScrollData(const WorldMapSetting& setting) {
    // The old rings are destroyed immediately, so none of them share a name or turn along with the
    // new ones created below.
    DeleteAllGroundScrollData();
    for (int i = 0; i < setting.GetGroundScrollDataCount(); ++i) {
        GameObject* object =
            GameObject::Create(GroundScroll::kObjectPrefix + std::to_string(i), gameObject());
        object->SetLocalScale(Vector3::One());
        auto* ring = object->AddComponent<GroundScroll>();
        ring->Init(groundRadius_0, groundRadius_1);
        ring->LoadData(*setting.GetGroundScrollData(i));
        _groundScrollList.emplace_back(ring);
    }
}

void WorldMapLoader::DeleteAllGroundScrollData() {
    for (size_t i = _groundScrollList.size(); i-- > 0;)
        if (GroundScroll* ring = _groundScrollList[i].get()) engine::DestroyImmediate(ring->gameObject());
    _groundScrollList.clear();
    // A second pass for rings under this object that the list did not hold.
    for (GroundScroll* ring : gameObject()->GetComponentsInChildren<GroundScroll>(false))
        engine::DestroyImmediate(ring->gameObject());
}

// ---- Wheel ----

void WorldMapLoader::SetScrollAngle(float value, float r) {
    // 640 is used while no stage layout is open for editing, which includes the time after
    // LoadChapter.
    const float pivotX = _stagesData ? _stagesData->pivotX : 640.0f;
    GameObject* root = transScroll.get();
    if (!root) return;
    float prevAngle = root->localEulerAngles().z;
    // Brings the stored angle into the range -180 to 180, so 350 becomes -10. A turn to 5 then
    // counts as 15 degrees instead of -345, and the ground parts do not jump.
    if (prevAngle > 180.0f) prevAngle -= 360.0f;
    // Has to run before the root is moved: the distance comes from the root's current y, so it is
    // measured with the radius in force before this call.
    MoveBottomSpineAnimation(CalcAngltToMoveX(value - prevAngle));
    _radius = r;
    // The root goes down by r and its containers go up by r, which cancels at angle zero. With r
    // 2000 the stages stay at height 0 while the root turns about a point 2000 below them.
    root->SetLocalPosition({0.0f, -r, 0.0f});
    if (stages) stages->SetLocalPosition({pivotX, r, 0.0f});
    if (scrollSprites) scrollSprites->SetLocalPosition({0.0f, r, 0.0f});
    root->SetLocalEulerAngles({0.0f, 0.0f, value});
    // Rings and decorations are not children of the scroll object, so the turn does not carry
    // them; they get both angles and work out their own movement.
    MoveGroundScrollObjects(prevAngle, value);
    MoveGroundDeco(prevAngle, value);
}

void WorldMapLoader::MoveGroundScrollObjects(float prevAngle, float nextAngle) {
    for (const Ref<GroundScroll>& ring : _groundScrollList)
        if (GroundScroll* live = ring.get()) live->MoveScroll(prevAngle, nextAngle);
}

void WorldMapLoader::MoveGroundDeco(float prevAngle, float nextAngle) {
    for (const Ref<GroundDeco>& deco : _groundDecoList)
        if (GroundDeco* live = deco.get()) live->MoveScroll(prevAngle, nextAngle, 0);
}

// Moves the ground animations as if the wheel had turned, without turning it. The angles are
// subtracted as given, so both must be in the same range: 350 to 5 counts as -345.
void WorldMapLoader::CalcMoveDistance(float prevAngle, float nextAngle) {
    MoveBottomSpineAnimation(CalcAngltToMoveX(nextAngle - prevAngle));
}

// Arc length as radius times angle in radians. The root's y is minus the radius, so the sign
// flips: y -1000 and a turn of 10 degrees give about -174.5.
float WorldMapLoader::CalcAngltToMoveX(float angle) const {
    const float y = transScroll ? transScroll->localPosition().y : 0.0f;
    return y * angle * kRadPerDeg;
}

// The arguments are swapped against the usual atan2 order, so the angle is measured from straight
// up and grows to the right: (0, 1) gives 0 and (1, 0) gives 90.
float WorldMapLoader::CalcDistanceToAngle(float x, float y) {
    return std::atan2(x, y) * kDegPerRad;
}

// Undoes this object's own x scale; a scale of zero gives 1 to avoid the division.
float WorldMapLoader::GetWorldToLocalScale() const {
    const float sx = gameObject()->localScale().x;
    return sx != 0.0f ? 1.0f / sx : 1.0f;
}

// Gives the stage's angle as seen from the wheel's centre. Subtracting the root's negative y adds
// the radius: with radius 1000, a stage at (1000, 0) is at 45 degrees. The world position is only
// rescaled, not shifted by this object's own position.
float WorldMapLoader::CalcDistanceToAngle(const Stage& stage) const {
    const float s = GetWorldToLocalScale();
    const Vector3 at = stage.gameObject()->position();
    const float rootY = transScroll ? transScroll->localPosition().y : 0.0f;
    return CalcDistanceToAngle(at.x * s, at.y * s - rootY);
}

// _bottomSpeed works as a percentage: at 100 an animation moves the full distance, at 50 half of
// it. The shift adds up in localPosition, the same value SaveMainBgSpines stores, so a save after
// turning the wheel records the shifted place.
void WorldMapLoader::MoveBottomSpineAnimation(float distance) {
    for (const Ref<engine::anim::SkeletonAnimation>& ref : _bottomSpines)
        if (engine::anim::SkeletonAnimation* spine = ref.get()) {
            GameObject* object = spine->gameObject();
            object->SetLocalPosition(object->localPosition() + Vector3{_bottomSpeed.x * distance * 0.01f,
                                                                       _bottomSpeed.y * distance * 0.01f,
                                                                       0.0f});
        }
}

void WorldMapLoader::MoveToStage(int stageIndex) {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(_stageList.size()) || !transScroll) return;
    const Stage* stage = _stageList[static_cast<size_t>(stageIndex)].get();
    if (!stage) return;
    const Vector3 euler = transScroll->localEulerAngles();
    // A stage 10 degrees right of the top adds 10, which turns the wheel counterclockwise and
    // brings it to the top. Only the scroll object turns; the ground animations, rings and
    // decorations stay, unlike in SetScrollAngle.
    transScroll->SetLocalEulerAngles({euler.x, euler.y, euler.z + CalcDistanceToAngle(*stage)});
}

// ---- Bus marker ----

bool WorldMapLoader::FindStageBus() {
    if (!stageBus)
        if (GameObject* bus = gameObject()->Find("StageBus"))
            stageBus = Ref<StageBus>(bus->GetComponent<StageBus>());
    return static_cast<bool>(stageBus);
}

void WorldMapLoader::OnSpineBus(Vector3 busOffset) {
    if (!FindStageBus()) return;
    GameObject* bus = stageBus->gameObject();
    // Placed before it is shown, so it does not appear at its old position.
    bus->SetLocalPosition(busOffset);
    bus->SetActive(true);
}

void WorldMapLoader::OffSpineBus() {
    if (FindStageBus()) stageBus->gameObject()->SetActive(false);
}

// Does not search: it returns null until one of the methods using FindStageBus has found the bus.
GameObject* WorldMapLoader::GetSpineBus() {
    return stageBus ? stageBus->gameObject() : nullptr;
}

void WorldMapLoader::SetSpineBusOffset(Vector3 busOffset) {
    if (FindStageBus()) stageBus->gameObject()->SetLocalPosition(busOffset);
}

// Without a bus the result is the zero vector, the same as for a bus at no offset.
Vector3 WorldMapLoader::GetSpineBusOffset() {
    return FindStageBus() ? stageBus->gameObject()->localPosition() : Vector3{};
}

// ---- Selection ----

GameObject* WorldMapLoader::SelectStage(int selectIndex) const {
    // The index counts from 0, so 0 selects the node named stage_01.
    if (selectIndex < 0 || selectIndex >= static_cast<int>(_stageList.size())) return nullptr;
    const Stage* stage = _stageList[static_cast<size_t>(selectIndex)].get();
    return stage ? stage->gameObject() : nullptr;
}

// Compares with the object name, which loading set to the spine name. When a background uses the
// same spine twice, the first one in the list is returned.
GameObject* WorldMapLoader::SelectMainBgSpineAnimation(const std::string& spineName) const {
    for (const auto& ref : _mainBgSpineAnimations)
        if (const auto* spine = ref.get(); spine && spine->gameObject()->name() == spineName)
            return spine->gameObject();
    return nullptr;
}

GameObject* WorldMapLoader::SelectMainBgSpriteRenderer(int selectIndex) const {
    if (selectIndex < 0 || selectIndex >= static_cast<int>(_mainBgSpriteInfoList.size())) return nullptr;
    const eui::Sprite* sprite = _mainBgSpriteInfoList[static_cast<size_t>(selectIndex)].renderer.get();
    return sprite ? sprite->gameObject() : nullptr;
}

// Null for an index out of range and also for an entry whose effect did not load.
GameObject* WorldMapLoader::SelectMainBgEffect(int selectIndex) const {
    if (selectIndex < 0 || selectIndex >= static_cast<int>(_mainBgEffectInfoList.size())) return nullptr;
    return _mainBgEffectInfoList[static_cast<size_t>(selectIndex)].effectObj.get();
}

GameObject* WorldMapLoader::SelectCommonSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(_commonSpriteList.size())) return nullptr;
    const eui::Sprite* sprite = _commonSpriteList[static_cast<size_t>(index)].renderer.get();
    return sprite ? sprite->gameObject() : nullptr;
}

// -1 means that no such animation is loaded; one that has no renderer gives 0.
int WorldMapLoader::GetSpineSortingOrder(const std::string& spineName) const {
    const GameObject* object = SelectMainBgSpineAnimation(spineName);
    return object ? RendererOrder(object) : -1;
}

// ---- Clearing ----

void WorldMapLoader::DestroyObjects() {
    // Covers the chapter's containers and the common sprites. Ground rings are left to
    // DeleteAllGroundScrollData, and stage lines to LoadStageLines.
    DestroyChapterObjects();
    DestroyCommonObjects();
}

void WorldMapLoader::DestroyChapterObjects() {
    DestroyMainBgObject();
    DestroyStageType();
    DestroyGround();
    DestroyFront();
}

// Containers and lists are emptied together, so no entry points at a destroyed object. _mainBgData
// stays set, but with empty lists a save changes no spine, sprite or effect record; the sky
// colours would still be written.
void WorldMapLoader::DestroyMainBgObject() {
    DestroyChildren(mainBgSpines.get());
    DestroyChildren(mainBgSprites.get());
    DestroyChildren(mainBgEffects.get());
    _mainBgSpineAnimations.clear();
    _bottomSpines.clear();
    _mainBgSpriteInfoList.clear();
    _mainBgEffectInfoList.clear();
}

// Keeps _stagesData, which lets LoadStagesData set it before calling this.
void WorldMapLoader::DestroyStageType() {
    DestroyChildren(stages.get());
    DestroyChildren(scrollSprites.get());
    _stageList.clear();
    _scrollSpriteList.clear();
}

void WorldMapLoader::DestroyGround() {
    DestroyChildren(ground.get());
}

void WorldMapLoader::DestroyFront() {
    DestroyChildren(front.get());
}

// The data pointer stays, but with the list empty SaveCommonBasic finds nothing to write.
void WorldMapLoader::DestroyCommonObjects() {
    DestroyChildren(commonBasic.get());
    _commonSpriteList.clear();
}
