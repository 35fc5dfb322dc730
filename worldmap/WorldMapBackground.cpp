#include "worldmap/WorldMapBackground.h"

#include <algorithm>
#include <regex>

#include "app/AppManager.h"
#include "content/PatchSystemManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/StageDataManager.h"
#include "engine/scene/ObjectLayers.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "events/EventSkinData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/UpdateBoneFx.h"
#include "social/ChampionsLeagueData.h"
#include "ui/UIManager.h"
#include "worldmap/StageBus.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapUtil.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace eui = engine::ui;
namespace anim = engine::anim;

namespace {

constexpr const char* kStart = "start";
constexpr const char* kIdle = "idle";
constexpr const char* kEnd = "end";
// Main-background animations and chapter effects stand this far above their anchor point.
constexpr float kAnchorLift = 568.0f;
// The common background stands this far above the bottom anchor.
constexpr float kCommonLift = 400.0f;
constexpr float kGroundWidth = 720.0f;
constexpr float kGroundHeight = 260.0f;
constexpr float kCommonWidth = 720.0f;
constexpr float kCommonHeight = 400.0f;
constexpr float kGrassHeight = 80.0f;
// A reversed play whose track has fallen to this or below has ended.
constexpr float kTrackStart = 0.0f;
constexpr int kAheadFrames = 2;

engine::Color Blend(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

eui::Anchor::Side SideOf(WorldMapSpineInfo::Anchor anchor) {
    using A = WorldMapSpineInfo::Anchor;
    using S = eui::Anchor::Side;
    switch (anchor) {
        case A::Bottom:
            return S::Bottom;
        case A::BottomLeft:
            return S::BottomLeft;
        case A::BottomRight:
            return S::BottomRight;
        case A::Left:
            return S::Left;
        case A::Right:
            return S::Right;
        case A::Top:
            return S::Top;
        case A::TopLeft:
            return S::TopLeft;
        case A::TopRight:
            return S::TopRight;
        case A::Center:
            return S::Center;
    }
    return S::Bottom;
}

eui::Sprite* MakeSprite(GameObject* parent, const std::string& name, const std::string& atlas,
                        const std::string& sprite, int order, float w, float h) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLayer(WorldMapScroll::kStageScrollLayer);
    object->SetLocalScale(Vector3::One());
    auto* s = object->AddComponent<eui::Sprite>();
    s->atlas = atlas;
    s->spriteName = sprite;
    s->depth = order;
    s->SetDimensions(static_cast<int>(w), static_cast<int>(h));
    return s;
}

void DestroyChildren(GameObject* parent) {
    if (!parent) return;
    std::vector<GameObject*> children;
    for (const auto& child : parent->children())
        children.push_back(child.get());
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        engine::DestroyImmediate(*it);
}

void DestroyNow(GameObject* object) {
    if (object) engine::DestroyImmediate(object);
}

nlohmann::json Chapters(int hide, int show) {
    return nlohmann::json::array({hide, show});
}

}  // namespace

WorldMapBackground::WorldMapBackground(WorldMapScroll& wheel) : _wheel(wheel) {}

WorldMapBackground::~WorldMapBackground() = default;

void WorldMapBackground::Bind(GameObject* root) {
    const auto find = [&](const char* path) { return Ref<GameObject>(root ? root->Find(path) : nullptr); };
    _sky = find("skyBg");
    transCommonBasicBg = find("commonBg/basic");
    transMainBgSpines = find("mainBg/spines");
    transMainBgEffects = find("mainBg/effects");
    transGround = find("bottom/ground");
    transGround1 = find("bottom/ground1");
    transFront = find("bottom/front");
    if (GameObject* sky = _sky.get())
        _spriteSkyBg = Ref<anim::SpriteRenderer>(sky->GetComponent<anim::SpriteRenderer>());
}

void WorldMapBackground::Reset() {
    for (const Ref<GameObject>& container :
         {transGround, transGround1, transFront, transMainBgSpines, transMainBgEffects})
        DestroyChildren(container.get());
    _groundSpriteDic.clear();
    _frontSpineDic.clear();
    _mainBgSpineDic.clear();
    _mainBgEffectDic.clear();
    _backgroundLoadMainBgSpine.clear();
    _comminSoonState = CommingSoonState::Hide;
    _commingSoonAni = nullptr;
    _changeEvent = ChangeEvent::None;
    _playTrackEntry.reset();
    _changingOverlap = false;
    _changingOverlapValue = 0.0f;
    _waitLoadFrontSpineFrame = 0;
    _waitLoadMainSpineFrame = 0;
}

// ---- Helpers ----

::WorldMapSetting* WorldMapBackground::Setting() const {
    return _wheel._worldMapSetting.get();
}

int WorldMapBackground::ChapterCount() const {
    return _wheel._maxChapterCount;
}

bool WorldMapBackground::IsValid(int c) const {
    return c >= 0 && c < ChapterCount();
}

bool WorldMapBackground::LeagueOpen() const {
    return LocalData::championsData && LocalData::championsData->IsOpenChampionsLeague();
}

int WorldMapBackground::GetMainBgId(int c) const {
    const ::WorldMapSetting* setting = Setting();
    return setting ? setting->GetMainBgId(std::max(c, 0)) : 0;
}

int WorldMapBackground::GetGroundId(int c) const {
    const ::WorldMapSetting* setting = Setting();
    return setting ? setting->GetGroundId(std::max(c, 0)) : 0;
}

int WorldMapBackground::GetFrontId(int c) const {
    const ::WorldMapSetting* setting = Setting();
    return setting ? setting->GetFrontId(std::max(c, 0)) : 0;
}

