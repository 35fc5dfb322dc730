/*
 * Shows a player's or friend's marker on a map node, with photo, frame and crown, and moves it
 * between nodes. Create makes the object and Awake collects its parts by name; SetData then fills
 * it and stores the node in _stage, from which MoveStage and PlayProfileMove start. Both hand a
 * path to StartMove, whose coroutine moves the marker frame by frame and ends in StopMove. Update
 * separately runs the turn begun by Rotation and watches for the end of the crown event.
 */
#include "worldmap/StageProfile.h"

#include <algorithm>
#include <cmath>

#include "content/ObjectTemplates.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Ease.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "social/ChampionsLeagueData.h"
#include "social/FacebookManager.h"
#include "social/FriendsData.h"
#include "social/PhotoDownLoader.h"
#include "worldmap/Stage.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// The crown objects are named crown_1 to crown_3, and a crown level is the number in the name.
// BuildTemplate and Awake both count up to this value.
constexpr int kCrownLevels = 3;
constexpr float kGuestPhotoScale = 1.15f;
constexpr float kFriendScale = 0.9f;

eui::Sprite* Part(GameObject* parent, const char* name, const char* atlas, const char* sprite, int depth,
                  int w, int h) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLayer(WorldMapScroll::kStageScrollLayer);
    auto* s = object->AddComponent<eui::Sprite>();
    s->atlas = atlas;
    s->spriteName = sprite;
    s->depth = depth;
    s->SetDimensions(w, h);
    return s;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// An angle as the engine reports it (0 .. 360) moved toward 0 by t.
float TowardZero(float degrees, float t) {
    // fmod keeps the sign, so a negative angle is brought into 0 .. 360 first: -90 becomes 270,
    // and with t = 0.5 the result is 135. An angle above 180 therefore goes down to 0 the long way
    // round.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a + (0.0f - a) * t;
}

// Without league data the player counts as not attending.
bool AttendingLeague() {
    return LocalData::championsData && LocalData::championsData->IsAttendChampionsLeague();
}

}  // namespace

// The object names here are the paths Awake searches for, so a name changed in one place must be
// changed in the other. The StageProfile component is added last, when its parts already exist.
GameObject* StageProfile::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kTemplateName, parent);
    root->SetLayer(WorldMapScroll::kStageScrollLayer);
    GameObject* photo = Part(root, "imgPhoto", kGuestAtlas, "profile_00", kPhotoOrder, 52, 52)->gameObject();
    GameObject* web = GameObject::Create("web", photo);
    web->SetLayer(WorldMapScroll::kStageScrollLayer);
    auto* texture = web->AddComponent<eui::Texture>();
    texture->depth = kPhotoOrder;
    texture->SetDimensions(52, 52);
    web->AddComponent<PhotoDownLoader>();
    // The picture texture starts hidden; LoadPhoto activates its loader's object, and
    // SetGuestPhoto hides the texture again.
    web->SetActive(false);
    Part(root, "imgBox", "lobby_bg_stage", "profile_box", kBoxOrder, 64, 64);
    Part(root, "imgBox_friend", "lobby_bg_stage", "profile_box_friend", kBoxOrder, 64, 64);
    GameObject* crowns = GameObject::Create("ladybug", root);
    for (int level = 1; level <= kCrownLevels; ++level) {
        const std::string name = "crown_" + std::to_string(level);
        eui::Sprite* crown = Part(crowns, name.c_str(), "lobby_bg_stage", name.c_str(), kCrownOrder, 30, 22);
        crown->gameObject()->SetLocalPosition({0.0f, 38.0f, 0.0f});
        crown->gameObject()->SetActive(false);
    }
    // A tap on the player's marker with a guest picture opens the picture choice.
    auto* collider = root->AddComponent<eui::BoxCollider>();
    // The tap area is set by hand to 64 x 64, the size of the two frame sprites.
    collider->autoFromWidget = false;
    collider->size = {64.0f, 64.0f};
    root->AddComponent<StageProfile>();
    return root;
}

void StageProfile::EnsureTemplate() {
    // The check lets EnsureTemplate be called before each Create while the template is registered
    // once.
    if (!ObjectTemplates::Has(kTemplateName))
        ObjectTemplates::Register(kTemplateName, &StageProfile::BuildTemplate);
}

