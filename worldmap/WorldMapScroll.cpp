/*
 * Turns the lobby map as a wheel whose centre lies one radius below its rim: a single angle,
 * _angleZ, places everything, and each chapter's root is rotated by that chapter's own angle minus
 * it. Drags, flicks and moves to a stage all pass through SetAngleZ, which turns the roots, takes
 * the chapter of the node nearest the centre line and, when that changes, exchanges roots, nodes
 * and background. Initialize runs in the first Update and either slides to a stage or plays the
 * sequence for a newly cleared one. While LocalData::successStageEvent is set, that sequence owns
 * the nodes and other updates hold back.
 */
#include "worldmap/WorldMapScroll.h"

#include <algorithm>
#include <cmath>

#include "app/AppManager.h"
#include "app/SceneManager.h"
#include "content/PatchSystemManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageClearRewardData.h"
#include "core/StageDataManager.h"
#include "core/StageProcess.h"
#include "core/StageProcessData.h"
#include "core/StorePage.h"
#include "engine/anim/RenderersAsWidgets.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "events/EventLobbyScene.h"
#include "events/EventStageData.h"
#include "events/StarRewardData.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "popups/RewardBoxEventPopup.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankPopup.h"
#include "social/FriendsData.h"
#include "ui/PopupManager.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "worldmap/ChapterClearPopup.h"
#include "worldmap/GroundDeco.h"
#include "worldmap/GroundScroll.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/Stage.h"
#include "worldmap/StageBus.h"
#include "worldmap/StageLine.h"
#include "worldmap/StageProfile.h"
#include "worldmap/WorldMapBackground.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSwipe.h"
#include "worldmap/WorldMapTouch.h"

using engine::GameObject;
using engine::Ref;
namespace eui = engine::ui;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kScaleStep = 0.03f;     // the node-scaling routine's period
// Compared with Stage::WorldX, which counts in half screen heights, as is kRestBand: on a screen
// 1136 units high 0.9 is about 511 units from the centre line and 0.01 is about 5.7 units.
constexpr float kActiveBand = 0.9f;     // nodes further from the centre line are switched off
constexpr float kRestBand = 0.01f;      // a move rests with a node this close to the centre line
// Compared with an angle in degrees, unlike the two bands above: on a radius of 1550 it is about
// 2.7 units along the rim.
constexpr float kImmediateBand = 0.1f;  // a move this small needs no tween
constexpr float kFlickSeconds = 0.5f;
constexpr float kMoveSeconds = 0.7f;

// Asked anew at each call. While it is true the last chapter counts as the league's, so the
// chapter count and the tests for the league chapter change together with it.
bool LeagueOpen() {
    return LocalData::championsData && LocalData::championsData->IsOpenChampionsLeague();
}

int HeadStage() {
    return LocalData::playerData ? LocalData::playerData->headStage() : 0;
}

// Rounds in double, so a trace shows 0.7 where the plain float would widen to 0.699999988.
double Round4(float value) {
    return std::round(static_cast<double>(value) * 10000.0) / 10000.0;
}

GameObject* Child(GameObject* parent, const char* name) {
    return GameObject::Create(name, parent);
}

}  // namespace

// ---- Template ----

GameObject* WorldMapScroll::BuildTemplate(GameObject* parent) {
    // Awake, Initialize's helpers and the background find these children by name and path, so a
    // name changed here, including the spelling "sprits", must be changed in those lookups too.
    GameObject* root = GameObject::Create(kTemplateName, parent);
    auto* panel = root->AddComponent<eui::Panel>();
    panel->sortingLayerName = "Default";
    panel->sortingOrder = -1;
    panel->depth = -100;
    // The map's sorting orders are widget depths on its panel, for its renderers too.
    root->AddComponent<engine::anim::RenderersAsWidgets>();
    Child(root, "Camera");
    GameObject* pool = Child(root, "StagePool");
    pool->SetActive(false);
    GameObject* sky = Child(root, "skyBg");
    auto* skySprite = sky->AddComponent<eui::Sprite>();
    skySprite->atlas = "lobby_bg_common";
    skySprite->spriteName = "skyBg";
    skySprite->depth = 0;
    skySprite->SetDimensions(640, 1136);
    GameObject* common = Child(root, "commonBg");
    Child(common, "basic");
    Child(common, "scroll");
    GameObject* mainBg = Child(root, "mainBg");
    Child(mainBg, "spines");
    Child(mainBg, "sprites");
    Child(mainBg, "effects");
    GameObject* scroll = Child(root, "scrollObjects");
    Child(scroll, "stages");
    Child(scroll, "sprits");
    BuildGroundDecos(root);
    GameObject* bottom = Child(root, "bottom");
    // Half of the 1136 design height, which puts this object on the lower edge of the design
    // screen when the map's origin is its middle.
    bottom->SetLocalPosition({0.0f, -568.0f, 0.0f});
    Child(bottom, "ground");
    Child(bottom, "ground1");
    Child(bottom, "front");
    Child(bottom, "bottomEffect");
    GameObject* bus = Child(bottom, StageBus::kObjectName);
    bus->SetLayer(kStageScrollLayer);
    // The character is the bus decoration's skeleton (drawn as its box); the tap area covers it.
    auto* busCollider = bus->AddComponent<eui::BoxCollider>();
    busCollider->autoFromWidget = false;
    busCollider->size = {120.0f, 120.0f};
    bus->AddComponent<StageBus>();
    root->AddComponent<WorldMapScroll>();
    root->AddComponent<WorldMapSwipe>();
    root->AddComponent<WorldMapTouch>();
    return root;
}

GameObject* WorldMapScroll::BuildGroundDecos(GameObject* parent) {
    // The rings lie on the lower right of the map, on the map's object layer.
    GameObject* decos = GroundDeco::BuildRings(parent);
    for (const auto& ring : decos->children())
        ring->SetLayer(kStageScrollLayer);
    return decos;
}

// ---- Life ----

WorldMapScroll::WorldMapScroll() : _background(std::make_unique<WorldMapBackground>(*this)) {}

// Defined here because destroying the unique_ptr member needs the complete WorldMapBackground
// type.
WorldMapScroll::~WorldMapScroll() = default;

void WorldMapScroll::Awake() {
    cSingletonDestroyObject<WorldMapScroll>::Awake();
    GameObject* root = gameObject();
    transStagePool = Ref<GameObject>(root->Find("StagePool"));
    transBottom = Ref<GameObject>(root->Find("bottom"));
    transScroll = Ref<GameObject>(root->Find("scrollObjects"));
    _background->Bind(root);
    if (GameObject* bus = root->Find("bottom/StageBus"))
        stageBus = Ref<StageBus>(bus->GetComponent<StageBus>());
    // The pool object is inactive, so its nodes are asked for with inactive ones included.
    if (GameObject* pool = transStagePool.get())
        for (Stage* stage : pool->GetComponentsInChildren<Stage>(true))
            stagePoolList.emplace_back(stage);
    // The mask is shared by the whole input system, so one bit is added to it and the others are
    // kept; OnDestroy takes the same bit out.
    eui::Input::SetSkippedLayers(eui::Input::skippedLayers() | (1u << kStageScrollLayer));
}

// Rings already in the tree are removed, because MoveGroundScrollObjects makes a set of its own
// while its list is empty. Clearing _initialized leaves the real set-up to the first Update.
void WorldMapScroll::Start() {
    DeleteAllGroundScrollData();
    _initialized = false;
    // The wheel centre lies radius below the rim before the first angles are taken.
    if (::WorldMapSetting* setting = WorldMapSetting(); setting && transScroll)
        transScroll->SetLocalPosition({0.0f, -setting->radius, 0.0f});
}

void WorldMapScroll::OnDestroy() {
    // The skipped-layer mask belongs to the live instance. A second map destroyed as a duplicate
    // must not take the bit away from the one that stays.
    if (PeekInstance() == this)
        eui::Input::SetSkippedLayers(eui::Input::skippedLayers() & ~(1u << kStageScrollLayer));
}

void WorldMapScroll::OnEnable() {
    // A chapter change left over from before the map was hidden does not come back with it.
    if (_background) _background->DestroyEffectStar();
    // Before Initialize there are no nodes with stage data to refresh.
    if (_initialized) RefreshStages();
}

void WorldMapScroll::Update() {
    // Set-up comes before the tween step, since the step needs the chapter angles and roots that
    // Initialize makes, and the set-up itself usually starts a tween.
    if (!_initialized) Initialize();
    if (!_initedAnchor) UpdateAnchors();
    StepTween();
    _background->UpdateChangeSkyBg();
    _background->UpdateBackgroundLoadSpineData();
}

void WorldMapScroll::LateUpdate() {
    _background->LateUpdateChangeEvnet();
    LateUpdateCapture();
}

::WorldMapSetting* WorldMapScroll::WorldMapSetting() {
    // Fetched on first use and kept. While there is no AppManager the result stays null and a
    // later call tries again. The const methods read _worldMapSetting directly, so they depend on
    // this having run or on SetWorldMapSetting.
    if (!_worldMapSetting)
        if (AppManager* app = AppManager::PeekInstance())
            _worldMapSetting = Ref<::WorldMapSetting>(app->GetWorldMapSetting());
    return _worldMapSetting.get();
}