const MainBgData* WorldMapBackground::GetCurrentBgData() const {
    const ::WorldMapSetting* setting = Setting();
    return setting ? setting->GetMainBgData(GetMainBgId(_wheel._currChapterIndex)) : nullptr;
}

Vector3 WorldMapBackground::AnchorPoint(WorldMapSpineInfo::Anchor anchor) const {
    if (UIManager* ui = UIManager::PeekInstance()) return ui->ConvertAnchorUIPosBaseBottom(SideOf(anchor));
    return {0.0f, -kAnchorLift, 0.0f};
}

GameObject* WorldMapBackground::LoadSpine(const std::string& name, GameObject* parent) {
    if (!parent) return nullptr;
    return ResourceLoaderManager::GetInstance()->LoadSpineObject(name, parent);
}

void WorldMapBackground::SetState(ChangeEvent state) {
    if (_changeEvent == state) return;
    _changeEvent = state;
    engine::Trace::Event("map.bg", {{"state", ChangeEventName(state)},
                                    {"chapters", Chapters(_hideSpineChapterIndex, _showSpineChapterIndex)}});
}

const char* WorldMapBackground::ChangeEventName(ChangeEvent state) {
    switch (state) {
        case ChangeEvent::None:
            return "None";
        case ChangeEvent::Wait_Show:
            return "Wait_Show";
        case ChangeEvent::Show:
            return "Show";
        case ChangeEvent::Show_Back:
            return "Show_Back";
        case ChangeEvent::Hide:
            return "Hide";
        case ChangeEvent::Hide_Back:
            return "Hide_Back";
        case ChangeEvent::Hide_End:
            return "Hide_End";
    }
    return "None";
}

// ---- Sky ----

void WorldMapBackground::InitSkyBg() {
    GameObject* sky = _sky.get();
    if (!sky) return;
    anim::SpriteRenderer* renderer = _spriteSkyBg.get();
    if (!renderer) {
        renderer = sky->AddComponent<anim::SpriteRenderer>();
        renderer->sprite = sky->name();
        renderer->SetSharedMaterial(std::make_shared<anim::Material>("LobbySkyBg", kSkyShader));
        _spriteSkyBg = Ref<anim::SpriteRenderer>(renderer);
    }
    // The sky's own instance: its colours leave the shared material alone.
    if (!_sharedSkyMaterial) _sharedSkyMaterial = renderer->sharedMaterial();
    _matSkyBg = renderer->material();
}

void WorldMapBackground::LoadSkyColor(int hide, int show) {
    const ::WorldMapSetting* setting = Setting();
    if (!setting || !IsValid(hide) || !IsValid(show)) return;
    const MainBgData* h = setting->GetMainBgData(GetMainBgId(hide));
    const MainBgData* s = setting->GetMainBgData(GetMainBgId(show));
    if (!h || !s) return;
    _hideStartColor = h->startColor;
    _hideMiddleColor = h->middleColor;
    _hideEndColor = h->endColor;
    _showStartColor = s->startColor;
    _showMiddleColor = s->middleColor;
    _showEndColor = s->endColor;
}

void WorldMapBackground::ChangingSky(float t) {
    if (!_matSkyBg) return;
    t = std::clamp(t, 0.0f, 1.0f);
    _matSkyBg->SetColor(kStartColor, Blend(_hideStartColor, _showStartColor, t));
    _matSkyBg->SetColor(kMiddleColor, Blend(_hideMiddleColor, _showMiddleColor, t));
    _matSkyBg->SetColor(kEndColor, Blend(_hideEndColor, _showEndColor, t));
}

engine::Color WorldMapBackground::SkyColor(const char* parameter) const {
    return _matSkyBg ? _matSkyBg->GetColor(parameter) : engine::Color{};
}

// ---- Common background ----

void WorldMapBackground::LoadCommonBackground() {
    const ::WorldMapSetting* setting = Setting();
    if (cloud_renderer.get() || !setting || !transCommonBasicBg.get()) return;
    const bool attending = LocalData::championsData && LocalData::championsData->IsAttendChampionsLeague();
    const Vector3 bottom = AnchorPoint(WorldMapSpineInfo::Anchor::Bottom);
    for (const CommonBackgroundData::Item& item : setting->GetCommonBackgroundData().itemList) {
        const std::string name = item.spriteName.empty() ? "newSprites" : item.spriteName;
        eui::Sprite* sprite = MakeSprite(transCommonBasicBg.get(), name, item.assetName, item.spriteName,
                                         item.sortingOrder, kCommonWidth, kCommonHeight);
        sprite->gameObject()->SetLocalPosition(bottom + Vector3{0.0f, kCommonLift, 0.0f});
        sprite->gameObject()->SetLocalScale(item.localScale);
        if (attending) sprite->SetAlpha(0.0f);
        cloud_renderer = Ref<eui::Sprite>(sprite);
    }
    _cloudTouched = false;
}

// ---- The cross-fade ----

void WorldMapBackground::ChangeChapterOverlap(int hide, int show) {
    _hideOverlapChapterIndex = hide;
    _showOverlapChapterIndex = show;
    LoadSkyColor(hide, show);
    _changingOverlapValue = _changingOverlap ? 1.0f - _changingOverlapValue : 0.0f;
    _changingOverlap = true;
    engine::Trace::Event("map.fade", {{"hide", hide}, {"show", show}, {"from", _changingOverlapValue}});
    ChangingSky(_changingOverlapValue);
    ChangingOverlapObject(_changingOverlapValue, hide, show);
}

