/*
 * Plays the show in which gained oranges burst out of the centre, fly back in, and the counter
 * climbs to the new balance. StartDirecting resets the view, makes the copies and starts their
 * tweens, or waits for Show when the view is still inactive. The tween callbacks trigger effects
 * and the popup animator, while the labels run beside them on delayed calls timed from the same
 * durations. The last delayed call hides the view and hands over to the next popup. _addOrange and
 * _lstOrange are set at the start of a run, and the later steps depend on them.
 */
#include "ingame_ui/DirectingGetOrange.h"

#include <cmath>

#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Sequence.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "shop/PiggyBankData.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"

namespace {

namespace eui = engine::ui;
using engine::ui::Ease;
using engine::ui::Tweens;

// Effects are ordered relative to the view's root panel, or relative to 0 when there is none.
int RootOrder(const engine::Ref<eui::Panel>& panel) {
    return panel ? panel->sortingOrder : 0;
}

}  // namespace

// The added 90 degrees make angle 0 point up, and growing angles turn counterclockwise: 0 gives
// (0, 1) and 90 gives (-1, 0).
engine::Vector3 DirectingGetOrange::AngleToDirection(float degrees) {
    const float radians = (degrees + 90.0f) * 3.14159265f / 180.0f;
    return {std::cos(radians), std::sin(radians), 0.0f};
}

void DirectingGetOrange::AutoSetting() {
    engine::GameObject* root = gameObject();
    // The tree is built only when "base" is missing, so an existing layout is kept and a second
    // call adds no duplicates. The lookups further down serve both cases.
    if (!root->Find("base")) {
        engine::GameObject* base = engine::GameObject::Create("base", root);
        auto* orange = engine::GameObject::Create("orange", base)->AddComponent<eui::Sprite>();
        orange->SetSpriteName("icon_orange");
        orange->SetDimensions(60, 60);
        orange->depth = 5;
        engine::GameObject* count = engine::GameObject::Create("Count", root);
        count->SetLocalPosition({0.0f, -120.0f, 0.0f});
        auto* label = count->AddComponent<TweLabel>();
        label->SetDimensions(240, 60);
        label->SetFontSize(40);
        engine::GameObject* plus = engine::GameObject::Create("PlusCount", count);
        auto* plusLabel = plus->AddComponent<eui::Label>();
        plusLabel->SetDimensions(160, 40);
        plusLabel->SetFontSize(30);
    }
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::DirectingGetOrange;
    _base = root->Find("base");
    if (engine::GameObject* orange = root->Find("base/orange")) _orange = orange->GetComponent<eui::Sprite>();
    if (engine::GameObject* count = root->Find("Count")) _tweLblCount = count->GetComponent<TweLabel>();
    if (engine::GameObject* plus = root->Find("Count/PlusCount")) _lblPlus = plus->GetComponent<eui::Label>();
}

// The delayed calls capture the bare this pointer, so they are dropped when the view is disabled.
// That includes a pending NextPopup, so a view disabled in the middle of the show does not move on
// by itself.
void DirectingGetOrange::OnDisable() {
    CancelInvoke();
}

void DirectingGetOrange::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (!_startWhenShown) return;
    // Cleared before starting, because StartDirecting sets the flag again if the object is still
    // inactive after the base Show.
    _startWhenShown = false;
    StartDirecting();
}

void DirectingGetOrange::StartDirecting() {
    // Asked for while the view waits for its turn to show: the show starts with it.
    if (!gameObject()->activeInHierarchy()) {
        _startWhenShown = true;
        return;
    }
    // The order is fixed: InitObject reads the gain and empties the list, CreateOrangeList fills
    // it from that gain, and Directing takes its timing from the list's size.
    InitObject();
    CreateOrangeList();
    Directing();
}

