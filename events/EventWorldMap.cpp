/*
 * Assembles the layered event map and moves it on as the run goes from stage to stage.
 * BuildTemplate makes the object tree, Awake caches its parts and switches the root off, and the
 * first Update binds the nodes, picks what to play on entry, fits the anchors, places the layers
 * and starts their animation. While a clear is pending in LocalData, the layers are laid out one
 * step back, and NextStepRoutine then plays the move, hands the player's marker on and opens the
 * new node. Placement goes by layer name through ListOf and PlaceAt, so the still layout and the
 * move share one set of rules.
 */
#include "events/EventWorldMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppManager.h"
#include "core/LocalData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "engine/anim/RenderersAsWidgets.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "events/EventLobbyScene.h"
#include "events/EventStageData.h"
#include "fx/EffectSound.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "social/FriendsData.h"
#include "ui/ImageNameData.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIManager.h"
#include "worldmap/GroundDeco.h"
#include "worldmap/StageBus.h"
#include "worldmap/StageProfile.h"

using engine::GameObject;
using engine::Vector3;
using Side = engine::ui::Anchor::Side;
namespace eui = engine::ui;

namespace {

// Empty until a map has run Awake and again after that map's OnDestroy, so users of instance()
// have to test for null.
engine::Ref<EventWorldMap>& Instance() {
    static engine::Ref<EventWorldMap> map;
    return map;
}

// The sample layers of the map; the placement rules go by name.
constexpr const char* kLayers[] = {
    "LobbyE01_back_cloud_center",
    "LobbyE01_back_cloud_L",
    "LobbyE01_back_cloud_R",
    "LobbyE01_back_mountain_L",
    "LobbyE01_back_mountain_R",
    "LobbyE01_island_back",
    "LobbyE01_island",
    "LobbyE01_queen",
    "LobbyE01_cloud_middle_L",
    "LobbyE01_cloud_middle_R",
    "LobbyE01_cloud_bottom",
    "LobbyE01_middle_L",
    "LobbyE01_middle_R",
};
// These hang under "bottom/front", not "spines": they follow the bottom band, and LoadSpineList
// does not place them step by step.
constexpr const char* kFrontLayers[] = {"LobbyE01_cloud_front_L", "LobbyE01_cloud_front_R"};
// Node places of the sample map, bottom to top.
constexpr Vector3 kNodePlaces[] = {{-150.0f, -330.0f, 0.0f},
                                   {120.0f, -170.0f, 0.0f},
                                   {-110.0f, 0.0f, 0.0f},
                                   {140.0f, 170.0f, 0.0f},
                                   {-40.0f, 330.0f, 0.0f}};

GameObject* Child(GameObject* parent, const char* name, Vector3 position = {}) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    return object;
}

bool Contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// Five steps cover the whole way: step 0 is the start, step 3 is 0.75 of the way, step 4 the end.
// The clamp keeps a step of -1 or 5 on the nearest end.
Vector3 Lerp(Vector3 from, Vector3 to, int step) {
    const float t = static_cast<float>(std::clamp(step, 0, 4)) * 0.25f;
    return from + (to - from) * t;
}

// Rounds to three decimals for the trace, so 0.12345 is written as 0.123.
nlohmann::json Json(Vector3 v) {
    const auto round = [](float f) { return std::round(f * 1000.0f) / 1000.0f; };
    return {round(v.x), round(v.y), round(v.z)};
}

// Without an app manager the device counts as a normal one.
bool LowQuality() {
    const AppManager* app = AppManager::PeekInstance();
    return app && app->IsLowQualityDevice();
}

EventStageData* Run() {
    return LocalData::eventStageData.get();
}

}  // namespace

EventWorldMap* EventWorldMap::instance() {
    return Instance().get();
}

