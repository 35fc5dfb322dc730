/*
 * Gives a plain candy its look and its reactions: sprite, mark effects, landing squash, delayed
 * colour change, removal and drag notice. Colour and mark together choose the sprite name, and
 * SetSumCandyType swaps the mark's pooled effects along with it. A landing and a colour change
 * both end by requesting a mark update from SumBlockRuleManager, so TweenStop has to settle
 * whichever of the two it cuts short. Drag state is shared by the class, apart from each candy's
 * own offset. ColorCandyResources holds the sprite names in a table that Init must fill before
 * GetSprite can answer.
 */
#include "pieces/ColorCandy.h"

#include <array>
#include <cmath>
#include <vector>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameNotSlidTouchPopup.h"
#include "ui/UIManager.h"
#include "ui/UI_VIEW.h"

using engine::Vector3;

namespace {

// Sprite numbers: colour base (Green .. Blue) plus mark offset (None .. Balloon).
constexpr std::array<int, 7> kColorBase = {-1, 15, 25, 0, 5, 10, 20};
// The bases are the multiples of 5 from 0 to 25 and the offsets run from 0 to 4, so the thirty
// pairs give the numbers 0 to 29 without a clash. Both tables are indexed by enum value: colour 3
// with mark 2 gives 0 + 4, "mix_512_4". The -1 fills slot 0 of the colour table, which
// IsPlayingColor rejects before the lookup.
constexpr std::array<int, 5> kMarkOffset = {0, 3, 4, 2, 1};

bool IsPlayingColor(ColorType color) {
    const int value = static_cast<int>(color);
    return value >= 1 && value <= 6;
}

EffectType Named(const std::string& name) {
    return EffectTypeFromName(name).value_or(EffectType::None);
}

struct SquashKey {
    float x;
    float y;
};
constexpr std::array<SquashKey, 8> kSquashKeys = {{
    {1.0f, 1.0f},
    {1.3f, 0.72f},
    {0.9f, 1.05f},
    {0.9f, 1.08f},
    {1.1f, 0.85f},
    {1.0f, 1.0f},
    {1.05f, 0.93f},
    {1.0f, 1.0f},
}};
// Each step leads from one key to the next, hence seven steps for eight keys; together they last
// about 0.43 seconds. A key added above needs a step here.
constexpr std::array<float, 7> kSquashSteps = {1.0f / 15, 1.0f / 15, 1.0f / 30, 1.0f / 15,
                                               1.0f / 15, 1.0f / 15, 1.0f / 15};
constexpr float kSquashGiveUp = 0.53f;

}  // namespace

ColorCandy::ColorCandy() : Candy(CandyType::CandyType_Color) {
    _isTouch = true;
    _sortingOrder = 2;
}

void ColorCandy::Awake() {
    Candy::Awake();
    engine::GameObject* object = gameObject();
    if (!object) return;
    // An existing child is reused. Squash and ice scale this node, so the candy's own object keeps
    // its scale.
    engine::GameObject* ani = object->Find("Ani");
    if (!ani) ani = engine::GameObject::Create("Ani", object);
    _trmAniRoot = ani;
}

// ---------------------------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------------------------

std::string ColorCandy::MakeColorSpriteName(ColorType color, SumCandyType mark) {
    const int c = static_cast<int>(color);
    const int m = static_cast<int>(mark);
    if (!IsPlayingColor(color) || m < 0 || m > 4) return "";
    return "mix_512_" +
           std::to_string(kColorBase[static_cast<size_t>(c)] + kMarkOffset[static_cast<size_t>(m)]);
}

EffectType ColorCandy::RemoveEffectOf(ColorType color, bool lowQuality) {
    if (!IsPlayingColor(color)) return EffectType::block_v2_remove_color;
    return Named(std::string(lowQuality ? "block_v3_remove_" : "block_v2_remove_") + ColorName(color));
}

EffectType ColorCandy::MarkEffectOf(SumCandyType mark) {
    switch (mark) {
        case SumCandyType::Butter:
            return EffectType::fx_mark_ladybug_glow;
        case SumCandyType::Fork:
            return EffectType::fx_mark_fork_glow;
        case SumCandyType::Bomb:
            return EffectType::fx_mark_bomb_glow;
        case SumCandyType::Balloon:
            return EffectType::fx_mark_squeezer_glow;
        default:
            return EffectType::None;
    }
}

