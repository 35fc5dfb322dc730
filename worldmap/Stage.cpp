/*
 * Runs one node of the world map's stage strip. BuildTemplate assembles the object tree, Awake
 * finds its parts again by path, and SetData binds the node to a stage or to the champions league.
 * Binding reads the player's progress from LocalData, picks one look (reward box, highlighted head
 * stage, open, locked or league), then sets the marker and the scale. While the map scrolls,
 * ScaleUpdate grows the node towards the centre, and a tap ends in OnClickStage, which opens a
 * start popup. Nodes are bound again to other stages, so each binding first clears effects and
 * looks left by the one before.
 */
#include "worldmap/Stage.h"

#include <algorithm>
#include <cmath>

#include "app/AppManager.h"
#include "content/BtnAssetBundleStage.h"
#include "content/ContentTemplates.h"
#include "content/ObjectTemplates.h"
#include "content/PatchSystemManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageClearRewardData.h"
#include "core/StageDataManager.h"
#include "core/StageProcess.h"
#include "core/StageProcessData.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ObjectLayers.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Sprite.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "social/ChampionsLeagueData.h"
#include "social/FriendsData.h"
#include "ui/LanguageManager.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/StageNumber.h"
#include "worldmap/StageProfile.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSortingOrder.h"
#include "worldmap/WorldMapUtil.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// 192.6 / 255 is about 0.755, so a normal stage's backdrop value is slightly higher than the
// league's 0.72. OnClickStage hands one of the two to the dimmed area.
constexpr float kStartPopupBackdrop = 192.6f / 255.0f;
constexpr float kLeagueStartPopupBackdrop = 0.72f;
const engine::Vector3 kLeagueMarkerPos{0.0f, 70.0f, 0.0f};
constexpr const char* kEffectLayer = "Default";

// Parts start on the stage atlas; a part drawn from another atlas has it replaced afterwards, as
// the reward box does below. The returned pointer is the component on the new child object, so
// callers don't own it.
eui::Sprite* AddSprite(GameObject* parent, const char* name, const std::string& sprite, int w, int h,
                       int order, Vector3 position = {}) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    auto* s = object->AddComponent<eui::Sprite>();
    s->atlas = WorldMapSetting::stageSpriteAssetName;
    s->spriteName = sprite;
    s->depth = order;
    s->SetDimensions(w, h);
    return s;
}

// A missing child and a child without a sprite both give a null reference, which is why the code
// below tests each part before using it.
Ref<eui::Sprite> SpriteAt(GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return Ref<eui::Sprite>(object ? object->GetComponent<eui::Sprite>() : nullptr);
}

// Without player data the head is 0, so a stage with a positive number counts as neither open nor
// head.
int HeadStage() {
    return LocalData::playerData ? LocalData::playerData->headStage() : 0;
}

// Clears the reference as well as destroying the object, so a second call does nothing.
void DestroyHeld(Ref<GameObject>& held) {
    if (GameObject* object = held.get()) engine::Destroy(object);
    held = nullptr;
}

// Returns null when no effect was started. The calls in this code pass autoDelete as false, so the
// node has to end the effect itself, through DestroyHeld or a timer.
GameObject* PlayNodeEffect(EffectType type, GameObject* parent, int order, bool autoDelete) {
    EffectManager* effects = EffectManager::GetInstance();
    EffectControl* control = effects->PlayEffectLocalPos(type, parent, {}, kEffectLayer, order, autoDelete);
    return control ? control->gameObject() : nullptr;
}

// The controller is made on the first call, and later calls return the same shared one, so the
// looks of all nodes use a single state graph. The exit time of 1 lets the select state play to
// its end before idle resumes.
std::shared_ptr<engine::anim::AnimatorController> SelectController() {
    static const auto controller = [] {
        auto made = std::make_shared<engine::anim::AnimatorController>("stage");
        made->AddState(0, "idle", true, 1.0f);
        made->AddState(0, Stage::kSelectTrigger, false, 0.3f);
        made->AddTransition(0, "idle", Stage::kSelectTrigger, Stage::kSelectTrigger);
        made->AddTransition(0, Stage::kSelectTrigger, "idle").exitTime = 1.0f;
        return made;
    }();
    return controller;
}

}  // namespace

