/*
 * Builds one tappable stage node and keeps its look in step with the run in LocalData. Build
 * assembles the object tree by name, Awake looks the same names up again and caches them, and
 * SetData then compares the node's index with the run's current one to show stars, open the node
 * or lock it. The photo marker is created, adopted or let go through LoadProfile, SetProfile and
 * DestoryStageProfile. A tap ends in OnClickStage, which checks the live state again before it
 * opens the start popup.
 */
#include "events/EventStageNode.h"

#include <algorithm>
#include <string>

#include "core/LocalData.h"
#include "core/StageData.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "events/EventStageData.h"
#include "events/EventWorldMap.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "social/FriendsData.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/Stage.h"
#include "worldmap/StageProfile.h"

namespace eui = engine::ui;
using engine::GameObject;

namespace {

constexpr float kStartPopupBackdrop = 192.6f / 255.0f;
// Above the body (20), the lock (22) and the number (23); the star-gain effect goes one higher, at
// 25.
constexpr int kStarOrder = 24;

// A missing child or component gives an empty Ref, which is why the users of these parts test them
// first.
template <class T>
engine::Ref<T> PartOf(GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

}  // namespace

GameObject* EventStageNode::Build(GameObject* parent, int number, engine::Vector3 position) {
    const std::string name = kNamePrefix + std::to_string(number);
    eui::Button* button = popup_template::AddButton(parent, name.c_str(), position, 110, 110, nullptr);
    GameObject* node = button->gameObject();
    if (auto* sprite = node->GetComponent<eui::Sprite>()) {
        sprite->spriteName = "event_stage_body";
        sprite->depth = 20;
    }
    popup_template::AddSprite(node, "imgLock", {0.0f, 0.0f, 0.0f}, 60, 60, 22)->spriteName =
        "event_stage_lock";
    popup_template::AddLabel(node, "lblStageNum", {0.0f, 0.0f, 0.0f}, 90, 40, 30)->depth = 23;
    GameObject* starRow = GameObject::Create("stars", node);
    starRow->SetLocalPosition({0.0f, -62.0f, 0.0f});
    // (i - 2) * 34 centres the row: x is -34, 0 and 34.
    for (int i = 1; i <= 3; ++i) {
        const std::string star = "star" + std::to_string(i);
        popup_template::AddSprite(starRow, star.c_str(), {(i - 2) * 34.0f, 0.0f, 0.0f}, 30, 30, kStarOrder)
            ->spriteName = "event_stage_star";
    }
    GameObject::Create("profilePos", node)->SetLocalPosition({0.0f, 80.0f, 0.0f});
    // Added after the children, so that Awake finds them however early it runs.
    node->AddComponent<EventStageNode>();
    node->SetLocalScale({0.78f, 0.78f, 0.78f});
    return node;
}

void EventStageNode::Awake() {
    GameObject* node = gameObject();
    imgBody = engine::Ref<eui::Sprite>(node->GetComponent<eui::Sprite>());
    imgLock = PartOf<eui::Sprite>(node, "imgLock");
    lblStageNum = PartOf<eui::Label>(node, "lblStageNum");
    stars = engine::Ref<GameObject>(node->Find("stars"));
    profilePos = engine::Ref<GameObject>(node->Find("profilePos"));
    // 1.0 / 0.78 is about 1.282: a child at this scale under a node at 0.78 comes out at 1.0.
    profileNormalScale = engine::Vector3::One() * (centerScale.x / normalScale.x);
    if (auto* button = node->GetComponent<eui::Button>()) {
        const engine::Ref<EventStageNode> self(this);
        // Cleared first, so that a tap runs one handler even if Awake runs again.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (EventStageNode* stage = self.get()) stage->OnClickStage();
        });
    }
}

int EventStageNode::stageNum() const {
    return _stageData ? _stageData->stageNum : -1;
}

// With the current index at 2, nodes 0 and 1 show stars, node 2 is open and nodes 3 and 4 are
// locked. Without a run there is no stage data, so the node is locked whatever its index.
void EventStageNode::SetData(int index, bool) {
    _index = index;
    EventStageData* run = LocalData::eventStageData.get();
    _stageData = run ? run->GetStageData(index) : nullptr;
    const int current = run ? run->currentStageIndex() : 0;
    if (lblStageNum) lblStageNum->SetText(std::to_string(index + 1));
    int starNum = 0;
    if (run && _stageData && index < current)
        for (const EventStageProcess& entry : run->eventStageProcessList)
            if (entry.stageNum == _stageData->stageNum) starNum = entry.star;
    SetStar(starNum, false);
    if (_stageData && index <= current)
        EnableStage();
    else
        DisableStage();
    // Set apart from EnableStage, because the steps already cleared are unlocked too but not open.
    _open = _stageData && index == current;
    // The player's marker stands on the open node; a pending step brings it there itself.
    if (!LocalData::successStageEvent) {
        // An existing marker on the open node is kept, so binding twice does not make a second
        // one.
        if (!_open)
            DestoryStageProfile(true);
        else if (!_stageProfile && LocalData::friendsData)
            LoadProfile(LocalData::friendsData->GetFriendInfoFromPlayerData());
    }
    ChangeScale(_open ? 1.0f : 0.0f);
}