StageProfile* StageProfile::Create(GameObject* parent) {
    EnsureTemplate();
    GameObject* object = nullptr;
    if (ResourceLoaderManager* loader = ResourceLoaderManager::PeekInstance())
        object = loader->LoadPrefabObject(kTemplateName, parent);
    // The marker is the client's own template when the content lists none.
    if (!object) object = ObjectTemplates::Build(kTemplateName, parent);
    StageProfile* marker = object ? object->GetComponent<StageProfile>() : nullptr;
    // An object without a StageProfile cannot serve as a marker. It is destroyed here so that it
    // does not stay behind under the parent, and the caller gets null.
    if (!marker) {
        if (object) engine::DestroyImmediate(object);
        return nullptr;
    }
    object->SetActive(true);
    return marker;
}

void StageProfile::Awake() {
    GameObject* root = gameObject();
    // A part that is missing gives an empty Ref, which is why the other methods test each part
    // before using it.
    const auto sprite = [root](const char* path) {
        GameObject* object = root->Find(path);
        return engine::Ref<eui::Sprite>(object ? object->GetComponent<eui::Sprite>() : nullptr);
    };
    imgBox = sprite("imgBox");
    imgBox_friend = sprite("imgBox_friend");
    imgPhoto = sprite("imgPhoto");
    if (GameObject* web = root->Find("imgPhoto/web"))
        imgPhotoWeb = engine::Ref<eui::Texture>(web->GetComponent<eui::Texture>());
    _ladybugCrownImage.clear();
    // A crown that is not found still takes its place in the list, so level n stays at index n -
    // 1. The list is cleared first for the same reason.
    for (int level = 1; level <= kCrownLevels; ++level)
        _ladybugCrownImage.push_back(sprite(("ladybug/crown_" + std::to_string(level)).c_str()));
    // Without a loader of its own the marker takes the first among its children.
    if (!photoDownLoader)
        for (PhotoDownLoader* loader : root->GetComponentsInChildren<PhotoDownLoader>(true)) {
            photoDownLoader = engine::Ref<PhotoDownLoader>(loader);
            break;
        }
}

void StageProfile::OnEnable() {
    // A marker shown again drops a leftover "stage_in".
    if (engine::anim::SkeletonAnimation* left = _skeletonAnimation.get(); left && !_moving) {
        // While _moving is set the animation belongs to the running move and is left alone.
        engine::Destroy(left->gameObject());
        _skeletonAnimation = nullptr;
    }
}

void StageProfile::SetGuestPhoto(const std::string& spriteName) {
    if (eui::Sprite* photo = imgPhoto.get()) {
        photo->atlas = kGuestAtlas;
        photo->spriteName = spriteName;
        photo->SetEnabled(true);
        photo->gameObject()->SetLocalScale({kGuestPhotoScale, kGuestPhotoScale, 1.0f});
    }
    // The downloaded picture has to be hidden too, or it could still show in place of the guest
    // sprite.
    if (eui::Texture* web = imgPhotoWeb.get()) web->gameObject()->SetActive(false);
}

void StageProfile::LoadPhoto(const std::string& url) {
    // "profile_00" shows under the picture until it is drawn, and stays when the download fails.
    if (eui::Sprite* photo = imgPhoto.get()) {
        photo->atlas = kGuestAtlas;
        photo->spriteName = "profile_00";
        photo->SetEnabled(true);
        photo->gameObject()->SetLocalScale(Vector3::One());
    }
    // Drops the texture of the picture loaded before, so that it does not show for the new one
    // while the download runs.
    if (eui::Texture* web = imgPhotoWeb.get()) web->SetTexture({});
    PhotoDownLoader* loader = photoDownLoader.get();
    if (!loader) return;
    loader->gameObject()->SetActive(true);
    loader->init(url);
    // The download may end after the marker is gone, so the callback goes through a Ref and tests
    // it instead of using this directly.
    const engine::Ref<StageProfile> self(this);
    loader->LoadImageAndAddList(url, [self](bool success) {
        if (StageProfile* marker = self.get()) marker->PhotoDownCallback(success);
    });
}

void StageProfile::PhotoDownCallback(bool success) {
    if (success) return;  // the loader has shown the picture
    // Besides the sprite name this sets the guest scale of 1.15, where LoadPhoto had set 1, and
    // hides the texture.
    SetGuestPhoto("profile_00");
}