// The child names here are a contract with Awake, which looks the parts up by path: renaming or
// moving a child leaves its reference null and that part silently stops updating.
GameObject* Stage::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kTemplateName, parent);
    root->SetLayer(WorldMapScroll::kStageScrollLayer);
    auto* body = root->AddComponent<eui::Sprite>();
    body->atlas = WorldMapSetting::stageSpriteAssetName;
    body->spriteName = WorldMapSetting::stage_disableSprietName;
    body->depth = static_cast<int>(WorldMapSortingOrder::StageBody);
    body->SetDimensions(96, 96);
    GameObject* normal = GameObject::Create("body", root);
    GameObject* league = GameObject::Create("league", root);
    league->SetActive(false);
    AddSprite(league, "stageBg", "lobby_stage_league", 110, 110,
              static_cast<int>(WorldMapSortingOrder::StageBody));
    AddSprite(league, "league_lock", "lobby_stage_lock", 40, 48,
              static_cast<int>(WorldMapSortingOrder::StageMode));
    StageNumber::Build(league, static_cast<int>(WorldMapSortingOrder::StageNum))
        ->SetLocalPosition({0, -22, 0});
    // The league title hangs on the root, not under the league object, so toggling the league look
    // doesn't affect it. SetNormalStage and SetChampionsStage switch it separately.
    AddSprite(root, "league_name", "", 120, 30, static_cast<int>(WorldMapSortingOrder::StageNum),
              {0, -70, 0});
    AddSprite(root, "stageMode", "stage00_mode1", 40, 40, static_cast<int>(WorldMapSortingOrder::StageMode),
              {0, 13.5f, 0});
    AddSprite(root, "stageModeMe", "", 48, 48, static_cast<int>(WorldMapSortingOrder::StageMode),
              {0, 10.5f, 0})
        ->gameObject()
        ->SetActive(false);
    AddSprite(root, "stageModeMeBg", "", 64, 64, static_cast<int>(WorldMapSortingOrder::StageBody),
              {0, 10.5f, 0})
        ->gameObject()
        ->SetActive(false);
    AddSprite(root, "imgStar", "", 90, 36, static_cast<int>(WorldMapSortingOrder::StageStar), {0, 50, 0})
        ->gameObject()
        ->SetActive(false);
    GameObject* number = StageNumber::Build(root, static_cast<int>(WorldMapSortingOrder::StageNum));
    number->SetLocalPosition({0, -22, 0});
    GameObject* box = GameObject::Create("rewardBox", root);
    box->SetActive(false);
    auto* boxSprite = AddSprite(box, "imgRewardBox", "lobby_giftbox_1", 90, 90,
                                static_cast<int>(WorldMapSortingOrder::StageBody));
    // AddSprite put the box on the stage atlas, but its pictures come from the common one.
    boxSprite->atlas = WorldMapSetting::commonSpriteAssetName;
    root->AddComponent<eui::BoxCollider>();
    // Each look's press animation: "select" once on its trigger, then back to rest.
    const auto controller = SelectController();
    for (GameObject* look : {normal, league})
        look->AddComponent<engine::anim::Animator>()->SetController(controller);
    // Added last, after the children whose paths Awake looks up.
    root->AddComponent<Stage>();
    return root;
}

void Stage::Awake() {
    GameObject* root = gameObject();
    imgBody = Ref<eui::Sprite>(root->GetComponent<eui::Sprite>());
    imgStar = SpriteAt(root, "imgStar");
    imgStageMode = SpriteAt(root, "stageMode");
    imgStageModeMe = SpriteAt(root, "stageModeMe");
    imgStageModeMeBg = SpriteAt(root, "stageModeMeBg");
    imgRewardBox = SpriteAt(root, "rewardBox/imgRewardBox");
    stageNumber = Ref<GameObject>(root->Find("stageNumber"));
    rewardBox = Ref<GameObject>(root->Find("rewardBox"));
    openEffectBody = Ref<GameObject>(root->Find("body"));
    m_body = openEffectBody;
    m_league = Ref<GameObject>(root->Find("league"));
    leagueLock = Ref<GameObject>(root->Find("league/league_lock"));
    league_stageNumber = Ref<GameObject>(root->Find("league/stageNumber"));
    m_league_name = SpriteAt(root, "league_name");
    // The marker is a child of the node, so its scale multiplies with the node's. With a normal
    // scale of 0.8 and a centre scale of 1.0, for example, this gives 1.25, and 0.8 x 1.25 = 1.0:
    // the marker keeps its full size on a node shrunk at rest.
    profileNormalScale = Vector3::One() * (centerScale.x / normalScale.x);
    // The press animations wait, disabled, for the first press.
    anim = Ref<engine::anim::Animator>(m_body ? m_body->GetComponent<engine::anim::Animator>() : nullptr);
    animLeagueStage =
        Ref<engine::anim::Animator>(m_league ? m_league->GetComponent<engine::anim::Animator>() : nullptr);
    for (engine::anim::Animator* animator : {anim.get(), animLeagueStage.get()})
        if (animator) animator->SetEnabled(false);
}

void Stage::OnEnable() {
    SetScale();
    // The flag still being set means StarRoutine did not reach its end before the node was
    // switched off. It has to be cleared before SetStar, which returns at once while it is set;
    // the recorded stars are then shown without the effect.
    if (_isStarEvent) {
        DestroyHeld(_effectStar);
        _isStarEvent = false;
        SetStar(GetStarNum(), false);
    }
    // A node taken back for another stage leaves the gate's download button behind.
    if (_btnAssetBundle && !WantsBtnAssetBundle()) DestroyHeld(_btnAssetBundle);
}