void DirectingGetOrange::InitObject() {
    if (eui::Label* plus = _lblPlus.get()) plus->gameObject()->SetActive(false);
    const PlayerData* player = LocalData::playerData.get();
    _addOrange = player ? player->addOrange() : 0;
    // The stored balance already contains the gain, so the counter starts below it: a balance of
    // 25 with 5 gained shows 20 first.
    if (TweLabel* count = _tweLblCount.get())
        count->SetText(std::to_string((player ? player->orange() : 0) - _addOrange));
    if (EffectControl* loop = _effectLoop.get()) engine::Destroy(loop->gameObject());
    _effectLoop = {};
    // Copies left from an earlier run are removed at once, so that they are not on screen together
    // with the new ones.
    for (const auto& copy : _lstOrange)
        if (eui::Sprite* sprite = copy.get()) engine::DestroyImmediate(sprite->gameObject());
    _lstOrange.clear();
    _countValues.clear();
    _lastTrigger.clear();
    if (eui::Sprite* orange = _orange.get()) {
        const auto& children = orange->gameObject()->children();
        // Removed immediately and not deferred, since CreateOrangeList copies this object right
        // afterwards.
        if (!children.empty()) engine::DestroyImmediate(children.front().get());
        orange->gameObject()->SetActive(false);
    }
}

void DirectingGetOrange::CreateOrangeList() {
    eui::Sprite* orange = _orange.get();
    engine::GameObject* base = _base.get();
    if (!orange || !base) return;
    // The cap limits only the flying copies; the labels still show and count the full gain. A gain
    // of zero or less makes no copies.
    const int wanted = std::min(_addOrange, kMaxCopies);
    while (static_cast<int>(_lstOrange.size()) < wanted) {
        engine::GameObject* copy = engine::Instantiate(*orange->gameObject(), base);
        // The original was hidden by InitObject, so the copy is switched on explicitly.
        copy->SetActive(true);
        copy->SetLocalScale(engine::Vector3::One());
        auto* sprite = copy->GetComponent<eui::Sprite>();
        sprite->depth = orange->depth - 1;
        _lstOrange.emplace_back(sprite);
    }
}

