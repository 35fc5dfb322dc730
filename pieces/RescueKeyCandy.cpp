/*
 * Runs the key from the tap to the freeing of the cages. CollectCages is the shared gate: IsTouch,
 * ActivateCandy and OnAfterCandyAnimation each ask it again, so a board that has changed in
 * between is judged as it stands. Copies for the show come from the same pool as the key itself
 * and go back through Attack's timer. The two pending timers capture the object, so a reset has to
 * cancel them.
 */
#include "pieces/RescueKeyCandy.h"

#include <algorithm>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/VariableManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "pieces/PieceFactory.h"
#include "ui/UIManager.h"

namespace {

// The text shown when a tap is refused because a cage is iced.
constexpr int kIcedCageText = 5;

bool IsCage(const Candy* candy) {
    return candy && candy->GetCandyType() == CandyType::CandyType_RescueCandyInCage;
}

}  // namespace

RescueKeyCandy::RescueKeyCandy() : SpineLookCandy(CandyType::CandyType_RescueKey) {
    _isDestroyable = false;
    _isTouch = true;
}

void RescueKeyCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    DrawSkin();
    PlayAnimation(_animationIdle, true);
}

void RescueKeyCandy::DrawSkin() {
    _currSkin = engine::World::Current().random().Range(0, 2) == 0 ? "tack_01" : "tack_02";
    _skinName = _currSkin;
}

void RescueKeyCandy::DataReset() {
    // Both timers call back into this object; one left pending would finish or return the piece
    // after it had been taken for a new use.
    if (_timerInvoke != 0) CancelInvoke(_timerInvoke);
    if (_attackInvoke != 0) CancelInvoke(_attackInvoke);
    _timerInvoke = 0;
    _attackInvoke = 0;
    SpineLookCandy::DataReset();
    DrawSkin();
}

void RescueKeyCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    PlayAnimation(_animationIdle, true);
}

void RescueKeyCandy::CopyState(Candy* other) {
    if (auto* key = dynamic_cast<RescueKeyCandy*>(other)) {
        _currSkin = key->_currSkin;
        _skinName = _currSkin;
    }
}

// The list is written only on success; on false the caller's vector keeps its contents. A board
// without cages also succeeds, with an empty list, so the key can still be tapped and used up.
bool RescueKeyCandy::CollectCages(std::vector<Candy*>* cages) const {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return false;
    const int first = phase->GetEnableColumnCount();
    // With 3 as the first window column, a cage in columns 0 to 2 refuses the key, and cages from
    // column 3 up are gathered.
    for (int column = 0; column < first; ++column)
        for (int row = 0; row < phase->GetCandyRowCount(); ++row)
            if (IsCage(phase->GetCandy(row, column))) return false;
    std::vector<Candy*> found;
    for (int column = std::max(first, 0); column < phase->GetCandyColumnCount(); ++column) {
        for (int row = 0; row < phase->GetCandyRowCount(); ++row) {
            Candy* candy = phase->GetCandy(row, column);
            if (!IsCage(candy)) continue;
            if (candy->GetIceCount() > 0) return false;
            found.push_back(candy);
        }
    }
    if (cages) *cages = std::move(found);
    return true;
}

bool RescueKeyCandy::AnyIcedCage() const {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return false;
    for (int column = std::max(phase->GetEnableColumnCount(), 0); column < phase->GetCandyColumnCount();
         ++column)
        for (int row = 0; row < phase->GetCandyRowCount(); ++row)
            if (const Candy* candy = phase->GetCandy(row, column); IsCage(candy) && candy->GetIceCount() > 0)
                return true;
    return false;
}

bool RescueKeyCandy::IsTouch() const {
    // Taps are taken only while the activation can act.
    return _isTouch && _iceCount <= 0 && CollectCages(nullptr);
}

void RescueKeyCandy::WarnCanNotMoveAnimation() {
    SpineLookCandy::WarnCanNotMoveAnimation();
    // The notice is for iced cages alone: a key under its own ice, or one refused for a cage below
    // the window, gets just the base warning.
    if (_iceCount > 0 || !AnyIcedCage()) return;
    if (UIManager* views = UIManager::PeekInstance()) views->OpenSliderPopup(kIcedCageText, false, 3.0f);
    engine::Trace::Event("stage.notice", {{"text", std::to_string(kIcedCageText)}, {"seconds", 3.0f}});
}

void RescueKeyCandy::ActivateCandy(ccFinishAnimation callback) {
    // A refused activation returns without storing or running the callback.
    if (_iceCount > 0 || _isPlayingAnimation) return;
    std::vector<Candy*> cages;
    if (!CollectCages(&cages)) return;
    for (Candy* cage : cages) {
        auto* copy = dynamic_cast<RescueKeyCandy*>(PieceFactory::TakeCandy(CandyType::CandyType_RescueKey));
        // A copy that cannot be had only costs the show on that cage; the cages to free are
        // collected separately later.
        if (!copy) continue;
        copy->gameObject()->SetParent(cage->gameObject()->parent(), false);
        engine::Vector3 at = cage->gameObject()->localPosition();
        at.z -= 1.0f;
        copy->gameObject()->SetLocalPosition(at);
        // Gives the copy this key's skin in place of the one it drew for itself, before the attack
        // starts.
        copy->CopyState(this);
        copy->SetCandyDepth(CandyDepth::Animation, -1.0f);
        copy->Attack();
    }
    _isPlayingAnimation = true;
    _ccFinishAnimation = std::move(callback);
    _timerInvoke = Invoke(kActivateTime, [this] {
        _timerInvoke = 0;
        OnTimerActivate();
    });
}

void RescueKeyCandy::Attack() {
    PlayAnimation(_animationAttack, false);
    // The floor of 0.02 s keeps the return to the pool on a later timer even when the animation's
    // length is 0.
    const float length = std::max(AnimationLength(_animationAttack), 0.02f);
    _attackInvoke = Invoke(length, [this] {
        _attackInvoke = 0;
        // Puts the depth back before pooling, so the next user does not start with the raised one.
        SetCandyDepth(CandyDepth::Normal, -1.0f);
        PieceFactory::ReturnCandy(this);
    });
}

void RescueKeyCandy::OnTimerActivate() {
    _isPlayingAnimation = false;
    FinishAnimation();
}

// Collects the cages anew, since ice or moves may have changed the board after the tap. If the
// gate now refuses, the key stays, nothing is scored and no cage is freed.
void RescueKeyCandy::OnAfterCandyAnimation(Candy* /*target*/) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->GetCurPhaseState()) return;
    std::vector<Candy*> found;
    if (!CollectCages(&found)) return;
    // Held as references and tested one by one, because removing the key or freeing one cage may
    // take another away before its turn.
    std::vector<engine::Ref<Candy>> cages(found.begin(), found.end());
    const VariableManager* variables = VariableManager::PeekInstance();
    manager->AddScore2(variables ? variables->GetScorePivot(GetMissionKey()) : 0);
    manager->RemoveCandy(_row, _column, false, true, true);
    for (const engine::Ref<Candy>& ref : cages)
        if (Candy* cage = ref.get()) cage->ActivateCandy({});
}