EffectType ColorCandy::MarkLoopEffectOf(SumCandyType mark) {
    switch (mark) {
        case SumCandyType::Butter:
            return EffectType::fx_mark_ladybug_flicker_01;
        case SumCandyType::Fork:
            return EffectType::fx_mark_fork_flicker_01;
        case SumCandyType::Bomb:
            return EffectType::fx_mark_bomb_flicker_01;
        case SumCandyType::Balloon:
            return EffectType::fx_mark_squeezer_flicker_01;
        default:
            return EffectType::None;
    }
}

// ---------------------------------------------------------------------------------------------
// Data and look
// ---------------------------------------------------------------------------------------------

void ColorCandy::SetCandyData(const GenerateCandyData& data) {
    Candy::SetCandyData(data);
}

void ColorCandy::DataReset() {
    Candy::DataReset();
    _reactionAnimation.clear();
    _candyBounceing = false;
    _dragRow = -1;
    _dragColumn = -1;
    _dragText = false;
    _notPlayEffect = false;
    _sumCandyType = SumCandyType::Max;
    // Goes before the types are cleared: effects are returned under the name of their type, so
    // clearing first would hand them back under the wrong name.
    ReturnMarkEffects();
    _effectTypeMark = EffectType::None;
    _effectTypeMarkLoop = EffectType::None;
    if (engine::GameObject* ani = _trmAniRoot.get()) ani->SetLocalScale(Vector3::One());
    _squashRoutine = {};
    _changeColorRoutine = {};
    _pendingColor = ColorType::ColorType_None;
}

void ColorCandy::DisplaySprite() {
    engine::GameObject* object = gameObject();
    if (!object || !object->activeInHierarchy() || _candyType == CandyType::CandyType_Empty) return;
    // Redraws with the stored mark, so a change of colour keeps the mark. As the mark is then the
    // same, its effects are returned and not restarted.
    SetSumCandyType(_sumCandyType);
}

// Hands both effects back and forgets them, so a second call finds nothing to return. With no
// effect manager the references are merely dropped.
void ColorCandy::ReturnMarkEffects() {
    EffectManager* effects = EffectManager::PeekInstance();
    if (EffectControl* mark = _effectMark.get(); mark && effects)
        effects->ReturnObject(std::string(EffectTypeName(_effectTypeMark)), mark->gameObject());
    if (EffectControl* loop = _effectMarkLoop.get(); loop && effects)
        effects->ReturnObject(std::string(EffectTypeName(_effectTypeMarkLoop)), loop->gameObject());
    _effectMark.reset();
    _effectMarkLoop.reset();
}

void ColorCandy::SetSumCandyType(SumCandyType type) {
    if (type == SumCandyType::Max || type == SumCandyType::None) {
        _sumBlockImage = MakeColorSpriteName(_colorType, SumCandyType::None);
        SetSpriteName(_sumBlockImage);
        // None and Max look alike but stay distinct for GetSumCandyType.
        _sumCandyType = type == SumCandyType::None ? SumCandyType::None : SumCandyType::Max;
        ReturnMarkEffects();
        _effectTypeMark = EffectType::None;
        _effectTypeMarkLoop = EffectType::None;
        return;
    }
    _sumBlockImage = MakeColorSpriteName(_colorType, type);
    SetSpriteName(_sumBlockImage);
    _sumCandyType = type;

    ReturnMarkEffects();
    const EffectType previousLoop = _effectTypeMarkLoop;
    _effectTypeMark = MarkEffectOf(type);
    _effectTypeMarkLoop = MarkLoopEffectOf(type);
    // The same mark again shows no glow (its effects were just returned).
    if (_effectTypeMarkLoop == previousLoop) return;

    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return;
    const StageManager* manager = StageManager::PeekInstance();
    const auto state = manager ? manager->GetGameState() : StageManager::GameState::None;
    const bool building = state == StageManager::GameState::None || state == StageManager::GameState::Nope;
    const Vector3 local{0.0f, 0.0f, -50.0f};
    // In the states None and Nope the loop starts at once, without the glow. In other states the
    // glow plays first and its finish starts the loop.
    if (building) {
        _effectMarkLoop = effects->PlayPoolEffect(_effectTypeMarkLoop, gameObject(), local, "",
                                                  GetSortOrder(), false, false);
        return;
    }
    EffectControl* glow =
        effects->PlayPoolEffect(_effectTypeMark, gameObject(), local, "", GetSortOrder(), false, false);
    _effectMark = glow;
    if (!glow) return;
    const engine::Ref<ColorCandy> self(this);
    const EffectType loopType = _effectTypeMarkLoop;
    glow->SetFinishFunc([self, loopType, local] {
        ColorCandy* candy = self.get();
        // By the time the glow ends the candy may be gone, carry another mark or already have a
        // loop; starting one then would show the wrong mark or leave an effect that no field
        // tracks.
        if (!candy || candy->_effectTypeMarkLoop != loopType || candy->_effectMarkLoop) return;
        if (EffectManager* manager = EffectManager::PeekInstance())
            candy->_effectMarkLoop = manager->PlayPoolEffect(loopType, candy->gameObject(), local, "",
                                                             candy->GetSortOrder(), false, false);
    });
}

