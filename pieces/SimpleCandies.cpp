/*
 * Gives the lamp, glass cup, twice block, coloured barrel, fixed block and invisible filler their
 * behaviour on the board, and runs the colour cycle that the lamps share. SpineLookCandy just
 * records which skin and animations should show; the kinds set those names as their state changes.
 * Lamp, cup, twice block and barrel end in RemoveCounted, which hands the piece to the
 * StageManager. Where effects follow that removal, position and colour are copied into locals
 * first. The lamp cycle has to be filled through StandColorControl before a lamp can change
 * colour.
 */
#include "pieces/SimpleCandies.h"

#include <algorithm>

#include "board/PhaseInfo.h"
#include "board/StageManager.h"
#include "core/VariableManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/MissionKey.h"

namespace {

// An unknown name becomes None, which PlayWorldEffect skips. Callers can therefore build names
// from a colour without checking that such an effect exists.
EffectType Named(const std::string& name) {
    return EffectTypeFromName(name).value_or(EffectType::None);
}

// The six playing colours have the values 1 to 6. None, End and other special values fall outside,
// so no effect name is built from them.
bool IsPlayingColor(ColorType color) {
    const int value = static_cast<int>(color);
    return value >= 1 && value <= 6;
}

void PlayWorldEffect(EffectType type, engine::Vector3 world, int order) {
    if (type == EffectType::None) return;
    // The effect is handed the manager's own object and a world position, not the piece's object,
    // because callers use it for pieces that are about to leave the board.
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayPoolEffect(type, effects->gameObject(), world, "", order, true, true);
}

// Without a StageManager nothing is removed. The counted flag is passed through, so the caller
// decides whether the removal counts.
void RemoveCounted(Candy* candy, bool counted) {
    if (StageManager* manager = StageManager::PeekInstance())
        manager->RemoveCandy(candy, false, counted, 0, true, true);
}

// The colours of the current phase's generatable kinds in the tens groups 110 and 160, each
// once, in the generator's order.
std::vector<ColorType> GeneratableColors() {
    std::vector<ColorType> colors;
    const StageManager* manager = StageManager::PeekInstance();
    const PhaseInfo* phase = manager ? manager->GetCurPhaseInfo() : nullptr;
    if (!phase) return colors;
    for (int key : phase->GetPossibleGenerateCandyTypeVec()) {
        // The key splits into a kind group and a colour digit: 113 gives group 11 and colour 3,
        // 165 gives group 16 and colour 5, while 120 gives group 12 and is skipped.
        const int group = key / 10;
        if (group != 11 && group != 16) continue;
        const auto color = static_cast<ColorType>(key % 10);
        if (std::find(colors.begin(), colors.end(), color) == colors.end()) colors.push_back(color);
    }
    return colors;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lamp colour cycle
// ---------------------------------------------------------------------------------------------

void StandColorControl::Init() {
    // The old cycle must go first, because FindColor leaves out colours already in _listColor; a
    // second Init with the same kinds would otherwise find nothing. Without a current phase the
    // cycle stays empty and lamps keep their colour.
    _listColor.clear();
    const StageManager* manager = StageManager::PeekInstance();
    const PhaseInfo* phase = manager ? manager->GetCurPhaseInfo() : nullptr;
    if (!phase) return;
    _listColor = Sort(FindColor(phase->GetPossibleGenerateCandyTypeVec()));
}

std::vector<ColorType> StandColorControl::FindColor(const std::vector<int>& generatableKeys) const {
    std::vector<ColorType> found;
    for (int key : generatableKeys) {
        const int group = key / 10;
        if (group != 11 && group != 16) continue;
        const auto color = static_cast<ColorType>(key % 10);
        // Checks both this call's result and the stored cycle. With red stored, the keys for red,
        // blue, blue yield just blue.
        const bool known = std::find(found.begin(), found.end(), color) != found.end() ||
                           std::find(_listColor.begin(), _listColor.end(), color) != _listColor.end();
        if (!known) found.push_back(color);
    }
    return found;
}

std::vector<ColorType> StandColorControl::Sort(const std::vector<ColorType>& colors) {
    static constexpr std::array<ColorType, 6> kOrder = {
        ColorType::ColorType_Red,   ColorType::ColorType_Orenge, ColorType::ColorType_Yellow,
        ColorType::ColorType_Green, ColorType::ColorType_Blue,   ColorType::ColorType_Purple};
    std::vector<ColorType> sorted;
    // Walking the fixed order instead of the input both sorts and drops repeats: blue, red, blue
    // comes out as red, blue.
    for (ColorType color : kOrder) {
        if (std::find(colors.begin(), colors.end(), color) != colors.end()) sorted.push_back(color);
    }
    // Colours outside the fixed six follow in input order. This pass does not drop repeats; lists
    // from FindColor have none.
    for (ColorType color : colors) {
        if (std::find(kOrder.begin(), kOrder.end(), color) == kOrder.end()) sorted.push_back(color);
    }
    return sorted;
}

ColorType StandColorControl::NextColorType(int loopCount, ColorType color) const {
    // loopCount counts from 0, so 0 to 5 still give a colour and 6 gives None. The limit is tested
    // before the lookup, so it also applies to a colour outside the cycle.
    if (loopCount + 1 > 6) return ColorType::ColorType_None;
    const auto it = std::find(_listColor.begin(), _listColor.end(), color);
    // This also covers an empty cycle, so front() below is reached only when the list holds at
    // least one colour.
    if (it == _listColor.end()) return color;
    const auto next = it + 1;
    // Wraps at the end: in the cycle red, green, blue, green leads to blue and blue to red. A
    // cycle of one colour returns that colour.
    return next == _listColor.end() ? _listColor.front() : *next;
}

// ---------------------------------------------------------------------------------------------
// Shared look
// ---------------------------------------------------------------------------------------------

void SpineLookCandy::PlayAnimation(const std::string& animation, bool loop, const std::string& next) {
    // Nothing is timed here. The three values are replaced together, so a call without a next
    // animation also clears one queued earlier.
    _animationName = animation;
    _animationLoop = loop;
    _nextAnimationName = next;
}

float SpineLookCandy::AnimationLength(const std::string& animation) const {
    // The table is keyed by skeleton asset and animation, so equal animation names of different
    // kinds can have different lengths.
    const std::string asset = GetSkeletonName();
    return engine::anim::AnimationTable::Duration(asset, animation);
}

std::string SpineLookCandy::TwoDigits(int value) {
    // Pads to the two-digit form used in skin names: 3 becomes "03", 12 stays "12".
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// ---------------------------------------------------------------------------------------------
// Lamp
// ---------------------------------------------------------------------------------------------

StandColorCandy::StandColorCandy() : SpineLookCandy(CandyType::CandyType_StandColor) {
    // With this flag and its colour, the lamp reacts to groups of its own colour.
    _isColorImpact = true;
}

void StandColorCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
}

void StandColorCandy::DisplaySprite() {
    _skinName = TwoDigits(static_cast<int>(_colorType));
    PlayAnimation(_animNameIdle, true);
}

void StandColorCandy::ActivateCandy(ccFinishAnimation callback) {
    // Further hits are dropped once an activation has begun, so one lamp does not run its effects
    // and callback twice.
    if (_isPlayingAnimation) return;
    IsMissionNotGo(true);
    _isPlayingAnimation = true;
    SetFinishAnimationCallback(std::move(callback));
    SoundManager::PlayEffectSound(EffectSound::sound_block_stand);
    // Plays before the callback, while the lamp still has its place and colour.
    RemoveEffect();
    // The reference tells after FinishAnimation whether the lamp still exists; touching members
    // without that test could reach a destroyed object.
    const engine::Ref<Candy> self(this);
    FinishAnimation();
    // The finish callback may already have taken the lamp off the board.
    if (self && IsTaken()) RemoveCounted(this, true);
}

void StandColorCandy::RemoveEffect() {
    const engine::Vector3 world = GetCamerLocalPosition();
    PlayWorldEffect(EffectType::fx_lamp_explo_01, world, 100);
    // The first burst is the same for all lamps; this second one depends on the colour and is left
    // out for values outside 1 to 6.
    if (IsPlayingColor(_colorType))
        PlayWorldEffect(Named("fx_lamp_explo_02_" + ColorName(_colorType)), world, 100);
}

void StandColorCandy::CandyActiveAtEndTrun() {
    // A lamp already activated this turn, or a locked one, keeps its colour.
    if (_isActivatedTurn || IsLockState()) return;
    // The loop count is 0 here, so the limit in NextColorType is not reached. A colour missing
    // from the cycle comes back unchanged, yet the change animation still plays.
    const ColorType next = StandColorControl::GetInstance()->NextColorType(0, _colorType);
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayPoolEffect(EffectType::fx_lamp_change_001, gameObject(), engine::Vector3::Zero(),
                                _layerName, 100, false, true);
    // A cycle that offers no colour (None) leaves the lamp as it is.
    if (next != ColorType::ColorType_None) _colorType = next;
    // Taken after the colour is set, so the change animation already shows the new skin.
    _skinName = TwoDigits(static_cast<int>(_colorType));
    PlayAnimation(_animNameChange, false, _animNameIdle);
}

void StandColorCandy::StartCandyBounce() {
    MoveFinished();
    // Clears the flag that ActivateCandy tests, so a lamp that has just landed can be activated.
    _isPlayingAnimation = false;
    _bTweenEndResetPosition = true;
    // Puts the lamp exactly on the end of its move, leaving no offset from the last movement step.
    SetLocalPosition(_vMoveEnd);
    PlayAnimation(_animNameDown, false, _animNameIdle);
}

// ---------------------------------------------------------------------------------------------
// Glass cup
// ---------------------------------------------------------------------------------------------

GlassCupCandy::GlassCupCandy() : SpineLookCandy(CandyType::CandyType_GlassCup) {}

void GlassCupCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    _skinName = _skinName_Idle;
    PlayAnimation(_anim_Idle, true);
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void GlassCupCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    _skinName = _skinName_Idle;
    PlayAnimation(_anim_Idle, true);
}

void GlassCupCandy::DataReset() {
    SpineLookCandy::DataReset();
    // None marks the cup as empty, so a reset cup accepts any colour as its first filling again.
    _changeColor = ColorType::ColorType_None;
}

void GlassCupCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    // Carries no colour, so ActivateColor chooses: a filled cup gets its own colour and is
    // removed, an empty one is filled with a drawn colour.
    ActivateColor(ColorType::ColorType_None, -1);
}

