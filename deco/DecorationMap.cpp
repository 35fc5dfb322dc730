/*
 * Builds and runs the decoration map: a sky in the chapter's colours, drifting clouds, the current
 * plate and the animation shown while a layer is held. BuildTemplate lays out named children;
 * Awake finds them by those names, fits them to the screen and tries to make the loading
 * animation. On a visit SetVisible starts the clouds and SetDataSetting brings the sky and the
 * plate up to date. A hold runs from StartTouchLoading to the end of the "start" animation, when
 * OnLoadingComplete opens the shop for the layer kept in _selectLayerNum, unless StopTouchLoading
 * ends it first. Preview and equip calls are passed on to CurrentPlate and do nothing when there
 * is none.
 */
#include "deco/DecorationMap.h"

#include <cmath>
#include <cstdlib>

#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "deco/DecoParts.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMapScene.h"
#include "deco/DecorationMapTouch.h"
#include "deco/DecorationPlate.h"
#include "deco/DecorationTutorialPopup.h"
#include "devtools/DebugManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/RenderersAsWidgets.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectLayers.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapBackground.h"
#include "worldmap/WorldMapRecords.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

using deco_parts::SetParticleOrder;
using engine::SetLayerRecursively;

namespace {

constexpr const char* kStarEffect = "fx_Lobby_stars_001";

// The laid-out places of the clouds (UI units, for the 640 x 1136 design screen).
constexpr float kCloudPlaces[DecorationMap::CLOUD_MAX][2] = {
    {-120.0f, 470.0f},  {210.0f, 400.0f},  {-230.0f, 300.0f}, {160.0f, 230.0f},
    {-200.0f, -300.0f}, {120.0f, -360.0f}, {260.0f, -430.0f},
};

int FullWidth() {
    if (UIManager* views = UIManager::PeekInstance()) return views->GetFullWidth();
    return eui::UIRoot::GetFullWidth();
}

int FullHeight() {
    if (UIManager* views = UIManager::PeekInstance()) return views->GetFullHeight();
    return eui::UIRoot::GetFullHeight();
}

// Puts the object on kObjectLayer, the layer that Awake makes the UI hit test skip.
GameObject* Child(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLayer(DecorationMap::kObjectLayer);
    return object;
}

eui::Sprite* AddSprite(GameObject* parent, const char* name, const char* sprite, int w, int h, int depth) {
    GameObject* object = Child(parent, name);
    auto* widget = object->AddComponent<eui::Sprite>();
    widget->atlas = "deco_map";
    widget->spriteName = sprite;
    widget->SetDimensions(w, h);
    widget->depth = depth;
    return widget;
}

}  // namespace

GameObject* DecorationMap::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kTemplateName, parent);
    root->SetLayer(kObjectLayer);
    auto* panel = root->AddComponent<eui::Panel>();
    panel->sortingLayerName = "Default";
    panel->sortingOrder = -1;
    panel->depth = -90;
    // The map's sorting orders are widget depths on its panel, for its renderers too.
    root->AddComponent<engine::anim::RenderersAsWidgets>();
    Child(root, "Camera");
    // One unit in each direction, because AnchorToScreen scales it by the full width and height;
    // another size here would not match the screen.
    AddSprite(root, "SkyBg", "sky_gradient", 1, 1, -30);
    for (int i = 0; i < CLOUD_MAX; ++i) {
        const std::string name = "Cloud" + std::to_string(i);
        // The first four clouds are the big ones. Depths run upward from -20, which keeps the
        // clouds in front of the sky at -30 and, up to the seventh at -14, behind the bottom strip
        // at -10.
        eui::Sprite* cloud = AddSprite(root, name.c_str(), i <= 3 ? "cloud_big" : "cloud_small",
                                       i <= 3 ? 220 : 120, i <= 3 ? 90 : 50, -20 + i);
        cloud->gameObject()->SetLocalPosition({kCloudPlaces[i][0], kCloudPlaces[i][1], 0.0f});
        // Each cloud gets two tweens told apart by group: one pass from its laid-out place, then
        // an endless loop across the whole screen. Both start disabled, since their ends and
        // durations are not known until SetCloudTweens.
        for (int group : {kFirstCrossing, kNextCrossing}) {
            auto* tween = cloud->gameObject()->AddComponent<eui::TweenPosition>();
            tween->tweenGroup = group;
            tween->style = group == kNextCrossing ? eui::TweenStyle::Loop : eui::TweenStyle::Once;
            tween->ignoreTimeScale = false;
            tween->SetEnabled(false);
        }
    }
    eui::Sprite* bottom = AddSprite(root, "Bottom", "bottom_strip", 640, 180, -10);
    bottom->gameObject()->SetLocalPosition({0.0f, -478.0f, 0.0f});
    Child(root, "Effect");
    Child(root, "LoadingProcess");
    // Inactive, so that the decoration objects parked under it are not drawn.
    Child(root, "SpinePool")->SetActive(false);
    root->AddComponent<DecorationMapTouch>();
    root->AddComponent<DecorationMap>();
    return root;
}

