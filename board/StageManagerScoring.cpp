// The bonus scoring after a cleared stage: the moves left fly to plain candies as specials
// (ScoringConvert), the specials are set off (ScoringActivate), moves that found no candy are
// paid out (ScoringSurplusConvert) or, on a stage without limit whose board is not refilled, the
// rest of the board is cleared group by group (ScoringRemove); a held touch pays the rest at
// once (CheckScoreingSkip).

#include <algorithm>
#include <cmath>

#include "board/CandyGenerator.h"
#include "board/PhaseState.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "board/TrailRemainEffect.h"
#include "core/IngameConstData.h"
#include "core/VariableManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/GainScoreLabel.h"
#include "fx/SoundManager.h"
#include "missions/LimitInfo.h"
#include "pieces/Candy.h"
#include "pieces/FakeCandy.h"
#include "pieces/LineDestroyerCandy.h"
#include "pieces/MissionKey.h"

namespace {

using CandyRef = StageManager::CandyRef;

// The first wait is 0.25 s and each convert attempt with moves left takes 0.01 s off it, so the
// waits run 0.25, 0.24, 0.23 and level out at 0.1 s after fifteen attempts.
constexpr float kScoringConvertTime = 0.25f;
constexpr float kScoringConvertDecreaseTime = 0.01f;
constexpr float kScoringConvertMinTime = 0.1f;
// Flight time grows with distance, measured in candy units: a target three units away is reached
// in 1.8 s.
constexpr float kTrailSecondsPerUnit = 0.6f;
// Frame times summed in single precision fall a hair short of a whole interval (12 x 0.02 s is
// below 0.24 s): the slack lets an interval end on the frame it is due.
constexpr float kTimeSlack = 1e-5f;

// Used for the skip payout, which goes by candy type. The activation step asks IsActivateChain
// instead, so a new special type has to be considered in both places.
bool IsScoringSpecial(CandyType type) {
    return type == CandyType::CandyType_WidthDestroyer || type == CandyType::CandyType_HeightDestroyer ||
           type == CandyType::CandyType_Bomb || type == CandyType::CandyType_Butterfly ||
           type == CandyType::CandyType_Balloon;
}

}  // namespace

// A stage with no limit info counts as unlimited here. StartSurplusConvertOrRemove uses a wider
// test, any type but COMPLETE2_NONE.
bool StageManager::HasTimeOrTurnLimit() const {
    const LimitInfo* limit = _stageInfo.GetLimitInfo();
    return limit && (limit->GetLimitType() == Clear2Tag::COMPLETE2_TURN ||
                     limit->GetLimitType() == Clear2Tag::COMPLETE2_TIME);
}

// Clamped at zero because callers test for exactly 0 to stop and use the value as a loop count; a
// missing limit also reads as nothing left.
int StageManager::RemainLimit() {
    LimitInfo* limit = _stageInfo.GetLimitInfo();
    return limit ? std::max(0, limit->GetRemain(this)) : 0;
}

void StageManager::UseOneLimit() {
    const LimitInfo* limit = _stageInfo.GetLimitInfo();
    if (!limit) return;
    // A time limit gives up one second for each move it converts or pays, as a move limit
    // gives up one move.
    if (limit->GetLimitType() == Clear2Tag::COMPLETE2_TIME)
        _stageState.AddTime(1.0f);
    else
        _stageState.AddTurn(1);
}

// Scoring steps change state through here so that the bonus log and the trace list the states in
// the order they were entered.
void StageManager::EnterScoringState(GameState state) {
    ChangeState(state);
    _bonusLog.states.push_back(static_cast<int>(state));
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.bonus",
                             {{"state", GameStateName(state)}, {"score", _stageState.GetScore()}});
}