// Fills the marker for one person at a node; a null node is accepted and gives the place without
// stars. The player's own picture address is used only when logged in to Facebook, otherwise the
// guest picture chosen in the player data. A friend's address is used whenever there is one. Own
// markers get imgBox and scale 1, friends imgBox_friend and 0.9.
void StageProfile::SetData(ProfileNode* stage, const FriendInfo& info) {
    // Stored before the rest because ShowLadybuyIcon reads isMy from it.
    _friendInfo = info;
    gameObject()->SetLocalPosition(stage && stage->GetStarNum() > 0 ? initStarLocalPos : initLocalPos);
    ShowLadybuyIcon();
    if (info.isMy) {
        const FacebookManager* facebook = FacebookManager::PeekInstance();
        if (facebook && facebook->IsLoggedIn()) {
            if (!info.pictureUrl.empty())
                LoadPhoto(info.pictureUrl);
            else
                SetGuestPhoto("");  // "guest_pic"'s single sprite
        } else {
            // Without player data the first guest picture, index 0, is taken.
            const int index = LocalData::playerData ? LocalData::playerData->guestProfileIndex() : 0;
            SetGuestPhoto(Util::GetGuestPicture(index));
        }
        if (imgBox) imgBox->gameObject()->SetActive(true);
        if (imgBox_friend) imgBox_friend->gameObject()->SetActive(false);
        gameObject()->SetLocalScale(Vector3::One());
    } else {
        if (info.pictureUrl.empty())
            SetGuestPhoto(Util::GetGuestPicture(info.imgIndex));
        else
            LoadPhoto(info.pictureUrl);
        if (imgBox) imgBox->gameObject()->SetActive(false);
        if (imgBox_friend) imgBox_friend->gameObject()->SetActive(true);
        gameObject()->SetLocalScale({kFriendScale, kFriendScale, kFriendScale});
    }
    _stage = engine::Ref<ProfileNode>(stage);
}

Stage* StageProfile::stage() const {
    // Null when no node is set, and also when the node is another kind of ProfileNode than a
    // Stage.
    return dynamic_cast<Stage*>(_stage.get());
}

void StageProfile::ShowLadybuyIcon() {
    // Hiding every crown first means that at most one is visible afterwards, whichever was shown
    // before.
    for (const auto& icon : _ladybugCrownImage)
        if (eui::Sprite* sprite = icon.get()) sprite->gameObject()->SetActive(false);
    if (!_friendInfo.isMy) return;
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    const int level = crown ? crown->GetCrownLevel() : 0;
    // Level 2 shows index 1. With three crowns in the list, levels 0 and 4 show none.
    if (level <= 0 || level > static_cast<int>(_ladybugCrownImage.size())) return;
    if (eui::Sprite* icon = _ladybugCrownImage[static_cast<size_t>(level) - 1].get()) {
        icon->gameObject()->SetActive(true);
        // Set only when an icon is really shown; Update takes a value above 0 as the sign that
        // there is a crown to watch.
        _ladybugLevel = level;
    }
}

void StageProfile::Update() {
    if (_friendInfo.isMy && _ladybugLevel > 0) {
        const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
        if (!crown || crown->GetCrownLevel() == 0) {
            // The crown event ended: the icon goes at once.
            for (const auto& icon : _ladybugCrownImage)
                if (eui::Sprite* sprite = icon.get()) sprite->gameObject()->SetActive(false);
            // Back at 0, the crown check above is skipped in later frames.
            _ladybugLevel = 0;
        }
    }
    if (!_isRotation) return;
    _rotationTimer += engine::Time::deltaTime();
    // The turn lasts 1 / _rotationSpeed seconds; a speed of 2 would end it after half a second.
    const float t = _rotationTimer * _rotationSpeed;
    if (t >= 1.0f) {
        // Sets exact zeros, so no small remainder of the angle is left when the turn ends.
        gameObject()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        _isRotation = false;
        return;
    }
    // Each frame starts from the angle reached so far, not from the first one, so the turn closes
    // in faster than t alone: 90 degrees at t = 0.5 becomes 45, and the next frame at t = 0.6
    // makes that 18.
    const Vector3 e = gameObject()->localEulerAngles();
    gameObject()->SetLocalEulerAngles({TowardZero(e.x, t), TowardZero(e.y, t), TowardZero(e.z, t)});
}

