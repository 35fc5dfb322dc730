/*
 * Drives the HUD's move counter through one stage at a time. BuildTemplate makes the tree, waking
 * the component binds its children, and Init then resets everything a previous stage left behind
 * and picks the number or the unlimited sign. From then on turn messages and the extra-move
 * observer both lead to CheckTrun, which compares the stage's count with the last one shown and
 * switches the warning. Grants run as a coroutine that adds moves to the stage state, not to the
 * label, so the number changes through the same path. Timers and effects are kept as handles so
 * that Init can end them.
 */
#include "ingame_ui/IngameFrontLimitNode.h"

#include <string>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ingame_ui/CatNode.h"
#include "ingame_ui/IngameFrontNode.h"

namespace {

using engine::GameObject;
using GameState = StageManager::GameState;

constexpr engine::Color kRed{1.0f, 0.25f, 0.2f, 1.0f};

// The white and the red number are both made here with the same size and place, so switching
// between them changes only the colour. Shrinking keeps a long count inside the 90 x 56 box.
engine::ui::Label* MakeNumber(GameObject* parent, const char* name, engine::Color color) {
    auto* label = GameObject::Create(name, parent)->AddComponent<engine::ui::Label>();
    label->SetDimensions(90, 56);
    label->SetFontSize(48);
    label->SetColor(color);
    label->SetOverflow(engine::ui::Label::Overflow::ShrinkContent);
    label->alignment = engine::ui::Label::Alignment::Center;
    return label;
}

// The states in which CheckTrun may switch the warning on or off. In other states it still updates
// the text.
bool WarningState(GameState state) {
    return state == GameState::Started || state == GameState::TutorialStarted ||
           state == GameState::SelectMissionItem || state == GameState::WaitForMissionItem;
}

}  // namespace

IngameFrontLimitNode* IngameFrontLimitNode::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>();
    GameObject* pos = GameObject::Create("Pos", root);
    // The caption over the count.
    auto* caption = GameObject::Create("lblMoves", pos)->AddComponent<engine::ui::Label>();
    caption->SetText("Moves");
    caption->SetDimensions(110, 26);
    caption->SetFontSize(22);
    caption->gameObject()->SetLocalPosition({0.0f, 44.0f, 0.0f});
    // The caption hangs under "Pos" and not under "Turn", so it stays visible when Init hides the
    // number for the unlimited sign.
    GameObject* turn = GameObject::Create("Turn", pos);
    GameObject* number = GameObject::Create("TurnNum", turn);
    number->AddComponent<engine::ui::Panel>();
    auto* pulse = number->AddComponent<engine::ui::TweenScale>();
    pulse->from = engine::Vector3::One();
    pulse->to = {1.25f, 1.25f, 1.0f};
    pulse->duration = 0.3f;
    pulse->style = engine::ui::TweenStyle::Once;
    // Both tweens start switched off. This one runs once per StartDirection, while the warning
    // tween below goes back and forth until it is disabled.
    pulse->SetEnabled(false);
    MakeNumber(number, "lblTurnNum", engine::Color::White());
    engine::ui::Label* red = MakeNumber(number, "lblTurnNumRed", kRed);
    auto* warning = red->gameObject()->AddComponent<engine::ui::TweenScale>();
    warning->from = engine::Vector3::One();
    warning->to = {1.2f, 1.2f, 1.0f};
    warning->duration = 0.4f;
    warning->style = engine::ui::TweenStyle::PingPong;
    warning->SetEnabled(false);
    red->gameObject()->SetActive(false);
    GameObject* unlimited = GameObject::Create("UnLimit", pos);
    unlimited->AddComponent<engine::ui::Panel>();
    auto* sign = GameObject::Create("Sprite", unlimited)->AddComponent<engine::ui::Sprite>();
    sign->atlas = "ingame_ui";
    sign->spriteName = "ui_infinite";
    sign->SetDimensions(84, 48);
    unlimited->SetActive(false);
    GameObject::Create("EffectPos", pos);
    // The component goes on last because its Awake looks the children up by path; added earlier,
    // it would find none of them and its references would stay empty.
    return root->AddComponent<IngameFrontLimitNode>();
}

