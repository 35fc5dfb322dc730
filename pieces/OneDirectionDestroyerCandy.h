#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pieces/Candy.h"

class EffectControl;

// The one-direction pieces: free pieces that fly off the board in one direction and carry the
// sweep of a line special, a fusion or the fork-bomb fusion. They are never in the board grid
// (a stage that places one gets a piece that flies off when it is set off). Whoever fires a
// piece queues the hits along its line; a piece set off on its own queues its own sweep.
class OneDirectionDestroyerCandy : public Candy {
public:
    // How far beyond the board's edge a flight ends, in world units.
    static constexpr float kGap = 0.3f;
    // First delay and step of a piece's own sweep.
    static constexpr float kOwnSweepFirst = 0.01f;
    static constexpr float kOwnSweepStep = 0.047727272f;
    // The sorting order of the flight trail.
    static constexpr int kTrailOrder = 90;

    explicit OneDirectionDestroyerCandy(CandyType type);

    // The column after the last one an upward sweep reaches: the window's end plus 2 when the
    // end is 9, max(2, 9 - end) / 2 when it is below 9, nothing when it is above.
    static int UpSweepEnd(int enableEnd);

    bool IsActivateChain() const override { return !IsLockState(); }
    void DataReset() override;
    // Set off on its own (a stage placed it, or a hit reached it): it flies, sweeps its own
    // line and is scored and removed when the flight ends.
    void ActivateCandy(ccFinishAnimation callback) override;
    std::vector<Candy*> GetExpectRemove() override;

    // Fires the piece at once with no score; when the flight ends the callback runs and the
    // piece is scored and removed (OnFinishDestroyNoRemove).
    virtual void ActivateCandyNoScore(ccFinishAnimation callback);
    // The same after a delay, with the piece hidden until SetShowSpine(true).
    virtual void ActivateCandyNoScoreAndDelayTIme(float delay, ccFinishAnimation callback);
    // Runs the stored callback with the piece.
    virtual void OnFinishDestroy();
    // Runs the stored callback (when there is one), then scores and removes the piece.
    virtual void OnFinishDestroyNoRemove();
    // The flight to the board's edge in the piece's direction; onArrive runs once it is there.
    // The base's plain MoveAnimation() stays callable beside it.
    using Candy::MoveAnimation;
    virtual void MoveAnimation(std::function<void()> onArrive, float delay);
    void MoveAnimationAndHideEffect(std::function<void()> onArrive, float delay);
    // Queues the hits of the piece's own line.
    virtual void DelayRemoveCandy();
    // Shows or hides the piece and its flight trail.
    void SetShowSpine(bool show);
    bool IsSpineShown() const { return _spineShown; }
    // Starts the flight trail at the piece: the combined trail once more single trails are in
    // use than the quality count allows, or for a piece marked low quality; else the single one.
    EffectControl* PlayTrailEffect();
    // Single trails in use now.
    static int GetOverloadCount();
    EffectControl* trailEffect() const { return _effectTrail.get(); }
    // Where the trail of a flight to `target` ends: one world unit past it (the Top piece's
    // trail: 0.7 past it, one unit past the edge).
    engine::Vector3 TrailTarget(const engine::Vector3& target) const;

    std::string GetIdleAnimName() const;
    // The idle name of a line piece: `last` during the bonus scoring, else `idle`.
    static std::string IdleAnimName(const std::string& idle, const std::string& last);
    // The world point the flight ends at and its duration from the current position.
    engine::Vector3 FlightTarget() const;
    float FlightDuration(const engine::Vector3& target) const;
    // Row and column steps of the direction (+1 right / up).
    int RowStep() const;
    int ColumnStep() const;

    const std::string _animName_Idle = "idle_ready";
    const std::string _animName_Last = "idle_last";

protected:
    // Fires the piece with no score, after `delay`, hidden until shown when `hidden`.
    void Fire(float delay, bool hidden, ccFinishAnimation callback);
    engine::Routine FlyRoutine(engine::Vector3 target, float duration, float delay,
                               std::function<void()> onArrive);

    engine::RoutineHandle _flight;
    bool _spineShown = true;
    engine::Ref<EffectControl> _effectTrail;
};

class TopDestroyerCandy : public OneDirectionDestroyerCandy {
public:
    TopDestroyerCandy() : OneDirectionDestroyerCandy(CandyType::CandyType_TopDestroyer) {}
};

class RightDestroyerCandy : public OneDirectionDestroyerCandy {
public:
    RightDestroyerCandy() : OneDirectionDestroyerCandy(CandyType::CandyType_RightDestroyer) {}
};

class BottomDestroyerCandy : public OneDirectionDestroyerCandy {
public:
    BottomDestroyerCandy() : OneDirectionDestroyerCandy(CandyType::CandyType_BottomDestroyer) {}
};

class LeftDestroyerCandy : public OneDirectionDestroyerCandy {
public:
    LeftDestroyerCandy() : OneDirectionDestroyerCandy(CandyType::CandyType_LeftDestroyer) {}
};

// The three-line piece (61): sweeps the three rows around its column, hitting each piece as
// the sweep passes it. Nothing makes one from a group; stages may place it.
class Item3LineCandy : public OneDirectionDestroyerCandy {
public:
    // Seconds the sweep takes to cross the board.
    static constexpr float kSweepTime = 0.6f;

    Item3LineCandy() : OneDirectionDestroyerCandy(CandyType::CandyType_3LineDestroyer) {}
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void Update() override;
    bool IsActionCandy(int index) const;

private:
    void MoveUpdate();
    void FinishSweep();

    std::vector<int> _lstActionCandy;
    bool _isMove = false;
    float _sweepTime = 0.0f;
};