void DecorationMap::Awake() {
    cSingletonDestroyObject<DecorationMap>::Awake();
    GameObject* root = gameObject();
    _spinePool = engine::Ref<GameObject>(root->Find("SpinePool"));
    if (GameObject* sky = root->Find("SkyBg"))
        _skyBg = engine::Ref<eui::Sprite>(sky->GetComponent<eui::Sprite>());
    _trBottom = engine::Ref<GameObject>(root->Find("Bottom"));
    _camera = engine::Ref<GameObject>(root->Find("Camera"));
    _mapTouch = engine::Ref<DecorationMapTouch>(root->GetComponent<DecorationMapTouch>());
    _trTouchLoading = engine::Ref<GameObject>(root->Find("LoadingProcess"));
    _effectPos = engine::Ref<GameObject>(root->Find("Effect"));
    // Both lists grow together, so one index finds a cloud and its tweens; SetCloudTweens and
    // StartClouds rely on that.
    _cloudList.clear();
    _cloudTweens.clear();
    for (int i = 0; i < CLOUD_MAX; ++i)
        if (GameObject* cloud = root->Find("Cloud" + std::to_string(i))) {
            _cloudList.emplace_back(cloud);
            std::vector<engine::Ref<eui::TweenPosition>> tweens;
            for (eui::TweenPosition* tween : cloud->GetComponents<eui::TweenPosition>())
                tweens.emplace_back(tween);
            _cloudTweens.push_back(std::move(tweens));
        }
    // Must follow the lookups above, because it moves the objects through the references they
    // fill.
    AnchorToScreen();
    MakeLoadingSpine();
    // The plate's touch areas are the map's own: the UI hit test passes over them.
    eui::Input::SetSkippedLayers(eui::Input::skippedLayers() | (1u << kObjectLayer));
}

void DecorationMap::OnDestroy() {
    // Only the current instance gives the layer back; a second map being destroyed would otherwise
    // make the live map's touch areas count in the UI hit test.
    if (PeekInstance() == this)
        eui::Input::SetSkippedLayers(eui::Input::skippedLayers() & ~(1u << kObjectLayer));
}