void WorldMapScroll::SetWorldMapSetting(::WorldMapSetting* setting) {
    _worldMapSetting = Ref<::WorldMapSetting>(setting);
}

// ---- Geometry ----

float WorldMapScroll::GetWorldToLocalScale() const {
    // Map units in one half screen height. Dividing a position by it gives the scale of WorldX,
    // and multiplying by it leads back to map units: WorldX 0.1 on a screen 1136 high is 56.8
    // units.
    return eui::UIRoot::FullHeight() * 0.5f;
}

// The arguments to atan2 are swapped on purpose: the angle is measured from the upright, so a
// point straight above the centre gives 0, one to the right a positive angle and one to the left a
// negative one.
float WorldMapScroll::CalcDistanceToAngle(float x, float y) {
    return std::atan2(x, y) * kRadToDeg;
}

float WorldMapScroll::CalcDistanceToAngle(const Stage& stage) const {
    const engine::Vector3 p = stage.gameObject()->position();
    const float yc = transScroll ? transScroll->localPosition().y : 0.0f;
    // Taking away the centre's y, which is negative, gives the height above the wheel centre: a
    // node at x 100 and y 0 on a radius of 1550 gives atan2(100, 1550), about 3.7 degrees.
    return CalcDistanceToAngle(p.x, p.y - yc);
}

// Arc length over radius, with the sign turned because the centre's y is negative: on a radius of
// 1550 a width of 1920 becomes 1920 / -1550 in radians, about -71 degrees. Chapter angles
// therefore run downwards from 0. An unplaced centre (y 0) gives 0 instead of a division by zero.
float WorldMapScroll::CalcMoveXToAngle(float x) const {
    const float yc = transScroll ? transScroll->localPosition().y : 0.0f;
    return yc == 0.0f ? 0.0f : x / yc * kRadToDeg;
}

// The inverse of CalcMoveXToAngle. Angles above 180 are first read as small negative turns: 350
// becomes -10, which on a radius of 1550 is about +270 units and not a way almost round the wheel.
float WorldMapScroll::CalcAngltToMoveX(float angle) const {
    const float yc = transScroll ? transScroll->localPosition().y : 0.0f;
    const float a = angle > 180.0f ? angle - 360.0f : angle;
    return a * yc * kDegToRad;
}

// The league chapter is taken out before the clamp and added back after it. With 12 layouts, one
// of them the league's, and 20 chapters of data the result is 11 + 1 = 12; with 5 chapters of data
// it is 5 + 1 = 6.
int WorldMapScroll::GetChapterCount() const {
    const ::WorldMapSetting* setting = _worldMapSetting.get();
    if (!setting) return 0;
    const int leagueCount = LeagueOpen() ? 1 : 0;
    const int layouts = setting->GetChapterCount() - leagueCount;
    // Also keeps the clamp below valid, since its upper limit must not be less than 1.
    if (layouts < 1) return 0;
    return std::clamp(StageDataManager::GetInstance()->GetMaxChapter(), 1, layouts) + leagueCount;
}

bool WorldMapScroll::IsVaildChapterIndex(int chapterIndex) const {
    return chapterIndex >= 0 && chapterIndex < _maxChapterCount;
}

int WorldMapScroll::GetStageTypeId(int chapterIndex) const {
    // Clamped to the last chapter (one past it has no layout).
    const int last = std::max(_maxChapterCount - 1, 0);
    return _worldMapSetting ? _worldMapSetting->GetStagesTypeId(std::clamp(chapterIndex, 0, last)) : 0;
}

// Negative for a chapter that has a layout, through CalcMoveXToAngle, and 0 for an index without
// chapter data. A stage type without a layout falls back to the default width.
float WorldMapScroll::ChapterWidthAngle(int chapterIndex) const {
    const ::WorldMapSetting* setting = _worldMapSetting.get();
    if (!setting || !setting->GetChapterData(chapterIndex)) return 0.0f;
    const StagesData* layout = setting->GetStagesData(setting->GetStagesTypeId(chapterIndex));
    return CalcMoveXToAngle(layout ? layout->bgWidth : StagesData::DefaultStagesBgWidth);
}

// Makes the angle at which each chapter stands upright. Neighbouring centres are half of both
// widths apart: two chapters of -70 degrees give 0 and -70, then one more entry at -105 for the
// last chapter's far edge, while _maxAngleZ sums the whole widths to -140.
void WorldMapScroll::InitNextChapterAngles(int count) {
    _nextChapterAngles.assign(static_cast<size_t>(std::max(count, 0)) + 1, 0.0f);
    _maxAngleZ = 0.0f;
    const ::WorldMapSetting* setting = _worldMapSetting.get();
    for (int i = 0; i < count; ++i) {
        // The entries after the first chapter without data stay 0, and _maxAngleZ covers the
        // chapters before it.
        if (!setting || !setting->GetChapterData(i)) break;
        const float w = ChapterWidthAngle(i);
        const float next = i + 1 < count ? ChapterWidthAngle(i + 1) : 0.0f;
        _nextChapterAngles[static_cast<size_t>(i) + 1] =
            _nextChapterAngles[static_cast<size_t>(i)] + (w + next) * 0.5f;
        _maxAngleZ += w;
    }
}

// Widths are negative, so minAngleBoundary is the larger number. For two chapters of -70 degrees
// the wheel may turn from +35 down to -140, and the two further marks lie at -140 + 28 = -112 and
// -140 + 21 = -119. InitNextChapterAngles must have set _maxAngleZ first.
void WorldMapScroll::SetBoundary() {
    const float w0 = ChapterWidthAngle(0);
    const float wl = ChapterWidthAngle(_maxChapterCount - 1);
    minAngleBoundary = -0.5f * w0;
    maxAngleBoundary = _maxAngleZ;
    _commoingsoonBoundary = _maxAngleZ - 0.4f * wl;
    _commoingsoonReverseBoundary = _maxAngleZ - 0.3f * wl;
    _maxStageIndex = StageDataManager::GetInstance()->GetEndStageIndex(_maxChapterCount);
}

// ---- Set-up ----

void WorldMapScroll::Initialize() {
    ::WorldMapSetting* setting = WorldMapSetting();
    // Marked as initialised all the same, so that Update does not repeat the attempt and the
    // warning in each frame.
    if (!setting || !transScroll) {
        _initialized = true;  // no layout: the lobby shows no map
        engine::Log::Warning("the world map has no layout; the lobby shows no map");
        return;
    }
    // Until the start-up flow builds it, the wheel builds the chapter list itself.
    if (setting->GetChapterCount() == 0)
        setting->SetCurrentChapterList(StageDataManager::GetInstance()->GetMaxChapter(), LeagueOpen());
    // No valid chapter has this index, so the first SetAngleZ that finds a node counts as a
    // chapter change and loads the background and the neighbours.
    _currChapterIndex = -1;
    if (stageBus) stageBus->gameObject()->SetActive(true);
    // InitValues counts the chapters and takes their angles; InitTransforms then sizes the loaded
    // flags by that count and makes the roots. ReturnHandling needs both, as its moves bind roots
    // and load nodes.
    InitValues();
    InitTransforms();
    engine::Trace::Event("map.load",
                         {{"chapters", _maxChapterCount},
                          {"radius", Round4(setting->radius)},
                          {"angles",
                           [&] {
                               nlohmann::json list = nlohmann::json::array();
                               for (int i = 0; i < _maxChapterCount; ++i)
                                   list.push_back(Round4(_nextChapterAngles[static_cast<size_t>(i)]));
                               return list;
                           }()},
                          {"bounds", {Round4(minAngleBoundary), Round4(maxAngleBoundary)}}});
    ReturnHandling();
    _background->LoadCommonBackground();
    // Comes after ReturnHandling because it reads the ground id of _currChapterIndex, which is -1
    // until a move has found its chapter.
    LoadGroundDecoData();
    BusPose();
    // After a stage finished without stars the background opens, else it stands idle.
    const int finished = LocalData::lastPlayFinishStageNum();
    if (finished > 0 && LocalData::lastPlayFinishStageStar() <= 0)
        _background->PlayShow();
    else
        _background->PlayIdle();
    _initialized = true;
}

void WorldMapScroll::InitValues() {
    ::WorldMapSetting* setting = WorldMapSetting();
    _background->InitSkyBg();
    // Must come before InitNextChapterAngles: the angles divide by this y, and with y 0 each
    // chapter would have the width 0.
    transScroll->SetLocalPosition({0.0f, -setting->radius, 0.0f});
    _maxChapterCount = GetChapterCount();
    InitNextChapterAngles(_maxChapterCount);
    SetBoundary();
    _angleZ = 0.0f;
    _stageDic.clear();
    _stageList.clear();
    _background->Reset();
    if (stageBus) stageBus->gameObject()->SetLocalPosition(setting->offsetBus);
}