void WorldMapBackground::UpdateChangeSkyBg() {
    if (!_changingOverlap || pauseAnimation) return;
    _changingOverlapValue += engine::Time::deltaTime() / kChangingOverlapDuration;
    // Within the rounding of the summed frame steps, so 75 frames of 0.02 s make the 1.5 s.
    if (_changingOverlapValue < 1.0f - kProgressRounding) {
        ChangingSky(_changingOverlapValue);
        ChangingOverlapObject(_changingOverlapValue, _hideOverlapChapterIndex, _showOverlapChapterIndex);
        return;
    }
    _changingOverlapValue = 0.0f;
    _changingOverlap = false;
    EndChangeOverlapObject(_hideOverlapChapterIndex, _showOverlapChapterIndex);
}

void WorldMapBackground::EndRunningOverlap() {
    if (!_changingOverlap) return;
    _changingOverlap = false;
    _changingOverlapValue = 0.0f;
    EndChangeOverlapObject(_hideOverlapChapterIndex, _showOverlapChapterIndex);
}

void WorldMapBackground::JumpToChapter(int hide, int show) {
    LoadSkyColor(show, show);
    ChangingSky(1.0f);
    _changingOverlap = false;
    _changingOverlapValue = 0.0f;
    EndChangeOverlapObject(hide, show);
}

void WorldMapBackground::EndChangeSky() {
    _changingOverlap = false;
}

void WorldMapBackground::Activate(eui::Sprite* sprite, int order, float alpha) {
    if (!sprite) return;
    sprite->gameObject()->SetActive(true);
    sprite->depth = order;
    sprite->SetAlpha(alpha);
}

void WorldMapBackground::ActivateFront(RunTimeWorldMapSpine& front, int order, float alpha) {
    if (!front.ani.get()) return;
    front.ani->gameObject()->SetActive(true);
    anim::Renderer* renderer = front.renderer.get();
    if (!renderer || !renderer->enabled()) return;
    renderer->sortingOrder = order;
    renderer->material()->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
}

void WorldMapBackground::ChangingOverlapObject(float t, int hide, int show) {
    const int gs = GetGroundId(show), gh = GetGroundId(hide);
    const int fs = GetFrontId(show), fh = GetFrontId(hide);
    const int league = WorldMapUtil::kLeagueGroundId;
    if (IsValid(show)) {
        LoadGroundSprite(show);
        if (gs != gh) {
            Activate(GroundSprite(gs), kGroundFadeOrder, t);
            if (gs == league) Activate(GroundSprite(league + kGrassKeyOffset), kGrassFadeOrder, t);
            if (gh == league && cloud_renderer.get()) {
                Activate(cloud_renderer.get(), 0, t);
                _cloudTouched = true;
            }
        }
        if (fs != fh) {
            bool made = false;
            if (!_frontSpineDic.count(fs)) {
                LoadFrontSpines(show);
                PlayFrontIdle(show, t);
                made = _frontSpineDic.count(fs) > 0;
            }
            if (auto it = _frontSpineDic.find(fs); it != _frontSpineDic.end())
                ActivateFront(it->second, made ? kFrontOrder : kFrontOverOrder, t);
        }
    }
    if (IsValid(hide) && fs != fh) {
        const float u = 1.0f - t;
        if (auto it = _frontSpineDic.find(fh); it != _frontSpineDic.end())
            ActivateFront(it->second, kFrontOrder, u);
        if (gs == league && cloud_renderer.get()) {
            Activate(cloud_renderer.get(), 0, u);
            _cloudTouched = true;
        }
        if (gh == league && _groundSpriteDic.count(league)) {
            Activate(GroundSprite(league), kGroundFadeOrder, u);
            Activate(GroundSprite(league + kGrassKeyOffset), kGrassFadeOrder, u);
        }
    }
    for (const engine::Ref<GroundDeco>& deco : _wheel.groundDecoList())
        if (GroundDeco* live = deco.get()) live->ChangeingChapterOverlap(t, gh, gs);
}

void WorldMapBackground::EndChangeOverlapObject(int hide, int show) {
    UnLoadGroundSprite(hide);
    UnLoadFrontSpines(hide);
    const auto endDecorations = [&] {
        for (const engine::Ref<GroundDeco>& deco : _wheel.groundDecoList())
            if (GroundDeco* live = deco.get())
                live->EndChangeChapterOverlap(GetGroundId(hide), GetGroundId(show));
    };
    if (!IsValid(show)) {
        endDecorations();
        return;
    }
    const int gs = GetGroundId(show), fs = GetFrontId(show);
    const int league = WorldMapUtil::kLeagueGroundId;
    LoadGroundSprite(show);
    Activate(GroundSprite(gs), kGroundOrder, 1.0f);
    if (gs == league) Activate(GroundSprite(league + kGrassKeyOffset), kGrassOrder, 1.0f);
    if (cloud_renderer.get()) {
        Activate(cloud_renderer.get(), 0, gs == league ? 0.0f : 1.0f);
        _cloudTouched = true;
    }
    if (!_frontSpineDic.count(fs)) {
        LoadFrontSpines(show);
        PlayFrontIdle(show, 1.0f);
    }
    if (auto it = _frontSpineDic.find(fs); it != _frontSpineDic.end())
        ActivateFront(it->second, kFrontOrder, 1.0f);
    endDecorations();
}

// ---- Ground and front ----

eui::Sprite* WorldMapBackground::GroundSprite(int groundId) const {
    const auto it = _groundSpriteDic.find(groundId);
    return it == _groundSpriteDic.end() ? nullptr : it->second.get();
}