void IngameFrontLimitNode::AutoSetting() {
    GameObject* root = gameObject();
    auto label = [root](const char* path) -> engine::ui::Label* {
        GameObject* object = root->Find(path);
        return object ? object->GetComponent<engine::ui::Label>() : nullptr;
    };
    _lblLimitetrun = label("Pos/Turn/TurnNum/lblTurnNum");
    _lblLimitetrunRed = label("Pos/Turn/TurnNum/lblTurnNumRed");
    _trmUnLimit = root->Find("Pos/UnLimit");
    _trmUnLimitEffectPos = root->Find("Pos/UnLimit/Sprite");
    _trmLimit = root->Find("Pos/Turn");
    _trmEffectPos = root->Find("Pos/EffectPos");
    _pos = root->Find("Pos");
    _rootPanel = root->GetComponent<engine::ui::Panel>();
    // The start pulse scales the parent of both numbers, while the warning pulse scales only the
    // red label, so the two can run together without writing the same scale.
    if (GameObject* number = root->Find("Pos/Turn/TurnNum")) {
        _numPanel = number->GetComponent<engine::ui::Panel>();
        _tweenScaleStartDirection = number->GetComponent<engine::ui::TweenScale>();
    }
    if (GameObject* unlimited = _trmUnLimit.get())
        _unLimitPanel = unlimited->GetComponent<engine::ui::Panel>();
    if (engine::ui::Label* red = _lblLimitetrunRed.get())
        _tweenScaleWarning = red->gameObject()->GetComponent<engine::ui::TweenScale>();
}

// Stops only the replay timer and leaves the effect object. Within this class the timer is started
// again by Init on an unlimited stage, or by a direct call to PlayUnLimitEffect.
void IngameFrontLimitNode::OnDisable() {
    StopUnLimitEffect();
}

void IngameFrontLimitNode::OnDestroy() {
    // An id of 0 means not registered. Clearing it keeps the removal from running twice and would
    // let Init register again.
    if (_refreshTurnListener != 0)
        Messenger::RemoveListener(MessengerEvent::RefreshTurn, _refreshTurnListener);
    _refreshTurnListener = 0;
    if (StageManager* manager = StageManager::PeekInstance())
        manager->GetStageState().SetObserverAddTurnUI({});
}

// The number's panel is set first because the unlimited panel copies it. With the root at 10 both
// get 12. Init reads the unlimited panel's order when it creates the sign's effect, so an order
// set after that does not reach the effect.
void IngameFrontLimitNode::SetPanelSrotOrder() {
    engine::ui::Panel* root = _rootPanel.get();
    if (!root) return;
    if (engine::ui::Panel* number = _numPanel.get()) number->sortingOrder = root->sortingOrder + 2;
    if (engine::ui::Panel* unlimited = _unLimitPanel.get())
        unlimited->sortingOrder = _numPanel ? _numPanel->sortingOrder : root->sortingOrder + 2;
}

// Takes the reference itself so that it is emptied along with the effect; Init tests such a
// reference to decide whether a new effect is needed.
void IngameFrontLimitNode::RemoveEffect(engine::Ref<EffectControl>& effect) {
    EffectManager::RemoveEffect(effect.get());
    effect = {};
}

// Changes only which number is visible. The pulse, the sound and _isWarningLimit are handled by
// the callers.
void IngameFrontLimitNode::SetWarning(bool red) {
    if (engine::ui::Label* white = _lblLimitetrun.get()) white->gameObject()->SetActive(!red);
    if (engine::ui::Label* number = _lblLimitetrunRed.get()) number->gameObject()->SetActive(red);
}

void IngameFrontLimitNode::Init(bool bTrun) {
    // 1. The turn listeners, registered once.
    if (_refreshTurnListener == 0) {
        // The callback holds a reference to the node and checks it on each call, so a message that
        // comes after the node is gone does nothing. The id test above keeps a second Init from
        // adding a second listener.
        _refreshTurnListener = Messenger::AddListener<>(MessengerEvent::RefreshTurn,
                                                        [handle = engine::Ref<IngameFrontLimitNode>(this)] {
                                                            if (IngameFrontLimitNode* node = handle.get())
                                                                node->CheckTrun();
                                                        });
    }
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->GetStageState().SetObserverAddTurnUI([handle = engine::Ref<IngameFrontLimitNode>(this)] {
            if (IngameFrontLimitNode* node = handle.get()) node->CheckTrun();
        });
    }
    // 2.-3.
    PlayEffectScoreCountLool(false);
    RemoveEffect(_effectStartItemLoop);
    // 4. The warning goes.
    _extraLimitCount = 0;
    // With both counters at 0 IsAddingMoves is false, even if the last stage ended in the middle
    // of a grant.
    _extraAddLimitCount = 0;
    _isWarningLimit = false;
    if (engine::ui::TweenScale* pulse = _tweenScaleWarning.get()) pulse->SetEnabled(false);
    SetWarning(false);
    // A pulse switched off midway would leave the red number enlarged, by up to 1.2, for the next
    // warning.
    if (engine::ui::Label* red = _lblLimitetrunRed.get())
        red->gameObject()->SetLocalScale(engine::Vector3::One());
    // No real count is expected to be -1, so the CheckTrun at the end writes the text even if the
    // new stage starts with the count shown last.
    _backupTrun = -1;
    // 5.
    if (GameObject* sign = _trmUnLimit.get()) sign->SetActive(!bTrun);
    if (GameObject* number = _trmLimit.get()) number->SetActive(bTrun);
    // 6. The unlimited sign's effect.
    if (!_effectUnLimit && !bTrun) {
        EffectManager* effects = EffectManager::GetInstance();
        const engine::ui::Panel* panel = _unLimitPanel.get();
        if (effects && _pos)
            _effectUnLimit = effects->PlayEffectLocalPos(
                EffectType::ui_infinite, _pos.get(), {0.0f, 0.0f, 0.0f},
                panel ? panel->sortingLayerName : std::string(), panel ? panel->sortingOrder + 1 : 0, false);
    } else if (bTrun) {
        RemoveEffect(_effectUnLimit);
    }
    // 7. A grant in progress ends.
    if (_extraMoves) StopCoroutine(_extraMoves);
    _extraMoves = {};
    if (_finishEffectCall != 0) CancelInvoke(_finishEffectCall);
    _finishEffectCall = 0;
    // 8.
    if (!bTrun) {
        // Comes after the effect is created, because the replay loop ends by itself once it finds
        // no effect.
        PlayUnLimitEffect();
        return;
    }
    StopUnLimitEffect();
    // Has to be last: it relies on the cleared count and warning flag, and may start the warning
    // at once if the stage begins with few moves.
    CheckTrun();
}