// Makes the stock of chapter roots. A root sits at the wheel centre, so turning it swings its
// children along the rim; they are lifted by the radius, which puts them back at the map's origin:
// -1550 + 1550 = 0.
void WorldMapScroll::InitTransforms() {
    RemoveScrollTransforms();
    const float radius = _worldMapSetting->radius;
    if (GameObject* stages = transScroll->Find("stages")) stages->SetLocalPosition({0.0f, radius, 0.0f});
    if (GameObject* sprites = transScroll->Find("sprits")) sprites->SetLocalPosition({0.0f, radius, 0.0f});
    // One flag for each chapter, which LoadScrollStages and UnLoadScrollStages index without a
    // check of their own beyond IsVaildChapterIndex.
    _loadedScrollStages.assign(static_cast<size_t>(std::max(_maxChapterCount, 0)), false);
    for (int i = 0; i < MaxScrollTransform; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "%s_%02d", transScroll->name().c_str(), i);
        GameObject* copy = GameObject::Create(name, gameObject());
        copy->SetLocalPosition(transScroll->localPosition());
        GameObject* stages = GameObject::Create("stages", copy);
        stages->SetLocalPosition({0.0f, radius, 0.0f});
        GameObject* sprites = GameObject::Create("sprits", copy);
        sprites->SetLocalPosition({0.0f, radius, 0.0f});
        _scrollTransformPoolList.push_back(
            {Ref<GameObject>(copy), Ref<GameObject>(stages), Ref<GameObject>(sprites)});
    }
}

void WorldMapScroll::RemoveScrollTransforms() {
    // The nodes go back to the pool first, so the roots' destruction keeps them.
    for (const Ref<Stage>& stage : _stageList)
        if (Stage* live = stage.get()) ReturnStagePool(live);
    _stageList.clear();
    _stageDic.clear();
    // Both the spare roots and those bound to a chapter are destroyed, as InitTransforms makes a
    // full new stock.
    for (const ScrollTransfrom& root : _scrollTransformPoolList)
        if (GameObject* object = root.scroll.get()) engine::DestroyImmediate(object);
    for (const auto& [chapter, root] : _scrollTransfromDic)
        if (GameObject* object = root.scroll.get()) engine::DestroyImmediate(object);
    _scrollTransformPoolList.clear();
    _scrollTransfromDic.clear();
}

// ---- Chapter roots and nodes ----

void WorldMapScroll::SetScrollTransfrom(int c) {
    // The chapters that keep a root are the given one and its neighbours, cut off at the ends:
    // with 5 chapters, c = 4 keeps 3 and 4, and c = 0 keeps 0 and 1.
    const int from = std::max(c - 1, 0);
    const int to = std::min(c + 1, _maxChapterCount - 1);
    for (auto it = _scrollTransfromDic.begin(); it != _scrollTransfromDic.end();) {
        if (it->first >= from && it->first <= to) {
            ++it;
            continue;
        }
        // The nodes leave before the map entry is erased, because unloading looks the chapter's
        // root up there. Roots are released in this first loop so that the next one finds them in
        // the stock.
        UnLoadScrollStages(it->first);
        _scrollTransformPoolList.push_back(it->second);
        it = _scrollTransfromDic.erase(it);
    }
    for (int i = c - 1; i <= c + 1; ++i) {
        // Skips indexes past the ends, chapters that already have a root, and the rest when the
        // stock is used up. A chapter skipped here stays without nodes, since LoadScrollStages
        // needs its root.
        if (i < from || i > to || _scrollTransfromDic.count(i) || _scrollTransformPoolList.empty()) continue;
        ScrollTransfrom root = _scrollTransformPoolList.front();
        _scrollTransformPoolList.erase(_scrollTransformPoolList.begin());
        // The same formula as MoveScrollTransfrom, so a newly bound root fits the others before
        // the next turn: a chapter at -70 while _angleZ is -60 is tilted by -10 degrees, to the
        // right.
        root.scroll->SetLocalEulerZ(_nextChapterAngles[static_cast<size_t>(i)] - _angleZ);
        const StagesData* layout = _worldMapSetting->GetStagesData(GetStageTypeId(i));
        root.scrollStages->SetLocalPosition(
            {layout ? layout->pivotX : StagesData::DefaultStagesPivotX, _worldMapSetting->radius, 0.0f});
        _scrollTransfromDic[i] = root;
    }
}

// Turns the bound roots and nothing else: _angleZ, the chapter and the background stay as they
// are. Inertia uses this to try an angle and take it back.
void WorldMapScroll::MoveScrollTransfrom(float angle) {
    for (const auto& [chapter, root] : _scrollTransfromDic)
        if (GameObject* object = root.scroll.get())
            object->SetLocalEulerZ(_nextChapterAngles[static_cast<size_t>(chapter)] - angle);
}

void WorldMapScroll::ChangeChapter() {
    // The roots come first, as LoadScrollStages returns without effect for a chapter that has
    // none.
    SetScrollTransfrom(_currChapterIndex);
    engine::Trace::Event("map.chapter", {{"from", _prevChapterIndex}, {"to", _currChapterIndex}});
    // A cross-fade still running ends at once; the return sequences run the change themselves.
    _background->EndRunningOverlap();
    // While a cleared stage is being shown the background stays on the old chapter;
    // PlaySuccessEventEnumerator makes the same change itself near its end.
    if (!LocalData::successStageEvent) {
        _background->ChangeChapterOverlap(_prevChapterIndex, _currChapterIndex);
        _background->ChangeChapterEvnet();
    }
    // The chapters with a root and no nodes yet are filled here, the next one first. Those further
    // off were unloaded by SetScrollTransfrom.
    for (int c : {_currChapterIndex + 1, _currChapterIndex, _currChapterIndex - 1})
        if (IsVaildChapterIndex(c) && !_loadedScrollStages[static_cast<size_t>(c)]) LoadScrollStages(c);
}

// Fills a bound root with a node for each position of its layout. Returns without effect for a bad
// index, a loaded chapter, a chapter without a root or a missing layout, and in those cases the
// loaded flag does not change.
void WorldMapScroll::LoadScrollStages(int c) {
    if (!IsVaildChapterIndex(c) || _loadedScrollStages[static_cast<size_t>(c)]) return;
    const auto found = _scrollTransfromDic.find(c);
    if (found == _scrollTransfromDic.end()) return;
    const bool league = LeagueOpen() && c == _maxChapterCount - 1;
    const StagesData* layout = _worldMapSetting->GetStagesData(GetStageTypeId(c));
    if (!layout) return;
    // A root taken from the stock served another chapter before, so any path line left on it goes
    // first. The league chapter gets no line.
    RemoveStageLine(found->second.scroll.get());
    if (!league) LoadStageLine(c);
    // StageDataManager counts chapters from 1, the wheel from 0.
    const int start = StageDataManager::GetInstance()->GetStartStageIndex(c + 1);
    for (size_t k = 0; k < layout->stagePositions.size(); ++k) {
        Stage* node = LoadStageObject(found->second.scrollStages.get());
        GameObject* object = node->gameObject();
        object->SetLocalPosition({layout->stagePositions[k].x, layout->stagePositions[k].y, 0.0f});
        // Nodes come from the pool with the state of their last use, so turn and scale are set
        // back along with the position.
        object->SetLocalEulerZ(0.0f);
        object->SetLocalScale(engine::Vector3::One());
        // The order of the layout's positions is the order of the stages: in a chapter that starts
        // at index 20 the third position gets 20 + 2 = 22. League nodes share the index -1, so the
        // dictionary keeps the last one made.
        const int index = league ? -1 : start + static_cast<int>(k);
        node->SetData(index, false, league);
        _stageDic[index] = Ref<Stage>(node);
        _stageList.emplace_back(node);
    }
    _loadedScrollStages[static_cast<size_t>(c)] = true;
    engine::Trace::Event("map.loadChapter", {{"chapter", c}, {"nodes", layout->stagePositions.size()}});
}

// Gives a chapter's nodes back to the pool. Call it while the chapter still has its entry in
// _scrollTransfromDic: placeholders are recognised by having that root's stage container as their
// parent.
void WorldMapScroll::UnLoadScrollStages(int c) {
    if (!IsVaildChapterIndex(c) || !_loadedScrollStages[static_cast<size_t>(c)]) return;
    StageDataManager* stages = StageDataManager::GetInstance();
    const int from = stages->GetStartStageIndex(c + 1);
    const int to = stages->GetEndStageIndex(c + 1);
    const bool league = LeagueOpen() && c == _maxChapterCount - 1;
    for (int index = from; index <= to && !league; ++index) {
        const auto it = _stageDic.find(index);
        if (it == _stageDic.end()) continue;
        if (Stage* node = it->second.get()) ReturnStagePool(node);
        _stageDic.erase(it);
    }
    // Walks from the end, so an erased element does not disturb the ones still to be visited.
    // References whose node is gone are dropped along the way.
    for (auto it = _stageList.end(); it != _stageList.begin();) {
        --it;
        Stage* node = it->get();
        const bool inChapter =
            !node || (league ? node->isLeague()
                             : (node->stageIndex() >= from && node->stageIndex() <= to) ||
                                   (node->isPlaceholder() && node->gameObject()->parent() ==
                                                                 _scrollTransfromDic[c].scrollStages.get()));
        if (!inChapter) continue;
        // Nodes found through the dictionary are in the pool by now. Without the parent test they
        // would enter stagePoolList twice and could be handed out for two stages.
        if (node && node->gameObject()->parent() != transStagePool.get()) ReturnStagePool(node);
        it = _stageList.erase(it);
    }
    // The league's nodes go back to the pool with the others, to be used for other stages: its
    // entry must not lead a later move onto one of them.
    if (league) _stageDic.erase(-1);
    if (const auto found = _scrollTransfromDic.find(c); found != _scrollTransfromDic.end())
        RemoveStageLine(found->second.scroll.get());
    _loadedScrollStages[static_cast<size_t>(c)] = false;
}