void WorldMapBackground::LoadGroundSprite(int c) {
    if (!IsValid(c) || !transGround.get()) return;
    const int g = GetGroundId(c);
    if (_groundSpriteDic.count(g)) return;
    const WorldMapSpriteInfo info = WorldMapUtil::GetGroundSpriteInfo(g);
    eui::Sprite* sprite = MakeSprite(transGround.get(), info.spriteName, info.assetName, info.spriteName,
                                     info.sortingOrder, kGroundWidth, kGroundHeight);
    sprite->gameObject()->SetLocalPosition({info.position.x, info.position.y, 0.0f});
    sprite->gameObject()->SetActive(false);
    _groundSpriteDic[g] = Ref<eui::Sprite>(sprite);
    if (g == WorldMapUtil::kLeagueGroundId) LoadGroundSprite_ChampionsEtc(0, g);
}

void WorldMapBackground::LoadGroundSprite_ChampionsEtc(int /*c*/, int groundId) {
    if (!transGround1.get()) return;
    const EventSkinData* skin = LocalData::eventSkinData.get();
    const std::string atlas = skin && skin->isSkinEventChams() ? "lobby_bge" + skin->GetChamsKey() + "_ground"
                                                               : "lobby_bge02_ground";
    eui::Sprite* grass =
        MakeSprite(transGround1.get(), "grass", atlas, "grass", kGrassOrder, kGroundWidth, kGrassHeight);
    grass->gameObject()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    grass->gameObject()->SetActive(false);
    _groundSpriteDic[groundId + kGrassKeyOffset] = Ref<eui::Sprite>(grass);
}

void WorldMapBackground::UnLoadGroundSprite(int c) {
    if (!IsValid(c)) return;
    const int g = GetGroundId(c);
    const auto it = _groundSpriteDic.find(g);
    if (it == _groundSpriteDic.end()) return;
    if (eui::Sprite* sprite = it->second.get()) DestroyNow(sprite->gameObject());
    _groundSpriteDic.erase(it);
    if (g == WorldMapUtil::kLeagueGroundId) {
        if (eui::Sprite* grass = GroundSprite(g + kGrassKeyOffset)) DestroyNow(grass->gameObject());
        _groundSpriteDic.erase(g + kGrassKeyOffset);
    }
}

const WorldMapBackground::RunTimeWorldMapSpine* WorldMapBackground::FrontSpine(int frontId) const {
    const auto it = _frontSpineDic.find(frontId);
    return it == _frontSpineDic.end() ? nullptr : &it->second;
}

void WorldMapBackground::LoadFrontSpines(int c) {
    if (!IsValid(c)) return;
    const int f = GetFrontId(c);
    if (_frontSpineDic.count(f)) return;
    const WorldMapSpineInfo info = WorldMapUtil::GetFrontSpineInfo(f);
    GameObject* object = LoadSpine(info.spineName, transFront.get());
    if (!object) return;
    auto* ani = object->GetComponent<anim::SkeletonAnimation>();
    object->SetName(info.spineName);
    object->SetLayer(WorldMapScroll::kStageScrollLayer);
    if (ani) ani->state().SetAnimation(0, kIdle, true);
    object->SetLocalPosition({info.position.x, info.position.y, 0.0f});
    object->SetActive(false);
    auto* renderer = object->GetComponent<anim::MeshRenderer>();
    if (renderer) renderer->sortingOrder = info.sortingOrder;
    if (ani) ani->timeScale = pauseAnimation ? 0.0f : 1.0f;
    _frontSpineDic[f] = {WorldMapSpineInfo::Type::Front, Vector3{}, Ref<anim::SkeletonAnimation>(ani),
                         Ref<anim::Renderer>(renderer)};
}

void WorldMapBackground::PlayFrontIdle(int c, float alpha) {
    const auto it = _frontSpineDic.find(GetFrontId(c));
    if (it == _frontSpineDic.end()) return;
    if (anim::SkeletonAnimation* ani = it->second.ani.get()) ani->state().SetAnimation(0, kIdle, true);
    if (anim::Renderer* renderer = it->second.renderer.get())
        renderer->material()->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
}

void WorldMapBackground::UnLoadFrontSpines(int c) {
    if (!IsValid(c)) return;
    const auto it = _frontSpineDic.find(GetFrontId(c));
    if (it == _frontSpineDic.end()) return;
    if (anim::SkeletonAnimation* ani = it->second.ani.get()) DestroyNow(ani->gameObject());
    _frontSpineDic.erase(it);
}

// ---- Main-background animations ----

const std::vector<WorldMapBackground::RunTimeWorldMapSpine>* WorldMapBackground::MainBgSpines(
    int mainBgId) const {
    const auto it = _mainBgSpineDic.find(mainBgId);
    return it == _mainBgSpineDic.end() ? nullptr : &it->second;
}

const std::vector<Ref<GameObject>>* WorldMapBackground::MainBgEffects(int mainBgId) const {
    const auto it = _mainBgEffectDic.find(mainBgId);
    return it == _mainBgEffectDic.end() ? nullptr : &it->second;
}

void WorldMapBackground::LoadMainBgSpines(int c) {
    const ::WorldMapSetting* setting = Setting();
    if (!setting || !IsValid(c)) return;
    const int b = GetMainBgId(c);
    if (_mainBgSpineDic.count(b)) return;
    std::vector<RunTimeWorldMapSpine> list;
    for (const WorldMapSpineInfo& entry : setting->GetMainBgSpineList(b)) {
        if (entry.type == WorldMapSpineInfo::Type::Front) continue;
        GameObject* object = nullptr;
        if (auto it = _backgroundLoadMainBgSpine.find(entry.spineName);
            it != _backgroundLoadMainBgSpine.end())
            object = it->second.get();
        if (!object) object = LoadSpine(entry.spineName, transMainBgSpines.get());
        if (!object) continue;
        auto* renderer = object->GetComponent<anim::MeshRenderer>();
        if (renderer) renderer->sortingOrder = entry.sortingOrder;
        object->SetName(entry.spineName);
        object->SetLayer(WorldMapScroll::kStageScrollLayer);
        const Vector3 at =
            AnchorPoint(entry.anchor) + Vector3{entry.position.x, entry.position.y + kAnchorLift, 0.0f};
        object->SetLocalPosition(at);
        object->SetActive(false);
        list.push_back({entry.type, at,
                        Ref<anim::SkeletonAnimation>(object->GetComponent<anim::SkeletonAnimation>()),
                        Ref<anim::Renderer>(renderer)});
    }
    _mainBgSpineDic[b] = std::move(list);
}