void ColorCandy::DisplayIce(int /*previousIceCount*/) {
    if (_iceCount > 0) {
        // Not cleared in the branch without ice, so AfterIceEvent can still write the final count
        // of 0; a candy that has no overlay is left untouched there.
        _iceOverlay = true;
        _iceOverlayShown = true;
        _iceOverlayCount = _iceCount;
        if (engine::GameObject* ani = _trmAniRoot.get()) ani->SetLocalScale({1.0f, 0.95f, 1.0f});
    } else {
        if (engine::GameObject* ani = _trmAniRoot.get()) ani->SetLocalScale(Vector3::One());
        _iceOverlayShown = false;
    }
    AfterIceEvent();
}

void ColorCandy::AfterIceEvent() {
    if (_iceOverlay) _iceOverlayCount = _iceCount;
}

void ColorCandy::SetSrotOrder(int order) {
    Candy::SetSrotOrder(order);
    _imageSortingOrder = order;
}

void ColorCandy::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    Candy::SetCandyDepth(eDepth, depthZ);
    _imageSortingOrder = _sortingOrder;
}

void ColorCandy::SetTouchEnabled(bool touch) {
    _touchEnabled = touch;
    if (!_boxCollder && gameObject()) _boxCollder = gameObject()->GetComponent<engine::ui::BoxCollider>();
    if (auto* collider = _boxCollder.get()) collider->SetEnabled(touch);
}

// ---------------------------------------------------------------------------------------------
// Colour change
// ---------------------------------------------------------------------------------------------

void ColorCandy::ConvertForcedColor(ColorType color, float delay) {
    // Raised before the routine starts, so TweenStop can finish a waiting change and the check
    // below can tell a waiting change from one already applied.
    _isChangeColor = true;
    _pendingColor = color;
    _changeColorRoutine = StartCoroutine(ChangeColorRoutine(color, delay));
    // An inactive piece runs no routines: the change applies at once.
    if (!_changeColorRoutine && _isChangeColor) ApplyColorChange(color);
}

engine::Routine ColorCandy::ChangeColorRoutine(ColorType color, float delay) {
    co_await engine::WaitSeconds(delay);
    ApplyColorChange(color);
}

// Completes a colour change, whether it comes from the routine, from an inactive piece or from
// TweenStop. The colour is set first because DisplaySprite builds the sprite name from it; the
// flag and the pending colour are cleared so that the same change is not applied again.
void ColorCandy::ApplyColorChange(ColorType color) {
    _colorType = color;
    DisplaySprite();
    _isChangeColor = false;
    _pendingColor = ColorType::ColorType_None;
    _changeColorRoutine = {};
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    if (!rules || _row < 0 || _column < 0) return;
    if (const PhaseState* phase = OwnPhaseState()) {
        // A new colour can join or split the groups beside it, so plain candies on the four sides
        // get a mark update along with this cell. At row 0 the side {-1, 0} gives row -1 and is
        // skipped.
        static constexpr std::array<std::array<int, 2>, 4> kSides = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        for (const auto& side : kSides) {
            const int row = _row + side[0];
            const int column = _column + side[1];
            if (row < 0 || row >= phase->GetCandyRowCount() || !phase->IsInEnableColumn(column)) continue;
            const Candy* next = phase->GetCandy(row, column);
            if (next && next->GetCandyType() == CandyType::CandyType_Color) rules->SetMarkUpdate(row, column);
        }
    }
    rules->SetMarkUpdate(_row, _column);
}

// ---------------------------------------------------------------------------------------------
// Landing and motions
// ---------------------------------------------------------------------------------------------