// Builds the path line of the chapter's stage type on the chapter's root, so that it turns with
// the nodes. A type without line data gets none.
void WorldMapScroll::LoadStageLine(int c) {
    const auto found = _scrollTransfromDic.find(c);
    if (found == _scrollTransfromDic.end() || !found->second.scroll.get()) return;
    const int type = GetStageTypeId(c);
    const StageLineData* data = _worldMapSetting->GetStageLineData(type);
    if (!data) return;
    GameObject* line = StageLine::Build(found->second.scroll.get(), *data);
    const StagesData* layout = _worldMapSetting->GetStagesData(type);
    const engine::Vector3 at = line->localPosition();
    // The x is taken from the layout, with the same default as the stage container in
    // SetScrollTransfrom, so that line and nodes stay aligned; y and z stay as authored.
    line->SetLocalPosition({layout ? layout->pivotX : StagesData::DefaultStagesPivotX, at.y, at.z});
}

void WorldMapScroll::RemoveStageLine(GameObject* parent) {
    if (!parent) return;
    // Collected first and destroyed after, because destroying a child changes the list being
    // walked.
    std::vector<GameObject*> lines;
    for (const auto& child : parent->children())
        if (child->name().find(kStageLinePrefix) != std::string::npos) lines.push_back(child.get());
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        engine::DestroyImmediate(*it);
}

// Takes the oldest pooled node that is still alive and builds a new one when there is none. The
// caller must set position, turn, scale and data; a node built here joins the pool when its
// chapter is unloaded.
Stage* WorldMapScroll::LoadStageObject(GameObject* parent) {
    while (!stagePoolList.empty()) {
        Stage* node = stagePoolList.front().get();
        stagePoolList.pop_front();
        if (!node) continue;
        node->gameObject()->SetParent(parent, false);
        node->gameObject()->SetActive(true);
        return node;
    }
    GameObject* object = Stage::BuildTemplate(parent);
    return object->GetComponent<Stage>();
}

void WorldMapScroll::ReturnStagePool(Stage* stage) {
    stage->gameObject()->SetParent(transStagePool.get(), false);
    stage->gameObject()->SetActive(false);
    // The node stays in _stageDic and _stageList; the caller removes it there.
    stagePoolList.emplace_back(stage);
}

bool WorldMapScroll::IsLoaded(int chapterIndex) const {
    return chapterIndex >= 0 && chapterIndex < static_cast<int>(_loadedScrollStages.size()) &&
           _loadedScrollStages[static_cast<size_t>(chapterIndex)];
}

std::vector<int> WorldMapScroll::RootChapters() const {
    std::vector<int> out;
    for (const auto& [chapter, root] : _scrollTransfromDic)
        out.push_back(chapter);
    return out;
}

// Searches the loaded chapters and so returns null for a stage whose chapter has no nodes at the
// moment. Placeholders are passed over, and -1 finds a league node.
Stage* WorldMapScroll::GetStage(int stageNum) const {
    for (const Ref<Stage>& stage : _stageList) {
        Stage* node = stage.get();
        if (node && !node->isPlaceholder() && node->stageNum() == stageNum) return node;
    }
    return nullptr;
}

void WorldMapScroll::RefreshStages() {
    // During the return sequence the nodes are shown in states of its own, such as no stars or a
    // closed head stage, which a refresh would overwrite. Code that ends the sequence therefore
    // clears the flag before it calls this.
    if (LocalData::successStageEvent || !LocalData::championsData) return;
    const bool league = LeagueOpen();
    for (const Ref<Stage>& stage : _stageList) {
        Stage* node = stage.get();
        if (!node) continue;
        node->DestoryStageProfile(true);
        node->SetData(node->isLeague() ? -1 : node->stageIndex(), false, league && node->isLeague());
    }
}

void WorldMapScroll::ConnectComplete() {
    if (!gameObject()->activeInHierarchy() || !enabled()) return;
    // Cleared before Initialize, so that ReturnHandling slides to a stage and does not start the
    // clear sequence.
    LocalData::SetSuccessStageEvent(false);
    Initialize();
}

void WorldMapScroll::SetActiveWorldMap(bool value) {
    gameObject()->SetActive(value);
}

void WorldMapScroll::SetBusByDecoration() {
    if (stageBus) stageBus->busState(StageBus::BusState::Intro);
}

void WorldMapScroll::ResumeStageBusAnimation() {
    ++_stageBusResumes;
    if (stageBus) stageBus->ResumeAnimation();
}

void WorldMapScroll::PauseSpineAnimations() {
    _pauseSpine = true;
    _background->PauseSpineAnimations();
}

void WorldMapScroll::ResumeSpineAnimation() {
    _pauseSpine = false;
    _background->ResumeSpineAnimation();
}

// ---- Ground rings and decorations ----

void WorldMapScroll::LoadGroundDecoData() {
    _groundDecoList.clear();
    for (GroundDeco* deco : gameObject()->GetComponentsInChildren<GroundDeco>(true))
        _groundDecoList.emplace_back(deco);
    const ChapterData* chapter =
        _worldMapSetting ? _worldMapSetting->GetChapterData(_currChapterIndex) : nullptr;
    const int g = chapter ? chapter->groundId : 0;
    for (const Ref<GroundDeco>& ref : _groundDecoList) {
        GroundDeco* deco = ref.get();
        if (!deco) continue;
        // An earlier run on a low-quality device may have switched this ring off. It is switched
        // on before spawning and, if need be, removed again below.
        if (deco->type == GroundDecoType::SidewayA) deco->gameObject()->SetActive(true);
        deco->SetPosition();
        deco->StartSpawnObjects(g);
    }
    const AppManager* app = AppManager::PeekInstance();
    if (app && app->IsLowQualityDevice()) RemoveSidewayAGroundDeco();
}