void GlassCupCandy::ActivateColor(ColorType color, int /*rootCandyIndex*/) {
    ColorType apply = color;
    // Falling back to the filling makes the colours match in ConvertForcedColor, so a colourless
    // hit removes a filled cup.
    if (apply == ColorType::ColorType_None) apply = _changeColor;
    if (apply == ColorType::ColorType_None) {
        const std::vector<ColorType> colors = GeneratableColors();
        // Nothing to draw from: the cup stays as it is.
        if (colors.empty()) return;
        // The list holds each colour once, so a colour made by both the 110 and the 160 group gets
        // no extra weight.
        const int pick = engine::World::Current().random().Range(0, static_cast<int>(colors.size()));
        apply = colors[static_cast<size_t>(pick)];
    }
    ConvertForcedColor(apply, 0.0f);
}

void GlassCupCandy::ConvertForcedColor(ColorType color, float /*delay*/) {
    // First stage: the cup takes the colour and stays on the board. A second call with that colour
    // reaches the removal below; red then blue leaves it filled with red.
    if (_changeColor == ColorType::ColorType_None) {
        _skinName = TwoDigits(static_cast<int>(color));
        PlayAnimation(_anim_Action, false, _anim_End);
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayPoolEffect(EffectType::fx_JuiceCup_001, gameObject(), engine::Vector3::Zero(), "",
                                    100, false, true);
        _changeColor = color;
        SoundManager::PlayEffectSound(EffectSound::sound_block_glass);
        return;
    }
    if (_changeColor != color) return;
    IsMissionNotGo(true);
    const engine::Vector3 world = GetCamerLocalPosition();
    // Position and filling are kept before the removal, since DataReset clears _changeColor and
    // the effects below still need both.
    const ColorType filled = _changeColor;
    RemoveCounted(this, true);
    // End is accepted besides the six colours and borrows the green effect. Any other filling
    // shows just the breaking glass.
    const bool known = IsPlayingColor(filled) || filled == ColorType::ColorType_End;
    const std::string name = filled == ColorType::ColorType_End ? "green" : ColorName(filled);
    if (known) PlayWorldEffect(Named("fx_JuiceCup_002_" + name), world, 100);
    PlayWorldEffect(EffectType::fx_JuiceCup_002_Glass, world, 101);
    SoundManager::PlayEffectSound(EffectSound::sound_block_glass_del);
}