void ColorCandy::SetPos(int row, int column, AnimationType animType, float delay, bool isCompulsionMove,
                        ccFinishAnimation callback) {
    Candy::SetPos(row, column, animType, delay, isCompulsionMove, std::move(callback));
}

void ColorCandy::StartCandyBounce() {
    MoveFinished();
    _bTweenEndResetPosition = true;
    SetLocalPosition(_vMoveEnd);
    if (!IsLockState()) {
        _candyBounceing = true;
        _squashRoutine = StartCoroutine(SquashRoutine());
        return;
    }
    // A locked piece does not squash. Its tween runs from the end position to the same position,
    // so nothing moves, yet OnBounceFinish is still reached through the callback.
    if (IngameTweenManager* tweens = IngameTweenManager::GetInstance()) {
        const engine::Ref<Candy> self(this);
        tweens->PlayTweenPosition(
            IngameTweenManager::TweenType::CANDY_BOUNCE, BoundTween(), _vMoveEnd, _vMoveEnd,
            [self] {
                if (Candy* candy = self.get()) candy->OnBounceFinish();
            },
            false, 0.0f, 0.0f);
    }
}

// Plays the keys by frame time. Finished steps are dropped from the front together with their
// starting key, so keys[0], keys[1] and steps.front() describe the current stretch, and one long
// frame may pass several. For example, 0.08 seconds uses up the first step of 1/15 and leaves
// 0.0133, a fifth of the second: x is 1.3 - 0.4 * 0.2 = 1.22 and y is 0.72 + 0.33 * 0.2 = 0.786.
engine::Routine ColorCandy::SquashRoutine() {
    std::vector<SquashKey> keys(kSquashKeys.begin(), kSquashKeys.end());
    std::vector<float> steps(kSquashSteps.begin(), kSquashSteps.end());
    float elapsed = 0.0f;
    bool first = true;
    while (true) {
        if (!first) {
            const float delta = engine::World::Current().deltaTime();
            if (delta > 0.0f) {
                elapsed += delta;
                while (!steps.empty() && elapsed > steps.front()) {
                    elapsed -= steps.front();
                    steps.erase(steps.begin());
                    keys.erase(keys.begin());
                }
            }
        }
        engine::GameObject* ani = _trmAniRoot.get();
        // A single key means no step is left; leaving here also keeps steps.front() from being
        // read on an empty vector.
        if (keys.size() < 2) {
            if (ani) ani->SetLocalScale(Vector3::One());
            break;
        }
        const float t = elapsed / steps.front();
        if (ani) {
            ani->SetLocalScale(
                {keys[0].x + (keys[1].x - keys[0].x) * t, keys[0].y + (keys[1].y - keys[0].y) * t, 1.0f});
        }
        first = false;
        co_await engine::WaitFrame();
        if (elapsed > kSquashGiveUp) break;
    }
    _squashRoutine = {};
    if (_candyBounceing) {
        _candyBounceing = false;
        OnBounceFinish();
    }
}

void ColorCandy::OnBounceFinish() {
    const StageManager* manager = StageManager::PeekInstance();
    // Relies on the numeric order of GameState: states up to MissionFailActing still update marks,
    // later ones do not. Having no manager counts as early.
    const bool beforeScoring = !manager || static_cast<int>(manager->GetGameState()) <=
                                               static_cast<int>(StageManager::GameState::MissionFailActing);
    if (!beforeScoring || _row < 0 || _column < 0) return;
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) rules->SetMarkUpdate(_row, _column);
}

void ColorCandy::TweenStop() {
    // Read before the base call and the resets below, so the decisions that follow rest on what
    // was running on entry.
    const bool squashing = _candyBounceing || _squashRoutine.IsRunning();
    const bool changing = _isChangeColor;
    const ColorType pending = _pendingColor;
    Candy::TweenStop();
    if (engine::GameObject* ani = _trmAniRoot.get()) ani->SetLocalScale(Vector3::One());
    if (squashing) {
        _squashRoutine = {};
        _candyBounceing = false;
        _isSubDirectionAnimation = false;
        // A squash cut short does not reach OnBounceFinish, so the mark update is requested here,
        // without the game state check.
        if (_row >= 0 && _column >= 0) {
            if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance())
                rules->SetMarkUpdate(_row, _column);
        }
    }
    // Stopping the routines must not leave a colour change half-done: it completes now.
    if (changing) ApplyColorChange(pending);
}

