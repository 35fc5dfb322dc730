#pragma once

#include <array>
#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "pieces/BigCandy2x2.h"

// The bird nest (30): four eggs, one per cell (placeholders of kind 29, each with its own board
// index). A hit on an egg plays the nest's damage and breaks that egg: a bird flies off, the egg
// piece leaves (counted under 29) and a kind-28 piece that ignores hits takes its cell. When no
// egg is whole the nest goes: as a goal kind it flies for 1 s (a pending collect animation) and
// is then removed; otherwise "nest_finish" plays and the removal follows its end. The whole eggs
// wiggle now and then, one nest at a time.
class BigMonsterNode : public BigCandy2x2 {
public:
    enum EggState : int { Whole = 0, Breaking = 1, Broken = 2 };

    BigMonsterNode();
    void SetBigCandyNode(const CandyMatrix& cell) override;
    void SetBigCandyDepth(CandyDepth depth) override;
    // The nest's damage: "nest_damage" unless it plays already, then "egg_damage" on the whole
    // eggs in visiting order up to the first that is not whole.
    void StartDamage(int rootCandyIndex) override;
    std::string GetStateMark() const override;
    void OnDisable() override;

    // Breaks the egg of the cell (outside the block: nothing).
    void StartOff(int row, int column);
    // The bird animation for a break in that row (the x mirror of the bird in GetBirdScale).
    std::string GetFlyBirdAnimationName(int row);
    // The shadow bone that goes with a bird animation; empty for none.
    std::string GetShadowBone(const std::string& animationName) const;
    // The world position of the cell's egg (the block's anchor).
    engine::Vector3 GetEggPosition(int row, int column) const;
    // An egg's state by row and column offset.
    int GetEggState(int rowOffset, int columnOffset) const;
    int GetOffCount() const { return _offCount; }
    float GetBirdScale() const { return _scale; }
    // The egg's skeletal animation by row and column offset.
    engine::anim::SkeletonAnimation* GetEggSkeleton(int rowOffset, int columnOffset) const;
    // Whether an egg of some nest is wiggling now.
    static bool IsIdlePlaying() { return _idlePlay; }
    // Clears the egg states and the shared wiggle flag (the board engine does not call it).
    void DataReset();

    const std::string _animationName_NestIdle = "nest_idle";
    const std::string _animationName_NestDamage = "nest_damage";
    const std::string _animationName_EggIdle = "egg_idle";
    const std::string _animationName_NestFinish = "nest_finish";
    const std::string _animationName_NestBrokenFly = "nest_fly";
    const std::string _animationName_EggBroken = "egg_broken";
    const std::string _animationName_EggDamage = "egg_damage";
    const std::array<std::string, 2> _animName_BirdFront = {"bird_front_1", "bird_front_2"};
    const std::array<std::string, 6> _animName_BirdSide = {"bird_side_1", "bird_side_2", "bird_side_3",
                                                           "bird_side_4", "bird_side_5", "bird_side_6"};
    const std::array<std::string, 2> _shadowBirdFront = {"bird_front_shadow_1", "bird_front_shadow_2"};
    const std::array<std::string, 6> _shadowBirdSide = {"bird_side_shadow_1", "bird_side_shadow_2",
                                                        "bird_side_shadow_3", "bird_side_shadow_4",
                                                        "bird_side_shadow_1", "bird_side_shadow_2"};
    static constexpr float kCollectDelay = 1.0f;
    static constexpr float kWiggleTime = 0.5f;
    static constexpr float kWiggleWait = 4.0f;

private:
    void OnEndedNestAnimation(const std::string& name);
    void OnDelayNestCollect();
    void OnFinishedCollectAnimation();
    void onFinishEggIdle();
    engine::Routine EggIdle();
    engine::Routine Wiggle(engine::GameObject* egg, engine::Vector3 direction);

    std::array<std::array<engine::Ref<engine::anim::SkeletonAnimation>, 2>, 2> _arrOnImage;
    std::array<std::array<int, 2>, 2> _onOffIndexVec = {{{Whole, Whole}, {Whole, Whole}}};
    int _offCount = -1;
    static inline bool _idlePlay = false;
    float _idleTime = 0.0f;
    int _frontIndex = -1;
    int _sideIndex = -1;
    float _scale = 1.0f;
    std::array<int, 2> _arrMidScaleCount = {1, 1};
    bool _wiggling = false;
    uint64_t _nestListener = 0;
    uint64_t _collectInvoke = 0;
    engine::RoutineHandle _eggIdle;
};
