#pragma once

#include <string>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"

// The score that pops up where pieces were cleared: a number label that rises by _fMoveY and
// fades, or the "x2" sprite of a doubling piece. It sits on the score-label template, whose
// children (the labels named in _arrColorName and the sprite "Double") and tweens come with the
// template. A pooled object: once both the move and the scale tween of a show have finished it
// goes back to the pool "CandyScoreLabel" (unless _test is set).
class GainScoreLabel : public engine::Component {
public:
    enum ScoreType : int {
        ScoreType_Normal = 0,
        ScoreType_Color1 = 1,
        ScoreType_Color2 = 2,
        ScoreType_Color3 = 3,
        ScoreType_Color4 = 4,
        ScoreType_Color5 = 5,
        ScoreType_Color6 = 6,
        ScoreType_Double = 7,
        ScoreType_Max = 8,
    };

    static constexpr const char* kPoolKey = "CandyScoreLabel";
    static constexpr int kDoubleSortingOrder = 110;

    // Template settings.
    std::vector<std::string> _arrColorName{"ScoreLabelNormal"};
    bool _test = false;
    float _fMoveY = 75.0f;

    void Awake() override;

    // The score-label template: the number label "ScoreLabelNormal" and the "x2" sprite "Double",
    // each with its move, scale and alpha tweens (idle until a show plays them): the number rises
    // for 0.8 s, pops from 1.3 times its shown scale in 0.2 s and fades over 0.8 s.
    static engine::GameObject* MakeObject(engine::GameObject* parent);

    // Starts a show at the world position. A number type shows text at scale × 0.5 and rises
    // from its local position; its scale tween runs between the template's scales taken as
    // ratios of that shown scale. ScoreType_Double shows the "x2" sprite rising from the origin
    // (text and scale unused). duration is not used.
    void SetScoreLabel(ScoreType type, const std::string& text, float scale, float duration,
                       engine::Vector3 position);
    // After duration seconds, fades the shown label (or sprite) out over duration × 2 / 6.
    engine::Routine OnStartAlphaFadeOut(float duration);

    void callOnFinishedMove();
    void callOnFinishedScale();
    void callOnFinishedAlpha();
    // Back to the pool once both the move and the scale of the show are done.
    void FinishedTween();
    bool IsPlayingAnimation() const { return _isPlayingAnimation; }

    int index() const { return _index; }
    const std::vector<engine::Ref<engine::ui::Label>>& labels() const { return _lstLblScore; }
    engine::anim::SpriteRenderer* doubleSprite() const { return _spriteDouble.get(); }

private:
    static void Restart(engine::ui::Tweener* tween);

    std::vector<engine::Ref<engine::ui::Label>> _lstLblScore;
    int _index = 0;
    bool _isPlayingAnimation = false;
    bool _isTweenMoveEnd = false;
    bool _isTweenScaleEnd = false;
    engine::Ref<engine::anim::SpriteRenderer> _spriteDouble;
    engine::Ref<engine::ui::TweenPosition> _tweenPosition;
    engine::Ref<engine::ui::TweenScale> _tweenScale;
    // The template's scale tween ends, as ratios of a show's scale.
    engine::Vector3 _scaleFrom = engine::Vector3::One();
    engine::Vector3 _scaleTo = engine::Vector3::One();
    engine::Ref<engine::ui::TweenAlpha> _tweenAlpha;
    engine::Ref<engine::ui::TweenPosition> _tweenDoublePosition;
    engine::Ref<engine::ui::TweenScale> _tweenDoubleScale;
    engine::Ref<engine::ui::TweenAlpha> _tweenDoubleAlpha;
};