// The download button sits beside the node under the same parent, so destroying the node would not
// take it along.
void Stage::OnDestroy() {
    DestroyHeld(_btnAssetBundle);
}

const WorldMapSetting* Stage::Setting() const {
    WorldMapScroll* map = WorldMapScroll::instance();
    return map ? map->WorldMapSetting() : nullptr;
}

// Dividing by the map's scale turns the world position into the map's own units, the ones
// kCentreBand is compared with. Without a map the scale counts as 1.
float Stage::WorldX() const {
    WorldMapScroll* map = WorldMapScroll::instance();
    const float scale = map ? map->GetWorldToLocalScale() : 1.0f;
    return gameObject()->position().x / scale;
}

// ---- Binding ----

void Stage::SetData(int stageIndex, bool eventStage, bool championsLeague) {
    _bEventStage = eventStage;
    // A league binding skips this so that a node already showing the league keeps its light
    // running instead of restarting it. SetChampionsStage itself drops an effect left over from a
    // normal stage.
    if (!championsLeague) SetDisableEffectOne();
    DestroyHeld(_effectRewardBox);
    if (championsLeague)
        SetChampionsStage();
    else
        SetNormalStage(stageIndex);
}

// Looks are tried in a fixed order: a place past the stage list ends early, a waiting reward box
// beats everything else, then a stage with stars or the head stage is open, and the rest are
// locked. A head stage with no stars yet is therefore open, while the one after it is locked.
void Stage::SetNormalStage(int index) {
    if (m_body) m_body->SetActive(true);
    if (m_league) m_league->SetActive(false);
    if (m_league_name) m_league_name->gameObject()->SetActive(false);
    if (!LocalData::successStageEvent) DestoryStageProfile(true);
    // SetRewardBox disables the body sprite, so the box look is undone before a new one is chosen;
    // otherwise a node that last held a box would have no body.
    OffRewardBox();
    StageDataManager* stages = StageDataManager::GetInstance();
    stageData = stages->GetStageData(index);
    _placeholder = stageData == nullptr;
    if (_placeholder) {
        // A place past the stage list: locked, no star, its own place's number, no taps.
        const int last = std::max(0, stages->GetStageCount() - 1);
        // The number lookup is clamped to the list: with 100 stages, index 104 borrows the stage
        // number at index 99, while the digits drawn below show 105. The max above keeps the
        // clamp's bounds in order when the list is empty. The node owns this data, and stageData
        // only points into it.
        _placeholderData =
            std::make_unique<StageData>(index, stages->GetStageNumByStageIndex(std::clamp(index, 0, last)));
        stageData = _placeholderData.get();
        ShowBtnAssetBundleLoad();
        _stageProcess = nullptr;
        // Dropped first because SetStar ignores calls during a star event, and the star of the
        // previous stage would stay visible.
        _isStarEvent = false;
        SetStar(0, false);
        DisableStage();
        SetNumber(index + 1, false);
        SetScale();
        return;
    }
    SetRotation();
    ShowBtnAssetBundleLoad();
    _stageProcess = LocalData::stageProcessData
                        ? LocalData::stageProcessData->GetStageProcess(stageData->stageNum)
                        : nullptr;
    const int stars = _stageProcess ? _stageProcess->star : 0;
    SetStar(stars, false);
    const int head = HeadStage();
    const bool isHead = stageData->stageNum == head;
    if (IsRewardBox()) {
        SetRewardBox();
    } else if (stars > 0 || isHead) {
        SetNumber(index + 1, true);
        // A player attending the league gets the plain open look on the head stage, without the
        // highlighted mode icon or the opening effects.
        const bool inLeague = LocalData::championsData && LocalData::championsData->IsAttendChampionsLeague();
        if (isHead && !inLeague) {
            SetEnableModeMeStage();
            LoadOpenStageEffect();
        } else {
            // chapterNum counts from 1 and the settings from 0, so chapter 3 reads entry 2.
            // Without settings, icon 0 is used.
            if (imgBody)
                imgBody->spriteName = WorldMapUtil::GetStageIconBodySpriteName(
                    Setting() ? Setting()->GetStageIconId(stageData->chapterNum() - 1) : 0, false);
            if (imgStageMode) {
                imgStageMode->gameObject()->SetActive(true);
                imgStageMode->spriteName = WorldMapUtil::GetStageIconModeSpriteName(
                    Setting() ? Setting()->GetStageIconId(stageData->chapterNum() - 1) : 0,
                    stageData->eGameMode);
            }
            if (imgStageModeMe) imgStageModeMe->gameObject()->SetActive(false);
            if (imgStageModeMeBg) imgStageModeMeBg->gameObject()->SetActive(false);
        }
        EnableStage();
    } else {
        SetNumber(index + 1, false);
        DisableStage();
    }
    // The head stage keeps its marker for a pending sequence to move.
    if (!IsRewardBox() && !(isHead && LocalData::successStageEvent)) SetProfile();
    SetScale();
}

