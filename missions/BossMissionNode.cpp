/*
 * Runs the boss of a boss stage: its figure, skins and auras, the damage bar and the basket of
 * collected pieces. Requests go through ChangeBossState, whose coroutine waits, publishes the
 * state to StageManager and calls EnterState; the end of the animation started there then leads to
 * the next state through OnBossAnimationEnd. Damage is booked in the stage state at once, while
 * OnHpUpdate lets the bar climb after it. Update feeds the basket when the board is quiet and ends
 * animations by time while the figure is hidden. Build or AutoSetting must have filled the
 * references before Init.
 */
#include "missions/BossMissionNode.h"

#include <algorithm>
#include <cmath>

#include "board/StageState.h"
#include "board/SumBlockRuleManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "fx/SpineVolatile.h"
#include "pieces/FakeCandy.h"

namespace {

// Sorting order of the auras and of the effects played at the figure, and the fallback of
// PanelOrder when there is no panel.
constexpr int kFigureOrder = 19;
constexpr int kBarWidth = 300;
constexpr float kSoundDelayEat = 0.4f;
constexpr float kSoundDelayDef1 = 0.1f;
constexpr float kSoundDelayDef2 = 0.1f;
constexpr float kSoundDelayAttack = 0.5f;
// The large eat animation needs more than this, so a turn count of 4 still plays eat_01 and 5
// plays eat_02.
constexpr int kEatManyCount = 4;
constexpr float kBasketPopIn = 0.05f;
constexpr float kFeedEatTime = 0.35f;
constexpr float kFeedDefTime = 0.3f;
constexpr float kBounceTime = 0.63f;
constexpr int kBirdDepth = 30;
// The aura of each attack charge.
constexpr std::array<EffectType, 3> kAuraType{
    EffectType::fx_boss_aura_blue_01, EffectType::fx_boss_aura_yellow_01, EffectType::fx_boss_aura_red_01};

}  // namespace

// These names go into the trace and into the tile's mark. A value outside the enum falls through
// the switch and reads as None.
const char* BossMissionNode::StateName(BossState state) {
    switch (state) {
        case BossState::State_None:
            return "None";
        case BossState::State_Idle:
            return "Idle";
        case BossState::State_Appear:
            return "Appear";
        case BossState::State_Eat:
            return "Eat";
        case BossState::State_Attack:
            return "Attack";
        case BossState::State_Attack_Shot:
            return "Attack_Shot";
        case BossState::State_Defense:
            return "Defense";
        case BossState::State_Happy:
            return "Happy";
        case BossState::State_End:
            return "End";
    }
    return "None";
}

namespace {

engine::GameObject* Make(const char* name, engine::GameObject* parent) {
    return engine::GameObject::Create(name, parent);
}

// Peeks and does not create, so the result can be null and callers must test it.
StageManager* Manager() {
    return StageManager::PeekInstance();
}

}  // namespace

// Indexed by the attack charge, 0 to 2, in the same order as kAuraType. ApplySkin checks the range
// before it reads from here.
const std::array<const char*, 3> BossMissionNode::kSkinName{"fire_blue", "fire_yeloow", "fire_red"};

// Makes the object tree first and adds the node last, so AutoSetting finds the parts by their
// paths. A name or parent changed here must be changed there too, or the matching reference stays
// empty.
BossMissionNode* BossMissionNode::Build(engine::GameObject* object) {
    engine::GameObject* pos = Make("BossPos", object);
    engine::GameObject* figure = Make(kAsset, pos);
    auto* tile = figure->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(160, 160);
    tile->SetColor({0.55f, 0.3f, 0.7f, 1.0f});
    figure->AddComponent<engine::anim::SkeletonAnimation>(kAsset);
    engine::GameObject* mouth = Make("MouthBone", pos);
    mouth->SetLocalPosition({0.0f, -30.0f, 0.0f});
    engine::GameObject* shot = Make("ShotBone", pos);
    shot->SetLocalPosition({0.0f, -60.0f, 0.0f});
    engine::GameObject* def = Make("DefBone", pos);
    def->SetLocalPosition({-60.0f, -40.0f, 0.0f});
    Make("HappyEffectPos", pos);
    Make("SkinChangeEffectPos", pos);

    engine::GameObject* barPos = Make("BossProgressPos", object);
    barPos->SetLocalPosition({0.0f, -110.0f, 0.0f});
    engine::GameObject* barObject = Make("BossProgressBar", barPos);
    auto* bar = barObject->AddComponent<engine::ui::ProgressBar>();
    engine::GameObject* fill = Make("Foreground", barObject);
    auto* fillSprite = fill->AddComponent<engine::ui::Sprite>();
    fillSprite->SetSpriteName("boss_gauge");
    fillSprite->SetDimensions(kBarWidth, 20);
    bar->foreground = fillSprite;
    // The full size is the same kBarWidth that PlaceGaugeTip and PlayGaugeEffect use to turn a
    // share into a position, so the three have to change together.
    bar->SetFullSize(static_cast<float>(kBarWidth));
    engine::GameObject* thumb = Make("Thumb", barObject);
    Make("Label", thumb)->AddComponent<engine::ui::Label>();

    engine::GameObject* shield = Make("tweenScale", object);
    shield->SetLocalPosition({110.0f, 40.0f, 0.0f});
    Make("lblShield", shield)->AddComponent<engine::ui::Label>();

    engine::GameObject* basket = Make("WaitingCandy", object);
    basket->SetLocalPosition({-130.0f, -60.0f, 0.0f});
    Make("Label", basket)->AddComponent<engine::ui::Label>();
    Make("CandyPos", basket);
    auto* node = object->AddComponent<BossMissionNode>();
    node->AutoSetting();
    return node;
}