// Hides the rings of this type and also takes them off the list, so that MoveGroundScrollObjects
// no longer turns them.
void WorldMapScroll::RemoveSidewayAGroundDeco() {
    // Counts down so that an erase moves elements already visited; the test with i-- stops at 0
    // without the unsigned index wrapping into the loop.
    for (size_t i = _groundDecoList.size(); i-- > 0;) {
        GroundDeco* deco = _groundDecoList[i].get();
        if (!deco || deco->type != GroundDecoType::SidewayA) continue;
        deco->gameObject()->SetActive(false);
        _groundDecoList.erase(_groundDecoList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void WorldMapScroll::LoadGroundScrollData() {
    const ::WorldMapSetting* setting = _worldMapSetting.get();
    if (!setting) return;
    const float h = eui::UIRoot::FullHeight();
    for (int i = 0; i < setting->GetGroundScrollDataCount(); ++i) {
        GameObject* object =
            GameObject::Create(GroundScroll::kObjectPrefix + std::to_string(i), gameObject());
        object->SetLocalScale(engine::Vector3::One());
        auto* ring = object->AddComponent<GroundScroll>();
        // Half of the height beyond the 1136 design height is added to the centre's depth: at a
        // height of 1386 and a groundRadius_0 of 1550 it is 125 + 1550 = 1675, so the rings follow
        // the lower screen edge.
        ring->Init((h - 1136.0f) * 0.5f + groundRadius_0, groundRadius_1);
        ring->LoadData(*setting->GetGroundScrollData(i));
        _groundScrollList.emplace_back(ring);
    }
}

void WorldMapScroll::DeleteAllGroundScrollData() {
    for (size_t i = _groundScrollList.size(); i-- > 0;)
        if (GroundScroll* ring = _groundScrollList[i].get()) engine::DestroyImmediate(ring->gameObject());
    _groundScrollList.clear();
    // A second pass for active rings below the map that are not in the list.
    for (GroundScroll* ring : gameObject()->GetComponentsInChildren<GroundScroll>(false))
        engine::DestroyImmediate(ring->gameObject());
}

void WorldMapScroll::MoveGroundScrollObjects(float prevAngle, float nextAngle) {
    if (LocalData::successStageEvent) return;
    // The rings are made on the first movement, and the call that makes them turns nothing.
    if (_groundScrollList.empty()) {
        LoadGroundScrollData();
        return;
    }
    // The rings and decorations get the old and the new angle and turn by the difference, so
    // callers must pass _angleZ before they overwrite it.
    for (const Ref<GroundScroll>& ring : _groundScrollList)
        if (GroundScroll* live = ring.get()) live->MoveScroll(prevAngle, nextAngle);
    const ChapterData* chapter =
        _worldMapSetting ? _worldMapSetting->GetChapterData(_currChapterIndex) : nullptr;
    const int g = chapter ? chapter->groundId : 0;
    for (const Ref<GroundDeco>& deco : _groundDecoList)
        if (GroundDeco* live = deco.get()) live->MoveScroll(prevAngle, nextAngle, g);
}

void WorldMapScroll::ShowGroundObjects() {
    if (LocalData::successStageEvent) return;
    for (const Ref<GroundScroll>& ring : _groundScrollList)
        if (GroundScroll* live = ring.get()) live->Show();
}

void WorldMapScroll::HideGroundObjects() {
    if (LocalData::successStageEvent) return;
    for (const Ref<GroundScroll>& ring : _groundScrollList)
        if (GroundScroll* live = ring.get()) live->Hide();
}

// ---- Motion ----

Stage* WorldMapScroll::GetClosetStage() const {
    // Picks the node with the smallest sideways distance from the centre line among all loaded
    // nodes, including those switched off by UpdateStageMove. Null when no node qualifies. On
    // equal distances the one earlier in the list stays.
    Stage* best = nullptr;
    float bestX = 0.0f;
    const float s = GetWorldToLocalScale();
    for (const Ref<Stage>& stage : _stageList) {
        Stage* node = stage.get();
        if (!node) continue;
        const engine::Vector3 p = node->gameObject()->position();
        // Leaves out nodes at or below the lower screen edge, which a turned neighbouring chapter
        // could otherwise bring close to the centre line.
        if (p.y / s <= -1.0f) continue;
        const float x = std::fabs(p.x / s);
        if (!best || x < bestX) {
            best = node;
            bestX = x;
        }
    }
    return best;
}

// The one place where an angle takes effect. The roots turn first, because the nearest node is
// judged by its position after the turn.
void WorldMapScroll::SetAngleZ() {
    MoveScrollTransfrom(_angleZ);
    // Stored on each call, so ChangeChapter sees the chapter just left. After a step without a
    // change both indexes are equal.
    _prevChapterIndex = _currChapterIndex;
    if (const Stage* closest = GetClosetStage()) {
        if (closest->isLeague())
            _currChapterIndex = GetChapterCount() - 1;
        else
            _currChapterIndex = closest->stageData->chapterNum() - 1;
        UpdateCommingsoon(*closest);
    }
    // Without any nearest node the index stays as it was and no change is made.
    if (_currChapterIndex != _prevChapterIndex) ChangeChapter();
    _background->SetBottomSpinePostion();
}

// Plays the closing scene while the centre is on one of the last two stages of the last chapter,
// once its art is loaded, and runs it backwards when the centre leaves them. With the league open
// another chapter follows, so nothing is played.
void WorldMapScroll::UpdateCommingsoon(const Stage& closest) {
    if (LeagueOpen() || closest.isLeague() || !closest.stageData) return;
    const int last = StageDataManager::GetInstance()->GetMaxStageNum();
    const int n = closest.stageNum();
    if (_currChapterIndex == GetChapterCount() - 1 && (n == last || n == last - 1)) {
        if (_background->isLoadCommingsoon()) _background->PlayCommingsoon();
    } else if (_background->comminSoonState() == WorldMapBackground::CommingSoonState::Show) {
        _background->ReverseCommingsoon();
    }
}

void WorldMapScroll::UpdateAngleZ(float angle) {
    moving = true;
    // Bus and ground rings need both angles, so they are told before _angleZ is replaced. On a
    // directed move the bus is not driven from here.
    if (!moveToStage && stageBus) stageBus->SetBusAnimation(_angleZ, angle);
    MoveGroundScrollObjects(_angleZ, angle);
    _angleZ = angle;
    SetAngleZ();
}

// Follows a drag directly; the amount is in half screen heights. On a screen 1136 high with a
// radius of 1550, 0.1 is 56.8 units and turns the wheel by about +2.1 degrees. A running tween is
// stopped, as it would pull the wheel back to its own path.
void WorldMapScroll::Constant(float amount) {
    if (std::fabs(amount) < 0.001f) return;
    ForceStop();
    const float s = GetWorldToLocalScale();
    // maxAngleBoundary is the lower limit of the clamp, since the chapters run towards negative
    // angles. Swapped limits would break the precondition of std::clamp.
    const float next =
        std::clamp(_angleZ + CalcMoveXToAngle(-(s * amount)), maxAngleBoundary, minAngleBoundary);
    if (stageBus) stageBus->SetBusAnimation(_angleZ, next);
    MoveGroundScrollObjects(_angleZ, next);
    _angleZ = next;
    SetAngleZ();
}

// Throws the wheel on after a flick: angleFactor scales the amount, and the target is held inside
// the boundaries before any centring.
void WorldMapScroll::Inertia(float amount) {
    const float s = GetWorldToLocalScale();
    float target = std::clamp(_angleZ + CalcMoveXToAngle(-(angleFactor * amount * s)), maxAngleBoundary,
                              minAngleBoundary);
    if (isForceCenter) {
        // Turns the roots to the target on trial to see which node would be nearest there, adds
        // that node's offset, and turns them back before anything is drawn. Because SetAngleZ is
        // not involved, only nodes already loaded can be chosen.
        MoveScrollTransfrom(target);
        if (const Stage* closest = GetClosetStage()) target += CalcMoveXToAngle(closest->WorldX() * s);
        MoveScrollTransfrom(_angleZ);
    }
    ForceStop();
    // ForceStop leaves the scaling routine alone, and StartStageScale keeps one that is already
    // running, so quick flicks share a single routine.
    StartStageScale();
    _tweenAnimated = true;
    StartTween(_angleZ, target, kFlickSeconds, eui::Ease::OutCubic);
}

void WorldMapScroll::ForceStop() {
    _tween.active = false;
    moving = false;
}

void WorldMapScroll::StartTween(float from, float to, float duration, eui::Ease ease) {
    _tween = {true, from, to, duration, 0.0f, ease};
    engine::Trace::Event("map.move",
                         {{"from", Round4(from)}, {"to", Round4(to)}, {"duration", Round4(duration)}});
}

// Advances the move by one frame. The last step uses exactly t = 1, so the wheel ends on the
// target and not a fraction of a frame short of it.
void WorldMapScroll::StepTween() {
    if (!_tween.active) return;
    _tween.elapsed += engine::Time::deltaTime();
    const bool done = _tween.elapsed >= _tween.duration - 0.0001f;
    const float t = done ? 1.0f : _tween.elapsed / _tween.duration;
    UpdateAngleZ(eui::LerpExact(_tween.from, _tween.to, eui::EaseValue(_tween.ease, t)));
    // The second test of active skips the completion if the tween was stopped during the update.
    if (done && _tween.active) {
        // Cleared before the completion, which may start a new tween through LockToCloset;
        // clearing it afterwards would stop that one.
        _tween.active = false;
        CompleteMoveStage();
    }
}

void WorldMapScroll::MoveToStage(int stageIndex, bool isAnimation, float duration, bool skyColorUpdate) {
    MoveToStage(stageIndex, isAnimation, duration, skyColorUpdate, false);
}

void WorldMapScroll::MoveToStage_ChampionsLeague(int stageIndex, bool isAnimation, float duration,
                                                 bool skyColorUpdate) {
    MoveToStage(stageIndex, isAnimation, duration, skyColorUpdate, true);
}

// Brings a stage to the centre line, animated or at once. The target's chapter is loaded if
// needed, the wheel jumps there to measure the node's offset, and then either jumps back and
// starts a tween or stays and completes. The flags set at the top remain until CompleteMoveStage,
// or are taken back if there is no node.
void WorldMapScroll::MoveToStage(int stageIndex, bool isAnimation, float duration, bool skyColorUpdate,
                                 bool league) {
    // Read before the jumps below can overwrite it; JumpToChapter gets it as the chapter to leave.
    const int hide = _prevChapterIndex;
    moveToStage = true;
    ImmediatelyMoveToStage = !isAnimation;
    // An entry can outlive its node, as the dictionary holds references that become empty when the
    // object is destroyed.
    const bool destroyed = _stageDic.count(stageIndex) && !_stageDic[stageIndex];
    if (!_stageDic.count(stageIndex) || destroyed) {
        const StageData* data = StageDataManager::GetInstance()->GetStageData(stageIndex);
        // The league node (index -1) stands in the last chapter.
        const int c =
            league && stageIndex == -1 ? GetChapterCount() - 1 : (data ? data->chapterNum() - 1 : -2);
        if (c >= 0) {
            // The target may be many chapters away, with no root yet. Binding the roots around it
            // makes the three loads below possible; the calls for indexes past the ends return by
            // themselves.
            if (!_scrollTransfromDic.count(c)) SetScrollTransfrom(c);
            // The league's nodes are made again once destroyed.
            if (league && destroyed && IsLoaded(c)) UnLoadScrollStages(c);
            for (int i : {c - 1, c, c + 1})
                LoadScrollStages(i);
        }
    }
    const auto found = _stageDic.find(stageIndex);
    Stage* stage = found == _stageDic.end() ? nullptr : found->second.get();
    if (!stage) {
        // A stage without a node: the move is dropped with its flags.
        engine::Log::Warning("the world map has no node for stage index ", stageIndex,
                             "; the move is dropped");
        moveToStage = false;
        ImmediatelyMoveToStage = false;
        clickedStage = false;
        return;
    }
    stage->playedMoveSound = true;
    const bool leagueNode = league ? stage->isLeague() : stage->stageNum() == -1;
    const int show = (leagueNode ? GetChapterCount() : stage->stageData->chapterNum()) - 1;
    const float a0 = _angleZ;
    float a1 = a0;
    // Goes to the target's chapter for a moment so that its node can be measured near the centre.
    // From a0 = 0 to a chapter at -71, a node found 10 degrees to the right there gives the target
    // -71 - 10 = -81.
    if (show != _currChapterIndex && show >= 0 && show < static_cast<int>(_nextChapterAngles.size())) {
        _angleZ = _nextChapterAngles[static_cast<size_t>(show)];
        SetAngleZ();
        a1 = _angleZ;
    }
    const float d = CalcDistanceToAngle(*stage);
    if (isAnimation && std::fabs(d) > kImmediateBand) {
        // Back to the start before the tween begins. SetAngleZ makes the chapter change back as
        // well, so the tween crosses the chapters in order and loads them on the way.
        _angleZ = a0;
        SetAngleZ();
        ForceStop();
        StartStageScale();
        _tweenAnimated = true;
        StartTween(a0, a1 - d, duration, eui::Ease::InOutCubic);
        return;
    }
    // A node to the right has a positive d, and a smaller angle turns the wheel to the left, so
    // subtracting d centres it.
    _angleZ = a1 - d;
    SetAngleZ();
    // The target chapter's look at once, without a cross-fade.
    if (skyColorUpdate) _background->JumpToChapter(hide, show);
    _tweenAnimated = false;
    CompleteMoveStage();
}

void WorldMapScroll::MoveHeadStage(bool isAnimation, float duration) {
    _headStage = HeadStage();
    // A head stage missing from the stage list falls back to the first index, 0.
    MoveToStage(std::max(StageDataManager::GetInstance()->GetStageIndexBySequenceNum(_headStage), 0),
                isAnimation, duration, true);
}

void WorldMapScroll::MoveLeagueStage(bool isAnimation, float duration) {
    // After a cleared league stage with the next stage asked for, its popup opens 2.5 s later.
    if (isAnimation && LocalData::clickedNextStage && LocalData::successStageChampions)
        StartCoroutine(ChampionNextMove(2.5f));
    MoveToStage_ChampionsLeague(-1, isAnimation, duration, true);
}

// Opens whichever stage is nearest when the delay is over. MoveLeagueStage starts this for
// animated moves, so the slide in ReturnHandling, which moves twice, starts it once.
engine::Routine WorldMapScroll::ChampionNextMove(float delay) {
    co_await engine::WaitSeconds(delay);
    if (Stage* closest = GetClosetStage()) {
        closest->OnClickStage();
        LocalData::successStageChampions = false;
    }
}

void WorldMapScroll::MoveNextStage(bool isAnimation) {
    StageDataManager* stages = StageDataManager::GetInstance();
    const StageData* data = stages->GetStageDataByStageNum(LocalData::lastPlayFinishStageNum());
    if (!data) {
        // A stage not in the list: the head stage instead.
        MoveHeadStage(isAnimation, kMoveSeconds);
        return;
    }
    // Stays on the stage just played unless it was cleared, lies before the head stage and the
    // next one was asked for: sequence 11 then leads to 12.
    int target = data->stageSequence;
    if (LocalData::lastPlayFinishStageStar() > 0 && data->stageNum < HeadStage() &&
        LocalData::clickedNextStage)
        target = data->stageSequence + 1;
    MoveToStage(target, isAnimation, kMoveSeconds, true, LeagueOpen());
}

// Ends a move in one of three ways: a clicked stage opens, a wheel resting between nodes goes on
// to the nearest one, or the wheel comes to rest. The move flags are cleared first because
// LockToCloset sets them again for its own move.
void WorldMapScroll::CompleteMoveStage() {
    if (_tweenAnimated && stageBus && stageBus->busState() != StageBus::BusState::Fail)
        stageBus->busState(StageBus::BusState::Stand);
    _tweenAnimated = false;
    moveToStage = false;
    ImmediatelyMoveToStage = false;
    if (Stage* closest = GetClosetStage()) {
        _centerdStageData = closest->stageData;
        if (clickedStage) {
            clickedStage = false;
            LocalData::successStageChampions = false;
            engine::Trace::Event("map.rest", {{"angle", Round4(_angleZ)}, {"stage", closest->stageNum()}});
            closest->OnClickStage();
        } else if (std::fabs(closest->WorldX()) > kRestBand) {
            LockToCloset();
            // Leaves moving and the scaling routine to the follow-up move, whose own completion
            // comes back here with the node centred.
            return;
        } else {
            engine::Trace::Event("map.rest", {{"angle", Round4(_angleZ)}, {"stage", closest->stageNum()}});
        }
    }
    moving = false;
    // One last pass at the final angle, since the routine's previous pass may be up to a period
    // old.
    UpdateStageMove();
    StopStageScale();
}

// Centres the nearest node with a new move, which may complete at once when the distance is tiny.
void WorldMapScroll::LockToCloset() {
    if (Stage* closest = GetClosetStage()) {
        MoveToStage(closest->stageIndex(), true, kMoveSeconds, true, LeagueOpen());
        _centerdStageData = closest->stageData;
    }
}

void WorldMapScroll::StartStageScale() {
    if (_stageMove.IsRunning()) return;
    _stageMove = StartCoroutine(StageScaleRoutine());
}

void WorldMapScroll::StopStageScale() {
    if (_stageMove.IsRunning()) StopCoroutine(_stageMove);
    _stageMove = {};
}

engine::Routine WorldMapScroll::StageScaleRoutine() {
    while (true) {
        UpdateStageMove();
        co_await engine::WaitSeconds(kScaleStep);
    }
}

// Scales the nodes near the centre line and switches off those further away. The latter stay in
// the list and still move with their root, so a later pass switches them on again.
void WorldMapScroll::UpdateStageMove() {
    for (const Ref<Stage>& stage : _stageList) {
        Stage* node = stage.get();
        if (!node) continue;
        const float a = std::fabs(node->WorldX());
        if (a < kActiveBand) {
            node->gameObject()->SetActive(true);
            node->ScaleUpdate(a);
        } else {
            node->gameObject()->SetActive(false);
        }
    }
}

void WorldMapScroll::PlayMoveScrollSound() {
    if (LocalData::successStageEvent) return;
    if (stageBus && stageBus->busState() == StageBus::BusState::Intro) return;
    // Stopped first, so a quick second swipe restarts the sound and does not lay it over the
    // first.
    SoundManager::StopEffectSound(EffectSound::sound_ui_scroll);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_scroll);
}

// ---- Return from a stage ----

void WorldMapScroll::ReturnHandling() {
    // Chooses what the map does when it appears: the clear sequence, or a slide to the next,
    // league or head stage.
    const int n = LocalData::lastPlayFinishStageNum();
    // An event stage's clear raises the same flag; the event map plays that one.
    if (LocalData::successStageEvent && n <= StageDataManager::cLastNormalStageNum) {
        PlaySuccessEvent();
        return;
    }
    const auto slide = [this](auto move) {
        // Jumps to the stage, turns the wheel 8 degrees away from it and moves back with a tween,
        // so the map is seen sliding in. The roots are turned without SetAngleZ, which keeps the
        // chapter that was just loaded even if another one is nearer at the offset.
        move(false);
        _angleZ -= 8.0f;
        MoveScrollTransfrom(_angleZ);
        move(true);
    };
    if (n != 0 && n < 100000) {
        slide([this](bool animated) { MoveNextStage(animated); });
    } else if (LocalData::championsData && LocalData::championsData->IsAttendChampionsLeague()) {
        slide([this](bool animated) { MoveLeagueStage(animated, kMoveSeconds); });
    } else {
        slide([this](bool animated) { MoveHeadStage(animated, kMoveSeconds); });
    }
    // Back from an event stage the event lobby opens at once over its map.
    const EventStageData* run = LocalData::eventStageData.get();
    if (n > StageDataManager::cLastNormalStageNum && run && !run->eventStageNumList.empty())
        EventLobbyScene::OpenFromLobby(true);
}

// The bus shows Fail after a stage finished without stars and otherwise begins with its intro. The
// clear sequence waits until that intro is over.
void WorldMapScroll::BusPose() {
    if (!stageBus) return;
    const int n = LocalData::lastPlayFinishStageNum();
    if (n <= 0 || LocalData::lastPlayFinishStageStar() > 0) {
        if (n <= 0) {
            stageBus->busState(StageBus::BusState::Intro);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_friends_clear);
        } else {
            // Frozen and hidden until the animated curtain of the way back has gone (the scene
            // switch resumes it); without that curtain it plays at once.
            stageBus->busState(StageBus::BusState::Intro);
            const SceneManager* scenes = SceneManager::PeekInstance();
            if (scenes && scenes->sceneChangeEffect() == SceneManager::SceneChangeEffect::LoadingWithSpine)
                stageBus->PauseAnimation(false);
        }
    } else {
        stageBus->busState(StageBus::BusState::Fail);
    }
}

void WorldMapScroll::PlaySuccessEvent() {
    if (_lockSuccessEvent) return;
    // One routine of each kind per wheel: one that has run does nothing when started again.
    const bool league = LeagueOpen();
    bool& played = league ? _playedLeagueSuccessEvent : _playedSuccessEvent;
    if (played) return;
    played = true;
    // Set before the coroutine starts, so a second call during the run returns at once.
    // EndSequenceEarly releases it when a popup ends the sequence.
    _lockSuccessEvent = true;
    StartCoroutine(PlaySuccessEventEnumerator(league));
}

namespace {

void TraceStep(const char* step, nlohmann::json fields = nlohmann::json::object()) {
    fields["step"] = step;
    engine::Trace::Event("map.seq", std::move(fields));
}

}  // namespace

// Shows a clear step by step: wheel on the cleared stage, stars, notices, star box, chapter popup,
// travel of wheel and marker to the head stage, chest, opening of the head stage, background.
// Nodes can disappear during any wait, so they are held as Ref and tested again after it.
engine::Routine WorldMapScroll::PlaySuccessEventEnumerator(bool league) {
    StageDataManager* stages = StageDataManager::GetInstance();
    const int lastNum = LocalData::lastPlayFinishStageNum();
    const int stars = LocalData::lastPlayFinishStageStar();
    const StageData* lastStageData = stages->GetStageDataByStageNum(lastNum);
    if (lastStageData) {
        if (league)
            MoveToStage_ChampionsLeague(lastStageData->stageSequence, false, kMoveSeconds, true);
        else
            MoveToStage(lastStageData->stageSequence, false, kMoveSeconds, true);
    }
    const int maxStageNum = stages->GetMaxStageNum();
    // The head stage is the data's last stage and is cleared. The league sequence asks it again
    // wherever it matters and never takes it as bLastClear.
    const auto allCleared = [maxStageNum] {
        const StageProcess* head =
            LocalData::stageProcessData ? LocalData::stageProcessData->GetStageProcess(HeadStage()) : nullptr;
        return head && head->stageNum == maxStageNum && head->star > 0;
    };
    const bool bLastClear = !league && allCleared();
    const auto findHead = [&]() -> Stage* {
        // In the league sequence with all stages cleared the league node takes the place of the
        // head stage.
        return league && allCleared() ? GetStage(-1) : GetStage(HeadStage());
    };

    // Step 4: both nodes and no popup pending. Once the popups allow it, the nodes get 1 s; a
    // head stage without a node then ends the sequence as a declined download does.
    Ref<Stage> lastStage;
    Ref<Stage> headStage;
    float nodeWait = 0.0f;
    while (true) {
        // Looked up again in each frame, as nodes may be loaded or exchanged while popups hold the
        // sequence up.
        lastStage = Ref<Stage>(GetStage(lastNum));
        headStage = Ref<Stage>(findHead());
        const bool popupsClear =
            (!PopupManager::PeekInstance() || PopupManager::PeekInstance()->GetPopupCount() == 0) &&
            (!LocalData::enterLobbyPopupList || LocalData::enterLobbyPopupList->empty());
        if (lastStage && headStage && popupsClear) break;
        if (popupsClear) {
            // Time counts while no popup is pending, so a popup left open does not use up the
            // second.
            nodeWait += engine::Time::deltaTime();
            if (nodeWait >= 1.0f) {
                engine::Log::Warning("the return sequence finds no node for stage ", lastNum,
                                     " or head stage ", HeadStage(), "; it ends");
                TraceStep("end", {{"reason", "no node"}});
                // Flag first, then the refresh, which would return without effect while the flag
                // is set.
                LocalData::SetSuccessStageEvent(false);
                _lockSuccessEvent = false;
                RefreshStages();
                co_return;
            }
        }
        co_await engine::WaitFrame{};
    }
    const int headNum = headStage->isLeague() ? -1 : HeadStage();
    const int hideChapterIndex = lastStage->stageData->chapterNum() - 1;
    const int showChapterIndex =
        league && allCleared() ? GetChapterCount() - 1 : headStage->stageData->chapterNum() - 1;
    TraceStep("start", {{"stages", {lastNum, headNum}}, {"stars", stars}, {"league", league}});

    lastStage->SetEnableModeMeStage();
    // The stars are taken off here so that PlayStarEffect can bring them in. The head stage is
    // closed for the same reason, and opened by SetData near the end.
    lastStage->SetStar(0, false);
    if (league || !bLastClear) headStage->DisableStage();
    headStage->DestoryStageProfile(true);
    // The player's marker on the stage just cleared, to travel to the new head stage.
    Ref<StageProfile> stageProfile;
    if (LocalData::friendsData)
        stageProfile =
            Ref<StageProfile>(lastStage->LoadProfile(LocalData::friendsData->GetFriendInfoFromPlayerData()));

    co_await engine::WaitSeconds(0.37f);
    // Waits until no view but the base one is open and the bus has finished its intro, so the
    // stars are not played behind something else.
    while (UIManager::GetInstance()->GetViewStackCount() > 1 ||
           (stageBus && stageBus->busState() == StageBus::BusState::Intro))
        co_await engine::WaitSeconds(0.04f);
    if (!lastStage) co_return;
    lastStage->PlayStarEffect(stars);
    TraceStep("star", {{"stages", {lastNum}}, {"stars", stars}});

    // True means that a notice has taken over: its popup, a restart or EndSequenceEarly decides
    // what follows, and nothing after this line runs.
    if (league ? LeagueSequenceNotice(*headStage) : LeagueNotice(bLastClear)) co_return;

    // The star box's slider fills; a full box shows its effect first.
    StarRewardData* starBox = LocalData::starRewardData.get();
    if (starBox && starBox->ExistEvent()) {
        const bool full = starBox->currentStarCount() >= starBox->reqStarCount;
        TraceStep(
            "starBox",
            {{"full", full}, {"durations", full ? nlohmann::json{0.2, 0.2, 0.2} : nlohmann::json{0.6, 0.2}}});
        if (full) {
            co_await engine::WaitSeconds(0.2f);
            if (LobbyScene* lobby = LobbyScene::Find()) lobby->PlayFxStarFullStart();
        }
        // A full box takes 0.2 s to its effect, 0.2 s to the slider and 0.2 s after it, 0.6 s in
        // all; a box not yet full takes 0.6 + 0.2 = 0.8 s.
        co_await engine::WaitSeconds(full ? 0.2f : 0.6f);
        if (LobbyScene* lobby = LobbyScene::Find()) lobby->FillStarRewardSlider();
        co_await engine::WaitSeconds(0.2f);
    } else {
        co_await engine::WaitSeconds(0.6f);
    }

    // A finished chapter (or, in the normal sequence, the data's last stage) shows its popup.
    const bool sameChapter = hideChapterIndex == showChapterIndex;
    bool bChapterClear = false;
    if (!sameChapter || bLastClear) {
        // The map's picture is taken in this frame's after-frame step, then handed to the popup.
        SetCapture(ReturnCaptureArea());
        co_await engine::WaitEndOfFrame{};
        UIManager::GetInstance()->ShowPanel(UI_VIEW::ChapterClearPopup);
        if (auto* popup = UIManager::GetInstance()->GetpnlView<ChapterClearPopup>(UI_VIEW::ChapterClearPopup))
            popup->SetTexture(_textureCapture);
        TraceStep("chapterClear", {{"stages", {lastNum, headNum}}});
        co_await engine::WaitSeconds(0.04f);
        // Both tests are needed: the popup may be the only view on the stack, or have others above
        // it.
        while (UIManager::GetInstance()->GetViewStackCount() > 1 ||
               UIManager::GetInstance()->GetTopViewType() == UI_VIEW::ChapterClearPopup)
            co_await engine::WaitSeconds(0.04f);
        co_await engine::WaitSeconds(0.04f);
        if (!LocalData::successStageEvent) {
            // A pending event cleared meanwhile: end with the lobby alive.
            _lockSuccessEvent = false;
            co_return;
        }
        bChapterClear = true;
    }
    if (!bLastClear) {
        // The wheel's tween and the wait below share this duration; the extra wait for the frame's
        // end gives the tween its last step before the marker sets off.
        const float moveDuration = sameChapter ? 0.6f : 0.9f;
        if (league && allCleared())
            MoveLeagueStage(true, moveDuration);
        else
            MoveHeadStage(true, moveDuration);
        TraceStep("move", {{"stages", {lastNum, headNum}}, {"durations", {Round4(moveDuration)}}});
        co_await engine::WaitSeconds(moveDuration);
        co_await engine::WaitEndOfFrame{};
        const float profileDuration = sameChapter ? 0.6f : (league ? 1.5f : 0.9f);
        TraceStep("marker", {{"stages", {lastNum, headNum}}, {"durations", {Round4(profileDuration)}}});
        if (StageProfile* marker = stageProfile.get(); marker && headStage)
            marker->MoveStage(headStage.get(), bChapterClear);
        if (lastStage) {
            // The cleared stage gets its usual look back while the marker travels, and its fade
            // takes half of the marker's time: 0.3 s within a chapter.
            lastStage->EnableStage();
            lastStage->FadeOutModeMeStage(profileDuration * 0.5f);
        }
        co_await engine::WaitSeconds(profileDuration);
        if (lastStage) lastStage->DestoryStageProfile(false);
        // The marker now belongs to the head stage.
        if (headStage) headStage->SetProfile(stageProfile.get());
    }
    if (!headStage) {
        LocalData::SetSuccessStageEvent(false);
        _lockSuccessEvent = false;
        co_return;
    }
    if (headStage->IsRewardBox()) {
        if (LobbyScene* lobby = LobbyScene::Find()) lobby->HideUI();
        PauseSpineAnimations();
        UIManager* views = UIManager::GetInstance();
        if (UIDimmedArea* dimmed = views->GetDimmedArea()) dimmed->OnFade(0.0f, 0.72f, 0.3f);
        StageClearRewardData* chests = LocalData::stageClearRewardData.get();
        const int openStageIndex = chests ? chests->GetOpenStageIndex() : 0;
        // Without chest data the box number is 1 and the popup gets no rewards.
        const int boxNumber = chests ? chests->GetBoxNumber(openStageIndex) : 1;
        if (auto* popup = views->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
            popup && chests) {
            popup->SetRewardData(chests->GetRewardList(openStageIndex));
            popup->SetGiftBoxNum(boxNumber, false);
            popup->onReceived = nullptr;
        }
        views->ShowPanel(UI_VIEW::RewardBoxEventPopup);
        if (chests) chests->isOpenRewardBoxEvent = true;
        TraceStep("chest", {{"stages", {headNum}}, {"chest", openStageIndex}, {"box", boxNumber}});
        // The sequence rests here until the flag set above is cleared, and goes on at once if the
        // reward data is gone.
        while (LocalData::stageClearRewardData && LocalData::stageClearRewardData->isOpenRewardBoxEvent)
            co_await engine::WaitSeconds(0.16f);
        if (headStage) headStage->GetReward();
    } else {
        SoundManager::PlayEffectSound(EffectSound::sound_ui_stageopen);
    }
    if (headStage) {
        if (league && allCleared()) {
            headStage->SetData(headStage->stageIndex(), false, true);
        } else {
            // Set before SetData so that it is in place when the node takes its new state. The
            // league node is set without it.
            LocalData::_stage_effect = StageEffectType::ALL_EFFECT;
            headStage->SetData(headStage->stageIndex(), false, false);
        }
    }
    TraceStep("open", {{"stages", {headNum}}});
    co_await engine::WaitSeconds(0.6f);
    // The cleared node shows a friend's marker again, if one stands there.
    if (!bLastClear && lastStage) lastStage->SetProfile();
    LocalData::SetSuccessStageEvent(false);
    if (!sameChapter) {
        // The background change the wheel held back while the event was pending runs now.
        _background->ChangeChapterOverlap(hideChapterIndex, showChapterIndex);
        _background->UnLoadMainBgSpinesByIndex(hideChapterIndex);
        _background->ChangeChapterEvnet();
        TraceStep("background", {{"stages", {lastNum, headNum}}, {"durations", {0.9}}});
        co_await engine::WaitSeconds(0.9f);
    }
    ChampionsLeagueData* leagueData = LocalData::championsData.get();
    if (league && headStage && headStage->isLeague() && leagueData && !leagueData->IsFirstInfoPopupOpen()) {
        // The league's first showing explains it.
        leagueData->IsFirstInfoPopupOpen(true);
        // Closing it with time left opens the league node.
        if (auto* info = UIManager::GetInstance()->GetpnlView<ChampionsLeagueRankPopup>(
                UI_VIEW::ChampionsLeagueRankPopup))
            info->SetStageData(headStage.get());
        UIManager::GetInstance()->ShowPanel(UI_VIEW::ChampionsLeagueRankPopup);
        TraceStep("leagueInfo", {{"stages", {headNum}}});
    } else if (LocalData::clickedNextStage && !bLastClear && headStage) {
        const bool starBoxOpen = LocalData::starRewardData && LocalData::starRewardData->IsOpenReward();
        if (!starBoxOpen) headStage->OnClickStage();
    }
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->PlayStarRewardArrow();
    // Released before the download question below, so the lobby is usable whatever the answer is.
    _lockSuccessEvent = false;
    TraceStep("end");
    if (league) co_return;
    // The last stage of the data cleared: the remaining stages are offered for download.
    const PatchSystemManager* patches = PatchSystemManager::PeekInstance();
    const NetworkConnector* network = NetworkConnector::PeekInstance();
    // A newly started league needs no question here, as LeagueNotice has dealt with it.
    if (bLastClear && !(network && network->isConnectReviewServer()) &&
        !(leagueData && leagueData->NewChampionsLeagueStart()) && !(patches && patches->IsAllStageDownload()))
        TestPopup();
}

// Returns whether the sequence ends here. With the chapter open it goes on, showing 6114 on the
// way if an update is needed; with the chapter closed it ends on 6114 or, when no update is
// needed, on 6115 and a restart.
bool WorldMapScroll::LeagueSequenceNotice(const Stage& headStage) {
    ChampionsLeagueData* league = LocalData::championsData.get();
    if (!league || !headStage.isLeague() || !league->GetChampionsNewData()) return false;
    const bool openChapter = league->IsOpenChapterCheck();
    // The popup may outlive the map, so its callback holds a Ref and tests it, not a bare this.
    const Ref<WorldMapScroll> self(this);
    if (league->UpdateCheck()) {
        TraceStep("notice", {{"text", "6114"}});
        // When the sequence ends on it, its close must not leave the lobby locked.
        const bool ends = !openChapter;
        PopupManager::OpenCommonPopup("", "6114", "CONFIRM", [self, ends](const std::string&) {
            ChampionsLeagueData::SetClearData();
            StorePage::Open();
            if (WorldMapScroll* map = self.get(); map && ends) map->EndSequenceEarly("6114");
        });
        return ends;
    }
    if (openChapter) return false;
    TraceStep("notice", {{"text", "6115"}});
    PopupManager::OpenCommonPopup("", "6115", "CONFIRM", [](const std::string&) {
        ChampionsLeagueData::SetClearData();
        if (PopupManager* popups = PopupManager::PeekInstance()) popups->OnRestart();
    });
    return true;
}

// After an ordinary clear this does some league bookkeeping and lets the sequence go on. After the
// last stage with a new league it returns true, and each branch brings its own way out: unlocking
// on close, a restart, the download question or an immediate end.
bool WorldMapScroll::LeagueNotice(bool lastClear) {
    ChampionsLeagueData* league = LocalData::championsData.get();
    if (!league) return false;
    if (!lastClear) {
        if (!league->isStartOpenChampionsLeague && !league->IsRewardPopupOpen())
            league->SetNormalStageClearDataCheck();
        return false;
    }
    if (!league->NewChampionsLeagueStart()) return false;
    const Ref<WorldMapScroll> self(this);
    const PatchSystemManager* patches = PatchSystemManager::PeekInstance();
    const NetworkConnector* network = NetworkConnector::PeekInstance();
    if (league->UpdateCheck()) {
        // The store page opens and the app goes on: the lobby must not stay locked.
        TraceStep("notice", {{"text", "6114"}});
        PopupManager::OpenCommonPopup("", "6114", "CONFIRM", [self](const std::string&) {
            ChampionsLeagueData::SetClearData();
            StorePage::Open();
            if (WorldMapScroll* map = self.get()) map->EndSequenceEarly("6114");
        });
    } else if (patches && patches->IsAllStageDownload()) {
        TraceStep("notice", {{"text", "6115"}});
        PopupManager::OpenCommonPopup("", "6115", "CONFIRM", [](const std::string&) {
            ChampionsLeagueData::SetClearData();
            if (PopupManager* popups = PopupManager::PeekInstance()) popups->OnRestart();
        });
    } else if (!(network && network->isConnectReviewServer())) {
        TestPopup();
    } else {
        // The review server asks nothing: nothing would ever unlock the lobby.
        EndSequenceEarly("review");
    }
    return true;
}

// Ends the sequence from a popup or a notice and gives the lobby back. The nodes are refreshed
// last, because RefreshStages does nothing while the event flag is set and they still show the
// sequence's temporary look.
void WorldMapScroll::EndSequenceEarly(const char* reason) {
    LocalData::SetSuccessStageEvent(false);
    _lockSuccessEvent = false;
    RefreshStages();
    TraceStep("end", {{"reason", reason}});
}

// Asks whether to download the remaining stages. When this ends the sequence, the lobby stays
// locked until OnResult has the answer.
void WorldMapScroll::TestPopup() {
    TraceStep("notice", {{"text", "1021"}});
    const Ref<WorldMapScroll> self(this);
    PopupManager::OpenCommonPopup("", "1021", "YESNO", [self](const std::string& result) {
        if (WorldMapScroll* map = self.get()) map->OnResult(result);
    });
}

// "OK" stores the choice and restarts, which needs no unlocking. Any other result counts as
// declined and ends the sequence, which is harmless if it has already ended.
void WorldMapScroll::OnResult(const std::string& result) {
    if (result == "OK") {
        if (PatchSystemManager* patches = PatchSystemManager::GetInstance()) patches->SaveAllStageDownload();
        if (PopupManager* popups = PopupManager::PeekInstance()) popups->OnRestart();
        return;
    }
    EndSequenceEarly("declined");
}