void EventStageNode::SetStar(int starNum, bool) {
    _stars = std::clamp(starNum, 0, 3);
    if (GameObject* row = stars.get()) {
        row->SetActive(_stars > 0);
        for (int i = 1; i <= 3; ++i)
            if (GameObject* star = row->Find("star" + std::to_string(i))) star->SetActive(i <= _stars);
    }
}

void EventStageNode::PlayStarEffect(int starNum) {
    const int won = std::clamp(starNum, 0, 3);
    GameObject* row = stars.get();
    // The row shows (empty) under the effect; the stars come as it stamps them.
    if (row) row->SetActive(true);
    GameObject* effect = Stage::PlayStarGainEffect(this, row ? row : gameObject(), kStarOrder + 1, won);
    engine::Trace::Event("event.map", {{"step", "star"},
                                       {"node", _index + 1},
                                       {"stars", won},
                                       {"effect", effect ? effect->name() : std::string()}});
    // On an inactive node no routine starts and the star count stays as it was.
    if (gameObject()->activeInHierarchy()) StartCoroutine(StarRoutine(won));
}

engine::Routine EventStageNode::StarRoutine(int starNum) {
    const float wait = Stage::StarGainWait(starNum);
    if (wait > 0.0f) co_await engine::WaitSeconds(wait);
    SetStar(starNum, false);
}

// Leaves the stars, the marker and the scale alone; NextStepRoutine relies on this and handles the
// marker itself.
void EventStageNode::DisableStage() {
    _locked = true;
    _open = false;
    if (imgLock) imgLock->gameObject()->SetActive(true);
    if (lblStageNum) lblStageNum->gameObject()->SetActive(false);
}

void EventStageNode::EnableStage() {
    _locked = false;
    if (imgLock) imgLock->gameObject()->SetActive(false);
    if (lblStageNum) lblStageNum->gameObject()->SetActive(true);
}

void EventStageNode::ChangeScale(float t) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    gameObject()->SetLocalScale(normalScale + (centerScale - normalScale) * k);
    if (StageProfile* marker = _stageProfile.get())
        marker->SetScale(profileNormalScale + (centerScale - profileNormalScale) * k);
}

StageProfile* EventStageNode::LoadProfile(const FriendInfo& info) {
    DestoryStageProfile(true);
    StageProfile* marker = StageProfile::Create(gameObject());
    if (!marker) return nullptr;
    // A tap on the marker is the node's.
    for (engine::ui::BoxCollider* collider :
         marker->gameObject()->GetComponentsInChildren<engine::ui::BoxCollider>(true))
        collider->SetEnabled(false);
    marker->SetData(this, info);
    _stageProfile = engine::Ref<StageProfile>(marker);
    marker->SetScale(profileNormalScale);
    return marker;
}

// With false only the reference goes and the marker lives on, which the step animation needs when
// it hands the marker to the next node.
void EventStageNode::DestoryStageProfile(bool destroyObject) {
    if (destroyObject)
        if (StageProfile* marker = _stageProfile.get()) engine::DestroyImmediate(marker->gameObject());
    _stageProfile = nullptr;
}

void EventStageNode::SetProfile(StageProfile* marker) {
    // Compared before the reference is replaced: a different old marker is destroyed, while
    // adopting the same one again keeps it.
    if (marker != _stageProfile.get()) DestoryStageProfile(true);
    _stageProfile = engine::Ref<StageProfile>(marker);
    if (marker) marker->gameObject()->SetParent(gameObject(), true);
}

void EventStageNode::OnClickStage() {
    EventStageData* run = LocalData::eventStageData.get();
    UIManager* views = UIManager::GetInstance();
    const UI_VIEW top = views->GetTopViewType();
    // Compares with the run's live index rather than _open, which is only as fresh as the last
    // SetData. The null tests stand before the uses of run and _stageData.
    if ((top != UI_VIEW::LobbyScene && top != UI_VIEW::EventLobbyScene) || views->IsLoadingProgress() ||
        !run || !_stageData || _index != run->currentStageIndex() || LocalData::InputLockLobbyEvent())
        return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_stagetab);
    run->StartGame();
    engine::Trace::Event("event.map",
                         {{"step", "click"}, {"node", _index + 1}, {"stage", _stageData->stageNum}});
    LobbyScene::OpenStartPopup(_stageData->stageNum, false);
    // ResumeSpineAnimation is the counterpart that sets the layers going again.
    if (EventWorldMap* map = EventWorldMap::instance()) map->PauseSpineAnimations();
    if (UIDimmedArea* dimmed = views->GetDimmedArea()) dimmed->OnFade(0.0f, kStartPopupBackdrop, 0.3f);
}