// Fills the references by path. A part that is not found leaves its reference empty, and the code
// that uses it then skips that part of the display.
void BossMissionNode::AutoSetting() {
    engine::GameObject* root = gameObject();
    if (!root) return;
    _bossPos = root->Find("BossPos");
    _trnMouthBone = root->Find("BossPos/MouthBone");
    _trnShopBone = root->Find("BossPos/ShotBone");
    _trnDefBone = root->Find("BossPos/DefBone");
    _trnHappyEffectPos = root->Find("BossPos/HappyEffectPos");
    _trnSkinChangeEffectPos = root->Find("BossPos/SkinChangeEffectPos");
    if (engine::GameObject* figure = root->Find(std::string("BossPos/") + kAsset)) {
        _skeletonAnimation = figure->GetComponent<engine::anim::SkeletonAnimation>();
        _figureTile = figure->GetComponent<engine::ui::Tile>();
    }
    _barPos = root->Find("BossProgressPos");
    if (engine::GameObject* bar = root->Find("BossProgressPos/BossProgressBar")) {
        _barHP = bar->GetComponent<engine::ui::ProgressBar>();
        _spForeground = bar->Find("Foreground");
        if (engine::GameObject* label = bar->Find("Thumb/Label"))
            _lblHP = label->GetComponent<engine::ui::Label>();
    }
    _tweenIn = root->Find("tweenScale");
    if (engine::GameObject* shield = root->Find("tweenScale/lblShield"))
        _lblIce = shield->GetComponent<engine::ui::Label>();
    _trnWaitingParent = root->Find("WaitingCandy");
    if (engine::GameObject* label = root->Find("WaitingCandy/Label"))
        _lblWaiting = label->GetComponent<engine::ui::Label>();
    _trnWaitingPos = root->Find("WaitingCandy/CandyPos");
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void BossMissionNode::Init() {
    // Can run again on the same node: the counters, the states and the bar go back to their start,
    // while the bird and the gauge tip are made only if none is held.
    MissionNode::Init();
    _nextAttackCharge = 0;
    _lastAttackCharge = 0;
    _nextProgress = 0.0f;
    _turnBossEatCount = 0;
    _nowEatCount = 0;
    _pendingEats.clear();
    _lstCandyIndexGoingBoss.clear();
    _stateBasketState = false;
    _isDied = false;
    _bossState = BossState::State_None;
    _nextBossState = BossState::State_None;
    _nextAttackShotBossState = BossState::State_None;
    _changePending = false;
    if (engine::ui::ProgressBar* bar = _barHP.get()) bar->SetValue(0.0f);
    if (engine::GameObject* basket = _trnWaitingParent.get()) basket->SetActive(false);
    if (auto* skeleton = _skeletonAnimation.get()) {
        skeleton->gameObject()->SetActive(true);
        // Has to come before the skin and the tracks are touched, since both need an initialized
        // skeleton.
        if (!skeleton->valid()) skeleton->Initialize(true);
        skeleton->skeleton().SetSkin(kSkinName[0]);
        _skinNameShown = kSkinName[0];
        skeleton->state().ClearTracks();
        // Emptied before the handler is added, or a second Init would leave two handlers and each
        // animation end would be handled twice. The handler holds a Ref, so an end that arrives
        // after the node is gone does nothing.
        skeleton->state().Complete.Clear();
        skeleton->state().Complete.Add(
            [handle = engine::Ref<BossMissionNode>(this)](engine::anim::TrackEntry& entry) {
                if (BossMissionNode* node = handle.get()) node->OnBossAnimationEnd(entry.animationName());
            });
    }
    if (StageManager* manager = Manager()) manager->SetBossState(BossState::State_None);
    EffectManager* effects = EffectManager::GetInstance();
    // The bird of the appearance waits hidden beside the figure.
    if (!_spineBossBird && effects) {
        if (SpineVolatile* bird =
                effects->StartVolatileSpine(IngameObjectFileName::cCha_Boss_bird, "appear", "",
                                            {0.0f, 0.0f, -1.0f}, nullptr, 0.0f, false)) {
            if (engine::GameObject* pos = _bossPos.get()) bird->gameObject()->SetParent(pos, false);
            bird->SetDepth(kBirdDepth);
            // Stays off until EnterState reaches State_Appear, which switches it on and plays its
            // animation.
            bird->gameObject()->SetActive(false);
            _spineBossBird = bird;
        }
    }
    // The bar's tip, hidden until the bar has moved; the flashes hidden.
    if (engine::GameObject* fill = _spForeground.get(); fill && effects && !_effectProgress) {
        _effectProgress = effects->PlayEffect(EffectType::boss_gauge_01, fill, engine::Vector3::Zero(), "",
                                              PanelOrder() + 1, false);
    }
    for (const engine::Ref<EffectControl>* held :
         {&_effectProgress, &_effectProgressEnd, &_effectProgressHit})
        if (EffectControl* effect = held->get()) effect->gameObject()->SetActive(false);
    // A bar update left running would go on changing the bar, and a flag left true would make
    // RefreshBossInfoBossHp believe a routine is at work and start none.
    if (_hpUpdating) StopCoroutine(_onHpUpdate);
    _onHpUpdate = engine::RoutineHandle();
    _hpUpdating = false;
    SetCurrentPercent();
}

int BossMissionNode::PanelOrder() const {
    const engine::ui::Panel* panel = _panel.get();
    return panel ? panel->sortingOrder : kFigureOrder;
}

engine::GameObject* BossMissionNode::bird() const {
    const SpineVolatile* bird = _spineBossBird.get();
    return bird ? bird->gameObject() : nullptr;
}

// Switches off the auras already made and then shows the one for the charge. A charge outside 0 to
// 2 returns there, which leaves no aura shown and keeps the array index valid.
void BossMissionNode::ShowAura(int charge) {
    for (const engine::Ref<EffectControl>& aura : _arrEffectIdle)
        if (EffectControl* effect = aura.get()) effect->gameObject()->SetActive(false);
    _shownAura = -1;
    if (charge < 0 || charge > 2) return;
    engine::Ref<EffectControl>& aura = _arrEffectIdle[static_cast<size_t>(charge)];
    if (EffectControl* effect = aura.get()) {
        effect->gameObject()->SetActive(true);
    } else if (EffectManager* effects = EffectManager::GetInstance(); effects && _bossPos) {
        // Made once for the stage and kept (switched on and off), so it is not ended by itself.
        aura = effects->PlayPoolEffect(kAuraType[static_cast<size_t>(charge)], _bossPos.get(),
                                       {0.0f, 0.0f, -1.0f}, "", kFigureOrder, false, false);
    }
    // Remains -1 when the aura could not be made, for example without an effect manager.
    if (aura) _shownAura = charge;
    engine::Trace::Event(
        "boss.aura", {{"charge", charge}, {"name", EffectTypeName(kAuraType[static_cast<size_t>(charge)])}});
}

// Plays a held effect from the start, or makes it on first use and keeps it in held. On a restart
// parent, pos and world are not applied, so a caller whose effect moves must place it afterwards.
// Returns null when nothing is held and the manager or the parent is missing.
EffectControl* BossMissionNode::RestartEffect(engine::Ref<EffectControl>& held, EffectType type,
                                              engine::GameObject* parent, engine::Vector3 pos, bool world) {
    if (EffectControl* effect = held.get()) {
        engine::GameObject* object = effect->gameObject();
        // Switching off and on again comes before Play and Init, so the effect starts over even if
        // it was still active.
        object->SetActive(false);
        object->SetActive(true);
        effect->Play(effect->keyName(), false, effect->isPoolManaged());
        effect->Init();
        engine::Trace::Event("fx", {{"name", effect->keyName()},
                                    {"pool", effect->isPoolManaged()},
                                    {"order", PanelOrder() + 1},
                                    {"restart", true}});
        return effect;
    }
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects || !parent) return nullptr;
    held = effects->PlayPoolEffect(type, parent, pos, "", PanelOrder() + 1, world, false);
    return held.get();
}