void WorldMapBackground::OnMainBgSpines(int c) {
    if (!IsValid(c)) return;
    LoadMainBgSpines(c);
    if (auto it = _mainBgSpineDic.find(GetMainBgId(c)); it != _mainBgSpineDic.end())
        for (const RunTimeWorldMapSpine& spine : it->second)
            if (anim::SkeletonAnimation* ani = spine.ani.get()) ani->gameObject()->SetActive(true);
    SetBottomSpinePostion();
}

void WorldMapBackground::OffMainBgSpines(int c) {
    if (!IsValid(c)) return;
    if (auto it = _mainBgSpineDic.find(GetMainBgId(c)); it != _mainBgSpineDic.end())
        for (const RunTimeWorldMapSpine& spine : it->second)
            if (anim::SkeletonAnimation* ani = spine.ani.get()) ani->gameObject()->SetActive(false);
}

void WorldMapBackground::UnLoadMainBgSpines() {
    const int current = _wheel._currChapterIndex;
    for (int c = 0; c <= ChapterCount(); ++c) {
        if (c >= current - 1 && c <= current + 1) continue;
        if (_mainBgSpineDic.size() > 3) UnLoadMainBgSpinesByIndex(c);
    }
}

void WorldMapBackground::UnLoadMainBgSpinesByIndex(int c) {
    if (!IsValid(c)) return;
    const auto it = _mainBgSpineDic.find(GetMainBgId(c));
    if (it == _mainBgSpineDic.end()) return;
    for (const RunTimeWorldMapSpine& spine : it->second) {
        anim::SkeletonAnimation* ani = spine.ani.get();
        if (!ani) continue;
        _backgroundLoadMainBgSpine.erase(ani->gameObject()->name());
        DestroyNow(ani->gameObject());
    }
    _mainBgSpineDic.erase(it);
}

void WorldMapBackground::SetBottomSpinePostion() {
    const ::WorldMapSetting* setting = Setting();
    const int current = _wheel._currChapterIndex;
    if (!setting || current == -1) return;
    const auto root = _wheel._scrollTransfromDic.find(current);
    if (root == _wheel._scrollTransfromDic.end() || !root->second.scroll.get()) return;
    const auto it = _mainBgSpineDic.find(GetMainBgId(current));
    if (it == _mainBgSpineDic.end()) return;
    const float m = _wheel.CalcAngltToMoveX(root->second.scroll->localEulerAngles().z);
    for (const RunTimeWorldMapSpine& spine : it->second) {
        if (spine.type != WorldMapSpineInfo::Type::Ground) continue;
        anim::SkeletonAnimation* ani = spine.ani.get();
        if (!ani) continue;
        GameObject* object = ani->gameObject();
        object->SetLocalPosition({spine.postion.x - setting->bottomSpeed.x * m * 0.01f,
                                  spine.postion.y - setting->bottomSpeed.y * m * 0.01f,
                                  object->localPosition().z});
    }
}

WorldMapBackground::RunTimeWorldMapSpine* WorldMapBackground::FindSpine(int mainBgId,
                                                                        const std::string& spineName) {
    const auto it = _mainBgSpineDic.find(mainBgId);
    if (it == _mainBgSpineDic.end()) return nullptr;
    for (RunTimeWorldMapSpine& spine : it->second)
        if (spine.ani.get() && spine.ani->gameObject()->name() == spineName) return &spine;
    return nullptr;
}

// ---- Chapter effects ----

void WorldMapBackground::LoadChapterEffects(int c) {
    const ::WorldMapSetting* setting = Setting();
    const AppManager* app = AppManager::PeekInstance();
    if ((app && app->IsLowQualityDevice()) || !setting || !IsValid(c)) return;
    const int b = GetMainBgId(c);
    if (_mainBgEffectDic.count(b)) return;
    const MainBgData* bg = setting->GetMainBgData(b);
    std::vector<Ref<GameObject>> list;
    static const std::regex kBonePattern(R"(([\w]+)_(fx_[0-9]+))");
    for (const MainBgData::EffectInfo& entry : bg ? bg->effectsList : std::vector<MainBgData::EffectInfo>{}) {
        if (entry.assetName.empty()) continue;
        GameObject* object =
            ResourceLoaderManager::GetInstance()->LoadEffectObject(entry.assetName, transMainBgEffects.get());
        if (!object) continue;
        engine::SetLayerRecursively(object, WorldMapScroll::kStageScrollLayer);
        for (anim::ParticleSystemRenderer* renderer :
             object->GetComponentsInChildren<anim::ParticleSystemRenderer>(true))
            renderer->sortingOrder = entry.sortingOrder;
        object->SetLocalPosition(AnchorPoint(entry.anchor) +
                                 Vector3{entry.position.x, entry.position.y + kAnchorLift, 0.0f});
        std::smatch match;
        const std::string name = object->name();
        if (std::regex_search(name, match, kBonePattern)) {
            RunTimeWorldMapSpine* spine = FindSpine(b, match[1].str());
            if (spine && spine->ani.get() && spine->ani->skeleton().FindBone(match[2].str())) {
                auto* follower = object->AddComponent<UpdateBoneFx>();
                follower->SetBone(spine->ani->skeleton().FindBone(match[2].str()), spine->ani->gameObject());
            }
        }
        list.emplace_back(object);
    }
    _mainBgEffectDic[b] = std::move(list);
}

