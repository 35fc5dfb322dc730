#pragma once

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
    int _lastAutoActionTurn = -1;
    bool _isWaitingg = false;
};