// Puts the tip at the end of the filled part. Positions are measured from the middle of the bar: a
// value of 0.25 gives 300 * 0.25 - 150 = -75. A full bar hides the tip.
void BossMissionNode::PlaceGaugeTip(float value) {
    EffectControl* tip = _effectProgress.get();
    if (!tip) return;
    const float w = static_cast<float>(kBarWidth);
    tip->gameObject()->SetActive(value < 1.0f);
    if (value < 1.0f) tip->gameObject()->SetLocalPosition({w * value - w / 2.0f, 0.0f, 0.0f});
}

// Shows the number with a plus sign, so 5 reads "5+", and sets the bar and the last charge back to
// zero. The text label above the bar is not rewritten here.
void BossMissionNode::SetBossInfo(int num) {
    _bossIceNum = num;
    if (_skeletonAnimation) PlayAnimation("idle_01", true);
    if (engine::ui::ProgressBar* bar = _barHP.get()) bar->SetValue(0.0f);
    if (engine::ui::Label* label = _lblIce.get()) label->SetText(std::to_string(num) + "+");
    _lastAttackCharge = 0;
}

// The same point serves for any index: the one where the attack effect is played.
engine::GameObject* BossMissionNode::GetMissionIconPosition(int /*index*/) const {
    return _trnShopBone.get();
}

std::vector<engine::GameObject*> BossMissionNode::GetNoticePopupActiveObjs() const {
    const engine::ui::Label* label = _lblIce.get();
    if (!label) return {};
    return {label->gameObject()};
}

void BossMissionNode::HideUI() {
    if (engine::GameObject* shield = _tweenIn.get()) shield->SetActive(false);
}

void BossMissionNode::ShowUI() {
    engine::GameObject* shield = _tweenIn.get();
    if (!shield) return;
    // Switched on and set to zero scale before the tween, so the shield grows from nothing to full
    // size in 0.2 s.
    shield->SetActive(true);
    shield->SetLocalScale(engine::Vector3::Zero());
    engine::ui::Tweens::ScaleTo(shield, 1.0f, 0.2f);
}

// The end of the appear animation leads to EndAppear, which is what moves the game from
// StartDirection to Started.
void BossMissionNode::StartEnterAnimation() {
    ChangeBossState(BossState::State_Appear, 0.0f);
}

void BossMissionNode::ResumeBoss() {
    if (auto* skeleton = _skeletonAnimation.get()) skeleton->timeScale = 1.0f;
}

// ---------------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------------

void BossMissionNode::StartBossEatOrDiedAnimation(bool died, CandyType candyType) {
    // Once a death has been recorded, later eats are ignored, so a following call with died =
    // false cannot take it back.
    if (_isDied) return;
    _isDied = died;
    // An attack is not interrupted by an eat. The death flag is stored above this line, so it is
    // kept even though no Eat state follows.
    if (_bossState == BossState::State_Attack) return;
    ChangeBossState(BossState::State_Eat, candyType == CandyType::CandyType_Color ? kEatDelay : 0.0f);
}

void BossMissionNode::StartBossAttackAnimation(CandyType candyType) {
    ChangeBossState(BossState::State_Attack, candyType == CandyType::CandyType_Color ? kAttackDelay : 0.0f);
}

