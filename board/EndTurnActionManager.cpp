/*
 * Chooses the end-of-turn actions a stage needs from its piece kinds and runs them in two lists,
 * one before the drop and one after. CreateData must fill the lists first; with empty lists the
 * passes do nothing and no action is waiting. A pass ends at the first action that answers false,
 * but the question of waiting is put to the list separately. Calls meant for one kind of action
 * find it by its dynamic type.
 */
#include "board/EndTurnActionManager.h"

#include "board/EndTurnActions.h"
#include "board/PhaseInfo.h"
#include "board/StageManager.h"
#include "pieces/MissionKey.h"

namespace {

// The list keeps ownership: the pointer is good until the lists are cleared or rebuilt.
template <class T>
T* FindAction(const EndTurnActionManager::ActionList& list) {
    for (const auto& action : list) {
        if (auto* found = dynamic_cast<T*>(action.get())) return found;
    }
    return nullptr;
}

bool AnyWaiting(const EndTurnActionManager::ActionList& list) {
    for (const auto& action : list) {
        if (action->isWaiting()) return true;
    }
    return false;
}

// Runs CheckUpdate(false) on each action in order, stopping after the first that answers false.
void RunList(const EndTurnActionManager::ActionList& list) {
    for (const auto& action : list) {
        if (!action->CheckUpdate(false)) break;
    }
}

}  // namespace

void EndTurnActionManager::CreateData() {
    std::vector<int> types;
    if (StageManager* stage = StageManager::PeekInstance()) {
        // Every phase counts, not only the first: a kind that appears in a later phase still
        // needs its action.
        for (const PhaseInfo& phase : stage->GetPhaseInfoVec()) {
            const std::vector<int> phaseTypes = phase.GetPossibleGenerateCandyTypeVec();
            types.insert(types.end(), phaseTypes.begin(), phaseTypes.end());
        }
    }
    // Without a stage the kinds are empty, and this call just leaves both lists empty.
    CreateData(types);
}

void EndTurnActionManager::CreateData(const std::vector<int>& possibleCandyTypes) {
    // The old actions go, and with them their turn stamps, waiting flags and remembered bad
    // blocks. A rebuild in mid-turn would let an action forget that it has already acted.
    Clear();
    // Kinds repeat across phases, so they are reduced to flags first: clams in three phases and an
    // oven in one still give a single NormalEndTurnAction.
    bool normal = false;
    bool snowMan = false;
    bool octopus = false;
    bool badBlock = false;
    for (const int key : possibleCandyTypes) {
        switch (MissionKey::ConvertCandyType(key)) {
            case CandyType::CandyType_Oven:
            case CandyType::CandyType_Clam:
            case CandyType::CandyType_HotAirBalloon:
            case CandyType::CandyType_Cheese:
            case CandyType::CandyType_StandColor:
                normal = true;
                break;
            case CandyType::CandyType_Monster_SnowMan:
                snowMan = true;
                break;
            case CandyType::CandyType_Octopus:
                octopus = true;
                break;
            case CandyType::CandyType_BadBlock:
                badBlock = true;
                break;
            default:
                break;
        }
    }
    // The order of these lines is the order of the run: normal, snowman, octopus, whatever the
    // order of the keys.
    if (normal) _lstAfterDropAndEndTrunControl.push_back(std::make_unique<NormalEndTurnAction>());
    if (snowMan) _lstAfterDropAndEndTrunControl.push_back(std::make_unique<SnowManEndTurnAction>());
    if (octopus) _lstAfterDropAndEndTrunControl.push_back(std::make_unique<OctopusEndTurnAction>());
    if (badBlock) _lstBeforeDropAndEndTrunControl.push_back(std::make_unique<BadBlockEndTurnAction>());
}

void EndTurnActionManager::Clear() {
    _lstBeforeDropAndEndTrunControl.clear();
    _lstAfterDropAndEndTrunControl.clear();
}

void EndTurnActionManager::BeforeDropAndFinishTurnActionCandy() {
    RunList(_lstBeforeDropAndEndTrunControl);
}

bool EndTurnActionManager::AfterDropAndFinishTurnActionCandy() {
    RunList(_lstAfterDropAndEndTrunControl);
    // Asked after the whole pass, so an action left waiting by an earlier pass counts too. Waiting
    // in the before-drop list is not included.
    return AnyWaiting(_lstAfterDropAndEndTrunControl);
}

bool EndTurnActionManager::WaitingFinishTurnActionCandy() const {
    return AnyWaiting(_lstBeforeDropAndEndTrunControl) || AnyWaiting(_lstAfterDropAndEndTrunControl);
}

void EndTurnActionManager::FinishBoosterItemAndOctopusCandyActionCandy() {
    for (const ActionList* list : {&_lstBeforeDropAndEndTrunControl, &_lstAfterDropAndEndTrunControl}) {
        for (const auto& action : *list) {
            // Passing true lifts the octopus action's once-per-turn check. The answer is ignored,
            // so it can't stop the loop.
            if (dynamic_cast<OctopusEndTurnAction*>(action.get())) action->CheckUpdate(true);
        }
    }
}

// BadBlockEndTurnAction::CheckUpdate asks this and doesn't spread while it is true.
bool EndTurnActionManager::IsPlayingSnowManAnimation() const {
    SnowManEndTurnAction* snowMan = FindAction<SnowManEndTurnAction>(_lstBeforeDropAndEndTrunControl);
    if (!snowMan) snowMan = FindAction<SnowManEndTurnAction>(_lstAfterDropAndEndTrunControl);
    return snowMan && snowMan->isWaiting();
}

void EndTurnActionManager::SetPlayingSnowManAnimationEnd() {
    for (const ActionList* list : {&_lstBeforeDropAndEndTrunControl, &_lstAfterDropAndEndTrunControl}) {
        for (const auto& action : *list) {
            // SnowManEndTurnAction::CheckUpdate raises its waiting flag but doesn't lower it; that
            // is left to this call.
            if (dynamic_cast<SnowManEndTurnAction*>(action.get())) action->EndedWaiting();
        }
    }
}

// Does nothing when the stage has no bad-block action.
void EndTurnActionManager::DeleteBadBlockCandy(int candyIndex) {
    for (const ActionList* list : {&_lstAfterDropAndEndTrunControl, &_lstBeforeDropAndEndTrunControl}) {
        for (const auto& action : *list) {
            if (auto* badBlock = dynamic_cast<BadBlockEndTurnAction*>(action.get()))
                badBlock->DeleteBadBlock(candyIndex);
        }
    }
}
