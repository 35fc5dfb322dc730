#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/IngameObjectFileName.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "fx/EffectType.h"
#include "missions/MissionNode.h"
#include "pieces/CandyType.h"

class FakeCandy;
class EffectControl;
class SpineVolatile;
namespace engine::anim {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine::anim
namespace engine::ui {
class Label;
class ProgressBar;
class Tile;
}  // namespace engine::ui

// The boss's goal display on boss stages: the animated figure (asset "Cha_Boss") with its skin
// per attack charge, the shield number, the damage bar with its percentage and the basket of
// pieces waiting to be fed. The board engine drives its state (eat, defence, attack, happy);
// state changes wait their delays in game time, one at a time, and the figure's animations last
// as the animation table says. Children: "BossPos" (the figure, "MouthBone", "ShotBone",
// "DefBone", "HappyEffectPos", "SkinChangeEffectPos"), "BossProgressPos/BossProgressBar"
// ("Foreground", "Thumb/Label"), "tweenScale/lblShield", "WaitingCandy" ("Label", "CandyPos").
class BossMissionNode : public MissionNode {
public:
    static constexpr const char* kAsset = IngameObjectFileName::cChar_Boos;
    static constexpr float kEatDelay = 0.2f;
    static constexpr float kAttackDelay = 0.5f;
    static constexpr float kAttackShotDelay = 0.7f;
    static constexpr float kDefenseDelay = 0.5f;
    static constexpr float kSkinChangeDelay = 0.7f;
    static constexpr float kHiddenEndTime = 0.6f;
    static constexpr float kHiddenAttackEndTime = 0.83f;
    static constexpr float kBarStep = 0.03f;
    // The skin of each attack charge 0 to 2.
    static const std::array<const char*, 3> kSkinName;

    // Adds the node's children and component to object.
    static BossMissionNode* Build(engine::GameObject* object);

    // ---- Goal node ----
    void Init() override;
    void AutoSetting() override;
    engine::GameObject* GetMissionIconPosition(int index) const override;
    std::vector<engine::GameObject*> GetNoticePopupActiveObjs() const override;
    void HideUI() override;
    void ShowUI() override;
    void StartEnterAnimation() override;

    // ---- What the HUD forwards ----
    void SetBossInfo(int num);
    void RefreshBossInfoAttackCharge(int charge) { _nextAttackCharge = charge; }
    void StartBossEatOrDiedAnimation(bool died, CandyType candyType);
    void StartBossAttackAnimation(CandyType candyType);
    void StartBossDefenseAnimation(CandyType candyType);
    void ResumeBoss();
    engine::GameObject* GetBossDefWorldPos() const { return _trnDefBone.get(); }
    engine::GameObject* GetBossMouthWorldPos() const { return _trnMouthBone.get(); }
    engine::GameObject* GetWaitingBasketPos() const { return _trnWaitingPos.get(); }

    // ---- What the board reads ----
    BossState bossState() const { return _bossState; }
    // Pieces are in the basket.
    bool IsBossWaittingCandy() const { return !_lstCandyIndexGoingBoss.empty(); }
    // The board has sent pieces to the basket that are not fed yet.
    bool BasketState() const { return _stateBasketState; }
    void SetBasketState(bool state) { _stateBasketState = state; }
    void AddBossEatCount(int count) { _turnBossEatCount += count; }
    // The turn's counts start again (the board calls it at each turn's end).
    void NextTurnInitData();
    // A copy reached the basket.
    void AfterMoveCandyBasket(FakeCandy* copy);
    // A tap or a bite that the boss eats: the copies sent to the mouth from now on are its own.
    void BeginEat();
    // A copy leaves for the mouth: the eat it belongs to (-1 for none).
    int JoinEat();
    // An eaten copy of that eat reached the mouth: 1 damage, and the end flash once the eat's
    // last copy is in.
    void AfterBossDamagedAnimation(FakeCandy* copy, int eat = -1);
    // Adds the damage to the stage and moves the bar towards the new share.
    void RefreshBossInfoBossHp(int damage, bool showEffect);

