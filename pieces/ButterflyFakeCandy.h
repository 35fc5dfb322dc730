#pragma once

#include <functional>

#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "pieces/FakeCandy.h"

struct CandyMatrix;

// The flying copy of a butterfly: lifts off, circles, turns toward its target cell and hits what
// stands there when it arrives (or, for the flying fusions, sets off a line special or a bomb
// there). Its row and column hold the target cell for the whole flight, which keeps other
// butterflies off that cell.
class ButterflyFakeCandy : public FakeCandy {
public:
    static constexpr const char* kPoolKey = "FakeCandyButterfly";

    static ButterflyFakeCandy* MakeFakeCandy();

    void ButterflyAttackAnimation(const CandyMatrix& target, Candy* targetCandy,
                                  std::function<void()> callback);
    void ThreeButterflyAttackAnimation(int index, const CandyMatrix& target, Candy* targetCandy,
                                       bool startDelay, std::function<void()> callback);
    void OnFinishMoveButterfly();
    void DataReset() override;

protected:
    const char* PoolKey() const override { return kPoolKey; }

private:
    void StartFlight(int index, const CandyMatrix& target, Candy* targetCandy, bool startDelay,
                     std::function<void()> callback);
    engine::Routine OnButterThreeFlyMove(float startX, engine::Vector3 endPos, int index, bool startDelay);
    // The circle is over: a target piece that left or fell is replaced by a new target.
    void ReexamineTarget(engine::Vector3& endPos);

    int _butterflyTargetColumn = -1;
    int _butterflyTargetID = 0;
    engine::Ref<Candy> _butterflyTargetCandy;
    // A piece stood on the target cell when it was chosen (an empty cell is never re-examined).
    bool _hasTargetCandy = false;
    engine::RoutineHandle _butterflyCoroutine;
    std::function<void()> _callback;
};