bool ColorCandy::IsTween() const {
    return Candy::IsTween() || _candyBounceing || _squashRoutine.IsRunning();
}

// ---------------------------------------------------------------------------------------------
// Removal and drags
// ---------------------------------------------------------------------------------------------

void ColorCandy::StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) {
    // _notPlayEffect holds back the effect but not this sound. A candy outside colours 1 to 6 has
    // no sound, yet still gets the general removal effect.
    if (playSound && IsPlayingColor(_colorType))
        SoundManager::PlayEffectSound(EffectSound::sound_block_basic_del_1);
    if (isNeedRemoveAnimation && !_notPlayEffect) {
        if (EffectManager* effects = EffectManager::GetInstance()) {
            engine::Vector3 world = GetCamerLocalPosition();
            world.z = GetPosionRemoveFX();
            // Hung on the effect manager's object at the candy's place, not on the candy, which is
            // about to be removed.
            effects->PlayPoolEffect(RemoveEffectOf(_colorType, _lowQualityEffect), effects->gameObject(),
                                    world, "", 64, true, true);
        }
    }
    RemoveCandyData();
}

void ColorCandy::OnDragStart() {
    _dragRow = _row;
    _dragColumn = _column;
    _dragText = false;
}

void ColorCandy::OnDragOver(const Candy* other) {
    if (!other || _dragRow < 0) return;
    if (other->GetRow() != _dragRow || other->GetColumn() != _dragColumn) _dragText = true;
}

void ColorCandy::OnPress(bool pressed) {
    if (pressed) {
        _dragOffset = {};
        OnDragStart();
        return;
    }
    if (OnDragEnd()) {
        if (UIManager* views = UIManager::GetInstance())
            views->ShowPanel(UI_VIEW::IngameNotSlidTouchPopup, IngameNotSlidTouchPopup::ShowOptions());
    }
}

// Adds up signed movement, so going out and back cancels: +30 then -30 gives 0. The flag does not
// fall with it; once the offset has passed half a cell it stays set until the drag ends.
void ColorCandy::OnDrag(engine::Vector2 delta) {
    _dragOffset.x += delta.x;
    _dragOffset.y += delta.y;
    // Leaving the cell by more than half a cell counts as reaching another piece.
    if (std::abs(_dragOffset.x) > kCellWidth / 2.0f || std::abs(_dragOffset.y) > kCellHeight / 2.0f) {
        if (_dragRow >= 0) _dragText = true;
    }
}

// Works out the answer before clearing the shared state, so one drag gives at most one notice and
// a second call answers false. Without a manager the answer is false as well.
bool ColorCandy::OnDragEnd() {
    bool warn = false;
    if (const StageManager* manager = StageManager::PeekInstance()) {
        const auto state = manager->GetGameState();
        const bool playing =
            state == StageManager::GameState::TutorialStarted || state == StageManager::GameState::Started;
        warn = _dragText && playing && !manager->isNeedCheckTutorial() &&
               manager->IsPossibleUsingStageItemTiming();
    }
    _dragRow = -1;
    _dragColumn = -1;
    _dragText = false;
    return warn;
}

// ---------------------------------------------------------------------------------------------
// Sprite store
// ---------------------------------------------------------------------------------------------

ColorCandyResources& ColorCandyResources::GetInstance() {
    static ColorCandyResources resources;
    return resources;
}

void ColorCandyResources::Init() {
    for (size_t mark = 0; mark < _tables.size(); ++mark) {
        for (size_t color = 0; color < _tables[mark].size(); ++color) {
            // The colour index is shifted by one, since slot 0 holds colour 1: colour 3 with mark
            // 2 sits in _tables[2][2]. GetSprite subtracts the same one.
            _tables[mark][color] =
                GetSpriteLoad(static_cast<ColorType>(color + 1), static_cast<SumCandyType>(mark));
        }
    }
    _loaded = true;
}

const ColorCandyResources::SpriteResource* ColorCandyResources::GetSprite(ColorType color,
                                                                          SumCandyType mark) const {
    const int c = static_cast<int>(color);
    const int m = static_cast<int>(mark);
    if (!_loaded || c < 1 || c > 6 || m < 0 || m > 4) return nullptr;
    // Points into the single store, so the caller does not own it, and a repeated Init rewrites
    // the entry in place.
    return &_tables[static_cast<size_t>(m)][static_cast<size_t>(c - 1)];
}