// The state check makes a call outside ScoringStartPopup do nothing, so the log and start score
// are not reset in the middle of a bonus.
void StageManager::StartScoring() {
    if (_gameState != GameState::ScoringStartPopup) return;
    _bonusLog = {};
    _bonusLog.states.push_back(static_cast<int>(GameState::ScoringStartPopup));
    _bonusLog.startScore = _stageState.GetScore();
    // The interval is reset here and not between the later states, which go on with whatever
    // length the conversions left.
    _curScoringConvertTime = kScoringConvertTime;
    if (HasTimeOrTurnLimit()) {
        if (RemainLimit() > 0) {
            // Conversion comes first whenever moves are left, even if specials already stand on
            // the board; those are set off afterwards together with the new ones.
            EnterScoringState(GameState::ScoringConvert);
            SoundManager::PlayBGM(BGMState::bgm_bonus_point, true, BGMState::None);
        } else if (IsPossibleRemainActivateCandy()) {
            EnterScoringState(GameState::ScoringActivate);
        } else {
            EnterScoringState(GameState::GameEnding);
            // Leaves before the skip banner is shown, as there is no bonus to skip.
            return;
        }
        StageHud::ShowView(UI_VIEW::IngameSkipNode);
        // The moves fly over the board, not under the skip banner's backdrop.
        StageHud::HideDimmedArea();
        return;
    }
    // Without a time or turn limit there is nothing to convert. Linked colour candies alone are
    // enough to enter ScoringActivate, which then hands over to the step that can clear them.
    EnterScoringState(IsPossibleRemainActivateCandy() ? GameState::ScoringActivate : GameState::GameEnding);
}

bool StageManager::IsScoringPaused() const {
    return _isPlayingContainerAnimation || _octopusShotFakeCandyCount > 0 ||
           (_currPhaseState && _currPhaseState->IsPlayingPhaseAnimation());
}

// Time keeps adding up during a pause, so a conversion that came due meanwhile starts on the first
// frame after it. One interval launches at most one move.
void StageManager::UpdateGameScoringConvert(float delta) {
    _gameStatePassageTime += delta;
    if (IsScoringPaused()) return;
    if (_gameStatePassageTime + kTimeSlack < _curScoringConvertTime) return;
    _gameStatePassageTime = 0.0f;
    if (!GetCurPhaseInfo()) return;
    if (ConvertRemainLimitInfo()) return;
    // ConvertRemainLimitInfo returns false when the moves are used up but also when no plain candy
    // is free. Running collections and reserved candies are waited for before the specials are set
    // off; moves still left then go to the surplus payout.
    if (_collectAnimationCount > 0 || CheckPreoccupieCandy()) return;
    StageHud::PlayLimitCountEffect(GetIngameFrontNode(), false);
    EnterScoringState(GameState::ScoringActivate);
}

// Launches one move: picks a free plain candy, reserves it, uses up the move and sends a trail to
// it. Returns false, with the move kept, when no candy qualifies.
bool StageManager::ConvertRemainLimitInfo() {
    PhaseState* board = _currPhaseState;
    if (!board || !_stageInfo.GetLimitInfo() || RemainLimit() == 0) return false;
    _curScoringConvertTime =
        std::max(kScoringConvertMinTime, _curScoringConvertTime - kScoringConvertDecreaseTime);
    std::vector<Candy*> candidates;
    for (const CandyRef& ref : board->GetEnableCandyList()) {
        Candy* candy = ref.get();
        // Locked candies and those with an owner above zero are passed over, the latter because a
        // trail may already be on its way to them.
        if (candy && candy->GetCandyType() == CandyType::CandyType_Color && !candy->IsLockState() &&
            candy->GetPreoccufiedOwner() <= 0)
            candidates.push_back(candy);
    }
    if (candidates.empty()) return false;
    // Read before UseOneLimit lowers it, because it becomes the trail's index: with 5 moves left
    // the trails are numbered 5, 4, 3 and so on, and RemoveTrailEffect finds them by that number.
    const int remain = RemainLimit();
    UseOneLimit();
    engine::Random& random = engine::World::Current().random();
    // The list size is the upper bound, so this relies on the integer Range excluding it. The draw
    // comes from the world's shared random source, and an added or removed draw shifts the results
    // that follow.
    Candy* chosen = candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    // Reserved at launch, not on arrival. The mark has to be above zero for the filter above to
    // keep later moves away from this candy.
    chosen->SetPreoccufiedOwner(Candy::kScoringOwner);

    engine::Vector3 end = chosen->gameObject()->position();
    end.z = 0.0f;
    // Without a HUD the trail starts above the board, where the move counter would be.
    const float unit = FakeCandy::WorldUnit();
    engine::Vector3 start = StageHud::LimitNodeWorldPos(GetIngameFrontNode(), {end.x, end.y + unit, 0.0f});
    start.z = 0.0f;
    // The halfway point is shifted by up to 0.15 units on each axis, which bends each flight a
    // little differently.
    const engine::Vector3 middle{(start.x + end.x) * 0.5f + random.Range(-0.15f, 0.15f) * unit,
                                 (start.y + end.y) * 0.5f + random.Range(-0.15f, 0.15f) * unit, 0.0f};
    engine::GameObject* object = nullptr;
    if (EffectManager* effects = EffectManager::GetInstance())
        if (EffectControl* effect =
                effects->PlayEffect(EffectType::substitution_trail, effects->gameObject(), start, "",
                                    StageHud::LimitNodeSortingOrder() + 1, false))
            object = effect->gameObject();
    // A bare object stands in when no effect could be played: the trail component still has to
    // exist, since it carries the flight and the target cell.
    if (!object) object = engine::GameObject::Create("substitution_trail");
    object->SetName("substitution_trail_" + std::to_string(remain));
    auto* trail = object->AddComponent<TrailRemainEffect>();
    trail->SetTrailIndex(remain);
    _lstTrailEffect.emplace_back(trail);
    const float distance = std::hypot(end.x - start.x, end.y - start.y);
    // The flight gets the target's row and column instead of a pointer to the candy.
    trail->Fly(start, middle, end, distance / FakeCandy::WorldUnit() * kTrailSecondsPerUnit, chosen->GetRow(),
               chosen->GetColumn());
    StageHud::PlayLimitCountEffect(GetIngameFrontNode(), true);
    // The move's own score is paid at launch. CheckScoreingSkip counts on this and adds just the
    // destroyer part for candies already reserved.
    AddScore2(VariableManager::cConvertScore);
    ++_bonusLog.converted;
    return true;
}