void StageProfile::SetScale(const Vector3& scale) {
    // A friend's marker keeps its smaller size relative to the player's: a scale of 2 becomes 1.8.
    gameObject()->SetLocalScale(_friendInfo.isMy ? scale : scale * kFriendScale);
}

// Adds to the present depths instead of setting them. The order among photo, frame and crown is
// kept, and a call with the negated value takes the change back.
void StageProfile::SetSortingOrder(int add) {
    for (const auto* part : {&imgBox, &imgBox_friend, &imgPhoto})
        if (eui::Sprite* sprite = part->get()) sprite->depth += add;
    if (eui::Texture* web = imgPhotoWeb.get()) web->depth += add;
    for (const auto& icon : _ladybugCrownImage)
        if (eui::Sprite* sprite = icon.get()) sprite->depth += add;
}

void StageProfile::MoveStage(ProfileNode* moveStage, bool bPlaySpineAnimation) {
    ProfileNode* current = _stage.get();
    // Needs a node from an earlier SetData or MoveStage; without one, or without a target, nothing
    // moves.
    if (!current || !moveStage) return;
    // Both ends are turned into world positions, because the two nodes have different local spaces
    // and MoveRoutine sets the world position.
    const Vector3 from = current->gameObject()->TransformPoint(initStarLocalPos);
    // On the world map a league player's marker stands higher; the event map has no league.
    const bool league = AttendingLeague() && dynamic_cast<Stage*>(moveStage);
    const Vector3 to =
        moveStage->gameObject()->TransformPoint(league ? initChampionsLeagueLocalPos : initLocalPos);
    _paths = {from, Lerp(from, to, 0.5f), to};
    // The marker belongs to the target from the start of the move, so a Rotation or
    // ChangeMyProfile during it already works with the new node.
    _stage = engine::Ref<ProfileNode>(moveStage);
    _moveStage = engine::Ref<ProfileNode>(moveStage);
    const float duration = bPlaySpineAnimation ? 1.5f : 1.0f;
    engine::Trace::Event("marker.move", {{"from", current->stageNum()},
                                         {"to", moveStage->stageNum()},
                                         {"duration", duration},
                                         {"animation", bPlaySpineAnimation}});
    StartMove(_paths, duration, moveStage, bPlaySpineAnimation);
}

void StageProfile::StartMove(const std::vector<Vector3>& path, float duration, ProfileNode* scaled,
                             bool animation) {
    // One move at a time: two routines would both set the position in each frame.
    if (_moveRoutine.IsRunning()) StopCoroutine(_moveRoutine);
    _fromEuler = gameObject()->localEulerAngles();
    _moving = true;
    SetSortingOrder(_sortingOrderOffset);
    if (animation) PlayStageIn();
    // This is the scale of the target node, not of the marker. MoveRoutine brings the node from it
    // to 1 while the marker travels.
    const Vector3 fromScale = scaled ? scaled->gameObject()->localScale() : Vector3::One();
    // The path tween runs from where the marker stands through the path's points.
    std::vector<Vector3> route{gameObject()->position()};
    // The three points of _paths and the marker's own position make four points, so three legs.
    route.insert(route.end(), path.begin(), path.end());
    _moveRoutine =
        StartCoroutine(MoveRoutine(std::move(route), duration, fromScale, engine::Ref<ProfileNode>(scaled)));
}

// The parameters are taken by value because the routine goes on over many frames after StartMove
// has returned; a reference to its local route would dangle.
engine::Routine StageProfile::MoveRoutine(std::vector<Vector3> path, float duration, Vector3 fromScale,
                                          engine::Ref<ProfileNode> scaled) {
    float elapsed = 0.0f;
    while (true) {
        elapsed += engine::Time::deltaTime();
        // A duration of 0 gives t = 1 at once, which avoids the division and puts the marker at
        // the end in the first step.
        const float t = std::clamp(duration > 0.0f ? elapsed / duration : 1.0f, 0.0f, 1.0f);
        // Along the path (a straight line through its points), eased in and out.
        const float e = eui::EaseValue(eui::Ease::InOutCubic, t) * static_cast<float>(path.size() - 1);
        // Each leg gets an equal share of the eased progress, whatever its length. With 4 points,
        // a progress of 0.5 gives e = 1.5: leg 1, halfway along. At the end e = 3, and the cap at
        // leg 2 keeps path[leg + 1] inside the list. The path must have at least 2 points.
        const size_t leg = std::min(static_cast<size_t>(e), path.size() - 2);
        gameObject()->SetPosition(Lerp(path[leg], path[leg + 1], e - static_cast<float>(leg)));
        // The node may disappear during the move, so it is tested each frame. Its scale follows
        // the plain t, not the eased one.
        if (ProfileNode* node = scaled.get())
            node->gameObject()->SetLocalScale(Lerp(fromScale, Vector3::One(), t));
        gameObject()->SetLocalEulerAngles(Lerp(_fromEuler, Vector3{}, t));
        // Tested after the placing, so the last frame still sets the exact end position, scale and
        // angle.
        if (t >= 1.0f) break;
        co_await engine::WaitFrame{};
    }
    StopMove();
}