// Fits the 640 x 1136 layout to the screen, once, because it multiplies positions and speeds in
// place and a second run would scale them again. On 800 x 1420 both factors are 1.25: the bottom
// strip goes from y -478 to -597.5 and cloud 0 from (-120, 470) to (-150, 587.5).
void DecorationMap::AnchorToScreen() {
    if (_anchored) return;
    _anchored = true;
    const int w = FullWidth();
    const int h = FullHeight();
    const float a = static_cast<float>(w) / 640.0f;
    const float b = static_cast<float>(h) / 1136.0f;
    if (eui::UIRoot* root = eui::UIRoot::Current())
        gameObject()->SetLocalScale(root->gameObject()->localScale());
    if (eui::Sprite* sky = _skyBg.get()) {
        const Vector3 s = sky->gameObject()->localScale();
        sky->gameObject()->SetLocalScale({static_cast<float>(w), static_cast<float>(h), s.z});
    }
    if (GameObject* bottom = _trBottom.get()) {
        Vector3 p = bottom->localPosition();
        p.y *= b;
        bottom->SetLocalPosition(p);
        Vector3 s = bottom->localScale();
        s.x *= a;
        bottom->SetLocalScale(s);
    }
    for (size_t i = 0; i < _cloudList.size(); ++i) {
        GameObject* cloud = _cloudList[i].get();
        if (!cloud) continue;
        Vector3 p = cloud->localPosition();
        p.x *= a;
        // On a screen taller than the design, the lower clouds move up by a fixed 70 in place of
        // being scaled downward: cloud 4 at y -300 goes to -230, where a factor of 1.25 would give
        // -375.
        if (i <= 3 || b <= 1.0f)
            p.y *= b;
        else
            p.y += 70.0f;
        cloud->SetLocalPosition(p);
    }
    // Speeds grow with the width, so a wider screen takes about as long to cross.
    _topCloudSpeed *= a;
    _middleCloudSpeed *= a;
    _bottomCloudSpeed *= a;
    // Comes last because the tweens take their ends from the positions and their durations from
    // the speeds set above.
    SetCloudTweens(w);
}

// Sets the ends of both crossings so that a cloud leaves and enters beyond the screen edge by its
// margin. For width 640, a margin of 100, x -120 and speed 20, the first runs from -120 to -420 in
// 15 seconds and the loop from 420 to -420 in 42.
void DecorationMap::SetCloudTweens(int fullWidth) {
    nlohmann::json clouds = nlohmann::json::array();
    for (size_t i = 0; i < _cloudList.size(); ++i) {
        GameObject* cloud = _cloudList[i].get();
        if (!cloud) continue;
        const int margin = i <= 3 ? BIG_CLOUD : SMALL_CLOUD;
        const float speed = i <= 1 ? _topCloudSpeed : (i <= 3 ? _middleCloudSpeed : _bottomCloudSpeed);
        const float right = static_cast<float>(fullWidth / 2 + margin);
        const float left = -static_cast<float>(fullWidth / 2) - static_cast<float>(margin);
        const Vector3 at = cloud->localPosition();
        nlohmann::json crossings = nlohmann::json::array();
        for (const engine::Ref<eui::TweenPosition>& ref : _cloudTweens[i]) {
            eui::TweenPosition* tween = ref.get();
            if (!tween) continue;
            tween->from = {tween->tweenGroup == kFirstCrossing ? at.x : right, at.y, at.z};
            tween->to = {left, at.y, at.z};
            const float distance = std::trunc(std::fabs(tween->from.x - tween->to.x));
            // A speed of zero or less gives a duration of 0 instead of a division by zero.
            tween->duration = speed > 0.0f ? distance / speed : 0.0f;
            crossings.push_back({{"group", tween->tweenGroup},
                                 {"from", tween->from.x},
                                 {"to", tween->to.x},
                                 {"seconds", tween->duration}});
            if (tween->tweenGroup == kFirstCrossing) {
                // The callback tests its reference to the map before use, and carries the cloud's
                // index so that OnFirstCrossingDone can find that cloud's tweens.
                const engine::Ref<DecorationMap> self(this);
                tween->SetOnFinished([self, i] {
                    if (DecorationMap* map = self.get()) map->OnFirstCrossingDone(i);
                });
            }
        }
        clouds.push_back({{"cloud", i}, {"x", at.x}, {"y", at.y}, {"crossings", std::move(crossings)}});
    }
    engine::Trace::Event("deco.map", {{"what", "clouds"},
                                      {"width", fullWidth},
                                      {"speeds", {_topCloudSpeed, _middleCloudSpeed, _bottomCloudSpeed}},
                                      {"clouds", std::move(clouds)}});
}