// Runs in a fixed order: running chains, falls and refills, remaining animations, then the next
// specials. Each stage returns early while it has work, so new specials are set off on a settled
// board.
void StageManager::UpdateGameScoringActivate() {
    if (CheckNearbyActivateChain()) return;
    // The flag asks for a settle pass. It is cleared first and set again when something fell or
    // was generated, which repeats the pass next frame until the board stays still.
    if (_isLastMoved) {
        _isLastMoved = false;
        if (CheckDropableCandy()) _isLastMoved = true;
        PhaseInfo* info = GetCurPhaseInfo();
        if (!info) return;
        CandyGenerator* generator = info->_pCandyGenerator.get();
        if (generator && generator->GetGenerateType() == GenerateTag::REGEN_AUTO &&
            generator->CheckDropGenerate()) {
            _isLastMoved = true;
            return;
        }
        if (_isLastMoved) return;
    }
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    if (rules && (rules->IsPlayingButterfly() || rules->IsFusion())) return;
    if (_isPlayingContainerAnimation || _octopusShotFakeCandyCount > 0) return;
    if ((_currPhaseState && _currPhaseState->IsPlayingPhaseAnimation()) || IsActivityCandys() ||
        IsDropingCandys() || DelayRemoveCount() > 0)
        return;
    if (CheckRemainActivateCandy()) return;
    // Reached when the board is idle and no special could be fired.
    StartSurplusConvertOrRemove();
}

// Sets off up to three random specials per call and returns true if at least one was fired. With
// two ready it fires both, finds none on the third round and still returns true.
bool StageManager::CheckRemainActivateCandy() {
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    ClearAllCandyTurnValues();
    engine::Random& random = engine::World::Current().random();
    bool fired = false;
    for (int i = 0; i < 3; ++i) {
        // The list is built anew each round, because activating one special can change which
        // others still qualify or exist.
        std::vector<Candy*> specials;
        for (const CandyRef& ref : board->GetEnableCandyList()) {
            Candy* candy = ref.get();
            // Stricter than IsPossibleRemainActivateCandy: the candy must also be touchable, not
            // animating, and have an owner below zero.
            if (candy && candy->IsActivateChain() && candy->IsTouch() && !candy->IsPlayingAnimation() &&
                candy->GetPreoccufiedOwner() < 0)
                specials.push_back(candy);
        }
        if (specials.empty()) return fired;
        Candy* chosen = specials[static_cast<size_t>(random.Range(0, static_cast<int>(specials.size())))];
        ActivateCandy(chosen, false, -1);
        fired = true;
    }
    return true;
}