// The names given here are a contract: Awake finds the parts by the same paths, and the layer
// names choose the placement rules.
GameObject* EventWorldMap::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kTemplateName, parent);
    auto* panel = root->AddComponent<eui::Panel>();
    panel->sortingLayerName = "Default";
    panel->sortingOrder = -1;
    panel->depth = -90;
    root->AddComponent<engine::anim::RenderersAsWidgets>();
    Child(root, "Camera");
    auto* sky = Child(root, "skyBg")->AddComponent<eui::Sprite>();
    sky->atlas = "lobby_event";
    sky->spriteName = "event_skyBg";
    sky->depth = 0;
    sky->SetDimensions(640, 1136);
    GameObject* spines = Child(root, "spines");
    // A layer that does not load is left out. The others get the plain layer name, since ListOf
    // and PlaceAt match on it.
    for (const char* layer : kLayers)
        if (GameObject* made = FxPool::LoadSpineObject(layer, spines)) made->SetName(layer);
    Child(root, "upSprites");
    Child(root, "effects");
    GameObject* stages = Child(root, "stages");
    // Node numbers start at 1 and the places at 0; the bound of 5 has to agree with the length of
    // kNodePlaces.
    for (int n = 1; n <= 5; ++n)
        EventStageNode::Build(stages, n, kNodePlaces[n - 1]);
    // The ground decorations: two rings turning with the step, and the mixing ring (off on
    // low-quality devices, which the set-up drops).
    GroundDeco::BuildRings(root);
    // -568 is half of the 1136 design height, the lower edge of a screen centred on the origin.
    GameObject* bottom = Child(root, "bottom", {0.0f, -568.0f, 0.0f});
    auto* ground = Child(bottom, "ground")->AddComponent<eui::Sprite>();
    ground->atlas = "lobby_event";
    ground->spriteName = "event_ground";
    ground->depth = 10;
    ground->SetDimensions(640, 200);
    GameObject* front = Child(bottom, "front");
    for (const char* layer : kFrontLayers)
        if (GameObject* made = FxPool::LoadSpineObject(layer, front)) made->SetName(layer);
    GameObject* bus = Child(bottom, StageBus::kObjectName, {-200.0f, 80.0f, 0.0f});
    auto* busSprite = bus->AddComponent<eui::Sprite>();
    busSprite->atlas = "lobby_bg_common";
    busSprite->spriteName = "bus";
    busSprite->depth = 31;
    busSprite->SetDimensions(120, 90);
    bus->AddComponent<StageBus>();
    // Added last, so that the whole tree exists when Awake looks for its parts.
    root->AddComponent<EventWorldMap>();
    return root;
}

// ---- Life ----

void EventWorldMap::Awake() {
    Instance() = engine::Ref<EventWorldMap>(this);
    GameObject* root = gameObject();
    transSpines = engine::Ref<GameObject>(root->Find("spines"));
    transEffects = engine::Ref<GameObject>(root->Find("effects"));
    transStages = engine::Ref<GameObject>(root->Find("stages"));
    transBottom = engine::Ref<GameObject>(root->Find("bottom"));
    transGround = engine::Ref<GameObject>(root->Find("bottom/ground"));
    transFront = engine::Ref<GameObject>(root->Find("bottom/front"));
    skyBg = engine::Ref<GameObject>(root->Find("skyBg"));
    upSprites = engine::Ref<GameObject>(root->Find("upSprites"));
    if (GameObject* bus = root->Find(std::string("bottom/") + StageBus::kObjectName))
        stageBus = engine::Ref<StageBus>(bus->GetComponent<StageBus>());
    // The set-up is left to the first Update after the root has been switched on.
    _initialized = false;
    root->SetActive(false);
}

// Looks the scene up only while the reference is empty, so each enabling tries again until it is
// found. A view of another type gives null through the cast, and the users of the reference test
// for that.
void EventWorldMap::OnEnable() {
    if (!_eventLobbyScene)
        if (UIManager* views = UIManager::PeekInstance())
            _eventLobbyScene = engine::Ref<EventLobbyScene>(
                dynamic_cast<EventLobbyScene*>(views->GetpnlView(UI_VIEW::EventLobbyScene)));
}

void EventWorldMap::OnDisable() {
    // The flag holds for one showing: unless it is set again, the next one plays the "start"
    // animations instead of going straight to "idle".
    _gameSceneToLobby = false;
}

void EventWorldMap::OnDestroy() {
    // Another map may have registered itself in the meantime; only the one still held here clears
    // the slot.
    if (Instance().get() == this) Instance() = {};
}

// The order matters. UpdateAnchors sets the points that LoadSpineList places the layers by, and
// PlaySpineAnimation needs the finished list. Initialize may already have started NextStepRoutine,
// but that waits before it reads the move lists, so they are filled by then.
void EventWorldMap::Update() {
    if (!_initialized) Initialize();
    if (_initedAnchor) return;
    UpdateAnchors();
    _initedAnchor = true;
    LoadSpineList();
    PlaySpineAnimation();
}

GameObject* EventWorldMap::Find(const char* path) const {
    return gameObject()->Find(path);
}

// Gives null for an index outside the list, so callers can ask for step - 1 or step without a
// check of their own, but have to test the result.
EventStageNode* EventWorldMap::Node(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _stageList.size()) return nullptr;
    return _stageList[static_cast<size_t>(index)].get();
}

// ---- Entry ----