void Stage::SetChampionsStage() {
    // Must run while stageData still describes the previous binding: that is how an opening effect
    // from a normal stage is told apart from a league light, since both are held in the same
    // field.
    if (_effectOpenStageOne && !(stageData && stageData->isChampionLeagueStage)) SetDisableEffectOne();
    DestoryStageProfile(true);
    // The league has no entry in the stage list, so the node makes its own data with -1 for both
    // numbers and marks it as league. Replacing the unique_ptr frees the data of an earlier
    // binding, to which stageData may still point, so stageData is set again right after.
    _placeholderData = std::make_unique<StageData>(-1, -1);
    _placeholderData->isChampionLeagueStage = true;
    stageData = _placeholderData.get();
    _placeholder = false;
    if (m_body) m_body->SetActive(false);
    if (stageNumber) stageNumber->SetActive(false);
    if (league_stageNumber) league_stageNumber->SetActive(false);
    if (leagueLock) leagueLock->SetActive(false);
    if (m_league) m_league->SetActive(true);
    // The league's title in the player's language.
    if (eui::Sprite* title = m_league_name.get()) {
        title->gameObject()->SetActive(true);
        title->atlas = WorldMapSetting::stageSpriteAssetName;
        const LanguageManager* languages = LanguageManager::PeekInstance();
        title->spriteName = languages ? languages->GetChampionsLeagueName() : std::string();
    }
    SetProfile();
    const ChampionsLeagueData* league = LocalData::championsData.get();
    if (league && league->IsAttendChampionsLeague()) {
        // The league's own head stage, in the league's digit shape on the last chapter's style.
        if (GameObject* digits = league_stageNumber.get()) {
            digits->SetActive(true);
            WorldMapScroll* map = WorldMapScroll::instance();
            const int chapters = map ? map->GetChapterCount() : 1;
            // The last chapter's index is the count less one, so 12 chapters give 11; the max
            // keeps a map with no chapters at 0.
            if (StageNumber* display = digits->GetComponent<StageNumber>())
                display->SetNumber(std::max(chapters - 1, 0), true, league->ChampionsLeagueHeadStage(), true);
        }
    } else if (leagueLock) {
        // The lock is more than a picture: OnClickStage turns down taps on the league node while
        // it is active.
        leagueLock->SetActive(true);
    }
    // A light that survived the check at the top is kept, so binding the league again doesn't
    // stack a second one.
    if (!_effectOpenStageOne && m_league) {
        GameObject* light = PlayNodeEffect(EffectType::fx_champions_league_light, m_league.get(), 24, false);
        _effectOpenStageOne = Ref<GameObject>(light);
        // The light's parts (not its own object) draw on the league light's object layer.
        if (light)
            for (const auto& child : light->children())
                engine::SetLayerRecursively(child.get(), kLeagueLightLayer);
    }
}

// Tells whether this place should carry the download button. ShowBtnAssetBundleLoad asks before
// making one, and OnEnable asks again to remove one that no longer fits the bound stage.
bool Stage::WantsBtnAssetBundle() const {
    if (!stageData || !engine::World::CurrentOrNull()) return false;
    const NetworkConnector* network = NetworkConnector::PeekInstance();
    if (network && network->isConnectReviewServer()) return false;
    const PatchSystemManager* patches = PatchSystemManager::GetInstance();
    return patches->CheckNexhChapterDownload_StageSequence(stageData) && !patches->IsAllStageDownload() &&
           patches->CheckNextChapterDownload_HeadStage();
}

void Stage::ShowBtnAssetBundleLoad() {
    if (!WantsBtnAssetBundle()) return;
    // One button a node: beside it, under the same parent, upright at scale 1.
    DestroyHeld(_btnAssetBundle);
    GameObject* parent = gameObject()->parent();
    GameObject* button = nullptr;
    // The prefab from the resource loader is preferred. If there is no loader, or it returns
    // nothing, the button is built from its code template, which must be registered first.
    if (ResourceLoaderManager* loader = ResourceLoaderManager::PeekInstance())
        button = loader->LoadPrefabObject(BtnAssetBundleStage::kTemplateName, parent);
    if (!button) {
        ContentTemplates::Register();
        button = ObjectTemplates::Build(BtnAssetBundleStage::kTemplateName, parent);
    }
    if (!button) return;
    button->SetActive(true);
    button->SetPosition(gameObject()->position());
    button->SetLocalScale(Vector3::One());
    // With w at 1, a z of -0.018 is a turn of about 2 x -0.018 radians, or -2 degrees. It is set
    // as the button's own rotation, so the node's tilt along the arc isn't copied.
    button->SetRotation(engine::Quaternion{0.0f, 0.0f, -0.018f, 1.0f});
    button->SetLayer(gameObject()->layer());
    _btnAssetBundle = Ref<GameObject>(button);
    engine::Trace::Event("node.downloadButton", {{"stageIndex", stageData->stageSequence}});
}