void BossMissionNode::StartBossDefenseAnimation(CandyType candyType) {
    // A skin change still waiting from an earlier defence is dropped, so just the latest one runs.
    if (_onChangeSkin != 0) CancelInvoke(_onChangeSkin);
    ChangeBossState(BossState::State_Defense, candyType == CandyType::CandyType_Color ? kDefenseDelay : 0.0f);
    // Copied now, so the timer uses the charge of this defence even if _nextAttackCharge changes
    // during the delay.
    const int charge = _nextAttackCharge;
    // The lambda holds a bare this, which is why OnDestroy cancels the timer. The handle is zeroed
    // first when it fires, so no later CancelInvoke is given a timer that has already run.
    _onChangeSkin = Invoke(kSkinChangeDelay, [this, charge] {
        _onChangeSkin = 0;
        AfterAnimationDefAndChangeSkin(charge);
    });
}

// Holds a single waiting change, and the newest request replaces it: if Attack is asked for while
// Eat still waits out its delay, Eat is never entered. State_Happy refuses further changes, and
// Init leaves it by writing the fields directly.
void BossMissionNode::ChangeBossState(BossState state, float delay) {
    if (_bossState == BossState::State_Happy) return;
    if (_changePending) StopCoroutine(_onChangeBossState);
    _nextBossState = state;
    _delayTimeChangeBossState = delay;
    // Raised before the coroutine starts, because the coroutine lowers it itself. In the other
    // order it could stay true after a change that is already done.
    _changePending = true;
    _onChangeBossState = StartCoroutine(OnChangeBossState());
}

engine::Routine BossMissionNode::OnChangeBossState() {
    if (_nextBossState == BossState::State_None) {
        _changePending = false;
        co_return;
    }
    // A delta time of zero means the game stands still, so the change is held back until time runs
    // again.
    while (engine::World::Current().deltaTime() == 0.0f)
        co_await engine::WaitFrame{};
    if (_delayTimeChangeBossState > 0.0f) co_await engine::WaitSeconds{_delayTimeChangeBossState};
    // The request is taken out and the pending flag lowered before EnterState. A change asked for
    // from inside EnterState is then a new request and does not stop this running coroutine.
    const BossState state = _nextBossState;
    _bossState = state;
    _nextBossState = BossState::State_None;
    _changePending = false;
    // Published before EnterState, so manager code called from there already reads the new state.
    if (StageManager* manager = Manager()) manager->SetBossState(state);
    engine::Trace::Event("boss.state", {{"state", StateName(state)}});
    EnterState(state);
    co_await engine::WaitFrame{};
}

// Carries out what happens once on entering a state. Most states play an animation whose end
// brings the next state; Attack_Shot and Happy also hand control to the manager.
void BossMissionNode::EnterState(BossState state) {
    StageManager* manager = Manager();
    switch (state) {
        case BossState::State_Idle: {
            // Read from the stage state and not from _nextAttackCharge. Charges 0 and 1 idle
            // calmly; from 2 the angry intro plays once and its loop follows. The aura index is
            // clamped, so a charge of 3 still shows the last aura.
            const int charge = manager ? manager->GetStageState().GetAttackCharge() : 0;
            if (charge < 2) {
                PlayAnimation("idle_01", true);
            } else {
                PlayAnimation("idle_angry_01", false);
                QueueAnimation("idle_angry", true);
            }
            // The aura of the charge, one at a time.
            ShowAura(std::clamp(charge, 0, 2));
            break;
        }
        case BossState::State_Appear:
            if (engine::ui::Label* label = _lblHP.get()) label->SetText("0");
            if (auto* skeleton = _skeletonAnimation.get()) {
                skeleton->gameObject()->SetActive(true);
                PlayAnimation("appear", false);
                QueueAnimation("idle_01", true);
                // Shown only here, together with the figure's own appear animation, so the two run
                // side by side.
                if (SpineVolatile* bird = _spineBossBird.get()) {
                    bird->gameObject()->SetActive(true);
                    bird->PlayAni("appear", 0, false);
                    engine::Trace::Event("boss.bird", {{"animation", "appear"}});
                }
            }
            SoundManager::PlayEffectSound(EffectSound::sound_obj_guardian_appear);
            break;
        case BossState::State_Eat:
            if (_turnBossEatCount > kEatManyCount) {
                PlayAnimation("eat_02", false);
                PlayEffectAt("boss_eat_01", _trnMouthBone.get(), 0);
                PlayEffectAt("boss_eat_02", _trnMouthBone.get(), 0);
            } else {
                PlayAnimation("eat_01", false);
            }
            SoundManager::PlayEffectSound(EffectSound::sound_obj_guardian_eat1, kSoundDelayEat);
            break;
        case BossState::State_Attack:
            SoundManager::PlayEffectSound(EffectSound::sound_obj_guardian_defence_2, kSoundDelayDef2);
            SoundManager::PlayEffectSound(EffectSound::sound_obj_guardian_attack_1, kSoundDelayAttack);
            PlayAnimation("defense_02", false);
            PlayEffectAt("boss_attack", _trnShopBone.get(), 0);
            // Only noted here. The next Update turns it into a request with kAttackShotDelay, so
            // the shot is fired while defense_02 is still the figure's animation.
            _nextAttackShotBossState = BossState::State_Attack_Shot;
            break;
        case BossState::State_Attack_Shot:
            // Plays no animation of its own. The defense_02 begun in State_Attack runs on, and its
            // end brings the boss back to Idle.
            if (manager) manager->AfterBossAttackAnimation();
            break;
        case BossState::State_Defense:
            SoundManager::PlayEffectSound(EffectSound::sound_obj_guardian_defence_1, kSoundDelayDef1);
            PlayAnimation("defense_01", false);
            break;
        case BossState::State_Happy:
            if (manager) manager->AfterBossDieAnimation();
            if (auto* skeleton = _skeletonAnimation.get()) {
                skeleton->state().ClearTracks();
                // Loops for good: OnBossAnimationEnd has no branch for "happy", so its ends change
                // nothing.
                PlayAnimation("happy", true);
                PlayEffectAt("boss_happy_02", _trnHappyEffectPos.get(), 0);
            }
            break;
        case BossState::State_End:
        case BossState::State_None:
            break;
    }
}

