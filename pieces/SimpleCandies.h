#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cSingletonNative.h"
#include "pieces/Candy.h"

// The skeletal look of the small kinds is kept as names (skin, animation playing, animation
// queued after it); the art itself comes with the game's content. Animation lengths come from
// engine/anim's AnimationTable.

// The colour cycle shared by every lamp of a stage.
class StandColorControl : public cSingletonNative<StandColorControl> {
public:
    // Rebuilds the cycle from the kinds the current phase's generator can make.
    void Init();
    // The colours of the plain (110 group) and 160-group kinds among the keys, each once, in order
    // and not already in the cycle.
    std::vector<ColorType> FindColor(const std::vector<int>& generatableKeys) const;
    // Red, Orenge, Yellow, Green, Blue, Purple; any other colour after them, in its order.
    static std::vector<ColorType> Sort(const std::vector<ColorType>& colors);
    // The colour after `color` in the cycle (the first after the last); the colour itself when it
    // is not in the cycle; None when loopCount + 1 > 6.
    ColorType NextColorType(int loopCount, ColorType color) const;
    const std::vector<ColorType>& GetColors() const { return _listColor; }
    void SetColors(std::vector<ColorType> colors) { _listColor = std::move(colors); }

private:
    std::vector<ColorType> _listColor;
};

// Shared look bookkeeping of the small kinds.
class SpineLookCandy : public Candy {
public:
    using Candy::Candy;
    const std::string& GetSkinName() const { return _skinName; }
    const std::string& GetAnimationName() const { return _animationName; }
    const std::string& GetNextAnimationName() const { return _nextAnimationName; }
    bool IsAnimationLoop() const { return _animationLoop; }

protected:
    // Plays `animation` (looping or once, then `next` looping when given).
    void PlayAnimation(const std::string& animation, bool loop, const std::string& next = "");
    // The length of an animation of the kind's skeletal asset.
    float AnimationLength(const std::string& animation) const;
    static std::string TwoDigits(int value);

    std::string _skinName;
    std::string _animationName;
    std::string _nextAnimationName;
    bool _animationLoop = false;
};

// The lamp (120): takes the next colour of the cycle at the end of every turn and is removed by
// its first activation (a group of its colour next to it, or a special's hit once free).
class StandColorCandy : public SpineLookCandy {
public:
    StandColorCandy();
    void Awake() override;
    void DisplaySprite() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void CandyActiveAtEndTrun() override;
    bool IsActivateChain() const override { return !IsLockState(); }
    void StartCandyBounce() override;
    void RemoveEffect();

    const std::string _animNameDown = "down";
    const std::string _animNameIdle = "idle";
    const std::string _animNameChange = "change";
};

// The glass cup (70): filled by the first colour that reaches it, removed by the same colour.
class GlassCupCandy : public SpineLookCandy {
public:
    GlassCupCandy();
    void Awake() override;
    void DataReset() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DisplaySprite() override;
    bool IsActivateChain() const override { return !IsLockState(); }
    void ConvertForcedColor(ColorType color, float delay) override;
    void ActivateColor(ColorType color, int rootCandyIndex) override;
    // The colour the cup is filled with (None: empty).
    ColorType GetChangeColor() const { return _changeColor; }

    const std::string _skinName_Idle = "default";
    const std::string _anim_Idle = "idle";
    const std::string _anim_Action = "action";
    const std::string _anim_End = "end";

private:
    ColorType _changeColor = ColorType::ColorType_None;
};

// The twice block (10): doubles the combo of a group next to it and breaks.
class TwiceCandy : public SpineLookCandy {
public:
    TwiceCandy();
    void Awake() override;
    void DisplaySprite() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void AfterIceEvent() override;
    void DataReset() override;
    // The end of an animation; the broken one removes the block.
    void OnEndedAnimation(const std::string& animation);

    const std::string _animationName_broken = "broken";
    const std::string _animationName_frozen_idle = "frozen_idle";
    const std::string _animationName_idle = "idle";
    const std::array<std::string, 3> _arrAnimationName_idle = {"idle_01", "idle_02", "idle_03"};

private:
    void StartRandomIdle();
    uint64_t _brokenInvoke = 0;
};

// The coloured barrel (200): opened by a group of its colour next to it, or a special's hit
// once free.
class ColorBoxCandy : public SpineLookCandy {
public:
    ColorBoxCandy();
    void Awake() override;
    void OnEnable() override;
    void SetCandyData(const GenerateCandyData& data) override;
    void DisplaySprite() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void SetCandyDepth(CandyDepth eDepth, float depthZ) override;
    bool IsActivateChain() const override { return !IsLockState(); }
    void DisplayIce(int previousIceCount) override;
    void MoveTween();
    int GetLevel() const { return _level; }

    const std::string _skinNameFormat = "level_";
    const std::array<std::string, 6> _arrColorName = {"color_01", "color_02", "color_03",
                                                      "color_04", "color_05", "color_06"};

private:
    int _level = 1;
};

// The fixed block (2): never drops, never removed.
class FixedCandy : public SpineLookCandy {
public:
    FixedCandy();
    void Awake() override;
    void DisplaySprite() override;

    const std::string _strBlock = "block_07";
};

// The invisible filler (1): holds a cell empty while pieces fall through it.
class NonVisibleCandy : public Candy {
public:
    NonVisibleCandy();
};
