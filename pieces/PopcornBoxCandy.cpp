/*
 * Turns hits on a fixed box into popcorn copies that fly to the goal icon, one after another.
 * ActivateCandy only counts hits, and the hit that finds the count at zero starts OnActivate,
 * which works the count down. Each round calls Pop, records the popcorn with the stage and the
 * phase, waits out the jump and then sends the copy off. The collect count raised at the pop is
 * settled later, by the landing callback or, if the copy is gone, by the routine itself.
 */
#include "pieces/PopcornBoxCandy.h"

#include "board/GenerateCandyData.h"
#include "board/PhaseInfo.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontNode.h"
#include "pieces/PopcornCandy.h"
#include "pieces/PopcornFakeCandy.h"

PopcornBoxCandy::PopcornBoxCandy() : BlockerCandy(CandyType::CandyType_PopcornBox) {
    _isFixed = true;
    _isPassable = true;
    _isImpact = true;
    _isDestroyable = false;
    _isCanUsingIce = false;
}

void PopcornBoxCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    PlayAnimation("idle", true);
}

void PopcornBoxCandy::DataReset() {
    BlockerCandy::DataReset();
    // With a count left above zero, the next hit would only raise it and no routine would start.
    _waitingActivateCount = 0;
}

// The count is read before it is raised. Three quick hits take it to 1, 2 and 3: the first starts
// the routine, which then runs three rounds.
void PopcornBoxCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    // Never marked as acting: every hit is taken and served in turn by the one routine.
    if (_waitingActivateCount++ == 0) StartCoroutine(OnActivate());
}

FakeCandy* PopcornBoxCandy::Pop() {
    PopcornFakeCandy* copy = PopcornFakeCandy::MakeFakeCandy();
    if (!copy) return nullptr;
    GenerateCandyData data;
    data.SetData(CandyType::CandyType_Popcorn, ColorType::ColorType_None, _column, _row);
    copy->CopyData(data);
    copy->SliceFlyCandy();
    engine::GameObject* object = copy->gameObject();
    const engine::Vector3 here = LocalPosition();
    object->SetLocalPosition(here + _upStart);
    // The jump: up past its resting height, then down to it, growing from nothing.
    const float spin = engine::World::Current().random().Range(_upRot, _upRotMax);
    auto* popcorn = dynamic_cast<PopcornCandy*>(copy->GetCandy());
    // Only the "pos" child turns. The popcorn's shadow hangs beside it under the piece, so it does
    // not spin.
    if (engine::GameObject* pos = popcorn ? popcorn->GetRootTrm() : nullptr) {
        pos->SetLocalRotation(engine::Quaternion::Identity());
        // Lasts 0.6 s, twice the jump, so the spin goes on through the 0.2 s hang and into the
        // flight. The 500 to 600 degrees are more than a full turn, hence Beyond360.
        engine::ui::Tweens::RotateTo(pos, {0.0f, 0.0f, spin}, _upTime * 2.0f,
                                     engine::ui::RotateMode::Beyond360)
            .SetEase(engine::ui::Ease::OutCubic);
    }
    // Rises to 190 above the box in 0.21 s; the second tween waits that long and then sinks to 170
    // in 0.09 s, making 0.3 s together.
    engine::ui::Tweens::LocalMoveTo(object, here + _upMovePos1, _upTime * 0.7f)
        .SetEase(engine::ui::Ease::OutSine);
    // At low quality the copy keeps its full size and stays at the top of the rise.
    if (!IsLowQualityEffect()) {
        engine::ui::Tweens::LocalMoveTo(object, here + _upMovePos2, _upTime * 0.3f)
            .SetDelay(_upTime * 0.7f)
            .SetEase(engine::ui::Ease::InOutCubic);
        object->SetLocalScale(engine::Vector3::Zero());
        engine::ui::Tweens::ScaleTo(object, engine::Vector3::One(), _upTime * 0.3f)
            .SetEase(engine::ui::Ease::InOutCubic);
    }
    return copy;
}

engine::Routine PopcornBoxCandy::OnActivate() {
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    while (_waitingActivateCount > 0) {
        SoundManager::PlayEffectSound(EffectSound::sound_block_popcorn);
        StageManager* manager = StageManager::PeekInstance();
        const int slot =
            manager ? manager->GetStageInfo().GetMissionIndex(CandyType::CandyType_Popcorn, _colorType) : -1;
        // A null manager also gives -1 and leaves here, so the code up to the wait can use manager
        // without a check.
        if (slot < 0) {
            // No popcorn goal: the pops asked for are dropped.
            _waitingActivateCount = 0;
            break;
        }
        PlayAnimation("action", false, "idle");
        // Held as a reference because the copy has to last across the wait below; a null one ends
        // in the else branch.
        const engine::Ref<FakeCandy> copy(Pop());
        // The goal counts the popcorn now; its icon counts it when the copy lands.
        manager->AddCollectAnimationCount(1);
        manager->GetStageState().RecordRemovedCandyCount(CandyType::CandyType_Popcorn,
                                                         ColorType::ColorType_None, 1);
        if (PhaseState* phase = manager->GetCurPhaseState())
            phase->RecordRemovedCandyCount(CandyType::CandyType_Popcorn, ColorType::ColorType_None, 1);
        if (PhaseInfo* info = manager->GetCurPhaseInfo()) info->CheckFinishInfo();
        manager->CheckFinishInfo();

        co_await engine::WaitSeconds(_upTime + _upWaitingTime);
        // Fetched again because the stage may have gone during the 0.5 s wait.
        manager = StageManager::PeekInstance();
        if (auto* flying = dynamic_cast<PopcornFakeCandy*>(copy.get())) {
            const IngameFrontNode* hud = manager ? manager->GetIngameFrontNode() : nullptr;
            engine::GameObject* icon = hud ? hud->GetMissionIconPosition(slot) : nullptr;
            flying->SetMoveTargetInCollectAnimation(icon);
            // Without an icon the copy's own place is the target, so the flight is still started
            // with its landing callback.
            const engine::Vector3 target = icon ? icon->position() : flying->gameObject()->position();
            const auto* popcorn = dynamic_cast<const PopcornCandy*>(flying->GetCandy());
            flying->CollectPopcornAnimation(target, popcorn ? popcorn->GetLifeTime() : 0.0f,
                                            [](FakeCandy* landed) {
                                                if (StageManager* stage = StageManager::PeekInstance())
                                                    stage->AfterCollectFakeCandy(landed);
                                            });
        } else if (manager) {
            // No copy could be made: the flight it stood for ends here.
            manager->ReduceCollectAnimationCount(1);
        }
        // Lowered only after the pop is served, so a hit during the wait above finds the count
        // over zero and just joins the queue.
        --_waitingActivateCount;
        co_await engine::WaitFrame();
    }
    // Pop reads this flag, so the lighter jump lasts until the queue is empty.
    SetLowQualityEffect(false);
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}