void EventWorldMap::Initialize() {
    // Comes before the branches below, because the step animation reaches its nodes through this
    // list.
    LoadStageList();
    EventStageData* run = Run();
    engine::Trace::Event("event.map", {{"step", "init"},
                                       {"exists", run && run->ExistEvent()},
                                       {"index", run ? run->currentStageIndex() : 0},
                                       {"pending", LocalData::successStageEvent}});
    if (run && run->ExistEvent()) {
        if (LocalData::successStageEvent) {
            if (EventLobbyScene* lobby = _eventLobbyScene.get()) lobby->HideGiftIcon();
            PlaySuccessStageEvent();
        } else if (LocalData::lastPlayFinishStageNum() > StageDataManager::cLastNormalStageNum ||
                   run->openFailPopup) {
            // No clear is pending, and either the last stage played has a number above the normal
            // ones or the run itself asks for the popup. The title image is passed on only when
            // there is a name for it.
            PopupManager::AddInfo addInfo;
            const std::string title = ImageNameData::GetTitleImage("910");
            if (!title.empty()) addInfo["title_image"] = title;
            PopupManager::GetInstance()->OpenPopup(std::string(PopupType::EVENT_FAIL), "", "911", "",
                                                   &addInfo, nullptr);
        }
    } else if (run && run->currentStageIndex() == run->maxEventStageNum) {
        // The event no longer exists, but the run got to its last index, so the gift is still
        // played. A run that ended earlier is removed in the branch below.
        PlayLastStageClearEvent();
    } else if (run) {
        run->Remove(true);
    }
    LoadGroundDecoData();
    if (GameObject* effects = transEffects.get()) effects->SetActive(!LowQuality());
    _initialized = true;
}

void EventWorldMap::LoadGroundDecoData() {
    _groundDecoList.clear();
    for (GroundDeco* deco : gameObject()->GetComponentsInChildren<GroundDeco>(true))
        _groundDecoList.emplace_back(deco);
    for (const engine::Ref<GroundDeco>& ref : _groundDecoList) {
        GroundDeco* deco = ref.get();
        if (!deco) continue;
        // Switched on again first, since RemoveSidewayAGroundDeco may have turned it off in an
        // earlier set-up; on a low-quality device it is dropped again below.
        if (deco->type == GroundDecoType::SidewayA) deco->gameObject()->SetActive(true);
        deco->SetPosition();
        deco->StartSpawnObjects(-1);
    }
    if (LowQuality()) RemoveSidewayAGroundDeco();
    // Counted after the drop, so the trace gives the rings and sprites that remain.
    size_t sprites = 0;
    for (const engine::Ref<GroundDeco>& ref : _groundDecoList)
        if (const GroundDeco* deco = ref.get()) sprites += deco->_itemList.size();
    engine::Trace::Event("event.map",
                         {{"step", "groundDecos"}, {"rings", _groundDecoList.size()}, {"sprites", sprites}});
}

