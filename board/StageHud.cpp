/*
 * Passes the stage controller's requests on to the HUD, the tutorial popup, the view manager, the
 * label pool and the stage controller's own result reporter. The functions keep no state: each
 * looks up its target at the call, through the HUD pointer it is given or through a singleton.
 * Calls that return a value pick the answer for a missing target so that the caller can carry on,
 * which is why those answers differ from function to function.
 */
#include "board/StageHud.h"

#include "board/IngameMidNode.h"
#include "board/StageManager.h"
#include "board/StageResultReport.h"
#include "core/GameObjectPool.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "fx/EffectSound.h"
#include "fx/GainScoreLabel.h"
#include "fx/SoundManager.h"
#include "ingame_ui/DirectingGetOrange.h"
#include "ingame_ui/IngameDepthManager.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "missions/BossMissionNode.h"
#include "ui/UIManager.h"

namespace StageHud {

engine::Ref<IngameFrontNode> Link(IngameFrontNode* hud) {
    return engine::Ref<IngameFrontNode>(hud);
}
void InitIngameFront(IngameFrontNode* hud) {
    if (hud) hud->InitIngameFront();
}
void ShowMissionIcon(IngameFrontNode* hud) {
    if (hud) hud->ShowMissionIcon();
}
void StartEnterAnimation(IngameFrontNode* hud) {
    if (hud) hud->StartEnterAnimation();
}
void StartCatIntro(IngameFrontNode* hud) {
    if (hud) hud->StartCatIntro();
}
bool IsCatIntroFinished(IngameFrontNode* hud) {
    // A missing HUD counts as finished, because a caller that waits for the intro would otherwise
    // wait forever.
    return !hud || hud->IsCatIntroFinished();
}
void StartLimitDirection(IngameFrontNode* hud) {
    // Two links can be absent here, the HUD and its limit node; the conditional folds both into
    // one null test.
    if (IngameFrontLimitNode* limit = hud ? hud->limitNode() : nullptr) limit->StartDirection();
}
void ResumeCompnents(IngameFrontNode* hud) {
    if (hud) hud->ResumeCompnents();
}
bool OpenTutorialPopup(IngameFrontNode* hud, const TutorialData* tutorial) {
    return hud && hud->OpenTutorialPopup(tutorial);
}

bool IsTutorialClickActivate() {
    // The popup is found through its own static lookup and not through a HUD, so these tutorial
    // calls take no HUD argument.
    IngameTutorialPopup* popup = IngameTutorialPopup::GetShowing();
    return popup && popup->IsTutorialClickActivate();
}

void TutorialHighlightCandyRemove() {
    if (IngameTutorialPopup* popup = IngameTutorialPopup::GetShowing()) popup->TutorialHighlightCandyRemove();
}

void TutorialStartDisplay() {
    if (IngameTutorialPopup* popup = IngameTutorialPopup::GetShowing()) popup->StartDisplay();
}
bool StartItem(IngameFrontNode* hud, int index, StartItemType item, CandyType candyType) {
    return hud && hud->StartItem(index, item, candyType);
}
bool OpenPopupReservedFinish(IngameFrontNode* hud, ReservedFinishType type) {
    if (!hud) return false;
    hud->OpenPopupReservedFinish(type);
    // True means that the HUD was handed the request, not that the popup has finished.
    return true;
}
bool OpenMissionFailActing(IngameFrontNode* hud, ReservedFinishType type) {
    if (!hud) return false;
    hud->OpenMissionFailActing(type);
    return true;
}
void StartCatHappy(IngameFrontNode* hud, bool isFinishStage) {
    if (hud) hud->StartCatHappy(isFinishStage);
}
BossMissionNode* GetBossMissionNode(IngameFrontNode* hud) {
    // The boss queries below go through this lookup, so a missing HUD and a HUD without a boss
    // node both end as null and answer false.
    return hud ? hud->GetBossMissionNode() : nullptr;
}
bool IsBossWaittingCandy(IngameFrontNode* hud) {
    const BossMissionNode* boss = GetBossMissionNode(hud);
    return boss && boss->IsBossWaittingCandy();
}
bool IsBossBasketBusy(IngameFrontNode* hud) {
    const BossMissionNode* boss = GetBossMissionNode(hud);
    return boss && boss->BasketState();
}
bool IsBossAttacking(IngameFrontNode* hud) {
    const BossMissionNode* boss = GetBossMissionNode(hud);
    if (!boss) return false;
    // The shot is a state of its own, so testing State_Attack alone would report the attack as
    // over while the shot is still running.
    return boss->bossState() == BossState::State_Attack || boss->bossState() == BossState::State_Attack_Shot;
}
void PlayEffectSound(EffectSound sound) {
    SoundManager::PlayEffectSound(sound);
}

// The label object comes from the pool, is attached to the container, switched on and only then
// given its text and position.
void ShowScoreLabel(IngameMidNode* container, int scoreType, const std::string& text, float scale,
                    float duration, const engine::Vector3& position) {
    GameObjectPool* pool = GameObjectPool::GetInstance();
    engine::GameObject* object = pool->GetObject(GainScoreLabel::kPoolKey);
    GainScoreLabel* label = object ? object->GetComponent<GainScoreLabel>() : nullptr;
    if (!label) {
        // An object without the label component goes back under the same key; otherwise the pool
        // would lose it.
        if (object) pool->ReturnObject(GainScoreLabel::kPoolKey, object);
        return;
    }
    // Without a container the object keeps the parent it has, and the label is still shown.
    if (engine::GameObject* parent = container ? container->gameObject() : nullptr)
        object->SetParent(parent, true);
    object->SetActive(true);
    label->SetScoreLabel(static_cast<GainScoreLabel::ScoreType>(scoreType), text, scale, duration, position);
}
void HideMidNode(IngameMidNode* container) {
    if (container && container->gameObject()) container->gameObject()->SetActive(false);
}

void HideView(UI_VIEW view) {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(view);
}

void ShowView(UI_VIEW view) {
    if (UIManager* views = UIManager::PeekInstance()) views->ShowPanel(view);
}

void HideDimmedArea() {
    if (UIManager* views = UIManager::PeekInstance()) views->SetDimmedAreaActive(false);
}

int LimitNodeSortingOrder() {
    const IngameDepthManager* depths = IngameDepthManager::GetInstance();
    // The depth manager and its panel may each be missing; either case gives sorting order 0.
    const engine::ui::Panel* panel = depths ? depths->limitNode() : nullptr;
    return panel ? panel->sortingOrder : 0;
}

bool TryShowView(UI_VIEW view) {
    UIManager* views = UIManager::PeekInstance();
    // Success is judged by the panel that ShowPanel returns, so a running manager that yields no
    // panel still answers false.
    return views && views->ShowPanel(view) != nullptr;
}

bool StartDirectingGetOrange() {
    UIManager* views = UIManager::PeekInstance();
    auto* show =
        views ? dynamic_cast<DirectingGetOrange*>(views->ShowPanel(UI_VIEW::DirectingGetOrange)) : nullptr;
    // One test covers three cases: no view manager, no panel, and a panel of another class, for
    // which the cast gives null.
    if (!show) return false;
    // The position is set before the show starts, so that StartDirecting begins from the origin.
    show->gameObject()->SetPosition(engine::Vector3::Zero());
    show->StartDirecting();
    return true;
}

void ShowStartPopup(int stageNumber) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    StageResultShow show;
    // With startMode set, the result reporter's popup serves as the start popup; only the stage
    // number is filled in besides it.
    show.startMode = true;
    show.stageNumber = stageNumber;
    manager->GetResultReporter()->ShowResult(show);
}

int RetryStageNumber() {
    const StageManager* manager = StageManager::PeekInstance();
    if (!manager) return 0;
    const StageDataManager* stages = StageDataManager::PeekInstance();
    // The saved value is a sequence number, not a stage number, so it has to be looked up in the
    // stage data first. When that lookup finds nothing, the number of the stage info in play is
    // returned.
    const StageData* sent = stages ? stages->GetStageData(manager->GetSavedSendSequenceNum()) : nullptr;
    return sent ? sent->stageNum : manager->GetStageInfo().GetStageNum();
}

engine::Vector3 LimitNodeWorldPos(IngameFrontNode* hud, engine::Vector3 fallback) {
    return hud ? hud->GetLimitNodeWorldPos() : fallback;
}

void PlayLimitCountEffect(IngameFrontNode* hud, bool play) {
    if (IngameFrontLimitNode* limit = hud ? hud->limitNode() : nullptr) limit->PlayEffectScoreCountLool(play);
}

}  // namespace StageHud
