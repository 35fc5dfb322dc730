#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Tweener;
class TweenPosition;
class TweenScale;
}  // namespace ui
}  // namespace engine

// The catalogue of preset tweens of the in-game scene. Each preset is a tween component on a
// child of the manager's object, found by the child's name before the first frame. Pieces and
// HUD nodes copy a preset onto their own tween and add their own start, end, delay and duration
// to the preset's values.
//
// The in-game scene carries the authored presets; where none is loaded (headless runs, tools,
// tests) GetInstance makes a manager with the built-in presets (MakeDefaultPresets), so motions
// and their timings are the same in every run.
class IngameTweenManager : public engine::Component {
public:
    enum class TweenType : int {
        CANDY_SHAKE = 0,
        CANDY_SHAKE_SCALE = 1,
        CANDY_DROP = 2,
        CANDY_BOUNCE = 3,
        CANDY_SNOWSCALE = 4,
        BALANCE_SHAKE = 5,
        BOMB_PUSH_OUTIN = 6,
        BOMB_PUSH_OUT = 7,
        BOMB_SCALE = 8,
        CANDY_LEFT_MOVE = 9,
        CANDY_PRESSED_ACTION = 10,
        CANDY_PRESSED_STAGE_ACTION = 11,
        CANDY_HAMMER_PUSH_OUTIN = 12,
        CANDY_BOSS_ATTACK = 13,
        CANDY_BOSS_EAT = 14,
        CANDY_BOSS_EAT1 = 15,
        CANDY_BOSS_EAT2 = 16,
        CANDY_JACKCANDY_DOWN = 17,
        MISSIONFAIL_JACKCANDY_SCALE = 18,
        MISSIONFAIL_JACKCANDY_MOVE1 = 19,
        MISSIONFAIL_JACKCANDY_MOVE2 = 20,
        MISSIONFAIL_THRONGCANDY_SCALE = 21,
        MISSIONFAIL_THRONGCANDY_MOVE = 22,
        BOSSATTACK_CANDY_OUTIN = 23,
        BOSSATTACK_CANDY_Curva = 24,
        CANDY_SCALE_MISSION = 25,
        BOX_BROKE_ICE = 26,
        CANDY_BROKE_ICE = 27,
    };
    static constexpr int kTweenTypeCount = 28;
    enum class PresetKind : int { None = 0, Position = 1, Scale = 2, Rotation = 3 };
    using Callback = std::function<void()>;

    // The scene's manager: the cached one, else the first in the loaded scenes, else a new one
    // with the built-in presets.
    static IngameTweenManager* GetInstance();
    // The child path and the kind of a type's preset ("" and None for BOMB_PUSH_OUT and values
    // outside 0 to 27).
    static const char* PresetChildName(TweenType type);
    static PresetKind PresetKindOf(TweenType type);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Binds each preset field to the tween of its kind on its child (run before the first
    // frame; callable again after presets were added).
    void BindPresets();
    // Adds the built-in presets as children (those missing) and binds them.
    void MakeDefaultPresets();

    // The preset of the type; null for BOMB_PUSH_OUT, for values outside 0 to 27 and while
    // unbound.
    engine::ui::Tweener* GetTween(TweenType type) const;

    // Copies the preset onto outTween with start = preset start + from, end = preset end + to,
    // delay and duration added likewise, and plays it forward from the start. Null (nothing
    // plays, the callback is not called) when the preset is missing or of another kind.
    engine::ui::TweenPosition* PlayTweenPosition(TweenType type, engine::ui::TweenPosition* outTween,
                                                 engine::Vector3 from, engine::Vector3 to, Callback callback,
                                                 bool isWorld, float delay, float duration);
    engine::ui::TweenScale* PlayTweenScale(TweenType type, engine::ui::TweenScale* outTween,
                                           engine::Vector3 from, engine::Vector3 to, Callback callback,
                                           float delay, float duration);

    // The copy steps: a missing target or preset runs the callback at once and plays nothing.
    static engine::ui::TweenPosition* CopyToPlayTweenPosition(engine::ui::TweenPosition* outTween,
                                                              const engine::ui::TweenPosition* baseTween,
                                                              engine::Vector3 from, engine::Vector3 to,
                                                              Callback callback, bool isWorld, float delay,
                                                              float duration);
    static engine::ui::TweenScale* CopyToPlayTweenScale(engine::ui::TweenScale* outTween,
                                                        const engine::ui::TweenScale* baseTween,
                                                        engine::Vector3 from, engine::Vector3 to,
                                                        Callback callback, float delay, float duration);

private:
    static inline engine::Ref<IngameTweenManager> instance;
    engine::Ref<engine::ui::Tweener> _presets[kTweenTypeCount];
};
