#pragma once

#include <functional>

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/TweenHandle.h"
#include "fx/EffectControl.h"
#include "fx/EffectType.h"

// A trail flown along a bent path between two points (the links between balloon pieces). The
// line object itself is pooled by its caller; the trail effect comes from the effect pools and
// goes back 0.4 s after the flight ends.
class LineEffect : public engine::Component {
public:
    static constexpr float kFinishTime = 0.4f;

    // Takes the trail effect from its pool, once, idle under this object.
    void Init();
    // Flies the line object from startPos to endPos (world, z dropped) at speed units a second
    // along a curve bent to one side by a fifth of the distance; callFunc(id) runs on arrival.
    void PlayEffect(int id, engine::Vector3 startPos, engine::Vector3 endPos, float speed,
                    std::function<void(int)> callFunc);
    // Gives the trail effect back to its pool (and forgets it).
    void Release();
    void OnFinishMove();
    void OnMoveUpdate(engine::Vector3 value);
    void EffectHide();

    EffectControl* effect() const { return _effect.get(); }
    engine::anim::TrailRenderer* trail() const { return _trail.get(); }
    bool finished() const { return _finish; }
    // The bend point of the last flight.
    engine::Vector3 bendPoint() const { return bend_; }

    EffectType _effectType = EffectType::fx_squeezer_chainset_02;

    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<EffectControl> _effect;
    engine::Ref<engine::anim::TrailRenderer> _trail;
    int _id = 0;
    std::function<void(int)> _callFunc;
    bool _finish = false;
    float _finishTime = 0.0f;
    engine::Vector3 bend_;
    engine::ui::TweenHandle move_;
};