void DecorationMap::StartClouds() {
    for (size_t i = 0; i < _cloudTweens.size(); ++i) {
        if (GameObject* cloud = _cloudList[i].get()) {
            // Each visit sends the clouds again from their laid-out places.
            for (const engine::Ref<eui::TweenPosition>& ref : _cloudTweens[i])
                if (ref && ref->tweenGroup == kFirstCrossing) cloud->SetLocalPosition(ref->from);
        }
        // Only the first crossing is started here; its end callback starts the loop.
        for (const engine::Ref<eui::TweenPosition>& ref : _cloudTweens[i]) {
            eui::TweenPosition* tween = ref.get();
            if (!tween || tween->tweenGroup != kFirstCrossing) continue;
            tween->SetEnabled(true);
            tween->SetTweenFactor(0.0f);
            tween->PlayForward();
        }
    }
}

// Stops both groups, so a loop from the last visit is not still moving a cloud when StartClouds
// sends it on its first crossing.
void DecorationMap::StopClouds() {
    for (auto& tweens : _cloudTweens)
        for (const engine::Ref<eui::TweenPosition>& ref : tweens)
            if (eui::TweenPosition* tween = ref.get()) tween->SetEnabled(false);
}

// Hands a cloud from the first crossing to the loop. The first tween is disabled so that two
// tweens do not move the same cloud.
void DecorationMap::OnFirstCrossingDone(size_t cloud) {
    if (cloud >= _cloudTweens.size()) return;
    for (const engine::Ref<eui::TweenPosition>& ref : _cloudTweens[cloud]) {
        eui::TweenPosition* tween = ref.get();
        if (!tween) continue;
        if (tween->tweenGroup == kNextCrossing) {
            tween->SetEnabled(true);
            tween->SetTweenFactor(0.0f);
            tween->PlayForward();
        } else {
            tween->SetEnabled(false);
        }
    }
}

// Called from Awake and again from SetDataSetting: the first try can fail while the asset tables
// are not built, and then passes without a warning. Once the animation exists, further calls
// return at once, so its Complete handler is added a single time.
void DecorationMap::MakeLoadingSpine() {
    if (_loadingSpine) return;
    GameObject* holder = _trTouchLoading.get();
    if (!holder) return;
    GameObject* spine =
        ResourceLoaderManager::GetInstance()->LoadDecorationObject(LOADING_SPINE_NAME, holder);
    if (!spine) {
        if (ResourceLoaderManager::GetInstance()->tablesBuilt())
            engine::Log::Warning("decoration map: no loading animation \"", LOADING_SPINE_NAME, "\"");
        return;
    }
    spine->SetName(LOADING_SPINE_NAME);
    SetLayerRecursively(spine, kObjectLayer);
    spine->SetLocalPosition(Vector3::Zero());
    if (auto* renderer = spine->GetComponent<engine::anim::MeshRenderer>()) renderer->sortingOrder = 11;
    _loadingSpine = engine::Ref<GameObject>(spine);
    if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>()) {
        skeleton->state().SetAnimation(0, "empty", false);
        const engine::Ref<DecorationMap> self(this);
        skeleton->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            if (DecorationMap* map = self.get()) map->OnLoadingComplete(entry.animationName());
        });
    }
}

engine::anim::SkeletonAnimation* DecorationMap::loadingSpine() const {
    GameObject* spine = _loadingSpine.get();
    return spine ? spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
}

void DecorationMap::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
    if (visible)
        StartClouds();
    else
        StopClouds();
}

bool DecorationMap::visible() const {
    return gameObject()->activeSelf();
}

void DecorationMap::SetDataSetting() {
    // The decorations load through the asset tables; a lobby reached without the start-up (a
    // developer switch) takes the packaged ones on its first entry to the map.
    if (!ResourceLoaderManager::GetInstance()->tablesBuilt()) ResourceLoaderManager::LoadPackagedSetting();
    MakeLoadingSpine();
    SetSky();
    SetPlate();
}