// Tilts the node to follow the arc of the map. The pivot comes from the chapter's stage layout and
// falls back to the default when the chapter or the layout is missing.
void Stage::SetRotation() {
    WorldMapScroll* map = WorldMapScroll::instance();
    const WorldMapSetting* setting = Setting();
    if (!map || !stageData || !setting) return;
    float pivotX = WorldMapSetting::DefaultStagesPivotX;
    if (const ChapterData* chapter = setting->GetChapterData(stageData->chapterNum() - 1))
        if (const StagesData* layout = setting->GetStagesData(chapter->stageTypeId)) pivotX = layout->pivotX;
    const Vector3 local = gameObject()->localPosition();
    // The offsets are measured from the arc's centre, which lies the radius below the local
    // origin. With a pivot of 0 and a radius of 1000, a node at (100, 20) passes 100 and 1020.
    const float angle = WorldMapScroll::CalcDistanceToAngle(pivotX + local.x, local.y + setting->radius);
    gameObject()->SetLocalEulerZ(-angle);
}

// Callers pass index + 1, so the first stage reads 1; negative numbers are shown as 0. The digits
// are switched on here because the league and reward box looks hide them.
void Stage::SetNumber(int number, bool enable) {
    GameObject* digits = stageNumber.get();
    if (!digits) return;
    digits->SetActive(true);
    const int chapter = stageData ? stageData->chapterNum() - 1 : 0;
    if (StageNumber* display = digits->GetComponent<StageNumber>())
        display->SetNumber(chapter, enable, std::max(number, 0), false);
}

// ---- Looks ----

void Stage::SetStar(int starNum, bool moveEvent) {
    // Calls made during a star event are ignored, so a refresh can't reveal the star before its
    // effect does. After that, 0 hides the star, 1 to 3 pick a sprite, and other counts change
    // nothing. moveEvent matters only at 0 stars, where it chooses the mode icon's position.
    if (_isStarEvent) return;
    if (starNum == 0) {
        if (imgStar) imgStar->gameObject()->SetActive(false);
        if (imgStageMode)
            imgStageMode->gameObject()->SetLocalPosition(moveEvent ? disableModePos : enableModePos);
        return;
    }
    if (starNum < 1 || starNum > 3) return;
    const WorldMapSetting* setting = Setting();
    if (imgStar) {
        imgStar->gameObject()->SetActive(true);
        imgStar->atlas = WorldMapSetting::commonSpriteAssetName;
        if (setting)
            imgStar->spriteName = starNum == 1   ? setting->star1SpriteName
                                  : starNum == 2 ? setting->star2SpriteName
                                                 : setting->star3SpriteName;
    }
    if (imgStageMode) imgStageMode->gameObject()->SetLocalPosition(enableModePos);
}

// Looks the record up afresh instead of using the one kept at binding. An unbound node, a place
// past the list and a stage without a record all count as 0 stars.
int Stage::GetStarNum() const {
    if (!stageData || _placeholder || !LocalData::stageProcessData) return 0;
    const StageProcess* process = LocalData::stageProcessData->GetStageProcess(stageData->stageNum);
    return process ? process->star : 0;
}

GameObject* Stage::PlayStarGainEffect(engine::Component* owner, GameObject* parent, int order, int starNum) {
    GameObject* effect = nullptr;
    switch (starNum) {
        case 1:
            effect = PlayNodeEffect(EffectType::lobby_stage_star_01, parent, order, false);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_lobby_star_stamp1, 0.0f);
            break;
        case 2:
            effect = PlayNodeEffect(EffectType::lobby_stage_star_02, parent, order, false);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_lobby_star_stamp2);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_lobby_star_stamp1, 0.0f);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_lobby_star_stamp2, 0.3f);
            break;
        case 3:
            effect = PlayNodeEffect(EffectType::lobby_stage_star_03, parent, order, false);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_lobby_star_stamp1, 0.0f);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_lobby_star_stamp2, 0.3f);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_lobby_star_stamp3, 0.55f);
            break;
        default:
            return nullptr;
    }
    // The timer runs on the owner, so a caller that passes none has to destroy the returned effect
    // itself. The lambda holds a Ref and tests it because OnEnable may already have destroyed the
    // effect.
    if (effect && owner) {
        const float life = starNum == 1 ? 0.4f : starNum == 2 ? 0.7f : 1.0f;
        Ref<GameObject> held(effect);
        owner->Invoke(life, [held] {
            if (GameObject* object = held.get()) engine::Destroy(object);
        });
    }
    return effect;
}

// Each wait is shorter than the effect's life, so the star sprite appears while the effect still
// plays: for 3 stars at 0.45 s of 1.0 s. Other counts give 0, which makes StarRoutine skip the
// wait.
float Stage::StarGainWait(int starNum) {
    return starNum == 1 ? 0.35f : starNum == 2 ? 0.4f : starNum == 3 ? 0.45f : 0.0f;
}