void WorldMapBackground::UnLoadChapterEffects(int c) {
    if (!IsValid(c)) return;
    const auto it = _mainBgEffectDic.find(GetMainBgId(c));
    if (it == _mainBgEffectDic.end()) return;
    for (const Ref<GameObject>& effect : it->second)
        DestroyNow(effect.get());
    _mainBgEffectDic.erase(it);
}

// ---- The background plays ----

void WorldMapBackground::PlayAll(std::vector<RunTimeWorldMapSpine>& spines, const char* name, bool loop,
                                 float trackTimeScale) {
    _playTrackEntry.reset();
    for (RunTimeWorldMapSpine& spine : spines) {
        if (spine.type == WorldMapSpineInfo::Type::Front) continue;
        anim::SkeletonAnimation* ani = spine.ani.get();
        if (!ani) continue;
        std::shared_ptr<anim::TrackEntry> entry = ani->state().SetAnimation(0, name, loop);
        entry->timeScale = trackTimeScale;
        ani->timeScale = pauseAnimation ? 0.0f : 1.0f;
        if (!_playTrackEntry) _playTrackEntry = entry;
    }
}

float WorldMapBackground::TrackTime() const {
    return _playTrackEntry ? _playTrackEntry->trackTime() : 0.0f;
}

float WorldMapBackground::TrackEnd() const {
    return _playTrackEntry ? _playTrackEntry->duration() : 0.0f;
}

void WorldMapBackground::PlayShow() {
    if (!IsValid(_showSpineChapterIndex)) return;
    _showSpineChapterIndex = _wheel._currChapterIndex;
    OnMainBgSpines(_showSpineChapterIndex);
    const auto it = _mainBgSpineDic.find(GetMainBgId(_showSpineChapterIndex));
    if (it == _mainBgSpineDic.end()) return;
    for (const RunTimeWorldMapSpine& spine : it->second)
        if (anim::Renderer* renderer = spine.renderer.get()) renderer->SetEnabled(false);
    PlayAll(it->second, kStart, false, 1.0f);
    SetState(ChangeEvent::Show);
    _wheel.HideGroundObjects();
    if (!_playTrackEntry) {
        // Nothing to follow: the play ends at once in its end state.
        PlayIdle();
    }
    _wheel.StartCoroutine(EnableMeshesNextFrame(_showSpineChapterIndex));
}

engine::Routine WorldMapBackground::EnableMeshesNextFrame(int c) {
    co_await engine::WaitFrame{};
    if (auto it = _mainBgSpineDic.find(GetMainBgId(c)); it != _mainBgSpineDic.end())
        for (const RunTimeWorldMapSpine& spine : it->second)
            if (anim::Renderer* renderer = spine.renderer.get()) renderer->SetEnabled(true);
}

void WorldMapBackground::PlayIdle() {
    OffMainBgSpines(_wheel._prevChapterIndex);
    const int current = _wheel._currChapterIndex;
    OnMainBgSpines(current);
    if (auto it = _mainBgSpineDic.find(GetMainBgId(current)); it != _mainBgSpineDic.end())
        PlayAll(it->second, kIdle, true, 1.0f);
    _showSpineTime = 0.0f;
    SetState(ChangeEvent::None);
    _wheel.HideGroundObjects();
    LoadChapterEffects(current);
}

void WorldMapBackground::PlayHide() {
    UnLoadChapterEffects(_wheel._prevChapterIndex);
    _hideSpineChapterIndex = _wheel._prevChapterIndex;
    const auto it = IsValid(_hideSpineChapterIndex)
                        ? _mainBgSpineDic.find(GetMainBgId(_hideSpineChapterIndex))
                        : _mainBgSpineDic.end();
    if (it != _mainBgSpineDic.end()) PlayAll(it->second, kEnd, false, 1.0f);
    // Nothing to follow: the closing play has ended.
    SetState(it != _mainBgSpineDic.end() && _playTrackEntry ? ChangeEvent::Hide : ChangeEvent::Hide_End);
    _wheel.ShowGroundObjects();
}

void WorldMapBackground::PlayShowBack() {
    if (!IsValid(_showSpineChapterIndex)) return;
    const auto it = _mainBgSpineDic.find(GetMainBgId(_showSpineChapterIndex));
    if (it == _mainBgSpineDic.end()) return;
    PlayAll(it->second, kStart, false, -1.0f);
    SetState(ChangeEvent::Show_Back);
    _wheel.ShowGroundObjects();
}

void WorldMapBackground::PlayHideBack() {
    if (IsValid(_hideSpineChapterIndex))
        if (auto it = _mainBgSpineDic.find(GetMainBgId(_hideSpineChapterIndex)); it != _mainBgSpineDic.end())
            PlayAll(it->second, kEnd, false, -1.0f);
    SetState(ChangeEvent::Hide_Back);
    _wheel.HideGroundObjects();
}

void WorldMapBackground::WaitShow() {
    _showSpineWaitTime = 0.0f;
    SetState(ChangeEvent::Wait_Show);
}

