#pragma once

#include <cstdint>
#include <vector>

#include "board/IngameObjectFileName.h"
#include "board/StageManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "pieces/CandyType.h"

class FakeCandy;

// The boss's HUD node on boss stages: its state, the waiting basket of pieces to feed it and
// the marks the flying copies aim at (children "Mouth", "Defense", "Basket"). Its animations
// last as long as their entries in the animation table (asset "Cha_Boss"). When its enter
// animation ends while the stage is in StartDirection it starts the game.
class BossMissionNode : public engine::Component {
public:
    static constexpr const char* kAsset = IngameObjectFileName::cChar_Boos;

    // Adds the node's children and component to object.
    static BossMissionNode* Build(engine::GameObject* object);

    void StartEnterAnimation();
    void ResumeBoss() { _paused = false; }
    void SetAttackCharge(int charge) { _attackCharge = charge; }
    int attackCharge() const { return _attackCharge; }

    void StartDamagedAnimation(bool dies, CandyType candyType);
    void StartAttackAnimation(CandyType candyType);
    void StartDefenseAnimation(CandyType candyType);

    // Pieces still fly to the boss.
    bool IsBossWaittingCandy() const { return _flyingToBoss > 0; }
    // Non-zero while the waiting basket is busy (1: pieces waiting).
    int BasketState() const { return _basketCount > 0 ? 1 : 0; }
    BossState bossState() const { return _bossState; }
    void AddBossEatCount(int count) { _eatCount += count; }
    // A copy reached the basket: counted in the basket.
    void AfterMoveCandyBasket(FakeCandy* copy);
    // An eaten copy reached the mouth.
    void AfterBossDamagedAnimation(FakeCandy* copy);
    int basketCount() const { return _basketCount; }

private:
    void SetState(BossState state);
    void PlayThenIdle(BossState state, const char* animation);

    BossState _bossState = BossState::State_None;
    int _attackCharge = 0;
    int _basketCount = 0;
    int _eatCount = 0;
    int _flyingToBoss = 0;
    bool _paused = false;
    uint64_t _timer = 0;
};