void EventWorldMap::RemoveSidewayAGroundDeco() {
    // Runs from the back, so that erasing an entry does not shift those still to be visited. The
    // ring's object is only switched off, not destroyed.
    for (size_t i = _groundDecoList.size(); i-- > 0;) {
        GroundDeco* deco = _groundDecoList[i].get();
        if (!deco || deco->type != GroundDecoType::SidewayA) continue;
        deco->gameObject()->SetActive(false);
        _groundDecoList.erase(_groundDecoList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void EventWorldMap::MoveGroundScrollObjects(float prevAngle, float nextAngle) {
    for (const engine::Ref<GroundDeco>& ref : _groundDecoList)
        if (GroundDeco* deco = ref.get()) deco->MoveScroll(prevAngle, nextAngle, 0);
}

void EventWorldMap::LoadStageList() {
    _stageList.clear();
    GameObject* stages = transStages.get();
    if (!stages) return;
    for (const auto& child : stages->children()) {
        auto* node = child->GetComponent<EventStageNode>();
        if (!node) continue;
        const std::string& name = child->name();
        // The prefix "Stage_" has six characters, so "Stage_3" gives 3 and the node is bound to
        // index 2.
        const int number = Util::StringToInt(name.size() > 6 ? name.substr(6) : std::string());
        node->SetData(number - 1, true);
        _stageList.emplace_back(node);
    }
    // Puts node n at position n - 1, which Node() counts on. The names are compared as text, so
    // this holds for one-digit numbers; "Stage_10" would come before "Stage_2".
    std::sort(_stageList.begin(), _stageList.end(),
              [](const auto& a, const auto& b) { return a->gameObject()->name() < b->gameObject()->name(); });
}

// Has to run once only: it multiplies scales and shifts positions and end points in place, so a
// second call would add everything again. _initedAnchor in Update guards this.
void EventWorldMap::UpdateAnchors() {
    UIManager* views = UIManager::GetInstance();
    if (GameObject* sky = skyBg.get())
        if (auto* sprite = sky->GetComponent<eui::Sprite>())
            sprite->SetDimensions(views->GetFullWidth(), views->GetFullHeight());
    GameObject* bottom = transBottom.get();
    if (bottom) bottom->SetLocalPosition(views->ConvertAnchorUIPos(Side::Bottom, bottom->localPosition()));
    const float w = views->GetScaleWidth();
    const float h = views->GetScaleHeight();
    if (w > 1.0f && bottom) {
        // Worked through for w = 1.25: the bottom band grows by 1.25, the bus inside it is scaled
        // by 0.8 and so keeps its size, d is 0.25 * 193 = 48.25, the band goes down by 48.25 and
        // the front layers go up by 24.125 within it.
        bottom->SetLocalScale(bottom->localScale() * w);
        if (StageBus* bus = stageBus.get())
            bus->gameObject()->SetLocalScale(bus->gameObject()->localScale() * (1.0f / w));
        const float d = (w - 1.0f) * 193.0f;
        bottom->SetLocalPosition(bottom->localPosition() - Vector3{0.0f, d, 0.0f});
        if (GameObject* front = transFront.get())
            front->SetLocalPosition(front->localPosition() + Vector3{0.0f, d * 0.5f, 0.0f});
        engine::Trace::Event("event.map", {{"step", "anchors"},
                                           {"bottom", Json(bottom->localPosition())},
                                           {"lowered", std::round(d * 1000.0f) / 1000.0f},
                                           {"frontRaised", std::round(d * 500.0f) / 1000.0f}});
    }
    startBottomPosition = views->ConvertAnchorUIPosBaseBottom(Side::Bottom);
    startPostion = views->ConvertAnchorUIPosBaseBottom(Side::Center);
    startLeftPosition = views->ConvertAnchorUIPosBaseBottom(Side::Left);
    startRightPosition = views->ConvertAnchorUIPosBaseBottom(Side::Right);
    // The extra half width and half height beyond the 640 x 1136 design size: w = 1.25 gives bw =
    // 80, h = 1.1 gives bh = 56.8.
    const float bw = w * 320.0f - 320.0f;
    const float bh = h * 568.0f - 568.0f;
    for (Vector3* end : {&moveUpLastPostion, &moveUpLeftLastPostion, &moveUpRightLastPostion,
                         &moveDownLastPostion, &moveLeftLastPosition, &moveRightLastPosition})
        end->y -= bh;
    // The left end points move further out to the left and the right ones to the right, by the
    // extra half width. The plain up and down end points keep their x.
    moveUpLeftLastPostion.x -= bw;
    moveLeftLastPosition.x -= bw;
    moveUpRightLastPostion.x += bw;
    moveRightLastPosition.x += bw;
}

// ---- Layers ----

Vector3 EventWorldMap::GetMoveDownPostion(int step) const {
    // This getter and those below give a layer group's place, or its scale, at a step from 0 to 4.
    // The places are right only once UpdateAnchors has set the start points and shifted the end
    // points.
    return Lerp(startBottomPosition, moveDownLastPostion, step);
}
Vector3 EventWorldMap::GetMoveDownScale(int step) const {
    return Lerp(startScale, lastScale, step);
}
Vector3 EventWorldMap::GetMoveBottomToUpPosition(int step) const {
    return Lerp(startBottomPosition, moveUpLastPostion, step);
}
Vector3 EventWorldMap::GetMoveUpLeftPosition(int step) const {
    return Lerp(startLeftPosition, moveUpLeftLastPostion, step);
}
Vector3 EventWorldMap::GetMoveUpRightPosition(int step) const {
    return Lerp(startRightPosition, moveUpRightLastPostion, step);
}
Vector3 EventWorldMap::GetMoveLeftPostion(int step) const {
    return Lerp(startLeftPosition, moveLeftLastPosition, step);
}
Vector3 EventWorldMap::GetMoveRightPostion(int step) const {
    return Lerp(startRightPosition, moveRightLastPosition, step);
}
// Shares its end point with GetMoveBottomToUpPosition but starts from the centre; it is used for
// the "upSprites" object.
Vector3 EventWorldMap::GetMoveCenterToUpPosition(int step) const {
    return Lerp(startPostion, moveUpLastPostion, step);
}

// Fast at first, then slowing along a quarter circle: v = 0.5 is already about 0.866 of the way.
// The max keeps the root real if v falls outside 0 to 2.
float EventWorldMap::EaseOutCirc(float start, float end, float v) {
    const float u = v - 1.0f;
    return start + (end - start) * std::sqrt(std::max(0.0f, 1.0f - u * u));
}

// The cubic counterpart: v = 0.5 gives 1 - 0.125 = 0.875 of the way.
float EventWorldMap::EaseOutCubic(float start, float end, float v) {
    const float u = v - 1.0f;
    return start + (end - start) * (u * u * u + 1.0f);
}

// Chooses the path a layer follows from step to step. None means that it does not move with the
// steps, not that it has no place: PlaceAt still anchors the back clouds and the side layers.
EventWorldMap::MoveList EventWorldMap::ListOf(const std::string& name) const {
    if (name == "LobbyE01_back_cloud_center" || name == "LobbyE01_back_cloud_L" ||
        name == "LobbyE01_back_cloud_R")
        return MoveList::None;
    if (Contains(name, "LobbyE01_island") || Contains(name, "LobbyE01_island_back") ||
        Contains(name, "LobbyE01_queen"))
        return MoveList::Down;
    if (Contains(name, "LobbyE01_cloud_bottom")) return MoveList::Up;
    if (Contains(name, "LobbyE01_back_mountain_L")) return MoveList::UpLeft;
    if (Contains(name, "LobbyE01_back_mountain_R")) return MoveList::UpRight;
    if (Contains(name, "LobbyE01_cloud_middle_L")) return MoveList::Left;
    if (Contains(name, "LobbyE01_cloud_middle_R")) return MoveList::Right;
    return MoveList::None;
}

// The step counts only for layers in a move list; the others get the same anchor at every step.
// For an unknown name placed comes back false, and the zero vector returned must not be used as a
// position.
Vector3 EventWorldMap::PlaceAt(const std::string& name, int step, bool& placed) const {
    placed = true;
    UIManager* views = UIManager::GetInstance();
    if (name == "LobbyE01_back_cloud_center") return views->ConvertAnchorUIPosBaseBottom(Side::Top);
    if (name == "LobbyE01_back_cloud_L") return views->ConvertAnchorUIPosBaseBottom(Side::TopLeft);
    if (name == "LobbyE01_back_cloud_R") return views->ConvertAnchorUIPosBaseBottom(Side::TopRight);
    switch (ListOf(name)) {
        case MoveList::Down:
            return GetMoveDownPostion(step);
        case MoveList::Up:
            return GetMoveBottomToUpPosition(step);
        case MoveList::UpLeft:
            return GetMoveUpLeftPosition(step);
        case MoveList::UpRight:
            return GetMoveUpRightPosition(step);
        case MoveList::Left:
            return GetMoveLeftPostion(step);
        case MoveList::Right:
            return GetMoveRightPostion(step);
        default:
            break;
    }
    if (Contains(name, "LobbyE01_middle_L") || Contains(name, "LobbyE01_cloud_front_L"))
        return views->ConvertAnchorUIPosBaseBottom(Side::BottomLeft);
    if (Contains(name, "LobbyE01_middle_R") || Contains(name, "LobbyE01_cloud_front_R"))
        return views->ConvertAnchorUIPosBaseBottom(Side::BottomRight);
    placed = false;
    return {};
}

void EventWorldMap::LoadSpineList() {
    _spineList.clear();
    for (auto& list : _moveLists)
        list.clear();
    // The front layers go in first, so when there are any, one of them is the front entry whose
    // "start" StartAnimation watches. They get no place here.
    if (GameObject* front = transFront.get())
        for (auto* ani : front->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
            _spineList.push_back({engine::Ref<engine::anim::SkeletonAnimation>(ani), {}, {}, {}, {}});
    EventStageData* run = Run();
    // With a clear pending the run already points at the new stage, so the layers are laid out one
    // step back: index 2 gives step 1, and NextStepRoutine then moves them from 1 to 2.
    const int step = (run ? run->currentStageIndex() : 0) - (LocalData::successStageEvent ? 1 : 0);
    if (GameObject* spines = transSpines.get())
        for (auto* ani : spines->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true)) {
            RunTimeChapterSpine record{engine::Ref<engine::anim::SkeletonAnimation>(ani), {}, {}, {}, {}};
            // The record is copied into both lists. The copies refer to the same animation, but
            // the source and target points of a move are kept only in the _moveLists copy.
            _spineList.push_back(record);
            GameObject* object = ani->gameObject();
            const std::string& name = object->name();
            bool placed = false;
            const Vector3 at = PlaceAt(name, step, placed);
            if (placed) object->SetLocalPosition(at);
            const MoveList list = ListOf(name);
            // Only the island group changes its size with the step; the other groups just change
            // place.
            if (list == MoveList::Down) object->SetLocalScale(GetMoveDownScale(step));
            if (list != MoveList::None) _moveLists[static_cast<size_t>(list)].push_back(record);
        }
    if (GameObject* up = upSprites.get()) up->SetLocalPosition(GetMoveCenterToUpPosition(step));
    const auto& down = _moveLists[static_cast<size_t>(MoveList::Down)];
    if (!down.empty() && down.front().ani)
        engine::Trace::Event("event.map", {{"step", "layers"},
                                           {"at", step},
                                           {"island", Json(down.front().ani->gameObject()->localPosition())},
                                           {"scale", Json(down.front().ani->gameObject()->localScale())}});
}

void EventWorldMap::PlaySpineAnimation() {
    EventStageData* run = Run();
    // Back from a game the layers go straight to "idle". The gift icon is held back while a clear
    // is pending, because NextStepRoutine shows it once the new node is open.
    if (_gameSceneToLobby) {
        for (RunTimeChapterSpine& record : _spineList)
            if (auto* ani = record.ani.get()) {
                ani->gameObject()->SetActive(true);
                ani->state().SetAnimation(0, "idle", true);
            }
        if (!LocalData::successStageEvent)
            if (EventLobbyScene* lobby = _eventLobbyScene.get()) lobby->SetGiftIcon();
        return;
    }
    if (!run || !run->ExistEvent()) return;
    if (EventLobbyScene* lobby = _eventLobbyScene.get()) lobby->HideGiftIcon();
    // StartAnimation brings the icon hidden above back when the first "start" has run through. At
    // the last index no "start" is played.
    if (run->currentStageIndex() != run->maxEventStageNum) StartCoroutine(StartAnimation());
}

engine::Routine EventWorldMap::StartAnimation() {
    _startEntries.clear();
    if (_spineList.empty() || !_spineList.front().ani) co_return;
    engine::anim::SkeletonAnimation* first = _spineList.front().ani.get();
    const engine::Ref<EventWorldMap> self(this);
    // The handler has to remove itself by its id, which is known only after Add has returned, so
    // the id sits in a shared value that the handler reads later.
    auto listener = std::make_shared<uint64_t>(0);
    *listener = first->state().Complete.Add([self, listener, first](engine::anim::TrackEntry& entry) {
        // The looping "idle" reports completion too; only the end of "start" counts here.
        if (entry.animationName() != "start") return;
        first->state().Complete.Remove(*listener);
        if (EventWorldMap* map = self.get())
            if (EventLobbyScene* lobby = map->_eventLobbyScene.get()) lobby->SetGiftIcon();
    });
    for (RunTimeChapterSpine& record : _spineList) {
        engine::anim::SkeletonAnimation* ani = record.ani.get();
        if (!ani) continue;
        ani->gameObject()->SetActive(true);
        _startEntries.push_back(ani->state().SetAnimation(0, "start", false));
        // The delay of 0 follows Spine's rule: "idle" takes over when "start" has played out.
        ani->state().AddAnimation(0, "idle", true, 0.0f);
    }
    // The kept "start" entries go back to their first frame at the given speed; the "idle"
    // queued behind each stays queued.
    const auto freeze = [this](float scale) {
        for (const auto& entry : _startEntries)
            if (entry) {
                entry->animationStart = 0.0f;
                entry->timeScale = scale;
            }
    };
    EventStageData* run = Run();
    if (run && run->firstDownEvent) {
        // At speed 0 "start" does not complete either, so the gift icon stays hidden until the
        // layers are released.
        freeze(0.0f);
        engine::Trace::Event("event.map", {{"step", "frozen"}});
    }
    co_await engine::WaitSeconds(0.1f);
    // Asks for the run anew on each pass, so the wait also ends if the run goes away in the
    // meantime.
    while (Run() && Run()->firstDownEvent)
        co_await engine::WaitSeconds(0.1f);
    freeze(1.0f);
    co_await engine::WaitSeconds(0.1f);
    if (auto entry = first->state().GetCurrent(0)) co_await engine::WaitSeconds(entry->duration());
}

void EventWorldMap::PlaySuccessStageEvent() {
    EventStageData* run = Run();
    // After the last stage there is no further node to move to, so the gift takes the place of the
    // step animation.
    if (run && run->currentStageIndex() == run->maxEventStageNum) {
        PlayLastStageClearEvent();
        return;
    }
    // A pending clear names the newly opened node; one outside 1 to 4 has no step to play.
    const int step = run ? run->currentStageIndex() : 0;
    if (step < 1 || step > 4) {
        engine::Log::Warning("event map: a pending clear at index ", step, " has no step; it is dropped");
        // Cleared here, before Update calls LoadSpineList, so the layers are laid out at the run's
        // own index and not one step back.
        LocalData::SetSuccessStageEvent(false);
        return;
    }
    PlayNextStepStageEvent();
}

// Reached both from a pending clear and from a run whose event no longer exists. The flag is
// cleared at once, since no step animation follows to do it.
void EventWorldMap::PlayLastStageClearEvent() {
    engine::Trace::Event("event.map", {{"step", "lastClear"}});
    if (EventLobbyScene* lobby = _eventLobbyScene.get()) lobby->OpenGiftBoxEvent();
    LocalData::SetSuccessStageEvent(false);
}

void EventWorldMap::PlayNextStepStageEvent() {
    // Two routines at once would both write the move lists and the marker, so a running one is
    // stopped first.
    if (_stepRoutine.IsRunning()) StopCoroutine(_stepRoutine);
    _stepRoutine = StartCoroutine(NextStepRoutine());
}

// The step is read once and holds for the whole routine, while the nodes are fetched again after
// the waits, since they may be gone by then. With the index at 2, the marker goes from node 1
// ("Stage_2") to node 2 ("Stage_3").
engine::Routine EventWorldMap::NextStepRoutine() {
    EventStageData* run = Run();
    const int step = run ? run->currentStageIndex() : 0;
    const float begin = engine::Time::time();
    const auto since = [begin] { return std::round((engine::Time::time() - begin) * 100.0f) / 100.0f; };
    // Step 1: the player's own marker on the last node, scaled to the current one; the last
    // node without its stars, the current one locked.
    EventStageNode* last = Node(step - 1);
    EventStageNode* current = Node(step);
    engine::Ref<StageProfile> marker;
    if (last && LocalData::friendsData)
        marker = engine::Ref<StageProfile>(
            last->LoadProfile(LocalData::friendsData->GetFriendInfoFromPlayerData()));
    if (current) current->DestoryStageProfile(true);
    if (StageProfile* profile = marker.get()) {
        if (current) profile->SetScale(current->profileNormalScale);
        profile->SetStartLocalPos();
    }
    // LoadStageList has already bound both nodes to the new index, so the last one has its stars
    // and the current one is unlocked. Both are set back here, for the effect and the opening to
    // show the change.
    if (last) last->SetStar(0, true);
    if (current) current->DisableStage();
    engine::Trace::Event(
        "event.map",
        {{"step", "prepare"}, {"from", step}, {"to", step + 1}, {"marker", marker.get() != nullptr}});
    co_await engine::WaitEndOfFrame{};
    // Step 2: the stars just won.
    if ((last = Node(step - 1))) last->PlayStarEffect(LocalData::lastPlayFinishStageStar());
    co_await engine::WaitSeconds(1.5f);
    // Step 3: the layers move from step - 1 to step.
    if (StageBus* bus = stageBus.get()) bus->busState(StageBus::BusState::Forward);
    for (size_t l = 0; l < static_cast<size_t>(MoveList::Count); ++l)
        for (RunTimeChapterSpine& record : _moveLists[l]) {
            if (!record.ani) continue;
            const std::string& name = record.ani->gameObject()->name();
            bool placed = false;
            // The result of placed needs no test: a layer is in a move list only if ListOf knows
            // its name, and PlaceAt has a place for each of those lists.
            record.source = PlaceAt(name, step - 1, placed);
            record.target = PlaceAt(name, step, placed);
            record.sourceScale = GetMoveDownScale(step - 1);
            record.targetScale = GetMoveDownScale(step);
        }
    // The start and end points are fixed before the loop, so each frame eases between the same two
    // places and does not build on the last frame's result.
    _upSpritesSource = GetMoveCenterToUpPosition(step - 1);
    _upSpritesTarget = GetMoveCenterToUpPosition(step);
    engine::Trace::Event("event.map",
                         {{"step", "move"},
                          {"t", since()},
                          {"island", {Json(GetMoveDownPostion(step - 1)), Json(GetMoveDownPostion(step))}},
                          {"scale", {GetMoveDownScale(step - 1).x, GetMoveDownScale(step).x}}});
    float prevAngle = 0.0f;
    const float moveStart = engine::Time::time();
    while (true) {
        const float elapsed = engine::Time::time() - moveStart;
        // t stops at 1, and the loop ends only after the layers have been set, so the last pass
        // puts them at their targets even when a frame overshoots the time.
        const float t = std::min(1.0f, elapsed / kStepMoveSeconds);
        for (size_t l = 0; l < static_cast<size_t>(MoveList::Count); ++l)
            for (RunTimeChapterSpine& record : _moveLists[l]) {
                engine::anim::SkeletonAnimation* ani = record.ani.get();
                if (!ani) continue;
                GameObject* object = ani->gameObject();
                object->SetLocalPosition({EaseOutCirc(record.source.x, record.target.x, t),
                                          EaseOutCirc(record.source.y, record.target.y, t),
                                          EaseOutCirc(record.source.z, record.target.z, t)});
                if (l == static_cast<size_t>(MoveList::Down))
                    object->SetLocalScale({EaseOutCirc(record.sourceScale.x, record.targetScale.x, t),
                                           EaseOutCirc(record.sourceScale.y, record.targetScale.y, t),
                                           EaseOutCirc(record.sourceScale.z, record.targetScale.z, t)});
            }
        if (GameObject* up = upSprites.get())
            up->SetLocalPosition({EaseOutCirc(_upSpritesSource.x, _upSpritesTarget.x, t),
                                  EaseOutCirc(_upSpritesSource.y, _upSpritesTarget.y, t),
                                  _upSpritesSource.z});
        // The rings turn by 1.0 per pass and not by time, so the whole turn depends on the number
        // of frames drawn during the move.
        MoveGroundScrollObjects(prevAngle, prevAngle - 1.0f);
        prevAngle -= 1.0f;
        if (elapsed >= kStepMoveSeconds) break;
        co_await engine::WaitEndOfFrame{};
    }
    // Step 5: the marker moves to the current node, without its own animation.
    if ((current = Node(step))) {
        // MoveStage runs while the node has its centre scale, the size it will have once open;
        // afterwards the node goes back to its normal scale until SetData opens it.
        current->ChangeScale(1.0f);
        if (StageProfile* profile = marker.get()) profile->MoveStage(current, false);
        current->ChangeScale(0.0f);
    }
    co_await engine::WaitSeconds(1.0f);
    // Step 6: the current node takes the marker, which turns upright.
    if ((last = Node(step - 1))) last->DestoryStageProfile(false);
    // By now the last node has let go of the marker without destroying it. If it kept the
    // reference, a later SetData on that closed node would destroy the marker standing here.
    if ((current = Node(step)))
        if (StageProfile* profile = marker.get()) {
            current->SetProfile(profile);
            profile->Rotation();
        }
    // A node of 0 in the trace means that no marker arrived.
    engine::Trace::Event(
        "event.map",
        {{"step", "marker"}, {"t", since()}, {"node", current && current->stageProfile() ? step + 1 : 0}});
    co_await engine::WaitSeconds(0.5f);
    // Step 7: the current node opens.
    SoundManager::PlayEffectSound(EffectSound::sound_ui_stageopen);
    // Unlocks the node, marks it open and brings it to centre scale. The clear is still pending at
    // this point, so SetData leaves the marker just handed over as it is.
    if ((current = Node(step))) current->SetData(step, true);
    if (EventLobbyScene* lobby = _eventLobbyScene.get()) lobby->SetGiftIcon();
    engine::Trace::Event("event.map", {{"step", "open"}, {"t", since()}, {"node", step + 1}});
    co_await engine::WaitSeconds(1.2f);
    // Step 8: the flag goes and the node opens its stage popup.
    LocalData::SetSuccessStageEvent(false);
    engine::Trace::Event("event.map", {{"step", "popup"}, {"t", since()}, {"node", step + 1}});
    // Goes through the same checks as a tap, so no popup opens if, for example, another view has
    // come to the top in the meantime.
    if ((current = Node(step))) current->OnClickStage();
}

// Stops only the skeletons and the bus. The step move sets positions itself from a coroutine and
// is not held by this.
void EventWorldMap::PauseSpineAnimations() {
    _paused = true;
    for (RunTimeChapterSpine& record : _spineList)
        if (auto* ani = record.ani.get()) ani->timeScale = 0.0f;
    if (StageBus* bus = stageBus.get()) bus->PauseAnimation(true);
}

void EventWorldMap::ResumeSpineAnimation() {
    _paused = false;
    // Sets the speed of the whole skeleton. "start" entries that StartAnimation has frozen carry a
    // speed of their own and stay still until it releases them.
    for (RunTimeChapterSpine& record : _spineList)
        if (auto* ani = record.ani.get()) ani->timeScale = 1.0f;
    if (StageBus* bus = stageBus.get()) bus->ResumeAnimation();
}