void IngameFrontLimitNode::CheckTrun() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const int remain = manager->GetStageInfo().GetRemainLimitCount();
    // One extra move can be reported by both the observer and the turn message; the second call
    // with the same count ends here.
    if (remain == _backupTrun) return;
    _backupTrun = remain;
    const std::string text = std::to_string(remain);
    if (engine::ui::Label* white = _lblLimitetrun.get()) white->SetText(text);
    if (engine::ui::Label* red = _lblLimitetrunRed.get()) red->SetText(text);
    if (!WarningState(manager->GetGameState())) return;
    engine::ui::TweenScale* pulse = _tweenScaleWarning.get();
    // The flag makes the warning start once per low spell. Going from 6 to 5 starts it, 5 to 4
    // changes only the text, and 4 to 7 ends it. At 0 neither branch applies, so a red number
    // stays red.
    if (!_isWarningLimit && remain >= 1 && remain <= kWarningMoves) {
        SetWarning(true);
        // A pulse that is still running means the warning was on when a grant cleared the flag, so
        // the sound is not repeated.
        if (!pulse || !pulse->enabled()) SoundManager::PlayStrongEffectSound(EffectSound::sound_ui_lack_turn);
        _isWarningLimit = true;
        if (pulse) {
            pulse->SetEnabled(true);
            pulse->PlayForward();
        }
        engine::Trace::Event("hud.warning", {{"on", true}, {"moves", remain}});
        if (IngameFrontNode* hud = manager->GetIngameFrontNode())
            hud->BigCatState(CatNode::CatEmotionType::CatEmotionType_Impatient);
    } else if (_isWarningLimit && remain > kWarningMoves) {
        SetWarning(false);
        if (pulse) {
            // Rewinding before switching off brings the red number back to its starting scale.
            pulse->ResetToBeginning();
            pulse->SetEnabled(false);
        }
        _isWarningLimit = false;
        engine::Trace::Event("hud.warning", {{"on", false}, {"moves", remain}});
        if (IngameFrontNode* hud = manager->GetIngameFrontNode())
            hud->BigCatState(CatNode::CatEmotionType::CatEmotionType_Impatient);
    }
}

// Falls back to the node's own position when "Pos" was not bound.
engine::Vector3 IngameFrontLimitNode::GetWorldPos() const {
    const GameObject* pos = _pos ? _pos.get() : gameObject();
    return pos->position();
}

void IngameFrontLimitNode::StartDirection() {
    ++_directionCount;
    if (engine::ui::TweenScale* pulse = _tweenScaleStartDirection.get()) {
        // Rewinding lets a call during a running pulse start it over instead of continuing from
        // the middle.
        pulse->SetEnabled(true);
        pulse->ResetToBeginning();
        pulse->PlayForward();
    }
}

void IngameFrontLimitNode::AddExtraLimitInfo(int nValue) {
    StageManager* manager = StageManager::PeekInstance();
    // Leaves before any counter or running grant is touched.
    if (!manager || manager->GetStageInfo().GetLimitType() == Clear2Tag::COMPLETE2_NONE) return;
    _extraLimitCount = 0;
    _extraAddLimitCount = nValue;
    // The red number and its pulse stay: a warning in progress goes on without a second sound.
    _isWarningLimit = false;
    // A new grant replaces one still running: moves already added stay, and those still to come
    // are dropped.
    if (_extraMoves) StopCoroutine(_extraMoves);
    _extraMoves = {};
    // For zero or a negative value no coroutine starts and the game state is not changed, but the
    // effect below still plays.
    if (nValue > 0) _extraMoves = StartCoroutine(OnExtraMoves());
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayPoolEffect(EffectType::start_3turn_01, _pos.get(), {0.0f, 0.0f, 0.0f}, "",
                                kExtraEffectSortingOrder);
}