void WorldMapBackground::ChangeChapterEvnet() {
    const int current = _wheel._currChapterIndex;
    switch (_changeEvent) {
        case ChangeEvent::None:
            DestroyNow(_effectStar.get());
            _effectStar = nullptr;
            isEffectFirst = false;
            _hideSpineTime = 0.0f;
            PlayHide();
            return;
        case ChangeEvent::Hide_Back:
            PlayHide();
            return;
        case ChangeEvent::Show:
            if (_showSpineChapterIndex != current) PlayShowBack();
            return;
        case ChangeEvent::Show_Back:
            if (_showSpineChapterIndex == current) WaitShow();
            return;
        case ChangeEvent::Hide:
            if (_hideSpineChapterIndex == current) PlayHideBack();
            return;
        case ChangeEvent::Wait_Show:
        case ChangeEvent::Hide_End:
            return;
    }
}

void WorldMapBackground::LateUpdateChangeEvnet() {
    switch (_changeEvent) {
        case ChangeEvent::None:
            return;
        case ChangeEvent::Wait_Show:
            if (_showSpineWaitTime >= kShowSpineWaitDuration) {
                PlayShow();
            } else if (_wheel.moving) {
                _showSpineWaitTime = 0.0f;
            } else {
                _showSpineWaitTime += engine::Time::deltaTime();
            }
            return;
        case ChangeEvent::Hide_End:
            OffMainBgSpines(_showSpineChapterIndex);
            OffMainBgSpines(_hideSpineChapterIndex);
            UnLoadMainBgSpines();
            if (!_wheel.moving) {
                _showSpineTime = 0.0f;
                WaitShow();
            }
            return;
        default:
            break;
    }
    if (!_playTrackEntry) return;
    const float time = TrackTime();
    switch (_changeEvent) {
        case ChangeEvent::Show:
            OnMainBgSpines(_showSpineChapterIndex);
            _showSpineTime = time;
            if (time >= TrackEnd()) PlayIdle();
            return;
        case ChangeEvent::Show_Back:
            _showSpineTime = time;
            if (time <= kTrackStart) {
                OffMainBgSpines(_showSpineChapterIndex);
                SetState(ChangeEvent::Hide_End);
            }
            return;
        case ChangeEvent::Hide: {
            _hideSpineTime = time;
            const AppManager* app = AppManager::PeekInstance();
            if (!(app && app->IsLowQualityDevice()) && time >= kEffectStarTime && !isEffectFirst) {
                if (!_effectStar.get()) {
                    const bool intoLeague = LeagueOpen() && _showOverlapChapterIndex == ChapterCount() - 1;
                    const float y = intoLeague ? kEffectStarLeagueHeight : kEffectStarHeight;
                    if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                            EffectType::fx_lobby_Map_conversion, transGround.get(), {0.0f, y, 0.0f},
                            "Default", kEffectStarOrder, true, 0.0f)) {
                        engine::SetLayerRecursively(effect->gameObject(), WorldMapScroll::kStageScrollLayer);
                        _effectStar = Ref<GameObject>(effect->gameObject());
                    }
                } else {
                    _effectStar->SetActive(true);
                }
                isEffectFirst = true;
            }
            if (time >= TrackEnd()) {
                OffMainBgSpines(_hideSpineChapterIndex);
                SetState(ChangeEvent::Hide_End);
            }
            return;
        }
        case ChangeEvent::Hide_Back:
            _hideSpineTime = time;
            if (time <= kTrackStart) PlayIdle();
            return;
        default:
            return;
    }
}

// ---- Loading ahead ----

void WorldMapBackground::UpdateBackgroundLoadSpineData() {
    if (StageBus* bus = _wheel.stageBus.get()) {
        const StageBus::BusState state = bus->busState();
        if (state == StageBus::BusState::Intro || state == StageBus::BusState::Fail) return;
    }
    if (LocalData::successStageEvent) return;
    BackgroundLoadFront();
    BackgroundMainBgSpine();
}

namespace {

bool AheadAllowed(WorldMapBackground::ChangeEvent state) {
    using E = WorldMapBackground::ChangeEvent;
    if (state != E::None && state != E::Wait_Show && state != E::Hide_End) return false;
    const UIManager* ui = UIManager::PeekInstance();
    return ui && ui->GetTopViewType() == UI_VIEW::LobbyScene;
}

bool CountFrame(int& counter) {
    if (counter < kAheadFrames) {
        ++counter;
        return false;
    }
    counter = 0;
    return true;
}

}  // namespace

bool WorldMapBackground::BackgroundLoadFront() {
    if (!AheadAllowed(_changeEvent) || !CountFrame(_waitLoadFrontSpineFrame)) return false;
    const int current = _wheel._currChapterIndex;
    for (int c : {current + 1, current - 1}) {
        if (!IsValid(c) || _frontSpineDic.count(GetFrontId(c))) continue;
        LoadFrontSpines(c);
        engine::Trace::Event("map.ahead", {{"kind", "front"}, {"id", GetFrontId(c)}});
        return true;
    }
    return false;
}

bool WorldMapBackground::MakeAheadFor(int c) {
    const ::WorldMapSetting* setting = Setting();
    if (!setting || !IsValid(c)) return false;
    const int b = GetMainBgId(c);
    if (_mainBgSpineDic.count(b)) return false;
    for (const WorldMapSpineInfo& entry : setting->GetMainBgSpineList(b)) {
        if (entry.type == WorldMapSpineInfo::Type::Front || _backgroundLoadMainBgSpine.count(entry.spineName))
            continue;
        GameObject* object = LoadSpine(entry.spineName, transMainBgSpines.get());
        if (!object) return true;  // tried: one unit of work
        object->SetName(entry.spineName);
        object->SetActive(false);
        _backgroundLoadMainBgSpine[entry.spineName] = Ref<GameObject>(object);
        engine::Trace::Event("map.ahead", {{"kind", "background"}, {"id", b}, {"name", entry.spineName}});
        return true;
    }
    return false;
}