// The name and the clock are set even without a skeleton figure, because Update measures a hidden
// animation by them.
void BossMissionNode::PlayAnimation(const char* name, bool loop) {
    if (auto* skeleton = _skeletonAnimation.get()) skeleton->state().SetAnimation(0, name, loop);
    _animName = name;
    _lastPlayed = name;
    _time = 0.0f;
}

// Leaves _animName and _time alone, so both go on describing the animation started by
// PlayAnimation and not the one queued behind it.
void BossMissionNode::QueueAnimation(const char* name, bool loop) {
    if (auto* skeleton = _skeletonAnimation.get()) skeleton->state().AddAnimation(0, name, loop, 0.0f);
}

// Reached from the skeleton's Complete event and, while the figure is hidden, from Update. Idle
// loops match no branch and are ignored. The tests of _changePending let a change requested during
// the animation win over the return to Idle.
void BossMissionNode::OnBossAnimationEnd(const std::string& name) {
    if (name == "appear") {
        EndAppear();
    } else if (name == "defense_01") {
        if (!_changePending) ChangeBossState(BossState::State_Idle, 0.0f);
    } else if (name == "defense_02") {
        EndAttack();
        if (!_changePending) ChangeBossState(BossState::State_Idle, 0.0f);
    } else if (name == "eat_01" || name == "eat_02") {
        EndEat();
    }
}

void BossMissionNode::EndAppear() {
    StageManager* manager = Manager();
    if (!manager) return;
    // The game is started just from StartDirection, so an appear animation ending in another game
    // state does not set it to Started again. The tutorial check runs in both cases.
    if (manager->GetGameState() == StageManager::GameState::StartDirection) {
        manager->SetGameState(StageManager::GameState::Started);
        ChangeBossState(BossState::State_Idle, 0.0f);
    }
    manager->CheckTutorial();
}

// Brings the charge back to zero in three places: here, in the skin and in the stage state. The
// waiting skin timer is cancelled first, or it would put the old charge's skin back afterwards.
void BossMissionNode::EndAttack() {
    if (_onChangeSkin != 0) CancelInvoke(_onChangeSkin);
    _onChangeSkin = 0;
    _nextAttackCharge = 0;
    ApplySkin(0);
    _lastAttackCharge = 0;
    if (StageManager* manager = Manager()) manager->GetStageState().RestoreAttackCharge();
}

void BossMissionNode::EndEat() {
    // An attack that is waiting to start must not be replaced by Idle or Happy, so the eat ends
    // without a request.
    if (_nextBossState == BossState::State_Attack || _nextBossState == BossState::State_Attack_Shot) return;
    if (_isDied) {
        if (auto* skeleton = _skeletonAnimation.get()) {
            // The burst is placed in the world without a parent, slightly nearer in z than the
            // figure.
            engine::Vector3 where = skeleton->gameObject()->position();
            where.z -= 0.1f;
            if (EffectManager* effects = EffectManager::GetInstance())
                effects->PlayEffect("boss_happy_01", nullptr, where, "", kFigureOrder, true);
        }
        // Asked for without testing _changePending, so a death replaces a waiting change, whereas
        // the return to Idle below gives way to one.
        ChangeBossState(BossState::State_Happy, 0.0f);
        return;
    }
    if (!_changePending) ChangeBossState(BossState::State_Idle, 0.0f);
}

// Does nothing when the charge is the one already shown. A charge above 2 keeps the current skin
// but is still remembered, so 3 after 2 leaves the last skin on and plays no fire effect.
void BossMissionNode::AfterAnimationDefAndChangeSkin(int charge) {
    if (charge == _lastAttackCharge) return;
    if (charge <= 2 && _skeletonAnimation) {
        ApplySkin(charge);
        PlayEffectAt("boss_fire", _trnSkinChangeEffectPos.get(), 1);
    }
    _lastAttackCharge = charge;
}

void BossMissionNode::ApplySkin(int charge) {
    if (charge < 0 || charge > 2) return;
    if (auto* skeleton = _skeletonAnimation.get())
        skeleton->skeleton().SetSkin(kSkinName[static_cast<size_t>(charge)]);
    // Updated even without a skeleton, so the tile's mark in LateUpdate still names the right
    // skin.
    _skinNameShown = kSkinName[static_cast<size_t>(charge)];
    engine::Trace::Event("boss.skin", {{"skin", _skinNameShown}});
}

// Draws at the figure's order plus the offset, so an offset of 1 gives 20 and lies above the plain
// figure effects at 19. A missing anchor or manager means no effect.
void BossMissionNode::PlayEffectAt(const char* name, engine::GameObject* anchor, int orderOffset) {
    if (!anchor) return;
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayEffectLocalPos(name, anchor, {0.0f, 0.0f, -1.0f}, "", kFigureOrder + orderOffset, true);
}