void DecorationMap::SetSky() {
    WorldMapScroll* world = WorldMapScroll::instance();
    const MainBgData* record = world ? world->background().GetCurrentBgData() : nullptr;
    // With no world map or no background record the sky keeps its last colours and effect.
    if (!record) return;
    if (eui::Sprite* sky = _skyBg.get()) {
        // The sky's own material draws the chapter's three colours as its vertical gradient.
        GameObject* object = sky->gameObject();
        auto* renderer = object->GetComponent<engine::anim::SpriteRenderer>();
        // The renderer and its material are made on the first call; later calls just set the three
        // colours, so a change of chapter shows on the next visit.
        if (!renderer) {
            renderer = object->AddComponent<engine::anim::SpriteRenderer>();
            renderer->sprite = object->name();
            renderer->SetSharedMaterial(
                std::make_shared<engine::anim::Material>("DecorationSkyBg", WorldMapBackground::kSkyShader));
        }
        const std::shared_ptr<engine::anim::Material> material = renderer->material();
        material->SetColor("_StartColor", record->startColor);
        material->SetColor("_MiddleColor", record->middleColor);
        material->SetColor("_EndColor", record->endColor);
    }
    bool stars = false;
    for (const MainBgData::EffectInfo& effect : record->effectsList)
        stars = stars || effect.assetName == kStarEffect;
    // The star effect is made once, the first time a chapter asks for it; after that it is
    // switched on and off to match the current chapter.
    if (stars && !_skyEffect) {
        if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                EffectType::fx_Lobby_stars_001, _effectPos.get(), Vector3::Zero(), "", 0, false)) {
            _skyEffect = engine::Ref<GameObject>(effect->gameObject());
            SetLayerRecursively(effect->gameObject(), kObjectLayer);
            SetParticleOrder(effect->gameObject(), 0);
        }
    }
    if (GameObject* effect = _skyEffect.get()) effect->SetActive(stars);
}

void DecorationMap::SetPlate() {
    // On a later visit the plate already exists and only has its layer icons refreshed.
    if (DecorationPlate* plate = CurrentPlate()) {
        plate->SetLayerIcon();
        return;
    }
    GameObject* object = DecorationPlate::BuildTemplate(gameObject());
    if (!object) {
        engine::Log::Warning("decoration map: the plate \"", DecorationPlate::kTemplateName,
                             "\" cannot be made");
        return;
    }
    object->SetName(DecorationPlate::kTemplateName);
    object->SetLocalPosition(DebugManager::isIosX ? Vector3(0.0f, -30.0f, 0.0f) : Vector3::Zero());
    DecorationPlate* plate = object->GetComponent<DecorationPlate>();
    if (!plate) return;
    plate->SetData(_currentPlateNum);
    _dicDecoPlate[_currentPlateNum] = engine::Ref<DecorationPlate>(plate);
}

// Null both for a plate that was never made and for one whose object is gone; SetPlate builds a
// new one in either case.
DecorationPlate* DecorationMap::CurrentPlate() const {
    const auto it = _dicDecoPlate.find(_currentPlateNum);
    return it == _dicDecoPlate.end() ? nullptr : it->second.get();
}

void DecorationMap::SetShopPreview(const DecorationTableData& row) {
    if (DecorationPlate* plate = CurrentPlate()) plate->SetDecoSpinePreview(row);
}

void DecorationMap::ResetPreview() {
    if (DecorationPlate* plate = CurrentPlate()) plate->ResetPreview();
}

void DecorationMap::SetEquip() {
    if (DecorationPlate* plate = CurrentPlate()) plate->DecoEquipNetwork();
}

Vector3 DecorationMap::GetTutoHandPos(const std::string& layer) const {
    if (DecorationPlate* plate = CurrentPlate()) return plate->GetTutorialHandPos(layer);
    return {};
}

Vector3 DecorationMap::ScreenToWorld(engine::Vector2 screen) {
    const engine::Vector2 ui = eui::UIRoot::ScreenToUi(screen);
    return {ui.x, ui.y, 0.0f};
}

