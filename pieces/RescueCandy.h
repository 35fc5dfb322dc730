#pragma once

#include <array>
#include <string>

#include "engine/scene/Object.h"
#include "pieces/SimpleCandies.h"

class RescueBalloonTip;

// The rescue character (20; a caged one, 21, is the same piece of its own kind): not destroyed
// by hits, it falls with the other pieces and is rescued when it comes to rest unlocked on one of
// its phase's rescue cells (at a landing, or when its last ice goes). A rescued piece scores its
// pivot and leaves the board counted under its kind, playing its success animation while its
// copy flies to the mission panel. A key (22) rescues every cage from the window up at once.
// Its balloon pops up now and then while it rests unlocked.
class RescueCandy : public SpineLookCandy {
public:
    enum class CharType : int { A_ = 0, B_ = 1 };

    RescueCandy();
    void Awake() override;
    engine::Vector3 GetCamerLocalPositionScore() const override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void StartCandyBounce() override;
    void DisplaySprite() override;
    bool CollectAnimation(FakeCandy* copy, engine::Vector3 end) override;
    void AfterAnimationRemoveCandy() override;
    void MoveFinished() override;
    void MoveAnimation() override;
    void ReduceIce(bool isForced) override;
    void AfterIceEvent() override;
    void SetCandyDepth(CandyDepth eDepth, float depthZ) override;
    std::string GetStateWord() const override { return _finish ? "rescued" : ""; }

    // Rescues the piece when it rests unlocked on a rescue cell of its phase.
    void CheckFInish();
    // The nudge of a rescued piece at the sides of a 9-row phase (+22 in row 0, -40 in row 8).
    void CandyScreenIn();
    bool IsFinish() const { return _finish; }
    RescueBalloonTip* GetBalloonTip() const { return _balloonTip.get(); }

    std::string GetAnimationNameMove() const { return _charTypeString + _animationName_Move; }
    std::string GetAnimationNameSuccessStart2() const {
        return _charTypeString + _animationName_SuccessStart2;
    }

    const std::string _animationName_idle = "idle";
    static constexpr const char* _animationName_Move = "move";
    static constexpr const char* _animationName_SuccessStart2 = "success_start_2";

protected:
    explicit RescueCandy(CandyType kind);
    // The next of the idle variants, looped (the variants in turn).
    void PlayRandomIdle();

    std::array<std::string, 3> _arrAnimationName_Idle = {"idle1", "idle2", "idle3"};

private:
    engine::Ref<RescueBalloonTip> _balloonTip;
    size_t _idleIndex = 0;
    CharType _charType = CharType::A_;
    std::string _charTypeString = "A_";
    bool _finish = false;
};