bool WorldMapBackground::BackgroundMainBgSpine() {
    if (!AheadAllowed(_changeEvent) || !CountFrame(_waitLoadMainSpineFrame)) return false;
    const int current = _wheel._currChapterIndex;
    return MakeAheadFor(current + 1) || MakeAheadFor(current - 1);
}

// ---- Coming soon ----

bool WorldMapBackground::isLoadCommingsoon() const {
    const PatchSystemManager* patch = PatchSystemManager::PeekInstance();
    const int download = patch ? patch->GetDownloadChapter() : 0;
    if (download - 1 == StageDataManager::GetInstance()->GetMaxChapter()) return false;
    return _comminSoonState == CommingSoonState::Hide;
}

void WorldMapBackground::LoadCommingsoon() {
    GameObject* object = LoadSpine(kCommingSoonName, transMainBgSpines.get());
    if (!object) return;
    object->SetLocalPosition(AnchorPoint(WorldMapSpineInfo::Anchor::Right));
    _commingSoonAni = Ref<anim::SkeletonAnimation>(object->GetComponent<anim::SkeletonAnimation>());
}

void WorldMapBackground::PlayCommingsoon() {
    anim::SkeletonAnimation* ani = _commingSoonAni.get();
    if (!ani) {
        LoadCommingsoon();
        ani = _commingSoonAni.get();
        if (ani) {
            ani->state().SetAnimation(0, kStart, false);
            ani->state().Complete.Clear();
            ani->state().Complete.Add([this](anim::TrackEntry& entry) { OnEndedAnimation(entry); });
            ani->skeleton().SetToSetupPose();
        }
    } else if (auto entry = ani->state().GetCurrent(0); entry && entry->timeScale < 0.0f) {
        ani->state().SetAnimation(0, kStart, false)->timeScale = 1.0f;
        _wheel.StartCoroutine(CallAfter(0.3f, &WorldMapBackground::OnVisibleCommingsoon));
    }
    _comminSoonState = CommingSoonState::Show;
}

void WorldMapBackground::OnEndedAnimation(anim::TrackEntry& entry) {
    anim::SkeletonAnimation* ani = _commingSoonAni.get();
    if (!ani || _comminSoonState != CommingSoonState::Show || entry.animationName() != kStart) return;
    ani->state().SetAnimation(0, kIdle, true);
}

void WorldMapBackground::ReverseCommingsoon() {
    if (anim::SkeletonAnimation* ani = _commingSoonAni.get()) {
        const auto entry = ani->state().GetCurrent(0);
        if (entry && entry->animationName() == kIdle) {
            const float end = ani->state().SetAnimation(0, kStart, false)->duration();
            ani->state().GetCurrent(0)->timeScale = -1.0f;
            _wheel.StartCoroutine(CallAfter(end, &WorldMapBackground::HideCommingSoonAni));
        } else if (entry && entry->animationName() == kStart && entry->timeScale > 0.0f) {
            const float at = std::clamp(entry->trackTime(), 0.0f, entry->duration());
            ani->state().SetAnimation(0, kStart, false)->timeScale = -1.0f;
            _wheel.StartCoroutine(
                CallAfter(std::max(0.0f, at - 0.1f), &WorldMapBackground::HideCommingSoonAni));
        }
    }
    _comminSoonState = CommingSoonState::Hide;
}

engine::Routine WorldMapBackground::CallAfter(float seconds, void (WorldMapBackground::*call)()) {
    co_await engine::WaitSeconds(seconds);
    (this->*call)();
}

void WorldMapBackground::HideCommingSoonAni() {
    if (_commingSoonAni.get() && _comminSoonState == CommingSoonState::Hide)
        _commingSoonAni->gameObject()->SetActive(false);
}

void WorldMapBackground::OnVisibleCommingsoon() {
    if (_commingSoonAni.get()) _commingSoonAni->gameObject()->SetActive(true);
}

// ---- Pause ----

void WorldMapBackground::PauseSpineAnimations() {
    pauseAnimation = true;
    if (auto it = _mainBgSpineDic.find(GetMainBgId(_wheel._currChapterIndex)); it != _mainBgSpineDic.end())
        for (const RunTimeWorldMapSpine& spine : it->second)
            if (spine.ani.get()) spine.ani->timeScale = 0.0f;
    if (auto it = _frontSpineDic.find(GetFrontId(_wheel._currChapterIndex)); it != _frontSpineDic.end())
        if (it->second.ani.get()) it->second.ani->timeScale = 0.0f;
    if (StageBus* bus = _wheel.stageBus.get()) bus->PauseAnimation(true);
}

void WorldMapBackground::ResumeSpineAnimation() {
    pauseAnimation = false;
    if (auto it = _mainBgSpineDic.find(GetMainBgId(_wheel._currChapterIndex)); it != _mainBgSpineDic.end())
        for (const RunTimeWorldMapSpine& spine : it->second)
            if (spine.ani.get()) spine.ani->timeScale = 1.0f;
    if (auto it = _frontSpineDic.find(GetFrontId(_wheel._currChapterIndex)); it != _frontSpineDic.end())
        if (it->second.ani.get()) it->second.ani->timeScale = 1.0f;
    if (StageBus* bus = _wheel.stageBus.get()) bus->ResumeAnimation();
}

void WorldMapBackground::DestroyEffectStar() {
    if (GameObject* effect = _effectStar.get()) engine::Destroy(effect);
    _effectStar = nullptr;
}