// Gives the point as a share of the screen: x 270 on a width of 1080 is 0.25. The lower bound of 1
// avoids a division by zero while the screen has no size.
Vector3 DecorationMap::WorldToViewport(Vector3 world) {
    const engine::Vector2 screen = eui::UIRoot::UiToScreen({world.x, world.y});
    return {screen.x / static_cast<float>(std::max(1, engine::Screen::width())),
            screen.y / static_cast<float>(std::max(1, engine::Screen::height())), 0.0f};
}

// Starts the hold on a layer. Nothing here opens the shop; that waits for the "start" animation to
// complete, so without a loading animation the hold leads to nothing.
void DecorationMap::StartTouchLoading(engine::Vector2 screenPoint, int layer) {
    _selectLayerNum = layer;
    Vector3 at = ScreenToWorld(screenPoint);
    at.y += _touchOffset;
    if (GameObject* holder = _trTouchLoading.get()) holder->SetPosition(at);
    if (engine::anim::SkeletonAnimation* skeleton = loadingSpine()) {
        skeleton->state().SetAnimation(0, "start", false);
        skeleton->Advance(0.0f);
    }
    engine::Trace::Event("deco.touch", {{"what", "loading"}, {"layer", layer}, {"x", at.x}, {"y", at.y}});
}

void DecorationMap::StopTouchLoading() {
    engine::Trace::Event("deco.touch", {{"what", "stop"}, {"layer", _selectLayerNum}});
    _selectLayerNum = -1;
    if (engine::anim::SkeletonAnimation* skeleton = loadingSpine()) {
        // Replacing "start" before it ends cancels the hold, since OnLoadingComplete acts on that
        // name alone.
        skeleton->state().SetAnimation(0, "empty", false);
        skeleton->Advance(0.0f);
    }
}

void DecorationMap::OnLoadingComplete(const std::string& animation) {
    // The "empty" animation reports to the same handler; without this test its end could open the
    // shop with no layer held.
    if (animation != "start") return;
    if (engine::anim::SkeletonAnimation* skeleton = loadingSpine())
        skeleton->state().SetAnimation(0, "empty", false);
    UIManager* views = UIManager::PeekInstance();
    DecorationMapScene* scene =
        views ? views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene) : nullptr;
    if (!scene) return;
    if (DecorationMapTouch* touch = _mapTouch.get()) touch->faultTouchCount(0);
    const int layer = _selectLayerNum;
    DecorationPlate* plate = CurrentPlate();
    const std::string layerText = std::to_string(layer);
    if (plate) plate->SetNotiCheck(layerText);
    // A missing plate counts as an empty layer.
    const bool empty = !plate || !plate->GetEquipByLayerNum(layerText);
    engine::Trace::Event("deco.touch", {{"what", "hold"}, {"layer", layer}});
    scene->SetShopData(layer, empty, true);
    _selectLayerNum = -1;
    // The view manager cannot be null here, because a null one leaves scene null and returns
    // above.
    if (LocalData::decorationData && LocalData::decorationData->IsPlayTutorial())
        if (auto* tutorial = views->GetpnlView<DecorationTutorialPopup>(UI_VIEW::DecorationTutorialPopup))
            tutorial->HideTutorial();
}

GameObject* DecorationMap::GetDecoSpine(const std::string& name) const {
    const auto it = _dicSpine.find(name);
    return it == _dicSpine.end() ? nullptr : it->second.get();
}

// Drops the reference only; the object itself is not destroyed here.
void DecorationMap::DeleteDecoSpine(const std::string& name) {
    _dicSpine.erase(name);
}

void DecorationMap::AddDecoSpine(const std::string& name, GameObject* object) {
    if (!object) return;
    // A live entry under the name wins and the passed object is left untouched; an entry whose
    // object is gone is replaced.
    if (const auto it = _dicSpine.find(name); it != _dicSpine.end() && it->second) return;
    object->SetParent(_spinePool.get(), false);
    _dicSpine[name] = engine::Ref<GameObject>(object);
}
