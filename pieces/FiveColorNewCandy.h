#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "pieces/BigCandy2x2.h"

// The five-colour dish (31) over four placeholders (32): up to five jellies (Green, Purple, Red,
// Yellow, Blue; the Orange slot stays empty). A group cleared next to the dish takes the jelly of
// its colour (recorded under 33 at once); a hit without colour takes one of the jellies left,
// drawn from the first count - 1 of them in slot order. Orange and colours already gone do
// nothing. The last jelly removes the four cells uncounted and records one 31, with no score. A
// preset whose first extra text is "1" starts without the yellow jelly.
class FiveColorNewCandy : public BigCandy2x2 {
public:
    static constexpr int kSlotCount = 6;
    // The slot names (anchor, skin and bone); empty for Orange's slot.
    static constexpr std::array<const char*, kSlotCount> kSlotNames = {"01", "02", "03", "", "05", "06"};
    // The colour of each slot for a hit without colour.
    static constexpr std::array<int, kSlotCount> kSlotColors = {1, 2, 3, 0, 5, 6};
    static constexpr float _timeMax = 0.5f;
    static constexpr float _jellyPosAddY = -50.0f;
    static constexpr float kShakeTime = 0.3f;

    FiveColorNewCandy();
    void SetBigCandyNode(const CandyMatrix& cell) override;
    void SetBigCandyDepth(CandyDepth depth) override;
    void ActivateColor(ColorType color, int rootCandyIndex) override;
    std::string GetStateMark() const override;

    // The colours of the jellies still shown, in slot order.
    std::vector<ColorType> GetShownColors() const;
    int GetColorIndex(ColorType color) const { return static_cast<int>(color) - 1; }
    void OnFinishPuddingAnim() { _puddingAnim = false; }
    // The slot's jelly animation (null for the empty slot).
    engine::anim::SkeletonAnimation* GetJelly(int slot) const;
    int GetPlaySpineIndex() const { return _playSpineIndex; }
    bool IsGone() const { return _gone; }

    const std::array<std::string, 2> _anim_Idle = {"idle_1", "idle_2"};
    const std::array<std::string, 2> _anim_Action = {"action_1", "action_2"};

private:
    bool IsShown(int slot) const;
    engine::Routine UpdateIdle();

    std::array<engine::Ref<engine::anim::SkeletonAnimation>, kSlotCount> _lstSpineFiveColor;
    std::array<engine::Ref<engine::GameObject>, kSlotCount> _lstFiveColorTrm;
    std::array<engine::Ref<engine::anim::MeshRenderer>, kSlotCount> _lstFiveColorRender;
    std::vector<engine::Ref<engine::anim::SkeletonAnimation>> _lstIdleSpine;
    float _time = _timeMax;
    int _Idleindex = 0;
    int _playSpineIndex = -1;
    bool _puddingAnim = false;
    int _shakesRunning = 0;
    bool _gone = false;
    engine::RoutineHandle _updateIdle;
};
