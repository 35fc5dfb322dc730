/*
 * Plays one score popup at a time on a pooled object and hands the object back when the popup
 * ends. Awake looks up the labels, sprite and tweens and hooks the finish callbacks, so it must
 * have run before SetScoreLabel can play anything. SetScoreLabel clears the two end flags, takes
 * either the number path or the sprite path, and restarts that path's three tweens. The move and
 * scale callbacks of both paths set the same two flags, and FinishedTween returns the object once
 * both are set. _index remembers what is shown, for the delayed fade.
 */
#include "fx/GainScoreLabel.h"

#include "engine/scene/GameObject.h"
#include "fx/FxPool.h"

using engine::GameObject;
using engine::Vector3;
using engine::anim::SpriteRenderer;
using engine::ui::Label;
using engine::ui::TweenAlpha;
using engine::ui::Tweener;
using engine::ui::TweenPosition;
using engine::ui::TweenScale;

void GainScoreLabel::Awake() {
    GameObject* self = gameObject();
    _lstLblScore.clear();
    for (const std::string& name : _arrColorName) {
        GameObject* child = self->Find(name);
        // A child that is not found still gets a null entry, so each position in the list keeps
        // matching its ScoreType value. Users of the list therefore test every entry.
        _lstLblScore.emplace_back(child ? child->GetComponent<Label>() : nullptr);
    }

    GameObject* doubleObject = self->Find("Double");
    _spriteDouble = doubleObject ? doubleObject->GetComponent<SpriteRenderer>() : nullptr;
    if (SpriteRenderer* sprite = _spriteDouble.get()) sprite->sortingOrder = kDoubleSortingOrder;

    _tweenPosition = GetComponent<TweenPosition>();
    if (TweenPosition* tween = _tweenPosition.get()) tween->SetOnFinished([this] { callOnFinishedMove(); });
    _tweenScale = GetComponent<TweenScale>();
    if (TweenScale* tween = _tweenScale.get()) {
        // The template's ends are saved here because each number show overwrites from and to.
        // Scaling the tween's current values instead would compound from show to show.
        _scaleFrom = tween->from;
        _scaleTo = tween->to;
        tween->SetOnFinished([this] { callOnFinishedScale(); });
    }
    _tweenAlpha = GetComponent<TweenAlpha>();

    // Without the "Double" child its tweens stay null, and a double show then has nothing to play
    // and no finish callback.
    if (!doubleObject) return;
    _tweenDoublePosition = doubleObject->GetComponent<TweenPosition>();
    _tweenDoubleScale = doubleObject->GetComponent<TweenScale>();
    _tweenDoubleAlpha = doubleObject->GetComponent<TweenAlpha>();
    if (TweenPosition* tween = _tweenDoublePosition.get()) {
        tween->SetOnFinished([this] { callOnFinishedMove(); });
        // Kept idle so that activating the object for a number show does not play the sprite's
        // tweens as well.
        tween->SetEnabled(false);
    }
    if (TweenScale* tween = _tweenDoubleScale.get()) {
        tween->SetOnFinished([this] { callOnFinishedScale(); });
        tween->SetEnabled(false);
    }
    if (TweenAlpha* tween = _tweenDoubleAlpha.get()) {
        tween->SetOnFinished([this] { callOnFinishedAlpha(); });
        tween->SetEnabled(false);
    }
}

namespace {

template <class T>
T* AddIdleTween(GameObject* object, float duration) {
    auto* tween = object->AddComponent<T>();
    tween->duration = duration;
    tween->SetEnabled(false);  // played by a show, not by activation
    return tween;
}

}  // namespace

GameObject* GainScoreLabel::MakeObject(GameObject* parent) {
    GameObject* root = GameObject::Create(kPoolKey, parent);
    root->SetActive(false);
    AddIdleTween<TweenPosition>(root, 0.8f);
    auto* pop = AddIdleTween<TweenScale>(root, 0.2f);
    // A ratio, not a final size: SetScoreLabel multiplies it by the shown scale. With scale 1 the
    // shown scale is 0.5, so the pop starts at 0.65.
    pop->from = Vector3::One() * 1.3f;
    AddIdleTween<TweenAlpha>(root, 0.8f)->to = 0.0f;
    GameObject::Create("ScoreLabelNormal", root)->AddComponent<Label>();
    GameObject* doubleSprite = GameObject::Create("Double", root);
    doubleSprite->AddComponent<SpriteRenderer>();
    AddIdleTween<TweenPosition>(doubleSprite, 0.8f);
    AddIdleTween<TweenScale>(doubleSprite, 0.2f)->from = Vector3::One() * 1.3f;
    AddIdleTween<TweenAlpha>(doubleSprite, 0.8f)->to = 0.0f;
    // Added last, so that the children and tweens Awake searches for already exist.
    root->AddComponent<GainScoreLabel>();
    return root;
}

// Rewinds before playing, so a reused tween starts from its beginning wherever the last show left
// it. Callers set from and to first. A null tween is skipped, which lets a template lack some of
// them.
void GainScoreLabel::Restart(Tweener* tween) {
    if (!tween) return;
    tween->SetEnabled(true);
    tween->ResetToBeginning();
    tween->PlayForward();
}