void StageProfile::PlayStageIn() {
    ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance();
    // When the object cannot be loaded the move goes on without the animation, and the effect
    // below still plays.
    if (GameObject* object = loader->LoadSpineObject("stage_in", gameObject())) {
        if (auto* animation = object->GetComponent<engine::anim::SkeletonAnimation>()) {
            if (!animation->valid()) animation->Initialize(false);
            if (auto* mesh = object->GetComponent<engine::anim::MeshRenderer>()) {
                mesh->sortingLayerName = "Default";
                mesh->sortingOrder = kStageInOrder;
            }
            animation->state().SetAnimation(0, "start", false);
            // Queued behind "start" on the same track; it loops until StopMove replaces it with
            // "out".
            animation->state().AddAnimation(0, "idle", true, 0.0f);
            _skeletonAnimation = engine::Ref<engine::anim::SkeletonAnimation>(animation);
        }
    }
    EffectManager::GetInstance()->PlayEffectLocalPos(
        EffectType::fx_stageIn_start, gameObject(), {0.0f, 0.0f, 0.0f}, "Default", kStageInEffectOrder, true);
}

// Reached at the end of MoveRoutine. It takes back the depth offset added by StartMove. The
// "stage_in" object stays on the marker after "out" and is removed by OnEnable when the marker is
// next shown.
void StageProfile::StopMove() {
    _moving = false;
    SetSortingOrder(-_sortingOrderOffset);
    if (engine::anim::SkeletonAnimation* animation = _skeletonAnimation.get())
        animation->state().SetAnimation(0, "out", false);
}

void StageProfile::Rotation() {
    // After MoveStage _stage is the target, so this hangs the marker under the node it has
    // travelled to. Update does the turning itself.
    if (ProfileNode* node = _stage.get()) gameObject()->SetParent(node->gameObject(), true);
    _isRotation = true;
    _rotationTimer = 0.0f;
}

void StageProfile::SetStartLocalPos() {
    gameObject()->SetLocalPosition(initStarLocalPos);
}

void StageProfile::ChangeMyProfile() {
    if (!_friendInfo.isMy || !LocalData::friendsData) return;
    // Builds the player's record anew and runs the whole of SetData on the same node, so photo,
    // crown, place and scale are all refreshed.
    SetData(_stage.get(), LocalData::friendsData->GetFriendInfoFromPlayerData());
}

bool StageProfile::IsGuestPlayer() const {
    if (!_friendInfo.isMy) return false;
    const std::string picture = LocalData::playerData ? LocalData::playerData->pictureUrl : std::string();
    // The player counts as a guest with no picture address, which includes missing player data, or
    // with one of the guest pictures.
    return picture.empty() || Util::IsGuestPicture(picture);
}

void StageProfile::PlayProfileMove() {
    ProfileNode* node = _stage.get();
    if (!node) return;
    const Vector3 local = gameObject()->localPosition();
    // Must come before StartMove, which takes the marker's present position as the start of the
    // route. Only x changes, so the marker comes in from the side.
    gameObject()->SetLocalPosition({-300.0f, local.y, local.z});
    const Vector3 at = node->gameObject()->TransformPoint(initStarLocalPos);
    // The three points are the same, so only the first of the three legs has any length. The
    // marker arrives when the eased progress reaches 1/3, after about 0.22 of the 0.5 seconds, and
    // stands still for the rest.
    StartMove({at, at, at}, 0.5f, node, true);
}
