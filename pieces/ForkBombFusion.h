#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "pieces/CandyType.h"

class Candy;
class EffectControl;
class OneDirectionDestroyerCandy;

// The fork-and-bomb fusion (306) on its own animated object (template "ForkBombFusion", made once
// per stage and reused): the fork and the bomb play their 1.6 s animation ("StartForkBombFusion",
// started by the trigger "Start") under the fusion's light while hidden one-direction pieces are
// made on the three rows and three columns around the cell, one per frame, and their hits are
// queued; at 1.6 s (real time) the pieces appear and fly off together. The object switches itself
// off once every piece has been fired and its animation is over; the board waits for that.
class ForkBombFusion : public engine::Component {
public:
    static constexpr const char* kTemplateName = "ForkBombFusion";
    static constexpr float animTime = 1.6f;
    // The sorting order of the fork, the bomb and the light.
    static constexpr int kSortingOrder = 90;
    static constexpr const char* _startForkBombFusion = "StartForkBombFusion";
    static constexpr const char* _triggerStart = "Start";

    // The object: the animator, the fork and the bomb.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // The template's object (registered or built here) under parent, with this component.
    static ForkBombFusion* Make(engine::GameObject* parent);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Starts the fusion at the cell; the object must be switched on at the cell's position.
    void StartAnim(int row, int column);
    bool IsEnd() const { return _end; }
    bool IsFinishCreateObj() const { return _finishCreateObj; }
    EffectControl* lightEffect() const { return _effectLoop.get(); }
    const std::vector<engine::Ref<engine::anim::Renderer>>& renderers() const { return _arrRender; }

private:
    engine::Routine OnAnim(int row, int column);
    // The seconds of the animation left, on the real-time clock.
    float GetTime(float start) const;
    // The first time the animation plays: the renderers take the fusion's sorting order.
    void ChangeShader();
    OneDirectionDestroyerCandy* CreateCandyAndHide(CandyType kind, int row, int column);
    void OnFinishDestroyCandy(Candy* piece);
    void ReleaseLight();
    void Trace(bool on) const;

    bool _end = false;
    bool _Init = false;
    bool _finishCreateObj = false;
    engine::Ref<engine::GameObject> _fork;
    engine::Ref<engine::GameObject> _bomb;
    engine::Ref<engine::anim::Animator> _animator;
    std::vector<engine::Ref<engine::anim::Renderer>> _arrRender;
    engine::Ref<EffectControl> _effectLoop;
    engine::RoutineHandle _routine;
    float _animTime = animTime;
};
