/*
 * Runs a blocker that opens on the first hit, is removed by the second and closes again if a later
 * turn ends without one. The level counts the hits since it was last closed, and _turn holds the
 * turn of the latest. Two counters shared by all cheeses even out which of two mice appears.
 */
#include "pieces/CheeseCandy.h"

#include <limits>

#include "board/StageManager.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"

int CheeseCandy::_animIndexOneCount = 1;
int CheeseCandy::_animIndexTwoCount = 1;

namespace {

int CurrentTurn() {
    const StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetPastTurn() : 0;
}

}  // namespace

CheeseCandy::CheeseCandy() : BlockerCandy(CandyType::CandyType_Cheese) {
    _isFixed = true;
    _isImpact = true;
}

void CheeseCandy::ResetAnimIndexCounts() {
    _animIndexOneCount = 1;
    _animIndexTwoCount = 1;
}

void CheeseCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
}

void CheeseCandy::DataReset() {
    BlockerCandy::DataReset();
    _turn = 0;
    _level = 0;
    _animIndex = 1;
}

void CheeseCandy::SelectAnimIndex() {
    constexpr int kMax = std::numeric_limits<int>::max();
    if (_animIndexOneCount >= kMax || _animIndexTwoCount >= kMax) ResetAnimIndexCounts();
    // 1 to the sum, both included (the sum stays far below the largest int once reset).
    const int64_t sum = static_cast<int64_t>(_animIndexOneCount) + _animIndexTwoCount;
    // The draw favours the mouse shown less often. With counts 3 and 1 it runs from 1 to 4, and
    // only a 4 gives index 1, so index 2 comes up three times in four.
    const int64_t r =
        1 + engine::World::Current().random().Range(0, static_cast<int>(std::min<int64_t>(sum, kMax)));
    if (r > _animIndexOneCount) {
        _animIndex = 1;
        ++_animIndexOneCount;
    } else {
        _animIndex = 2;
        ++_animIndexTwoCount;
    }
}

// The index drawn in DisplaySprite names all three animations, so the mouse that appears also
// idles and leaves: index 2 gives "mouse02_appear".
std::string CheeseCandy::GetAppearAnimName() const {
    return "mouse0" + std::to_string(_animIndex) + "_appear";
}

std::string CheeseCandy::GetIdleAnimName() const {
    return "mouse0" + std::to_string(_animIndex) + "_idle";
}

std::string CheeseCandy::GetOutAnimName() const {
    return "mouse0" + std::to_string(_animIndex) + "_out";
}

void CheeseCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    SelectAnimIndex();
    PlayAnimation(_animNameChesse, true);
}

void CheeseCandy::PlayOpen() {
    PlayAnimation(GetAppearAnimName(), false, GetIdleAnimName());
    PlayEffectHere(EffectType::fx_cheese_explo_01);
    SoundManager::PlayEffectSound(EffectSound::sound_block_cheese1);
}

void CheeseCandy::PlayClose() {
    PlayAnimation(GetOutAnimName(), false, _animNameChesse);
    PlayEffectHere(EffectType::fx_cheese_explo_03);
}

void CheeseCandy::ActivateCandy(ccFinishAnimation callback) {
    // A hit dropped here changes neither the level nor the turn.
    if (_isPlayingAnimation) return;
    ++_level;
    _turn = CurrentTurn();
    if (_level == 1) {
        PlayOpen();
        return;
    }
    IsMissionNotGo(true);
    const RemovalSteps steps{.depth = false, .activity = false, .score = false};
    SoundManager::PlayEffectSound(EffectSound::sound_block_cheese2);
    RunRemovalStep(std::move(callback), steps, EffectType::fx_cheese_explo_02, EffectSound::None);
}

void CheeseCandy::CandyActiveAtEndTrun() {
    // A cheese opened at turn count 7 stays open while the count is 7 and can close at a turn end
    // where it reads 8. A locked one stays open.
    if (IsActivatedTurn() || _turn == CurrentTurn() || _level != 1 || IsLockState()) return;
    PlayClose();
    // Back at level 0, the next hit opens it again instead of removing it.
    _level = 0;
}

void CheeseCandy::DisplayIce(int previousIceCount) {
    BlockerCandy::DisplayIce(previousIceCount);
    SetSkeletonScale(_iceCount > 0 ? engine::Vector3{0.9f, 0.9f, 1.0f} : engine::Vector3::One());
}
