#pragma once

#include <string>
#include <vector>

#include "pieces/BlockerCandy.h"

class FakeCandy;
class PhaseState;

// The octopus (73): a fixed monster that never leaves the board. Every hit in a move charges
// one shot (and taps are refused until the phase's octopuses have fired); after the move the
// phase's octopuses fire together: each shot is a beach ball's copy that swings out through a
// point `pow` cells (the octopus settings) up and to the side and comes down on a random unlocked plain
// candy, which becomes a beach ball (removed uncounted). They stop making balls once the board holds as many
// as the beach-ball goal still needs, and fall asleep; an asleep octopus charges silently.
class EffectControl;

class OctopusCandy : public BlockerCandy {
public:
    OctopusCandy();
    void Awake() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void SetCandyData(const GenerateCandyData& data) override;
    void DisplaySprite() override;
    int GetStateLevel() const override { return _waitingActivateCount; }
    std::string GetStateWord() const override;

    // Starts the firing of the list (on this octopus).
    void ShotOctopusList(std::vector<engine::Ref<Candy>> list);
    static int GetSumWaitingActivateCount(const std::vector<engine::Ref<Candy>>& list);
    // The candidates in the window: unlocked plain candies and beach balls.
    static void GetCandyList(const PhaseState& phase, std::vector<Candy*>* plain, std::vector<Candy*>* balls);
    // count candidates in an order drawn from a generator seeded with seed.
    static std::vector<Candy*> GetChoiceColoryCandy(const std::vector<Candy*>& list, int count,
                                                    unsigned seed);
    // The beach balls the goal still needs (99 without a beach-ball target or on a boss stage).
    static int GetMissionCount();
    // Hands the targets to this octopus and starts its launch after 0.2 s.
    void ShotOctopus(std::vector<Candy*> targets, bool sleep);
    void OnFinishShot(FakeCandy* copy);

    int GetWaitingActivateCount() const { return _waitingActivateCount; }
    bool Damage() const { return _damage; }
    void Damage(bool value) { _damage = value; }
    bool Sleeping() const { return _sleeping; }
    bool IsInvert() const { return _invert; }
    // Charge and the hit mark dropped (the phase it stands on was left).
    void DropCharge();

    // The charging effect follows the mouth bone while it is shown.
    void Update() override;
    EffectControl* GetPowGatherEffect() const { return _effectPowGather.get(); }

    static constexpr const char* kBoneName = "fx_01";

private:
    // The mouth bone's place within the skeleton (x negated when inverted) at depth z; the
    // octopus's own origin without the bone.
    engine::Vector3 MouthPoint(float z) const;
    // Plays `animation` on the skeleton (once or looping, then `next` looping when given) and
    // records it as the piece's look.
    void Play(const std::string& animation, bool loop, const std::string& next = "");
    void ShowPowGather();
    void HidePowGather();
    engine::Routine OnShotOctopusList(std::vector<engine::Ref<Candy>> list);
    engine::Routine OnActivate(float delay, std::vector<engine::Ref<Candy>> targets);
    static bool BoardBusy();

    bool _invert = false;
    int _waitingActivateCount = 0;
    int _attackCount = 0;
    bool _sleeping = false;
    bool _sleepingAnim = false;
    bool _damage = false;
    engine::Ref<EffectControl> _effectPowGather;
    uint64_t _shotListener = 0;
};