void BossMissionNode::Update() {
    CheckBasket();
    if (_nextAttackShotBossState == BossState::State_Attack_Shot) {
        // Cleared before the request, so one attack asks for one shot and not for one per frame.
        _nextAttackShotBossState = BossState::State_None;
        ChangeBossState(BossState::State_Attack_Shot, kAttackShotDelay);
    }
    _time += engine::World::Current().deltaTime();
    const auto* skeleton = _skeletonAnimation.get();
    // A visible figure reports its own ends through the Complete event, so timing it here as well
    // would end the animation twice.
    if (!skeleton || skeleton->gameObject()->activeInHierarchy() || _animName.empty()) return;
    // A hidden figure raises no animation ends: end them by time.
    if ((_animName == "appear" || _animName == "defense_01" || _animName == "eat_01" ||
         _animName == "eat_02") &&
        _time > kHiddenEndTime) {
        // The name is taken out and cleared before the handler runs. Otherwise the same end would
        // be raised again each frame, and clearing afterwards could wipe the name of an animation
        // the handler has just started.
        const std::string name = std::move(_animName);
        _animName.clear();
        OnBossAnimationEnd(name);
    } else if (_animName == "defense_02" && _time > kHiddenAttackEndTime) {
        _animName.clear();
        EndAttack();
        ChangeBossState(BossState::State_Idle, 0.0f);
    }
}

void BossMissionNode::LateUpdate() {
    engine::ui::Tile* tile = _figureTile.get();
    if (!tile) return;
    // Joins state and skin, for example "boss Idle fire_blue", and writes it to the tile only when
    // it has changed.
    std::string mark = std::string("boss ") + StateName(_bossState) + " " + _skinNameShown;
    if (mark != tile->mark) tile->mark = std::move(mark);
}

void BossMissionNode::OnDestroy() {
    // The timer's lambda points at this node, so it must not outlive it.
    if (_onChangeSkin != 0) CancelInvoke(_onChangeSkin);
    _onChangeSkin = 0;
    // The auras go back to the effect manager.
    if (EffectManager* effects = EffectManager::PeekInstance())
        for (size_t i = 0; i < _arrEffectIdle.size(); ++i)
            if (EffectControl* aura = _arrEffectIdle[i].get())
                effects->ReturnObject(std::string(EffectTypeName(kAuraType[i])), aura->gameObject());
}

// ---------------------------------------------------------------------------------------------
// Damage bar
// ---------------------------------------------------------------------------------------------

float BossMissionNode::DamageShare() {
    // Gives the lost part of the hit points, from 0 to 1: 20 left of 50 gives 0.6. Hit points
    // below zero are clamped to a share of 1.
    StageManager* manager = Manager();
    if (!manager) return 0.0f;
    const int maxHp = manager->GetStageInfo().GetBossMaxHp();
    // A boss without hit points is all damage.
    if (maxHp <= 0) return 1.0f;
    float share = 1.0f - manager->GetStageState().GetBossHp() / static_cast<float>(maxHp);
    // Any damage shows at least one percent: 1 of 200 lost would be 0.005 and is raised to 0.01.
    if (share > 0.0f && share < 0.01f) share = 0.01f;
    return std::clamp(share, 0.0f, 1.0f);
}

// Keeps "100" for a bar that is really full: 0.996 rounds to 100 but gives "99". With the default
// rounding mode halves go to the even number, so 0.125 gives "12".
std::string BossMissionNode::PercentText(float value) {
    const float v = std::nearbyint(value * 100.0f);
    if (v >= 100.0f && value < 1.0f) return "99";
    return std::to_string(static_cast<int>(std::min(v, 100.0f)));
}

// The value the bar shows at this moment, which can be behind _nextProgress while OnHpUpdate is
// running.
float BossMissionNode::barValue() const {
    const engine::ui::ProgressBar* bar = _barHP.get();
    return bar ? bar->value() : 0.0f;
}

std::string BossMissionNode::percentText() const {
    const engine::ui::Label* label = _lblHP.get();
    return label ? label->text() : PercentText(barValue());
}

std::string BossMissionNode::shieldText() const {
    const engine::ui::Label* label = _lblIce.get();
    return label ? label->text() : std::string();
}

void BossMissionNode::SetCurrentPercent() {
    if (engine::ui::Label* label = _lblHP.get()) label->SetText(PercentText(barValue()));
}

// Takes the damage off the stage's hit points first and then works out the bar's new target, so
// DamageShare already includes this hit. The bar itself is moved by the coroutine.
void BossMissionNode::RefreshBossInfoBossHp(int damage, bool showEffect) {
    StageManager* manager = Manager();
    if (!manager) return;
    manager->GetStageState().BeDamageBoss(static_cast<float>(damage));
    _nextProgress = DamageShare();
    engine::Trace::Event(
        "boss.damage",
        {{"damage", damage}, {"hp", manager->GetStageState().GetBossHp()}, {"share", _nextProgress}});
    // One routine is enough for several hits, because it compares with _nextProgress at each step
    // and so follows a target raised while it runs.
    if (!_hpUpdating) {
        _hpUpdating = true;
        _onHpUpdate = StartCoroutine(OnHpUpdate());
    }
    if (showEffect)
        RestartEffect(_effectProgressHit, EffectType::boss_gauge_03, _spForeground.get(),
                      engine::Vector3::Zero(), false);
}

// Raises the bar to the target and does not lower it. kBarStep is both the amount added and the
// seconds waited, so the bar fills at no more than a full length per second: from 0.2 to 0.5 takes
// about 0.3 s or longer.
engine::Routine BossMissionNode::OnHpUpdate() {
    if (EffectControl* tip = _effectProgress.get()) tip->gameObject()->SetActive(false);
    while (true) {
        engine::ui::ProgressBar* bar = _barHP.get();
        if (!bar || bar->value() >= _nextProgress) break;
        // The last step is cut to the target, so the bar stops exactly there and the test above
        // ends the loop.
        bar->SetValue(std::min(bar->value() + kBarStep, _nextProgress));
        SetCurrentPercent();
        co_await engine::WaitSeconds{kBarStep};
    }
    // The tip was hidden while the bar moved and comes back at its resting place.
    PlaceGaugeTip(barValue());
    _hpUpdating = false;
}

