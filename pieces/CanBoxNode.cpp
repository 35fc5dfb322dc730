/*
 * Fills a box with lemons and gives them up one hit at a time. SetBigCandyNode builds the list and
 * SertItem puts it into leaving order; StartDamage then takes from the front, and the box breaks
 * when the list is empty. The list holds references, because a lemon can disappear by other ways,
 * and RefreshMark follows each change made by a placement or a hit.
 */
#include "pieces/CanBoxNode.h"

#include <utility>

#include "board/StageManager.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/CanBoxMission.h"
#include "pieces/PieceFactory.h"

namespace {

constexpr int kExplosionSortingOrder = 100;

// Where lemon k sits when the box skeleton has no bone for it: a 3 x 3 grid over the block.
engine::Vector3 GridPlace(int k) {
    // k counts from 1, so 1 is subtracted before splitting it into place and line: k = 6 gives i =
    // 2 and j = 1, hence (36, 0).
    const int i = (k - 1) % 3;
    const int j = (k - 1) / 3;
    return {(static_cast<float>(i) - 1.0f) * 36.0f, (static_cast<float>(j) - 1.0f) * 38.0f, 0.0f};
}

}  // namespace

CanBoxNode::CanBoxNode() : BigCandy2x2(CandyType::CandyType_CanBox) {
    _butterflyTargetCenter = true;
}

void CanBoxNode::OnEnable() {
    // Forgets the root indexes of earlier hits, which would otherwise be refused when the box is
    // used again.
    _lstRootCandyIndex.clear();
}

void CanBoxNode::SetBigCandyNode(const CandyMatrix& cell) {
    BigCandy2x2::SetBigCandyNode(cell);
    _bigBigBalloonDamageFour = true;
    PlayAnimation(_animationName_Idle, true);
    // Lemons from an earlier placement go back to the pool before new ones are taken.
    ReleaseLemons();
    engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get();
    for (int k = 1; k <= CANDY_MAX; ++k) {
        engine::Vector3 place = GridPlace(k);
        if (skeleton)
            if (const engine::anim::Bone* bone = skeleton->skeleton().FindBone(BoneName(k)))
                place = {bone->worldX, bone->worldY, 0.0f};
        // Gives each lemon its own depth, from -100 for the first to -92 for the ninth.
        place.z = -101.0f + static_cast<float>(k);
        engine::GameObject* holder = engine::GameObject::Create("Lemon" + std::to_string(k), gameObject());
        holder->SetLocalScale(engine::Vector3::One());
        holder->SetLocalPosition(place);
        auto* lemon =
            dynamic_cast<CanBoxMission*>(PieceFactory::TakeCandy(CandyType::CandyType_CanBoxMission));
        // A failed take leaves one lemon fewer, and SertItem then keeps the plain order.
        if (!lemon) continue;
        lemon->gameObject()->SetParent(holder, false);
        lemon->gameObject()->SetLocalPosition(engine::Vector3::Zero());
        _lstLemon.emplace_back(lemon);
    }
    SertItem();
    // Has to come after the loop, since it passes the depth on to the lemons in the list.
    SetBigCandyDepth(CandyDepth::Normal);
    RefreshMark();
}

void CanBoxNode::SertItem() {
    // The swaps reach index 8, so a shorter list is left alone. Calling this twice on a full list
    // would undo the order.
    if (_lstLemon.size() < CANDY_MAX) return;
    std::swap(_lstLemon[4], _lstLemon[5]);
    std::swap(_lstLemon[7], _lstLemon[8]);
}

void CanBoxNode::SetBigCandyDepth(CandyDepth depth) {
    BigCandy2x2::SetBigCandyDepth(depth);
    for (const auto& ref : _lstLemon) {
        if (CanBoxMission* lemon = ref.get()) {
            lemon->SetCandyDepth(depth, -1.0f);
            lemon->gameObject()->SetLocalPosition(engine::Vector3::Zero());
        }
    }
}

void CanBoxNode::StartDamage(int rootCandyIndex) {
    if (_row < 0 || !AcceptRoot(rootCandyIndex)) return;
    StageManager* manager = StageManager::PeekInstance();
    // Skips lemons that are already gone, so that a hit is not spent on an empty reference.
    while (!_lstLemon.empty() && !_lstLemon.front())
        _lstLemon.erase(_lstLemon.begin());
    if (!_lstLemon.empty()) {
        const engine::Ref<CanBoxMission> lemon = _lstLemon.front();
        // Taken off the list before the removal, so that ReleaseLemons cannot return the same
        // lemon to the pool again.
        _lstLemon.erase(_lstLemon.begin());
        if (manager) manager->RemoveCandy(lemon.get(), false, true, 0, true, true);
    }
    RefreshMark();
    EffectManager* effects = EffectManager::GetInstance();
    if (_lstLemon.empty()) {
        // The position is noted before the box is hidden and its cells are cleared.
        const engine::Vector3 at = gameObject()->position();
        Hide();
        AfterMonsterRemoveAnimation(_row, _column);
        if (effects)
            effects->PlayPoolEffect(EffectType::fx_lemon_box_explosion, effects->gameObject(), at, "",
                                    kExplosionSortingOrder, true);
        PlayBreakerSound();
        return;
    }
    OneDelateDamagePlaySound();
    PlayAnimation(_animationName_Action, false, _animationName_Idle);
    for (const auto& ref : _lstLemon)
        if (CanBoxMission* lemon = ref.get()) lemon->PlayAnimationIdle();
    // The time is shared by all boxes: after a hit at 5.00 s another at 5.06 s shows no damage
    // effect, while its lemon and sound are still handled.
    if (Now() >= _lemonBoxDamageTime && effects) {
        const int order = _meshRender ? _meshRender->sortingOrder : 2;
        effects->PlayPoolEffect(EffectType::fx_lemon_box_damage_001, gameObject(), {0.0f, 0.0f, -1.0f}, "",
                                order);
        _lemonBoxDamageTime = Now() + kLemonBoxDamageDelayTime;
    }
}

void CanBoxNode::OneDelateDamagePlaySound() {
    const float now = Now();
    // Each hit of a burst moves the next sound time on by one step, so the sounds queue up instead
    // of coinciding. Once that time has passed, the sound plays at once.
    if (_nextPlaySoundTime > 0.0f && _nextPlaySoundTime > now) {
        SoundManager::PlayStrongEffectSound(EffectSound::sound_block_lemon,
                                            _nextPlaySoundTime - now + kSoundDelayTime);
        _nextPlaySoundTime += kSoundDelayTime;
    } else {
        SoundManager::PlayStrongEffectSound(EffectSound::sound_block_lemon);
        _nextPlaySoundTime = now + kSoundDelayTime;
    }
}

void CanBoxNode::PlayBreakerSound() {
    SoundManager::PlayEffectSound(EffectSound::sound_block_lemon_del);
}

void CanBoxNode::ReleaseLemons() {
    // Only lemons still in the box are returned; those knocked out have left the list and go back
    // through their own removal.
    for (const auto& lemon : _lstLemon)
        if (CanBoxMission* piece = lemon.get()) PieceFactory::ReturnCandy(piece);
    _lstLemon.clear();
}

std::vector<CanBoxMission*> CanBoxNode::GetLemons() const {
    std::vector<CanBoxMission*> lemons;
    for (const auto& ref : _lstLemon)
        if (CanBoxMission* lemon = ref.get()) lemons.push_back(lemon);
    return lemons;
}

std::string CanBoxNode::GetStateMark() const {
    return _lstLemon.empty() ? std::string() : "lemons " + std::to_string(_lstLemon.size());
}
