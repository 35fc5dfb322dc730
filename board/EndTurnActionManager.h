#pragma once

#include <memory>
#include <vector>

#include "board/EndTurnAction.h"
#include "core/cSingletonDestroyObject.h"

// Holds and runs the end-of-turn actions of the stage in play: bad blocks before the drop pass,
// the others after it. The lists are built once per game from the piece kinds the stage's
// phases can produce.
class EndTurnActionManager : public cSingletonDestroyObject<EndTurnActionManager> {
public:
    using ActionList = std::vector<std::unique_ptr<EndTurnAction>>;

    // Rebuilds both lists from the piece kinds every phase of the stage in play can produce.
    void CreateData();
    // Rebuilds both lists from the given piece kinds (mission keys or kinds).
    void CreateData(const std::vector<int>& possibleCandyTypes);
    // Empties both lists.
    void Clear();

    // Runs the before-drop list, stopping after the first action that answers false.
    void BeforeDropAndFinishTurnActionCandy();
    // Runs the after-drop list the same way; answers whether an after-drop action is waiting.
    bool AfterDropAndFinishTurnActionCandy();
    // Whether any action of either list is waiting.
    bool WaitingFinishTurnActionCandy() const;
    // After a booster every octopus action acts again, even in a turn it already acted in.
    void FinishBoosterItemAndOctopusCandyActionCandy();
    // The waiting answer of the first snowman action (before-drop list first); false without one.
    bool IsPlayingSnowManAnimation() const;
    // Every snowman action ends its waiting.
    void SetPlayingSnowManAnimationEnd();
    // Every bad-block action (after-drop list first) forgets the bad block with that index.
    void DeleteBadBlockCandy(int candyIndex);

    const ActionList& GetBeforeDropActions() const { return _lstBeforeDropAndEndTrunControl; }
    const ActionList& GetAfterDropActions() const { return _lstAfterDropAndEndTrunControl; }

private:
    ActionList _lstBeforeDropAndEndTrunControl;
    ActionList _lstAfterDropAndEndTrunControl;
};
