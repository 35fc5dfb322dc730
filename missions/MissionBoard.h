#pragma once

enum class ReservedFinishType : int;
enum class EffectSound : int;
class StageState;
class PhaseState;

// What the goals and limits read of the stage being played, and what they do to it: reserve a
// finish (applying it is the stage controller's, at its next settle) and play the goal sound.
// The stage controller implements it and plugs itself in as the current board while it lives;
// tests use a small fake. Goals and limits asked without a board answer as with no stage in play.
class MissionBoard {
public:
    MissionBoard() = default;
    MissionBoard(const MissionBoard&) = delete;
    MissionBoard& operator=(const MissionBoard&) = delete;
    // A board that is current stops being current.
    virtual ~MissionBoard();

    // The board the forms without a board argument ask; null when none is plugged in.
    static MissionBoard* Current();
    static void SetCurrent(MissionBoard* board);

    // The live counters of the stage; null when no stage is set up.
    virtual const StageState* GetStageState() const = 0;
    // The live state of the current phase; null before the stage is set up.
    virtual const PhaseState* GetCurPhaseState() const = 0;
    // True while the current phase is the stage's last.
    virtual bool IsLastPhase() const = 0;

    // The finish reserved so far, FinishNone when none is.
    virtual ReservedFinishType GetReservedFinishGame() const = 0;
    bool IsReservedFinishGame() const;
    // Reserves a finish (a later one replaces one not yet applied; FinishNone takes it back).
    virtual void ReserveFinishGame(ReservedFinishType reservedType) = 0;

    // Dice (kind 170) showing the face, on all phases and on the current phase; every die on the
    // current phase.
    virtual int GetArrayDiceCount(int diceNum) const = 0;
    virtual int GetCurPhaseArrayDiceCount(int diceNum) const = 0;
    virtual int GetCurPhaseDiceCount() const = 0;

    // Work the limits wait for before they fail the stage.
    // Pieces falling or waiting to fall.
    virtual bool IsDropCandyPending() const = 0;
    // The boss plays its death or its attack.
    virtual bool GetIsPlayingBossStateDieOrAttack() const = 0;
    // Pieces still fly into the boss's basket; false when the stage has no boss node.
    virtual bool IsBossWaittingCandy() const = 0;
    virtual bool IsPlayingButterfly() const = 0;
    // A flying copy of a piece is alive.
    virtual bool IsFakeCandyAlive() const = 0;
    // An octopus shoots, or one of its shot copies is alive.
    virtual bool IsOctopusShotPending() const = 0;

    // Moves taken off a move limit in this play (the champions-league stage), else 0.
    virtual int GetChampionsMinusTurn() const = 0;

    virtual void PlayEffectSound(EffectSound sound) = 0;

private:
    static MissionBoard*& CurrentSlot();
};
