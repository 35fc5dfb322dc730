#include "missions/BossMissionNode.h"

#include "engine/anim/AnimationTable.h"

BossMissionNode* BossMissionNode::Build(engine::GameObject* object) {
    for (const char* name : {"Mouth", "Defense", "Basket"})
        engine::GameObject::Create(name, object);
    return object->AddComponent<BossMissionNode>();
}

void BossMissionNode::SetState(BossState state) {
    _bossState = state;
    if (StageManager* manager = StageManager::PeekInstance()) manager->SetBossState(state);
}

void BossMissionNode::PlayThenIdle(BossState state, const char* animation) {
    if (_timer != 0) CancelInvoke(_timer);
    SetState(state);
    _timer = Invoke(engine::anim::AnimationTable::Duration(kAsset, animation), [this, state] {
        _timer = 0;
        const bool entering = state == BossState::State_Appear;
        SetState(state == BossState::State_Happy ? BossState::State_End : BossState::State_Idle);
        StageManager* manager = StageManager::PeekInstance();
        if (!manager) return;
        if (entering && manager->GetGameState() == StageManager::GameState::StartDirection)
            manager->SetGameState(StageManager::GameState::Started);
        if (state == BossState::State_Attack) manager->AfterBossAttackAnimation();
        if (state == BossState::State_Happy) manager->AfterBossDieAnimation();
    });
}

void BossMissionNode::StartEnterAnimation() {
    PlayThenIdle(BossState::State_Appear, "appear");
}

void BossMissionNode::StartDamagedAnimation(bool dies, CandyType /*candyType*/) {
    if (dies)
        PlayThenIdle(BossState::State_Happy, "die");
    else
        PlayThenIdle(BossState::State_Eat, "eat");
}

void BossMissionNode::StartAttackAnimation(CandyType /*candyType*/) {
    PlayThenIdle(BossState::State_Attack, "attack");
}

void BossMissionNode::StartDefenseAnimation(CandyType /*candyType*/) {
    PlayThenIdle(BossState::State_Defense, "defense");
}

void BossMissionNode::AfterMoveCandyBasket(FakeCandy* /*copy*/) {
    ++_basketCount;
}

void BossMissionNode::AfterBossDamagedAnimation(FakeCandy* /*copy*/) {
    if (_eatCount > 0) --_eatCount;
}
