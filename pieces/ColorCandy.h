#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Routine.h"
#include "pieces/Candy.h"
#include "pieces/SumCandyType.h"

// The plain coloured candy (kind 110, colours 1 to 6): a tap on it makes the board search its
// same-colour group. While the board rests it shows the mark of the special its group would
// make (SetSumCandyType, driven by the board), squashes when it lands, changes colour on
// request and plays its colour's effect when removed. The squash scales the child node "Ani"
// (made when the object has none).
class ColorCandy : public Candy {
public:
    ColorCandy();

    void Awake() override;
    void SetCandyData(const GenerateCandyData& data) override;
    void DataReset() override;
    void DisplaySprite() override;
    void DisplayIce(int previousIceCount) override;
    void AfterIceEvent() override;
    void StartCandyBounce() override;
    void OnBounceFinish() override;
    void ConvertForcedColor(ColorType color, float delay) override;
    void SetSrotOrder(int order) override;
    void SetCandyDepth(CandyDepth eDepth, float depthZ) override;
    void SetTouchEnabled(bool touch) override;
    void TweenStop() override;
    bool IsTween() const override;
    void SetPos(int row, int column, AnimationType animType, float delay, bool isCompulsionMove,
                ccFinishAnimation callback) override;
    void StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) override;

    // Shows the special mark (Max: none).
    void SetSumCandyType(SumCandyType type);
    SumCandyType GetSumCandyType() const { return _sumCandyType; }
    // When set, the removal plays no effect (the piece was pulled into a special).
    // A one-shot reaction of the candy's skeleton ("block_drop" when a jack dives past it); the
    // last one played is kept until the candy is reset.
    void PlayReaction(std::string animation) { _reactionAnimation = std::move(animation); }
    const std::string& GetReactionAnimation() const { return _reactionAnimation; }
    bool IsNotPlayEffect() const { return _notPlayEffect; }
    void IsNotPlayEffect(bool value) { _notPlayEffect = value; }
    bool IsCandyBounceing() const { return _candyBounceing; }
    void SetCandyBounceing(bool value) { _candyBounceing = value; }
    // The z of the removal effect.
    static float GetPosionRemoveFX() { return 0.82f; }
    // The drag warning: the board's taps are clicks; a touch that drags out of the piece's cell
    // during play opens the notice that pieces are tapped, not slid. CreateDropMessage has
    // nothing to attach (the piece is its own input receiver).
    void CreateDropMessage() {}
    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
    // Drag bookkeeping (start, over another piece, end); OnDragEnd answers whether the notice is
    // due (the drag crossed pieces during play) and resets the bookkeeping.
    void OnDragStart();
    void OnDragOver(const Candy* other);
    static bool OnDragEnd();

    // The image shown ("" for no colour) and its sorting order.
    const std::string& GetImageName() const { return _sumBlockImage; }
    int GetImageSortingOrder() const { return _imageSortingOrder; }
    // The node the squash scales.
    engine::GameObject* GetAniRoot() const { return _trmAniRoot.get(); }
    EffectType GetMarkEffectType() const { return _effectTypeMark; }
    EffectType GetMarkLoopEffectType() const { return _effectTypeMarkLoop; }

    // The sprite of a colour with a mark: "mix_512_<colour base + mark offset>"; "" for no colour
    // or no such mark.
    static std::string MakeColorSpriteName(ColorType color, SumCandyType mark);
    // The removal effect of a colour.
    static EffectType RemoveEffectOf(ColorType color, bool lowQuality);
    // The one-shot and looping mark effects of a mark (None for None and Max).
    static EffectType MarkEffectOf(SumCandyType mark);
    static EffectType MarkLoopEffectOf(SumCandyType mark);

private:
    engine::Routine SquashRoutine();
    engine::Routine ChangeColorRoutine(ColorType color, float delay);
    void ApplyColorChange(ColorType color);
    void ReturnMarkEffects();

    engine::Ref<engine::GameObject> _trmAniRoot;
    bool _notPlayEffect = false;
    std::string _reactionAnimation;
    bool _candyBounceing = false;
    static inline bool _dragText = false;
    static inline int _dragRow = -1;
    static inline int _dragColumn = -1;
    SumCandyType _sumCandyType = SumCandyType::Max;
    std::string _sumBlockImage;
    int _imageSortingOrder = 2;
    EffectType _effectTypeMark = EffectType::None;
    EffectType _effectTypeMarkLoop = EffectType::None;
    engine::Ref<EffectControl> _effectMark;
    engine::Ref<EffectControl> _effectMarkLoop;
    engine::RoutineHandle _squashRoutine;
    engine::RoutineHandle _changeColorRoutine;
    ColorType _pendingColor = ColorType::ColorType_None;
    engine::Vector2 _dragOffset;
};

// The sprite store of the plain candies: for colours 1 to 6 and the marks None to Balloon, the
// sprite names of the atlas "mix_512" (the art comes with the game's content).
class ColorCandyResources {
public:
    struct SpriteResource {
        ColorType color = ColorType::ColorType_None;
        SumCandyType mark = SumCandyType::None;
        std::string sprite;
    };
    static ColorCandyResources& GetInstance();
    // Fills the five tables for the six colours.
    void Init();
    // The loaded sprite; null for colour 0, a mark above Balloon or before Init.
    const SpriteResource* GetSprite(ColorType color, SumCandyType mark) const;
    static std::string GetSpriteName(ColorType color, SumCandyType mark) {
        return ColorCandy::MakeColorSpriteName(color, mark);
    }
    static SpriteResource GetSpriteLoad(ColorType color, SumCandyType mark) {
        return {color, mark, GetSpriteName(color, mark)};
    }

private:
    std::array<std::array<SpriteResource, 6>, 5> _tables;
    bool _loaded = false;
};