void Stage::PlayStarEffect(int starNum) {
    GameObject* parent = imgStar ? imgStar->gameObject() : gameObject();
    // One above the star sprite, so the effect draws over the star it reveals.
    const int order = static_cast<int>(WorldMapSortingOrder::StageStar) + 1;
    _effectStar = Ref<GameObject>(PlayStarGainEffect(this, parent, order, starNum));
    if (gameObject()->activeInHierarchy()) StartCoroutine(StarRoutine(starNum));
}

engine::Routine Stage::StarRoutine(int starNum) {
    _isStarEvent = true;
    const float wait = StarGainWait(starNum);
    if (wait > 0.0f) co_await engine::WaitSeconds(wait);
    // Cleared before the SetStar below, which would otherwise return without showing the star. The
    // count is read again after the wait, so the sprite shows what is recorded by then.
    _isStarEvent = false;
    engine::Trace::Event("node.star", {{"stage", stageNum()}, {"stars", GetStarNum()}});
    SetStar(GetStarNum(), false);
}

void Stage::EnableStage() {
    if (imgBody) imgBody->SetEnabled(true);
}

void Stage::DisableStage() {
    if (IsRewardBox()) return;
    if (imgBody) imgBody->spriteName = WorldMapSetting::stage_disableSprietName;
    if (imgStageModeMe) imgStageModeMe->gameObject()->SetActive(false);
    if (imgStageModeMeBg) imgStageModeMeBg->gameObject()->SetActive(false);
    if (imgStageMode) {
        imgStageMode->gameObject()->SetActive(true);
        const GameMode mode = stageData ? stageData->eGameMode : GameMode::GAMEMODE_NORMAL;
        // The sprite names count modes from 1, so a mode with the value 0 uses stage00_mode1.
        imgStageMode->spriteName = "stage00_mode" + std::to_string(static_cast<int>(mode) + 1);
        imgStageMode->gameObject()->SetLocalPosition(disableModePos);
    }
    if (!isLeague()) SetDisableEffectOne();
    // Goes back to the resting scale even near the centre; SetNormalStage calls SetScale
    // afterwards to restore the size that fits the node's position.
    gameObject()->SetLocalScale(normalScale);
}

void Stage::SetEnableModeMeStage() {
    const WorldMapSetting* setting = Setting();
    const int icon = setting && stageData ? setting->GetStageIconId(stageData->chapterNum() - 1) : 0;
    const GameMode mode = stageData ? stageData->eGameMode : GameMode::GAMEMODE_NORMAL;
    if (imgBody) imgBody->spriteName = WorldMapUtil::GetStageIconBodySpriteName(icon, true);
    if (imgStageMode) imgStageMode->gameObject()->SetActive(false);
    if (imgStageModeMe) {
        imgStageModeMe->gameObject()->SetActive(true);
        imgStageModeMe->spriteName = WorldMapUtil::GetStageIconModeMeSpriteName(mode);
    }
    if (imgStageModeMeBg) {
        imgStageModeMeBg->gameObject()->SetActive(true);
        imgStageModeMeBg->spriteName = WorldMapUtil::GetStageIconModeMeBgSpriteName(mode);
        imgStageModeMeBg->SetAlpha(1.0f);
    }
}

// The plain mode icon is switched on underneath first, so it is uncovered as the highlighted icon
// and its background fade away.
void Stage::FadeOutModeMeStage(float duration) {
    if (imgStageMode) imgStageMode->gameObject()->SetActive(true);
    if (imgStageModeMe) imgStageModeMe->gameObject()->SetActive(true);
    if (imgStageModeMeBg) imgStageModeMeBg->gameObject()->SetActive(true);
    if (gameObject()->activeInHierarchy()) StartCoroutine(FadeRoutine(duration));
}

// Fades linearly with elapsed time: for a duration of 0.5 s, alpha is 0.6 after 0.2 s. A duration
// of 0 skips the loop, so there is no division by zero and the icons are hidden at once.
engine::Routine Stage::FadeRoutine(float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float alpha = 1.0f - elapsed / duration;
        if (imgStageModeMe) imgStageModeMe->SetAlpha(alpha);
        if (imgStageModeMeBg) imgStageModeMeBg->SetAlpha(alpha);
        co_await engine::WaitFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (imgStageMode) imgStageMode->SetAlpha(1.0f);
    for (auto* sprite : {imgStageModeMe.get(), imgStageModeMeBg.get()})
        if (sprite) {
            // Alpha returns to 1 before the object is hidden, so the next head stage to use these
            // sprites starts fully visible.
            sprite->SetAlpha(1.0f);
            sprite->gameObject()->SetActive(false);
        }
}

