#pragma once

#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "pieces/CatTile.h"
#include "pieces/SimpleCandies.h"

class CatBalloonTip;
class EffectControl;
class PathFinding;

// The cat (23): a fixed, passable character that walks along a run of same-colour plain candies
// to a target cell, clearing the pieces it passes, and leaves the board at its goal (24). Its
// route comes from PathFinding over the window. The walk is offered as operations, in the order
// they run: MoveCatAnimation (route and the pieces on the way), SetPos (the walk along the route,
// eased over 0.45 x (1 - (0.1 m - 1)^4) s for m cells up to 15), RemoveCandy (a piece on the
// way goes and the cat slides into its cell), ArriveGoalAnimation (the jump onto the goal in
// 0.2 s) and AfterAnimationCat (the goal piece goes; the cat plays its finish and leaves:
// through the base removal, or, when no goal counts cats, as a virtual piece 0.3 s later).
// A tap starts the walk (StartWalk): the cat takes taps while a run of unlocked plain candies of
// one colour links it to a goal of the window (or the goal stands beside it); it clears the run,
// jumps onto the goal and holds the board until it has left.
class CatCandy : public SpineLookCandy {
public:
    // The walk a tap starts: the goal's cell, the run's last cell beside it (-1 when the goal
    // stands beside the cat) and the run's pieces from the cat on.
    struct CatWalk {
        int goalRow = -1;
        int goalColumn = -1;
        int endRow = -1;
        int endColumn = -1;
        std::vector<Candy*> pieces;
    };

    // One piece on the way.
    class CatRemoveCandy {
    public:
        CatRemoveCandy(Candy* candy, engine::Vector3 pos);
        int GetRow() const { return _row; }
        int GetColumn() const { return _column; }
        int GetIndex() const { return _index; }
        engine::Vector3 GetLocalPos() const { return _pos; }
        Candy* GetCandy() const { return _candy.get(); }

    private:
        engine::Ref<Candy> _candy;
        engine::Vector3 _pos;
        int _row = 0;
        int _column = 0;
        int _index = -1;
    };

    static constexpr const char* kSpineName = "Gimmick_cat";
    const std::string _animationName_Idle = "idle";
    const std::string _animationName_IdleIce = "idle_ice";
    const std::string _animationName_Move = "move";
    const std::string _animationName_Finish1 = "finish_1";
    const std::string _animationName_Finish2 = "finish_2";
    const std::string _animationName_FinishIdle = "finish_idle";
    // The longest walk, in cells of the route.
    static constexpr float kLongestWalk = 15.0f;
    static constexpr float kGoalJumpTime = 0.2f;
    static constexpr float kLeaveDelay = 0.3f;

    CatCandy();
    void Awake() override;
    void DataReset() override;
    void DisplaySprite() override;
    void SetCandyDepth(CandyDepth eDepth, float depthZ) override;
    void SetPos(int row, int column, AnimationType animType, float delay, bool isCompulsionMove,
                ccFinishAnimation callback) override;
    void AfterIceEvent() override;
    std::string GetStateWord() const override { return _nullCandy ? "left" : ""; }
    bool IsTouch() const override;

    // The walk to the nearest goal of the window (by the run's length; the first found among
    // equals): the goal's neighbours are tried right, left, up, down as the run's end, each run
    // from the cat's route search, and a run through a locked piece does not count. False when
    // the cat cannot walk now (locked, busy, outside the window, or no goal linked).
    bool FindWalk(CatWalk* walk) const;
    // Starts the walk FindWalk gives: the cat joins the activity list, clears the run in its
    // order and walks it, and jumps onto the goal once its "move" step ends. False when there is
    // none.
    bool StartWalk();

    // Starts a walk to the plain candy at (row, column) over the given pieces.
    void MoveCatAnimation(int row, int column, const std::vector<Candy*>& pieces);
    void SetCatMoveMatrix(int row, int /*column*/) { _catMoveRow = row; }
    using Candy::RemoveCandy;
    // The piece on the way at the cell goes (counted) and the cat slides into its cell.
    void RemoveCandy(int row, int column);
    // The jump onto the goal cell.
    void ArriveGoalAnimation(int row, int column);
    int GetSavedGoalRow() const { return _savedGoalRow; }
    int GetSavedGoalColumn() const { return _savedGoalColumn; }

    // The walk tween's step: the cat at value cells along the route.
    void OnMovedCatAnimation(float value);
    void OnFinishMove();
    void OnArrivedGoalAnimation();
    void AfterAnimationCat();
    void OnEndedAnimation(const std::string& animation);
    // Faces the cat along a step from startRow to endRow (a lower end row mirrors it).
    void SetCharRotate(int startRow, int endRow);

    const std::vector<CatTile>& GetRoute() const { return _lstPathFinding; }
    const std::vector<CatRemoveCandy>& GetPassCandies() const { return _lstPassCandy; }
    bool IsNullCandy() const { return _nullCandy; }
    bool IsWalking() const { return _walk.IsRunning(); }
    CatBalloonTip* GetBalloonTip() const { return _balloonTip.get(); }
    EffectControl* GetEffect() const { return _effectControl.get(); }
    // The skeleton's facing (its x scale).
    float Facing() const;

private:
    void Play(const std::string& animation, bool loop);
    void ReleaseEffect();
    engine::Routine WalkRoutine(float length, float duration);
    engine::Routine GoalJumpRoutine(engine::Vector3 from, engine::Vector3 to);
    engine::Routine LeaveRoutine();
    // The jump onto the goal of the walk StartWalk began, once.
    void ArriveWalkGoal();

    engine::Ref<CatBalloonTip> _balloonTip;
    engine::Ref<EffectControl> _effectControl;
    engine::Ref<PathFinding> _pathFinding;
    int _savedGoalColumn = -1;
    int _savedGoalRow = -1;
    int _catMoveRow = -1;
    std::vector<CatTile> _lstPathFinding;
    std::vector<CatRemoveCandy> _lstPassCandy;
    bool _nullCandy = false;
    int _phaseStateIndex = -1;
    int _rowCount = 0;
    int _columnCount = 0;
    int _enableColumnCount = 0;
    engine::RoutineHandle _walk;
    engine::RoutineHandle _jump;
    engine::RoutineHandle _leave;
    // The goal of the walk a tap started, until the cat jumps onto it.
    int _walkGoalRow = -1;
    int _walkGoalColumn = -1;
    uint64_t _completeListener = 0;
};