// Without phase info the state stays as it is and the caller tries again on a later frame.
void StageManager::StartSurplusConvertOrRemove() {
    PhaseInfo* info = GetCurPhaseInfo();
    if (!info) return;
    const LimitInfo* limit = _stageInfo.GetLimitInfo();
    if (limit && limit->GetLimitType() != Clear2Tag::COMPLETE2_NONE) {
        SoundManager::StopBGM();
        EnterScoringState(GameState::ScoringSurplusConvert);
    } else if (info->GetGenerateType() == GenerateTag::REGEN_NONE) {
        EnterScoringState(GameState::ScoringRemove);
        // Makes the first ScoringRemove update check for falls before it looks for groups.
        _isLastMoved = true;
    } else {
        EnterScoringState(GameState::GameEnding);
    }
}

// Pays one move per interval and also waits for falling candies. After fifteen or more convert
// attempts the payout starts at the short 0.1 s pace.
void StageManager::UpdateGameScoringSurplusConvert(float delta) {
    _gameStatePassageTime += delta;
    if (IsScoringPaused() || IsDropingCandys()) return;
    if (_gameStatePassageTime + kTimeSlack < _curScoringConvertTime) return;
    _gameStatePassageTime = 0.0f;
    if (!GetCurPhaseInfo()) return;
    if (ConvertSurplusRemainLimitInfo()) return;
    EnterScoringState(GameState::GameEnding);
}

bool StageManager::ConvertSurplusRemainLimitInfo() {
    const LimitInfo* limit = _stageInfo.GetLimitInfo();
    if (!_currPhaseState || !limit || RemainLimit() == 0) return false;
    UseOneLimit();
    // Seconds of a time limit are paid without the turn sound.
    if (limit->GetLimitType() != Clear2Tag::COMPLETE2_TIME)
        SoundManager::PlayEffectSound(EffectSound::sound_ui_turn_change);
    AddScore(VariableManager::cConvertScore, engine::Vector3::Zero(), GainScoreLabel::ScoreType_Normal,
             false);
    ++_bonusLog.paidMoves;
    return true;
}

// A pass that finds falling candies ends there but still counts its time, so the wait for the next
// group runs on during the fall.
void StageManager::UpdateGameScoringRemove(float delta) {
    if (_isLastMoved) {
        _isLastMoved = false;
        if (CheckDropableCandy()) {
            _isLastMoved = true;
            _gameStatePassageTime += delta;
            return;
        }
    }
    _gameStatePassageTime += delta;
    if (IsScoringPaused()) return;
    if (IsActivityCandys() || IsDropingCandys() || DelayRemoveCount() > 0 || IsActivateChain()) return;
    if (const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
        rules && (rules->IsPlayingButterfly() || rules->IsFusion()))
        return;
    if (_gameStatePassageTime + kTimeSlack < _curScoringConvertTime) return;
    _gameStatePassageTime = 0.0f;
    if (!GetCurPhaseInfo()) return;
    // The order matters: a colour group is looked for just when no special could be fired, so
    // specials made or left over go first.
    if (CheckRemainActivateCandy() || CheckRemainColorCandy()) {
        // The removal may open gaps, so the next update has to let candies fall before it searches
        // again.
        _isLastMoved = true;
        return;
    }
    EnterScoringState(GameState::GameEnding);
}

// Clears one group per call, the first in board order with more than one linked candy. Candies
// without a linked partner stay on the board, and the search ends with false when just those are
// left.
bool StageManager::CheckRemainColorCandy() {
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    std::vector<int> found;
    for (const CandyRef& ref : board->GetEnableCandyList()) {
        Candy* candy = ref.get();
        if (!candy || candy->GetCandyType() != CandyType::CandyType_Color) continue;
        if (GetLinkedColorCandyCount(candy, found) > 1) {
            ActivateCandy(candy, false, -1);
            return true;
        }
    }
    return false;
}

// A cheap look ahead that ignores touch, animation and owner. It can therefore say yes when
// nothing can be fired yet; ScoringActivate copes by waiting or moving on.
bool StageManager::IsPossibleRemainActivateCandy() {
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    std::vector<int> found;
    for (const CandyRef& ref : board->GetEnableCandyList()) {
        Candy* candy = ref.get();
        if (!candy) continue;
        if (candy->IsActivateChain()) return true;
        if (candy->GetCandyType() == CandyType::CandyType_Color && GetLinkedColorCandyCount(candy, found) > 1)
            return true;
    }
    return false;
}