// ---------------------------------------------------------------------------------------------
// Twice block
// ---------------------------------------------------------------------------------------------

TwiceCandy::TwiceCandy() : SpineLookCandy(CandyType::CandyType_Twice) {}

void TwiceCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
}

void TwiceCandy::StartRandomIdle() {
    const int pick =
        engine::World::Current().random().Range(0, static_cast<int>(_arrAnimationName_idle.size()));
    // One of three variants plays once and then gives way to the looping plain idle, so blocks
    // side by side need not move alike.
    PlayAnimation(_arrAnimationName_idle[static_cast<size_t>(pick)], false, _animationName_idle);
}

void TwiceCandy::DisplaySprite() {
    StartRandomIdle();
}

void TwiceCandy::DataReset() {
    SpineLookCandy::DataReset();
    _brokenInvoke = 0;
}

void TwiceCandy::ActivateCandy(ccFinishAnimation callback) {
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    // Registered as active so that the board knows the block is still breaking; OnEndedAnimation
    // takes the entry back when it removes the block.
    if (StageManager* manager = StageManager::PeekInstance()) manager->AddActivityCandy(this);
    SetFinishAnimationCallback(std::move(callback));
    PlayAnimation(_animationName_broken, false);
    const engine::Vector3 world = GetCamerLocalPosition();
    PlayWorldEffect(EffectType::broken_X2, world, 64);
    PlayWorldEffect(EffectType::broken_X2_01, world, 111);
    // A repeated activation restarts the wait, so a single delayed call is left to end the break.
    if (_brokenInvoke != 0) CancelInvoke(_brokenInvoke);
    // The handle is cleared before the end is handled, so a later activation does not try to
    // cancel a call that has already run.
    _brokenInvoke = Invoke(AnimationLength(_animationName_broken), [this] {
        _brokenInvoke = 0;
        OnEndedAnimation(_animationName_broken);
    });
    // An inactive block runs no delayed calls: it breaks at once.
    if (_brokenInvoke == 0 && !isActiveAndEnabled()) OnEndedAnimation(_animationName_broken);
}