void DirectingGetOrange::Directing() {
    const int n = static_cast<int>(_lstOrange.size());
    // A single orange rises and falls straight back, several fan out in a circle, and with none no
    // branch runs and only the labels play.
    if (n == 1) {
        engine::GameObject* copy = _lstOrange[0]->gameObject();
        copy->SetLocalPosition({0.0f, _oneOrangePosY, 0.0f});
        _lstOrange[0]->SetAlpha(0.5f);
        const engine::Ref<eui::Sprite> sprite = _lstOrange[0];
        Tweens::To(0.1f, 1.0f, _outTime * 0.5f, [sprite](float alpha) {
            if (eui::Sprite* s = sprite.get()) s->SetAlpha(alpha);
        });
        // The callbacks hold references to the view and the sprite and test them when they fire,
        // because either may be gone before the tween ends.
        const engine::Ref<DirectingGetOrange> self(this);
        Tweens::NewSequence()
            .AppendCallback([self] {
                if (DirectingGetOrange* view = self.get()) view->PlayEffectTrile(0);
            })
            .Append(Tweens::LocalMoveTo(copy, {0.0f, _dir + _oneOrangePosY, 0.0f}, _outTime)
                        .SetEase(Ease::OutCubic))
            .Append(Tweens::LocalMoveTo(copy, engine::Vector3::Zero(), _inTime).SetEase(Ease::InSine))
            .AppendCallback([self, sprite] {
                DirectingGetOrange* view = self.get();
                if (!view) return;
                view->PlayEndEffect();
                view->PlayAnimator();
                if (eui::Sprite* s = sprite.get()) s->gameObject()->SetActive(false);
            });
        // Runs in parallel with the move. With the pause in the middle its total length equals the
        // delay given to StartLabels.
        Tweens::NewSequence()
            .Append(Tweens::ScaleTo(copy, _scaleUp, _outTime).SetEase(Ease::OutCubic))
            .AppendInterval(static_cast<float>(n) * _intvalueTime * 0.7f)
            .Append(Tweens::ScaleTo(copy, engine::Vector3::One(), _inTime).SetEase(Ease::InSine));
    } else if (n > 1) {
        // The directions divide the full circle evenly: four copies get 0, 90, 180 and 270
        // degrees, which is up, left, down and right.
        const float step = 360.0f / static_cast<float>(n);
        const engine::Ref<DirectingGetOrange> self(this);
        for (int i = 0; i < n; ++i) {
            engine::GameObject* copy = _lstOrange[static_cast<size_t>(i)]->gameObject();
            copy->SetLocalPosition({});
            copy->SetLocalScale(engine::Vector3::One());
            const engine::Vector3 direction = AngleToDirection(step * static_cast<float>(i));
            const engine::Ref<eui::Sprite> sprite = _lstOrange[static_cast<size_t>(i)];
            engine::ui::Sequence sequence = Tweens::NewSequence();
            // Later copies start later but drift for a shorter time, so they land closer together
            // than they left. With v for _intvalueTime, copy i lands at _outTime + _inTime + 0.7nv
            // + 0.3iv; for ten copies the first lands 7v after the two fixed times and the last
            // 9.7v after them.
            sequence.AppendInterval(static_cast<float>(i) * _intvalueTime)
                .AppendCallback([self, i] {
                    if (DirectingGetOrange* view = self.get()) view->PlayEffectTrile(i);
                })
                .Append(Tweens::LocalMoveTo(copy, direction * _dir, _outTime).SetEase(Ease::InOutCirc))
                .Append(Tweens::LocalMoveTo(copy, direction * _dir2,
                                            _intvalueTime * static_cast<float>(n - i) * 0.7f)
                            .SetEase(Ease::Linear))
                .Append(Tweens::LocalMoveTo(copy, engine::Vector3::Zero(), _inTime).SetEase(Ease::InSine))
                .AppendCallback([self, sprite, i, n] {
                    DirectingGetOrange* view = self.get();
                    if (!view) return;
                    // The last copy to land closes the show and the first one opens the glow and
                    // the animator. With more than one copy these are different copies, so the
                    // loop effect has been started before PlayEndEffect ends it.
                    if (i == n - 1) view->PlayEndEffect();
                    if (i == 0) {
                        if (EffectManager* effects = EffectManager::PeekInstance())
                            if (eui::Sprite* orange = view->_orange.get())
                                view->_effectLoop = effects->PlayEffectLocalPos(
                                    EffectType::fx_Orange_Gain_light_004, orange->gameObject(), {}, "UI",
                                    RootOrder(view->rootPanel) + 2, true);
                        view->PlayAnimator();
                    }
                    if (eui::Sprite* s = sprite.get()) s->gameObject()->SetActive(false);
                });
        }
    }
    // This is the moment the first copy lands when there are several, so the labels start while
    // the others are still coming in.
    StartLabels(_inTime + _outTime + static_cast<float>(n) * _intvalueTime * 0.7f);
}

void DirectingGetOrange::PlayEffectTrile(int index) {
    // Called from a tween callback, by which time InitObject may have cleared or shortened the
    // list.
    if (index < 0 || index >= static_cast<int>(_lstOrange.size())) return;
    if (EffectManager* effects = EffectManager::PeekInstance())
        if (eui::Sprite* copy = _lstOrange[static_cast<size_t>(index)].get())
            effects->PlayEffect(EffectType::fx_Orange_Gain_light_001, copy->gameObject(),
                                gameObject()->position(), "UI", RootOrder(rootPanel) + 1, true);
    // The sound does not depend on the effect manager, but an index out of range skips it too.
    SoundManager::PlayEffectSound(EffectSound::sound_stage_clear_orange1);
}

// One effect is drawn in front of the root panel and one behind it. The sound and the end of the
// loop effect happen even without an effect manager; after a single orange there is no loop to
// end.
void DirectingGetOrange::PlayEndEffect() {
    if (EffectManager* effects = EffectManager::PeekInstance()) {
        if (eui::Sprite* orange = _orange.get())
            effects->PlayEffect(EffectType::fx_Orange_Gain_light_002, orange->gameObject(),
                                orange->gameObject()->position(), "UI", RootOrder(rootPanel) + 2, true);
        effects->PlayEffect(EffectType::fx_Orange_Gain_light_003, gameObject(), gameObject()->position(),
                            "UI", RootOrder(rootPanel) - 1, true);
    }
    SoundManager::PlayEffectSound(EffectSound::sound_stage_clear_orange2);
    if (EffectControl* loop = _effectLoop.get()) loop->SetDestory();
    _effectLoop = {};
}