// The shared setting decides how much plays. ALL_EFFECT starts both effects and renews the second;
// ONE_EFFECT only makes sure the second one is there; NONE starts nothing. Each call then leaves
// the setting at ONE_EFFECT, so the first effect plays once per request and not at each binding of
// the head stage.
void Stage::LoadOpenStageEffect() {
    GameObject* parent = openEffectBody ? openEffectBody.get() : gameObject();
    const int order = static_cast<int>(WorldMapSortingOrder::StageMode);
    switch (LocalData::_stage_effect) {
        case StageEffectType::ALL_EFFECT:
            _effectOpenStageOne =
                Ref<GameObject>(PlayNodeEffect(EffectType::open_stage_01, parent, order, false));
            DestroyHeld(_effectOpenStageTwo);
            _effectOpenStageTwo =
                Ref<GameObject>(PlayNodeEffect(EffectType::open_stage_02, parent, order, false));
            break;
        case StageEffectType::ONE_EFFECT:
            if (!_effectOpenStageTwo)
                _effectOpenStageTwo =
                    Ref<GameObject>(PlayNodeEffect(EffectType::open_stage_02, parent, order, false));
            break;
        case StageEffectType::NONE:
            break;
    }
    LocalData::_stage_effect = StageEffectType::ONE_EFFECT;
}

void Stage::SetDisableEffectOne() {
    DestroyHeld(_effectOpenStageOne);
}

bool Stage::IsRewardBox() const {
    if (_rewarded || !rewardBox || !stageData || _placeholder || isLeague()) return false;
    return LocalData::stageClearRewardData &&
           LocalData::stageClearRewardData->IsRewardBox(stageData->stageSequence);
}

void Stage::SetRewardBox() {
    if (!rewardBox || !stageData) return;
    // Only the sprite component is disabled. It sits on the node's root object, so deactivating
    // that object would hide the reward box too.
    if (imgBody) imgBody->SetEnabled(false);
    if (imgStageMode) imgStageMode->gameObject()->SetActive(false);
    if (imgStageModeMe) imgStageModeMe->gameObject()->SetActive(false);
    if (imgStageModeMeBg) imgStageModeMeBg->gameObject()->SetActive(false);
    if (stageNumber) stageNumber->SetActive(false);
    rewardBox->SetActive(true);
    if (imgRewardBox)
        imgRewardBox->spriteName = StageClearRewardData::GetBoxName(
            LocalData::stageClearRewardData->GetBoxNumber(stageData->stageSequence));
    const AppManager* app = AppManager::PeekInstance();
    // The glow is left out on low quality devices. If there is no app manager to ask, it is
    // played.
    if (!(app && app->IsLowQualityDevice()) && imgRewardBox)
        _effectRewardBox = Ref<GameObject>(PlayNodeEffect(
            EffectType::fx_stage_box_glow, imgRewardBox->gameObject(), imgRewardBox->depth + 2, false));
}

void Stage::OffRewardBox() {
    if (rewardBox) rewardBox->SetActive(false);
    if (imgBody) imgBody->SetEnabled(true);
}

// ---- Scale ----

void Stage::ChangeScale(float t) {
    // t runs from 0 at rest to 1 at the centre. The marker starts from its own enlarged resting
    // scale, which makes up for the smaller node it hangs on.
    gameObject()->SetLocalScale(Vector3::Lerp(normalScale, centerScale, t));
    if (StageProfile* profile = _stageProfile.get())
        profile->SetScale(Vector3::Lerp(profileNormalScale, centerScale, t));
}

void Stage::SetScale() {
    if (!stageData) {
        gameObject()->SetLocalScale(normalScale);
        return;
    }
    // A node halfway out of the centre band gets t = 0.5. From the band's edge outwards the clamp
    // holds it at 0, the resting scale.
    ChangeScale(std::clamp(1.0f - std::fabs(WorldX()) / kCentreBand, 0.0f, 1.0f));
}

// absX is the distance from the centre and must not be negative. Outside the band the resting
// scales are written directly, so a node that leaves it in one fast step doesn't keep a scale in
// between.
void Stage::ScaleUpdate(float absX) {
    if (!stageData) return;
    if (absX < kCentreBand) {
        ChangeScale(std::clamp(1.0f - absX / kCentreBand, 0.0f, 1.0f));
    } else {
        gameObject()->SetLocalScale(normalScale);
        if (StageProfile* profile = _stageProfile.get()) profile->SetScale(profileNormalScale);
    }
    // The flag lets the tick sound play once on entering the band. It is cleared only when the
    // node leaves, so resting at the centre stays silent.
    if (absX < kTickBand && !playedMoveSound) {
        if (WorldMapScroll* map = WorldMapScroll::instance()) map->PlayMoveScrollSound();
        playedMoveSound = true;
    } else if (absX >= kTickBand) {
        playedMoveSound = false;
    }
}

// With false, the node only lets go of the marker and the object lives on, for instance when
// another node has taken it over.
void Stage::DestoryStageProfile(bool destroyObject) {
    if (destroyObject)
        if (StageProfile* marker = _stageProfile.get()) engine::DestroyImmediate(marker->gameObject());
    _stageProfile = nullptr;
}

