#pragma once

#include <string>
#include <vector>

#include "pieces/BigCandy2x2.h"

class CanBoxMission;

// The can box (68): nine lemons (pieces of kind 72) in a box over four placeholders (69). Every
// accepted hit knocks the next lemon out (bones 1, 2, 3, 4, 6, 5, 7, 9, 8): the lemon is removed
// through the board, counted under 72 at once, and falls off the screen; the ninth breaks the box,
// which removes its four cells and records one removal of 68. A hit's root index (other than -1)
// is taken once, so one blast over two of its cells knocks out one lemon.
class CanBoxNode : public BigCandy2x2 {
public:
    static constexpr int CANDY_MAX = 9;
    static constexpr float kLemonBoxDamageDelayTime = 0.1f;
    static constexpr float kSoundDelayTime = 0.06f;

    CanBoxNode();
    void SetBigCandyNode(const CandyMatrix& cell) override;
    void SetBigCandyDepth(CandyDepth depth) override;
    void StartDamage(int rootCandyIndex) override;
    std::string GetStateMark() const override;
    void OnEnable() override;

    // Swaps the fifth and sixth lemons and the eighth and ninth.
    void SertItem();
    // The lemon sound, 0.06 s after the one before when lemons leave in a burst.
    void OneDelateDamagePlaySound();
    void PlayBreakerSound();
    int GetLemonCount() const { return static_cast<int>(_lstLemon.size()); }
    // Gives the lemons left back to their pool (before the box's object goes).
    void ReleaseLemons();
    // The lemons left, in the order they leave.
    std::vector<CanBoxMission*> GetLemons() const;
    // The bone of the box skeleton a lemon sits on ("lemon_1" to "lemon_9").
    static std::string BoneName(int k) { return "lemon_" + std::to_string(k); }

    const std::string _animationName_Idle = "idle";
    const std::string _animationName_Action = "action";

private:
    std::vector<engine::Ref<CanBoxMission>> _lstLemon;
    static inline float _lemonBoxDamageTime = 0.1f;
    float _nextPlaySoundTime = 0.0f;
};