// The trigger depends on the number of copies, not on the gain, and is recorded even when there is
// no animator to receive it.
void DirectingGetOrange::PlayAnimator() {
    _lastTrigger = _lstOrange.size() == 1 ? _animName_One : _animName_Multi;
    if (engine::anim::Animator* animator = popupAnimator.get()) animator->SetTrigger(_lastTrigger);
    if (engine::Trace::Enabled()) engine::Trace::Event("orange.trigger", {{"name", _lastTrigger}});
}

void DirectingGetOrange::StartLabels(float delay) {
    // The plus label sinks in and fades in.
    Invoke(delay, [this] {
        eui::Label* plus = _lblPlus.get();
        if (!plus) return;
        plus->SetText("+" + std::to_string(_addOrange));
        // Made transparent and moved to its start position before it is activated, so it does not
        // appear opaque or in the wrong place before the tweens take over.
        plus->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        plus->gameObject()->SetLocalPosition({0.0f, _pluseDownStartY, 0.0f});
        plus->gameObject()->SetActive(true);
        const engine::Ref<eui::Label> label(plus);
        Tweens::To(0.0f, 1.0f, _plusDownTime, [label](float alpha) {
            if (eui::Label* l = label.get()) l->SetAlpha(alpha);
        });
        Tweens::LocalMoveTo(plus->gameObject(), {0.0f, _plusDownPositionY, 0.0f}, _plusDownTime)
            .SetEase(Ease::OutSine);
    });
    // The counter from the old balance to the new one.
    Invoke(delay, [this] {
        const PlayerData* player = LocalData::playerData.get();
        const int last = player ? player->orange() : 0;
        if (TweLabel* count = _tweLblCount.get()) count->gameObject()->SetActive(true);
        // Every value at its own time from now, so that the steps stay 0.03 s apart whatever
        // the frame length.
        const int first = last - _addOrange;
        // Both ends are included, so a gain of 5 ending at 25 shows six values, 20 to 25, the last
        // one five steps after the first. Each value above the first has its own delayed call, so
        // the number of calls grows with the gain.
        for (int count = first; count <= last; ++count) {
            const float at = kCountStep * static_cast<float>(count - first);
            if (count == first)
                ShowCount(count);
            else
                Invoke(at, [this, count] { ShowCount(count); });
        }
        // Scheduled from inside the counter's own call, so kNextDelay is measured from the last
        // value shown and a larger gain keeps the view open longer.
        Invoke(kCountStep * static_cast<float>(last - first) + kNextDelay, [this] { NextPopup(); });
    });
}

// Records the value even without a label; InitObject empties the record at the start of each run.
void DirectingGetOrange::ShowCount(int count) {
    const std::string text = std::to_string(count);
    _countValues.push_back(text);
    if (TweLabel* label = _tweLblCount.get()) label->SetText(text);
}

void DirectingGetOrange::NextPopup() {
    UIManager* views = UIManager::PeekInstance();
    const PiggyBankData* piggy = LocalData::_piggyBankData.get();
    // The view is hidden before the next popup is asked for, whichever one follows.
    if (views) views->HidePanel(UI_VIEW::DirectingGetOrange);
    // ShowPanel stands last in the condition because it acts: the popup is requested only once the
    // other checks have passed. If it is not shown, control falls through to the stage manager,
    // which otherwise gets no call here.
    if (piggy && piggy->IsOpenPiggyEvent() && piggy->enablePiggyStage() && views &&
        views->ShowPanel(UI_VIEW::IngamePiggyPopup))
        return;
    if (StageManager* manager = StageManager::PeekInstance()) manager->OnResultFinishGameToShowPopup();
}