void TwiceCandy::OnEndedAnimation(const std::string& animation) {
    // Other animations end without effect, and a block that is not marked as taken is left on the
    // board.
    if (animation != _animationName_broken || !IsTaken()) return;
    if (StageManager* manager = StageManager::PeekInstance()) manager->RemoveActivityCandy(this);
    RemoveCounted(this, true);
}

void TwiceCandy::AfterIceEvent() {
    SpineLookCandy::AfterIceEvent();
    // Ice left on the block shows the frozen pose, played once with nothing queued; with the last
    // layer gone it returns to a random idle.
    if (_iceCount > 0) {
        PlayAnimation(_animationName_frozen_idle, false);
    } else {
        StartRandomIdle();
    }
}

// ---------------------------------------------------------------------------------------------
// Coloured barrel
// ---------------------------------------------------------------------------------------------

ColorBoxCandy::ColorBoxCandy() : SpineLookCandy(CandyType::CandyType_ColorBox) {
    _isFixed = true;
    _isColorImpact = true;
    _isButterflyTarget = true;
}

void ColorBoxCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    PlayAnimation("idle", true);
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void ColorBoxCandy::OnEnable() {
    IsMissionNotGo(true);
}

void ColorBoxCandy::SetCandyData(const GenerateCandyData& data) {
    SpineLookCandy::SetCandyData(data);
    // An empty entry keeps the level and skin as they were.
    if (data.candyType == CandyType::CandyType_Empty) return;
    _level = 1;
    const int color = static_cast<int>(_colorType);
    // Colours start at 1 and the array at 0, so colour 3 reads index 2, "color_03". Other values
    // leave the skin alone.
    if (color >= 1 && color <= 6) _skinName = _arrColorName[static_cast<size_t>(color - 1)];
}

void ColorBoxCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    // Level 1 gives "level_01". This replaces the colour skin set by SetCandyData.
    _skinName = _skinNameFormat + TwoDigits(_level);
}

void ColorBoxCandy::ActivateCandy(ccFinishAnimation callback) {
    if (_isPlayingAnimation) return;
    _isPlayingAnimation = true;
    SetFinishAnimationCallback(std::move(callback));
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    StageManager* manager = StageManager::PeekInstance();
    if (manager) {
        manager->AddActivityCandy(this);
        manager->AddScore2(GetBaseScore());
    }
    const engine::Vector3 world = GetCamerLocalPosition();
    const ColorType color = _colorType;
    // A barrel activated as part of a fusion is removed uncounted. Read before FinishAnimation,
    // whose callback may change or remove the barrel.
    const bool counted = !_fusionChildActive;
    const engine::Ref<Candy> self(this);
    FinishAnimation();
    if (self && IsTaken()) {
        if (manager) manager->RemoveActivityCandy(this);
        RemoveCounted(this, counted);
    }
    // From here on just locals are used, because the barrel may no longer exist.
    SoundManager::PlayEffectSound(EffectSound::sound_block_chest);
    if (IsPlayingColor(color)) PlayWorldEffect(Named("fx_Wine_Barrel_" + ColorName(color)), world, 100);
}

void ColorBoxCandy::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    SpineLookCandy::SetCandyDepth(eDepth, depthZ);
}

void ColorBoxCandy::DisplayIce(int previousIceCount) {
    SpineLookCandy::DisplayIce(previousIceCount);
}

void ColorBoxCandy::MoveTween() {
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    const engine::Vector3 centre = CellLocalPosition(_row, _column);
    const engine::Ref<Candy> self(this);
    auto end = [self] {
        if (Candy* candy = self.get()) candy->FinishAnimation();
    };
    // Start and end are both the cell centre, so the tween moves nothing and acts as a timer. When
    // no tween can be started the animation is finished directly, so the caller's callback is not
    // left waiting.
    if (!tweens || !tweens->PlayTweenPosition(IngameTweenManager::TweenType::BOX_BROKE_ICE, DirectionTween(),
                                              centre, centre, end, false, 0.0f, 0.0f))
        FinishAnimation();
}

// ---------------------------------------------------------------------------------------------
// Fixed block and invisible filler
// ---------------------------------------------------------------------------------------------

FixedCandy::FixedCandy() : SpineLookCandy(CandyType::CandyType_FixedCandy) {
    // These flags together keep the block in its cell and out of reach: it does not drop, cannot
    // be destroyed or iced, and is no target for butterflies or the fork booster.
    _isFixed = true;
    _isDestroyable = false;
    _isCanUsingIce = false;
    _isButterflyTarget = false;
    _isButterflyFind = false;
    _isTargetForkBooster = false;
}

void FixedCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
}

void FixedCandy::DisplaySprite() {
    _skinName = _strBlock;
}

NonVisibleCandy::NonVisibleCandy() : Candy(CandyType::CandyType_NonVisible) {
    _isFixed = true;
    // Passable is what sets the filler apart from the fixed block: it holds its cell, yet pieces
    // can fall through.
    _isPassable = true;
    _isVisible = false;
    _isDestroyable = false;
    _isCanUsingIce = false;
    _isButterflyTarget = false;
    _isButterflyFind = false;
    _isTargetForkBooster = false;
}