void BossMissionNode::PlayGaugeEffect() {
    EffectControl* flash = RestartEffect(_effectProgressEnd, EffectType::boss_gauge_02, _spForeground.get(),
                                         engine::Vector3::Zero(), true);
    if (!flash) return;
    const float w = static_cast<float>(kBarWidth);
    // Placed at the booked damage, which the climbing bar may not have reached: a share of 0.6
    // gives 300 * 0.6 - 150 = 30. It is set after each restart because a restarted effect keeps
    // its old place.
    flash->gameObject()->SetLocalPosition({w * DamageShare() - w / 2.0f, 0.0f, 0.0f});
}

// ---------------------------------------------------------------------------------------------
// Eating and the basket
// ---------------------------------------------------------------------------------------------

void BossMissionNode::NextTurnInitData() {
    _turnBossEatCount = 0;
    _nowEatCount = 0;
}

// Opens a new eat with its own id, which the JoinEat calls that follow count their copies on. It
// has to be called before the copies of that eat are sent.
void BossMissionNode::BeginEat() {
    // Eats whose copies all went elsewhere (none was sent) are done with.
    std::erase_if(_pendingEats, [](const PendingEat& eat) { return eat.flying <= 0; });
    _pendingEats.push_back({++_lastEatId, 0});
}

// Adds one flying copy to the newest eat and returns its id, which must be given back to
// AfterBossDamagedAnimation on arrival. Without an open eat the result is -1, which matches no
// entry because ids are counted upwards.
int BossMissionNode::JoinEat() {
    if (_pendingEats.empty()) return -1;
    ++_pendingEats.back().flying;
    return _pendingEats.back().id;
}

void BossMissionNode::AfterBossDamagedAnimation(FakeCandy* /*copy*/, int eat) {
    // Each arrival costs the boss one hit point, even when its eat is no longer listed.
    RefreshBossInfoBossHp(1, true);
    ++_nowEatCount;
    // The turn's counts may have started again while the copies flew: each eat keeps its own.
    const auto found = std::find_if(_pendingEats.begin(), _pendingEats.end(),
                                    [eat](const PendingEat& pending) { return pending.id == eat; });
    // The end flash waits for the last copy: with three joined, the first two arrivals lower the
    // count to 2 and 1 and return, and the third removes the eat and plays it.
    if (found == _pendingEats.end() || --found->flying > 0) return;
    _pendingEats.erase(found);
    PlayGaugeEffect();
}

void BossMissionNode::AfterMoveCandyBasket(FakeCandy* copy) {
    engine::GameObject* basket = _trnWaitingParent.get();
    if (!basket) return;
    // Tested before the piece is added, so the pop-in happens for the first piece and later pieces
    // find the basket at full size. It also undoes the zero scale left by PopBasket.
    if (_lstCandyIndexGoingBoss.empty()) {
        basket->SetLocalScale(engine::Vector3::Zero());
        engine::ui::Tweens::ScaleTo(basket, 1.0f, kBasketPopIn);
    }
    basket->SetActive(true);
    ++_nowEatCount;
    // A missing copy is stored as -1 and not left out, because the length of the list is the
    // number shown on the label.
    _lstCandyIndexGoingBoss.push_back(copy ? copy->GetIndex() : -1);
    if (engine::ui::Label* label = _lblWaiting.get())
        label->SetText(std::to_string(_lstCandyIndexGoingBoss.size()));
    if (!_spineWaitingCandy) {
        // The basket's figure comes from the stage's pool once per node.
        engine::GameObject* figure = FxPool::Take(IngameObjectFileName::cGimmickBlockRainbow, basket);
        // An empty object stands in when the pool has none. It has no skeleton, so the animation
        // steps below are skipped for it.
        if (!figure) figure = Make(IngameObjectFileName::cGimmickBlockRainbow, basket);
        _spineWaitingCandy = figure;
        _basketSkeleton = figure->GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
        if (auto* renderer = figure->GetComponentInChildren<engine::anim::MeshRenderer>(true))
            renderer->sortingOrder = PanelOrder() + 1;
    }
    engine::GameObject* figure = _spineWaitingCandy.get();
    figure->SetActive(true);
    // Set again for each piece, because an earlier feeding flight left the figure at the mouth or
    // beside the shield.
    if (const engine::GameObject* pos = _trnWaitingPos.get()) figure->SetPosition(pos->position());
    if (engine::anim::SkeletonAnimation* skeleton = _basketSkeleton.get()) {
        skeleton->state().ClearTracks();
        skeleton->state().SetAnimation(0, "action", false);
        skeleton->state().AddAnimation(0, "idle", true, 0.0f);
    }
    // The gain effect, unless the last one still plays.
    EffectControl* gain = _effectBasket.get();
    if (!gain || !gain->gameObject()->activeSelf() || !gain->IsAlive())
        if (EffectManager* effects = EffectManager::GetInstance())
            _effectBasket =
                effects->PlayPoolEffect(EffectType::fx_block_gain_001, basket, engine::Vector3::Zero(), "",
                                        PanelOrder() + 1, false, true);
    engine::Trace::Event("boss.basket", {{"count", basketCount()}, {"animation", "action"}});
}

// Called each frame, and feeds the boss only in the KILLGUARDIAN mode when no candy activity,
// chain, butterfly or fusion is running and no copy is in flight. Feeding earlier would leave out
// pieces still on their way to the basket.
void BossMissionNode::CheckBasket() {
    StageManager* manager = Manager();
    if (!manager || manager->GetStageInfo().GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN) return;
    if (manager->IsActivityCandys() || manager->IsActivateChain() || manager->IsPlayingButterfly()) return;
    if (const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance(); rules && rules->IsFusion())
        return;
    if (_lstCandyIndexGoingBoss.empty() || !manager->GetFakeCandys().empty() || !_stateBasketState) return;
    GoingCandysBoss();
}