// Decides whose marker stands here. The player's own is on the head stage until the player attends
// an open league, then on the league node. Other stages show the first friend listed for that
// stage number, and the league node shows a league friend while the player isn't attending. If
// nobody fits, no marker is made.
void Stage::SetProfile() {
    if (!stageData || !LocalData::friendsData) return;
    const FriendsData& friends = *LocalData::friendsData;
    const ChampionsLeagueData* league = LocalData::championsData.get();
    const bool open = league && league->IsOpenChampionsLeague();
    const bool attends = open && league->IsAttendChampionsLeague();
    const int number = stageData->stageNum;
    std::optional<FriendInfo> info;
    const auto friendRule = [&] {
        const std::vector<std::string>* ids = friends.GetFriendHeadStage(number);
        if (!ids || ids->empty()) return;
        if (const FriendInfo* found = friends.FindFriendInfo(ids->front())) info = *found;
    };
    if (!open) {
        if (number == HeadStage())
            info = friends.GetFriendInfoFromPlayerData();
        else
            friendRule();
    } else if (!attends) {
        if (number == HeadStage() && !isLeague()) {
            info = friends.GetFriendInfoFromPlayerData();
        } else if (isLeague()) {
            const std::string id = friends.GetLeagueFriendHeadStage();
            if (!id.empty())
                if (const FriendInfo* found = friends.GetFriendInfo(id)) info = *found;
        } else {
            friendRule();
        }
    } else if (isLeague()) {
        info = friends.GetFriendInfoFromPlayerData();
    } else {
        friendRule();
    }
    // A marker already on the node stays, so repeated calls don't rebuild it.
    if (!info || _stageProfile) return;
    LoadProfile(*info);
    // Gives the new marker the scale that fits the node's present distance from the centre.
    SetScale();
}

// Takes over an existing marker, destroying a different one held before; null just removes the
// present one. A node that held this marker earlier must drop its reference with
// DestoryStageProfile(false), or its next binding may destroy the marker here.
void Stage::SetProfile(StageProfile* marker) {
    if (marker != _stageProfile.get()) DestoryStageProfile(true);
    _stageProfile = Ref<StageProfile>(marker);
    if (!marker) return;
    marker->gameObject()->SetParent(gameObject(), true);
    if (isLeague()) marker->gameObject()->SetLocalPosition(kLeagueMarkerPos);
}

StageProfile* Stage::LoadProfile(const FriendInfo& info) {
    DestoryStageProfile(true);
    StageProfile* marker = StageProfile::Create(gameObject());
    if (!marker) return nullptr;
    marker->SetData(this, info);
    if (isLeague()) marker->gameObject()->SetLocalPosition(kLeagueMarkerPos);
    _stageProfile = Ref<StageProfile>(marker);
    return marker;
}

// ---- Taps ----

void Stage::OnClickStageAnimation() {
    engine::Trace::Event("node.press", {{"stage", stageNum()}});
    engine::anim::Animator* animator = isLeague() ? animLeagueStage.get() : anim.get();
    if (!animator) return;
    // Awake left the animators disabled, so the first press has to enable one before its trigger
    // is set.
    animator->SetEnabled(true);
    animator->SetTrigger(kSelectTrigger);
}

void Stage::OnClickStage() {
    // Stage numbers up to the head are open: with the head at 42, stage 42 opens and 43 doesn't.
    const bool isOpen = stageData && stageData->stageNum <= HeadStage();
    UIManager* views = UIManager::GetInstance();
    const UI_VIEW top = views->GetTopViewType();
    if ((top != UI_VIEW::LobbyScene && top != UI_VIEW::EventLobbyScene) || views->IsLoadingProgress()) return;
    // The league node opens the league's next play.
    if (isLeague()) {
        // The lock is tested first, so a locked league never asks for its popup. If the popup
        // doesn't open, the tap ends here, before the lobby is hidden and the animations are
        // paused.
        if ((leagueLock && leagueLock->activeSelf()) || !LobbyScene::OpenLeagueStartPopup()) return;
        SoundManager::PlayEffectSound(EffectSound::sound_ui_chamstab);
    } else {
        // A place past the list borrows the last stage's number, which can be at or below the
        // head, so isOpen alone would let its tap through.
        if (!isOpen || _placeholder) return;
        SoundManager::PlayEffectSound(EffectSound::sound_ui_stagetab);
        LobbyScene::OpenStartPopup(stageData->stageNum, false);
    }
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->HideUI();
    if (WorldMapScroll* map = WorldMapScroll::instance()) map->PauseSpineAnimations();
    if (UIDimmedArea* dimmed = views->GetDimmedArea())
        dimmed->OnFade(0.0f, isLeague() ? kLeagueStartPopupBackdrop : kStartPopupBackdrop, 0.3f);
}