// An empty board counts as all clear, as does one where just fixed candies are left.
bool StageManager::IsPossibleAllClearScoring() {
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    for (const CandyRef& ref : board->GetEnableCandyList())
        if (const Candy* candy = ref.get(); candy && !candy->IsFixed()) return false;
    return true;
}

void StageManager::StartAllClearScoring() {
    EnterScoringState(GameState::GameEnding);
}

void StageManager::OnfinishClear20000() {
    EnterScoringState(GameState::GameEnding);
}

void StageManager::CheckScoreingSkip() {
    // Relies on the enum order: the skippable scoring states must lie between ScoringConvert and
    // ScoringAllClear.
    if (_gameState < GameState::ScoringConvert || _gameState > GameState::ScoringAllClear) return;
    if (_onDelayRemoveCandy.IsRunning()) StopCoroutine(_onDelayRemoveCandy);
    _onDelayRemoveCandy = engine::RoutineHandle();
    // Saved before the moves are used up below, since both the payout and the loop that drains the
    // limit need the count from the moment of the skip.
    const int remain = RemainLimit();
    PhaseState* board = _currPhaseState;
    if (!board) return;
    const VariableManager* variables = VariableManager::GetInstance();
    int converted = 0;
    int pivots = 0;
    std::vector<int> listed;
    // Adds a candy's pivot score once per index, as the same special can be in both the board list
    // and the drop list.
    const auto list = [&](const Candy* candy) {
        if (std::find(listed.begin(), listed.end(), candy->GetIndex()) != listed.end()) return;
        listed.push_back(candy->GetIndex());
        pivots += variables->GetScorePivot(candy->GetMissionKey());
    };
    if (_gameState == GameState::ScoringConvert) {
        for (const CandyRef& ref : board->GetEnableCandyList()) {
            const Candy* candy = ref.get();
            if (!candy) continue;
            const auto* line = dynamic_cast<const LineDestroyerCandy*>(candy);
            // A candy still waiting for its trail and a line candy with an idle effect both count
            // as converted moves, not as specials with a pivot score.
            if (candy->GetPreoccufiedOwner() > 0 || (line && line->GetEffectIdle())) {
                ++converted;
            } else if (IsScoringSpecial(candy->GetCandyType())) {
                list(candy);
            }
        }
    }
    for (const CandyRef& ref : GetLstDropCandy()) {
        const Candy* candy = ref.get();
        if (candy && IsScoringSpecial(candy->GetCandyType()) && !candy->IsLockState()) list(candy);
    }
    // Unconverted moves earn both parts, converted ones the destroyer part alone. With 4 moves
    // left and 2 converted that is 4 times both scores, plus 2 times the destroyer score, plus the
    // pivots.
    const int points = (VariableManager::ccDestroyerConvertScore + VariableManager::cConvertScore) * remain +
                       VariableManager::ccDestroyerConvertScore * converted + pivots;
    AddScore(points, engine::Vector3::Zero(), GainScoreLabel::ScoreType_Normal, false);
    AllCloseTrailEffect();
    // Uses up every paid move so that none is left over to be paid a second time.
    for (int i = 0; i < remain; ++i)
        UseOneLimit();
    StageHud::PlayLimitCountEffect(GetIngameFrontNode(), false);
    SoundManager::StopBGM();
    _bonusLog.skipped = true;
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.bonus", {{"skip", points}, {"remain", remain}, {"converted", converted}});
    EnterScoringState(GameState::GameEnding);
}

void StageManager::AllCloseTrailEffect() {
    // The list is moved out before the loop, so a RemoveTrailEffect call triggered by destroying a
    // trail cannot disturb the iteration.
    const std::vector<engine::Ref<TrailRemainEffect>> trails = std::move(_lstTrailEffect);
    _lstTrailEffect.clear();
    for (const auto& ref : trails)
        if (TrailRemainEffect* trail = ref.get()) trail->DestroyTrail();
}

void StageManager::RemoveTrailEffect(int index) {
    const auto found = std::find_if(
        _lstTrailEffect.begin(), _lstTrailEffect.end(),
        [index](const engine::Ref<TrailRemainEffect>& ref) { return ref && ref->GetTrailIndex() == index; });
    // Erased before the sweep for dead references below, which would invalidate the iterator. An
    // unknown index removes no live trail.
    if (found != _lstTrailEffect.end()) _lstTrailEffect.erase(found);
    std::erase_if(_lstTrailEffect, [](const engine::Ref<TrailRemainEffect>& ref) { return !ref; });
}