engine::Routine IngameFrontLimitNode::OnExtraMoves() {
    while (_extraLimitCount < _extraAddLimitCount) {
        OnTimerAddExtraLimitInfo();
        // Ends the routine right after the last move instead of waiting one more interval. A grant
        // of 3 adds moves at 0, 0.4 and 0.8 seconds.
        if (_extraLimitCount >= _extraAddLimitCount) break;
        co_await engine::WaitSeconds(kExtraMoveInterval);
    }
}

void IngameFrontLimitNode::OnTimerAddExtraLimitInfo() {
    StageManager* manager = StageManager::PeekInstance();
    // Without a manager the move is not counted, so the routine tries again after the next
    // interval.
    if (!manager) return;
    ++_extraLimitCount;
    manager->GetStageState().AddExtraTurn(1);
    // Everything below runs only for the grant's last move.
    if (_extraLimitCount < _extraAddLimitCount) return;
    RemoveEffect(_effectStartItemLoop);
    if (EffectManager* effects = EffectManager::GetInstance())
        _effectStartItemLoop = effects->PlayPoolEffect(EffectType::start_3turn_02, _pos.get(),
                                                       {0.0f, 0.0f, 0.0f}, "", kExtraEffectSortingOrder);
    // A removal still pending from an earlier grant would take away the new effect too soon.
    if (_finishEffectCall != 0) CancelInvoke(_finishEffectCall);
    _finishEffectCall = Invoke(kFinishEffectDelay, [this] {
        // Cleared first, so that a later Init or grant does not try to cancel a call that has
        // already run.
        _finishEffectCall = 0;
        OnFinishStartItem();
    });
    // The state is set before the broadcast, so listeners to the message already find the stage in
    // Started.
    manager->SetGameState(GameState::Started);
    Messenger::Broadcast(MessengerEvent::RefreshTurn);
}

void IngameFrontLimitNode::OnFinishStartItem() {
    RemoveEffect(_effectStartItemLoop);
}

void IngameFrontLimitNode::PlayEffectScoreCountLool(bool bPlay) {
    if (!bPlay) RemoveEffect(_effectScoreCountLoop);
}

void IngameFrontLimitNode::PlayUnLimitEffect() {
    // Stopping the old timer first keeps two loops from replaying the same effect.
    StopUnLimitEffect();
    // Drawn once here and used for the whole loop: a period of 5.4 replays at about 5.4, 10.8 and
    // 16.2 seconds.
    const float period = engine::World::Current().random().Range(kUnLimitMinTime, kUnLimitMaxTime);
    _unLimitPeriod = period;
    _unlimtEffectCheck = StartCoroutine(OnUnLimiteEffect(period));
}

void IngameFrontLimitNode::StopUnLimitEffect() {
    if (_unlimtEffectCheck) StopCoroutine(_unlimtEffectCheck);
    _unlimtEffectCheck = {};
}

engine::Routine IngameFrontLimitNode::OnUnLimiteEffect(float delayTime) {
    while (true) {
        co_await engine::WaitSeconds(delayTime);
        // Looked up again after each wait, since the effect can be removed while the routine
        // sleeps.
        EffectControl* effect = _effectUnLimit.get();
        if (!effect) break;
        // Switching the effect off and on replays it from its start.
        effect->gameObject()->SetActive(false);
        effect->gameObject()->SetActive(true);
        ++_unLimitReplays;
    }
    // Reached only when the effect is gone; an empty handle tells StopUnLimitEffect that nothing
    // is running.
    _unlimtEffectCheck = {};
}

bool IngameFrontLimitNode::IsRedShown() const {
    const engine::ui::Label* red = _lblLimitetrunRed.get();
    return red && red->gameObject()->activeSelf();
}

bool IngameFrontLimitNode::IsUnLimitShown() const {
    const GameObject* sign = _trmUnLimit.get();
    return sign && sign->activeSelf();
}

// Reads the label that is visible at the moment, and gives an empty text if that label was not
// bound.
std::string IngameFrontLimitNode::shownText() const {
    if (IsUnLimitShown()) return {};
    const engine::ui::Label* label = IsRedShown() ? _lblLimitetrunRed.get() : _lblLimitetrun.get();
    return label ? label->text() : std::string();
}
