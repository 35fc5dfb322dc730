#pragma once

#include <string>

#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "ingame_ui/IngameTweenManager.h"
#include "pieces/SimpleCandies.h"

class EffectControl;

// What the blockers and turn gimmicks share: the steps of leaving the board when their last
// layer goes, and their effects. Every effect plays from the effect pools and deletes itself.
class BlockerCandy : public SpineLookCandy {
public:
    using SpineLookCandy::SpineLookCandy;

    // A hit that no layer absorbs activates the piece (the rock and the jewel are removed instead).
    bool IsActivateChain() const override { return !IsLockState(); }

protected:
    // Which of the removal steps a kind runs (the effect and the sounds are the kind's own).
    struct RemovalSteps {
        bool playing = true;   // marks itself as acting and keeps the callback
        bool depth = true;     // draws at depth class Animation
        bool activity = true;  // joins the board's activity list
        bool score = true;     // adds its score pivot
        bool finish = true;    // FinishAnimation
    };
    // Leaves the board, counted for the goals (uncounted when it is a fusion child): the steps,
    // then the effect at the piece, then the removal, then the sound.
    void RunRemovalStep(ccFinishAnimation callback, RemovalSteps steps, EffectType effect,
                        EffectSound soundAfter);
    // Leaves the board through the stage controller, counted unless it is a fusion child.
    void LeaveBoard();
    // An effect at the piece's world position under the effect manager.
    EffectControl* PlayEffectHere(EffectType type, int order = 100) const;
    // An effect under the piece at a local position.
    EffectControl* PlayEffectOn(EffectType type, engine::Vector3 local, int order, bool autoDelete = true);
    // The preset shake in the piece's cell; its end stops the tweens and finishes the action.
    void ShakeInCell(IngameTweenManager::TweenType type);
    // Moves the skeleton's place (the look of layers drawn over it).
    void SetSkeletonLocal(engine::Vector3 position);
    void SetSkeletonScale(engine::Vector3 scale);

public:
    engine::Vector3 GetSkeletonLocal() const { return _skeletonLocal; }
    engine::Vector3 GetSkeletonScale() const { return _skeletonScale; }

private:
    engine::Vector3 _skeletonLocal;
    engine::Vector3 _skeletonScale = engine::Vector3::One();
};