    // ---- Read-outs (runner, tests) ----
    // The damage share 0 to 1 (1 for a maximum of 0 or less).
    static float DamageShare();
    // The percentage text of a bar value.
    static std::string PercentText(float value);
    const std::string& skinName() const { return _skinNameShown; }
    const std::string& lastAnimation() const { return _lastPlayed; }
    float barValue() const;
    std::string percentText() const;
    std::string shieldText() const;
    int basketCount() const { return static_cast<int>(_lstCandyIndexGoingBoss.size()); }
    int turnBossEatCount() const { return _turnBossEatCount; }
    // A state change waits for its delay.
    bool IsChangePending() const { return _changePending; }
    // The damage bar still moves towards its share.
    bool IsBarMoving() const { return _hpUpdating; }
    static const char* StateName(BossState state);
    // The aura now shown (0 blue, 1 yellow, 2 red; -1 none), the appearance's bird and the bar's
    // tip while they exist.
    int shownAura() const { return _shownAura; }
    engine::GameObject* bird() const;
    EffectControl* gaugeTip() const { return _effectProgress.get(); }
    engine::GameObject* basketFigure() const { return _spineWaitingCandy.get(); }

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ChangeBossState(BossState state, float delay);
    engine::Routine OnChangeBossState();
    void EnterState(BossState state);
    void PlayAnimation(const char* name, bool loop);
    void QueueAnimation(const char* name, bool loop);
    void OnBossAnimationEnd(const std::string& name);
    void EndAppear();
    void EndAttack();
    void EndEat();
    void AfterAnimationDefAndChangeSkin(int charge);
    void ApplySkin(int charge);
    void PlayEffectAt(const char* name, engine::GameObject* anchor, int orderOffset);
    engine::Routine OnHpUpdate();
    void SetCurrentPercent();
    void PlayGaugeEffect();
    void CheckBasket();
    void GoingCandysBoss();
    void OnBossEatEnd();
    void OnBossDef2();
    void PopBasket();
    // The sorting order of the node's own panel (the figure's without one).
    int PanelOrder() const;
    // Hides every aura, then shows (creating it the first time) the one of the charge.
    void ShowAura(int charge);
    // An effect kept by the node and restarted at each use; traced "fx" with "restart" then.
    EffectControl* RestartEffect(engine::Ref<EffectControl>& held, EffectType type,
                                 engine::GameObject* parent, engine::Vector3 pos, bool world);
    // The bar's tip at the fill's end for the value (hidden at 1).
    void PlaceGaugeTip(float value);

    // Bound children.
    engine::Ref<engine::GameObject> _bossPos;
    engine::Ref<engine::GameObject> _trnMouthBone;
    engine::Ref<engine::GameObject> _trnShopBone;
    engine::Ref<engine::GameObject> _trnDefBone;
    engine::Ref<engine::GameObject> _trnHappyEffectPos;
    engine::Ref<engine::GameObject> _trnSkinChangeEffectPos;
    engine::Ref<engine::GameObject> _barPos;
    engine::Ref<engine::ui::ProgressBar> _barHP;
    engine::Ref<engine::GameObject> _spForeground;
    engine::Ref<engine::ui::Label> _lblHP;
    engine::Ref<engine::GameObject> _tweenIn;
    engine::Ref<engine::ui::Label> _lblIce;
    engine::Ref<engine::GameObject> _trnWaitingParent;
    engine::Ref<engine::ui::Label> _lblWaiting;
    engine::Ref<engine::GameObject> _trnWaitingPos;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    engine::Ref<engine::ui::Tile> _figureTile;
    engine::Ref<engine::GameObject> _spineWaitingCandy;

    // State and animation.
    BossState _bossState = BossState::State_None;
    BossState _nextBossState = BossState::State_None;
    BossState _nextAttackShotBossState = BossState::State_None;
    float _delayTimeChangeBossState = 0.0f;
    engine::RoutineHandle _onChangeBossState;
    bool _changePending = false;
    bool _isDied = false;
    int _nextAttackCharge = 0;
    int _lastAttackCharge = 0;
    uint64_t _onChangeSkin = 0;
    std::string _animName;
    std::string _lastPlayed;
    std::string _skinNameShown;
    float _time = kHiddenEndTime;
    int _bossIceNum = 0;

    // Bar and basket.
    float _nextProgress = 0.0f;
    engine::RoutineHandle _onHpUpdate;
    bool _hpUpdating = false;
    int _turnBossEatCount = 0;
    int _nowEatCount = 0;
    // Eats whose copies still fly to the mouth, oldest first; the last one takes new copies.
    struct PendingEat {
        int id = 0;
        int flying = 0;
    };
    std::vector<PendingEat> _pendingEats;
    int _lastEatId = 0;
    std::vector<int> _lstCandyIndexGoingBoss;
    bool _stateBasketState = false;

    // Looks: the aura of each charge (made once each), the bird, the bar's tip, hit and end
    // flashes, the basket's gain effect.
    std::array<engine::Ref<EffectControl>, 3> _arrEffectIdle;
    int _shownAura = -1;
    engine::Ref<SpineVolatile> _spineBossBird;
    engine::Ref<EffectControl> _effectProgress;
    engine::Ref<EffectControl> _effectProgressHit;
    engine::Ref<EffectControl> _effectProgressEnd;
    engine::Ref<EffectControl> _effectBasket;
    engine::Ref<engine::anim::SkeletonAnimation> _basketSkeleton;
};
