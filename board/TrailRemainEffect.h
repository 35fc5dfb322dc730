#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

class Candy;
class EffectControl;

// The glowing trail that carries one remaining move to a plain candy in the bonus scoring. On
// arrival it draws the special from the finish-convert table, plays the change effect and half
// a second later replaces the candy with the special, reserved for the scoring; when the change
// effect has finished (at once for a kind without one) the trail ends and frees the special.
class TrailRemainEffect : public engine::Component {
public:
    static constexpr float kReplaceDelay = 0.5f;

    void SetTrailIndex(int index) { _trailIndex = index; }
    int GetTrailIndex() const { return _trailIndex; }
    // Flies the trail's object from start through middle to end in `duration` seconds (sine
    // ease in and out), then arrives at the reserved cell.
    void Fly(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end, float duration, int row,
             int column);
    // The arrival at the reserved candy's cell.
    void FinishRemainLimit(int row, int column);
    // Ends the trail: frees the special and destroys the trail's object.
    void DestroyTrail();
    bool IsDeleted() const { return _deleteState; }

    void Update() override;
    // A trail whose object goes without DestroyTrail still frees its special.
    void OnDestroy() override;

private:
    engine::Routine FlyRoutine(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end,
                               float duration, int row, int column);
    engine::Routine OnRemainLimit(int candyType, float delayTIme);

    engine::Ref<EffectControl> _changeEffect;
    bool _hasChangeEffect = false;
    int _candyType = 0;
    engine::Ref<Candy> _selectCandy;
    engine::Ref<Candy> _newCandy;
    int _trailIndex = 0;
    bool _deleteState = false;
    bool _replaced = false;
};