// Asks the manager what becomes of the collected pieces and sends the figure either to the mouth,
// where they count as damage, or to the shield, where they are lost.
void BossMissionNode::GoingCandysBoss() {
    StageManager* manager = Manager();
    if (!manager) return;
    const int count = basketCount();
    manager->AskBossAttackOrDamage(count, CandyType::CandyType_Empty);
    // The outcome is read back from the boss state, so it has to be set by the time
    // AskBossAttackOrDamage returns.
    const bool lost = manager->bossState() == BossState::State_Defense;
    // Emptied here only when the pieces are lost. For an eat the list must survive the flight,
    // since OnBossEatEnd takes its damage from the count.
    if (lost) _lstCandyIndexGoingBoss.clear();
    // Lowered before the flight begins, otherwise CheckBasket would feed the same, still filled
    // list again in the next frame.
    _stateBasketState = false;
    manager->SetLastMoved(true);
    manager->SetLastUpdated(true);
    engine::GameObject* figure = _spineWaitingCandy.get();
    // With no figure to fly, the end step is run at once, so the damage or the closing of the
    // basket still happens.
    if (!figure) {
        if (lost) {
            OnBossDef2();
        } else {
            OnBossEatEnd();
        }
        return;
    }
    engine::Vector3 start = figure->position();
    start.z = 0.0f;
    const engine::Ref<BossMissionNode> self(this);
    const float unit = FakeCandy::WorldUnit();
    if (lost) {
        const engine::GameObject* def = _trnDefBone.get();
        const engine::Vector3 end = def ? def->position() : start;
        // The control point lies a tenth of the way to the shield and 0.2 units higher, and is
        // used twice, so the figure lifts a little before it heads for the shield.
        engine::Vector3 control = start + (end - start) * 0.1f;
        control.y += 0.2f * unit;
        control.z = 0.0f;
        engine::ui::Tweens::MovePath(figure, {control, control, end}, kFeedDefTime,
                                     engine::ui::PathType::CubicBezier)
            .SetEase(engine::ui::Ease::InQuad)
            .OnComplete([self] {
                if (BossMissionNode* node = self.get()) node->OnBossDef2();
            });
    } else {
        const engine::GameObject* mouth = _trnMouthBone.get();
        const engine::Vector3 end = mouth ? mouth->position() : start;
        // Here the control point is straight above the start, so the figure rises first and then
        // curves into the mouth.
        const engine::Vector3 control{start.x, start.y + 0.2f * unit, 0.0f};
        engine::ui::Tweens::MovePath(figure, {control, control, end}, kFeedEatTime,
                                     engine::ui::PathType::CubicBezier)
            .OnComplete([self] {
                if (BossMissionNode* node = self.get()) node->OnBossEatEnd();
            });
    }
}

void BossMissionNode::OnBossEatEnd() {
    // The damage is booked before the list is cleared below, because afterwards the count would be
    // zero.
    RefreshBossInfoBossHp(basketCount(), true);
    PlayGaugeEffect();
    _nowEatCount = 0;
    _turnBossEatCount = 0;
    _stateBasketState = false;
    _lstCandyIndexGoingBoss.clear();
    if (engine::GameObject* figure = _spineWaitingCandy.get()) figure->SetActive(false);
    PopBasket();
}

void BossMissionNode::OnBossDef2() {
    // Pieces that reached the basket during the flight keep it open; it closes only when the list
    // is still empty.
    if (_lstCandyIndexGoingBoss.empty()) PopBasket();
    engine::GameObject* figure = _spineWaitingCandy.get();
    const engine::GameObject* def = _trnDefBone.get();
    if (!figure || !def) return;
    const float unit = FakeCandy::WorldUnit();
    const float rise = engine::World::Current().random().Range(0.1f, 0.3f);
    const engine::Vector3 base = def->position();
    // Ends 0.9 units to the right of the shield point and, with the random rise, between 0.1 below
    // and 0.1 above it, like the single copies in BossFakeCandy::BossDef2.
    const engine::Vector3 end{base.x + 0.9f * unit, base.y + (-0.2f + rise) * unit, 0.0f};
    // The handler needs just the figure, so it holds a Ref to that and works even if the node has
    // gone.
    const engine::Ref<engine::GameObject> handle(figure);
    engine::ui::Tweens::MoveTo(figure, end, kBounceTime)
        .SetEase(engine::ui::Ease::OutQuart)
        .OnComplete([handle] {
            if (engine::GameObject* f = handle.get()) f->SetActive(false);
        });
}

// Swells the basket to 1.2 in 0.05 s, shrinks it to nothing in 0.15 s and then switches it off.
// The scale stays at zero until AfterMoveCandyBasket receives the first piece of a new basket.
void BossMissionNode::PopBasket() {
    engine::GameObject* basket = _trnWaitingParent.get();
    if (!basket) return;
    const engine::Ref<engine::GameObject> handle(basket);
    engine::ui::Sequence pop = engine::ui::Tweens::NewSequence();
    pop.Append(engine::ui::Tweens::ScaleTo(basket, engine::Vector3{1.2f, 1.2f, 1.0f}, 0.05f)
                   .SetEase(engine::ui::Ease::OutCubic));
    pop.Append(engine::ui::Tweens::ScaleTo(basket, 0.0f, 0.15f).SetEase(engine::ui::Ease::InQuad));
    pop.SetTarget(basket);
    pop.OnComplete([handle] {
        if (engine::GameObject* b = handle.get()) b->SetActive(false);
    });
}