void GainScoreLabel::SetScoreLabel(ScoreType type, const std::string& text, float scale, float /*duration*/,
                                   Vector3 position) {
    // A reused object may still have the previous show's label active.
    for (const auto& label : _lstLblScore)
        if (Label* l = label.get()) l->gameObject()->SetActive(false);
    // Both flags start false, so an end noted during an earlier show cannot count towards this
    // one.
    _isTweenMoveEnd = false;
    _isTweenScaleEnd = false;

    GameObject* self = gameObject();
    self->SetPosition(position);
    // The sprite is a child of this object, so a double show would otherwise inherit the shrunken
    // scale of an earlier number show. The number path sets its own scale further down.
    self->SetLocalScale(Vector3::One());

    if (type == ScoreType_Double) {
        _index = ScoreType_Double;
        if (SpriteRenderer* sprite = _spriteDouble.get()) sprite->SetEnabled(true);
        if (TweenPosition* tween = _tweenDoublePosition.get()) {
            // Relative to this object, which itself stays at the given position while the sprite
            // rises.
            tween->from = Vector3::Zero();
            tween->to = {0.0f, _fMoveY, 0.0f};
        }
        for (Tweener* tween :
             {static_cast<Tweener*>(_tweenDoublePosition.get()),
              static_cast<Tweener*>(_tweenDoubleScale.get()), static_cast<Tweener*>(_tweenDoubleAlpha.get())})
            if (tween) tween->SetEnabled(true);
        Restart(_tweenDoublePosition.get());
        Restart(_tweenDoubleScale.get());
        Restart(_tweenDoubleAlpha.get());
        return;
    }

    // An earlier double show leaves the sprite enabled.
    if (SpriteRenderer* sprite = _spriteDouble.get()) sprite->SetEnabled(false);
    _index = type;
    // A type beyond the list shows no text: with one name in _arrColorName, ScoreType_Color1 is 1,
    // which is not below the size 1. The tweens below still run, so the object still gets back to
    // the pool.
    if (type >= 0 && static_cast<size_t>(type) < _lstLblScore.size())
        if (Label* label = _lstLblScore[static_cast<size_t>(type)].get()) {
            label->gameObject()->SetActive(true);
            label->SetText(text);
            label->SetColor(engine::Color::White());
            // OnStartAlphaFadeOut may have faded this label to 0 in an earlier show.
            label->SetAlpha(1.0f);
        }
    const float shown = scale * 0.5f;
    self->SetLocalScale(Vector3::One() * shown);
    if (TweenScale* tween = _tweenScale.get()) {
        tween->from = _scaleFrom * shown;
        tween->to = _scaleTo * shown;
    }
    if (TweenPosition* tween = _tweenPosition.get()) {
        // Read after SetPosition, so the world position is now expressed in the parent's space.
        // With _fMoveY at 75, a local (10, 20) rises to (10, 95), and z ends at 0.
        const Vector3 local = self->localPosition();
        tween->from = local;
        tween->to = {local.x, local.y + _fMoveY, 0.0f};
    }
    Restart(_tweenPosition.get());
    Restart(_tweenScale.get());
    Restart(_tweenAlpha.get());
}

// _index is read after the wait, so the fade applies to whatever is shown by then. A duration of
// 0.6 waits 0.6 s and then fades over 0.6 × 2 / 6 = 0.2 s. With no matching label or sprite the
// routine ends without a fade.
engine::Routine GainScoreLabel::OnStartAlphaFadeOut(float duration) {
    co_await engine::WaitSeconds(duration);
    GameObject* target = nullptr;
    if (_index == ScoreType_Double) {
        if (SpriteRenderer* sprite = _spriteDouble.get()) target = sprite->gameObject();
    } else if (_index >= 0 && static_cast<size_t>(_index) < _lstLblScore.size()) {
        if (Label* label = _lstLblScore[static_cast<size_t>(_index)].get()) target = label->gameObject();
    }
    if (!target) co_return;
    if (TweenAlpha* fade = TweenAlpha::Begin(target, duration * 2.0f / 6.0f, 0.0f))
        fade->SetOnFinished([this] { callOnFinishedAlpha(); });
}

void GainScoreLabel::callOnFinishedMove() {
    _isTweenMoveEnd = true;
    FinishedTween();
}

void GainScoreLabel::callOnFinishedScale() {
    _isTweenScaleEnd = true;
    FinishedTween();
}

// Sets no flag of its own, so the end of a fade alone never sends the object back.
void GainScoreLabel::callOnFinishedAlpha() {
    FinishedTween();
}

// Runs after every finish and acts only on the one that completes the pair. With the times from
// MakeObject, the scale ends at 0.2 s and is turned away here, then the move ends at 0.8 s and the
// object goes back. With _test set, the object stays out and the flags keep their values until the
// next show.
void GainScoreLabel::FinishedTween() {
    if (_test || !_isTweenMoveEnd || !_isTweenScaleEnd) return;
    // One return per show: a later finish of the same show must not hand the object back twice.
    _isTweenMoveEnd = false;
    _isTweenScaleEnd = false;
    FxPool::Return(kPoolKey, gameObject());
}
