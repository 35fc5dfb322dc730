/*
 * Plays the snowman's burst as one timed coroutine started by ActivateCandy: effects, a wait,
 * hiding, a wait, freezing the neighbours, a last wait and the removal. CanFreeze and FreezeLayers
 * let a derived kind change whom it freezes and how deep without touching the timing.
 */
#include "pieces/NewSnowmanCandy.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/ConfigManager.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

NewSnowmanCandy::NewSnowmanCandy() : NewSnowmanCandy(CandyType::CandyType_NewSnowman) {}

NewSnowmanCandy::NewSnowmanCandy(CandyType type) : BlockerCandy(type) {
    _isImpact = true;
}

const std::vector<std::array<int, 2>>& NewSnowmanCandy::LinkPositions() {
    static const std::vector<std::array<int, 2>> positions = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                                              {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    return positions;
}

void NewSnowmanCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    _sortingOrder = 2;
}

void NewSnowmanCandy::DataReset() {
    BlockerCandy::DataReset();
    _hidden = false;
}

void NewSnowmanCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    // The busy flag set below lasts until OnPlay ends, so further hits cannot start a second
    // burst.
    if (_isPlayingAnimation) return;
    StageManager* manager = StageManager::PeekInstance();
    if (manager) manager->AddActivityCandy(this);
    _isPlayingAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    IsMissionNotGo(true);
    StartCoroutine(OnPlay());
}

engine::Routine NewSnowmanCandy::OnPlay() {
    const NewSnowmanCandyConfig& config = ConfigManager::GetNewSnowman();
    if (EffectManager* effects = EffectManager::GetInstance()) {
        engine::Vector3 at = GetCamerLocalPosition();
        at.z = 0.85f;
        effects->PlayPoolEffect(EffectType::fx_snowman_explo_001, effects->gameObject(), at, "", 100, true,
                                true);
        effects->PlayPoolEffect(EffectType::fx_snowman_explo_002, effects->gameObject(), at, "", 101, true,
                                true);
    }
    SoundManager::PlayEffectSound(EffectSound::sound_block_snowman);
    co_await engine::WaitSeconds(config._hideSnowman);
    _hidden = true;
    co_await engine::WaitSeconds(config._iceTime);

    // References are kept because a neighbour may be gone by the time it is released.
    std::vector<engine::Ref<Candy>> frozen;
    if (const PhaseState* phase = OwnPhaseState()) {
        // From row 4, column 5 the first offset gives row 3, column 4. Neighbours are read after
        // the waits, so pieces that have moved in count.
        for (const auto& [dRow, dColumn] : LinkPositions()) {
            Candy* candy = phase->GetCandy(_row + dRow, _column + dColumn);
            if (!candy || candy->IsPlayingAnimation() || !candy->IsCanUsingIce() || !CanFreeze(*candy))
                continue;
            // Marks the neighbour busy until the last wait is over, so another snowman bursting
            // meanwhile passes it over.
            candy->SetPlayingAnimation(true);
            frozen.emplace_back(candy);
        }
    }
    for (const engine::Ref<Candy>& ref : frozen)
        if (Candy* candy = ref.get()) candy->IncreaseIce(FreezeLayers());
    co_await engine::WaitSeconds(config._dropTime);

    // Must undo each busy mark set above, or the neighbour would stay busy.
    for (const engine::Ref<Candy>& ref : frozen)
        if (Candy* candy = ref.get()) candy->SetPlayingAnimation(false);
    _hidden = false;
    _isPlayingAnimation = false;
    if (StageManager* manager = StageManager::PeekInstance())
        manager->RemoveCandy(this, false, true, 0, true, true);
}
