#pragma once

#include <array>
#include <vector>

// One kind of piece behaviour that runs once per turn at a fixed point of the settle step.
// EndTurnActionManager holds the actions a stage needs and runs them in order.
class EndTurnAction {
public:
    virtual ~EndTurnAction() = default;

    // Performs the action for this turn when due. True lets the next action of the list run,
    // false stops the list for this pass. The base does nothing and answers true.
    virtual bool CheckUpdate(bool checkNo) {
        (void)checkNo;
        return true;
    }
    // The action started something the board must wait for.
    virtual bool isWaiting() { return _isWaitingg; }
    virtual void EndedWaiting() { _isWaitingg = false; }

    // The action has already acted in the current turn.
    bool CheckNowTurn() const;

    int lastAutoActionTurn() const { return _lastAutoActionTurn; }
    void lastAutoActionTurn(int turn) { _lastAutoActionTurn = turn; }

protected:
    // Writes "stage.turnAction" {action, turn, cells} for a turn in which the action changed the
    // cells (row, column).
    static void TraceTurnAction(const char* action, const std::vector<std::array<int, 2>>& cells);

    // 0 at first: no action acts before the first move.
    int _lastAutoActionTurn = 0;
    bool _isWaitingg = false;
};
