/*
 * Runs the notice strip: Oepn takes a notice and restarts the timer and the slide, then Update
 * adds up frame time until the notice's duration has passed, hides the strip and calls the
 * manager. The first Update also fits the strip's positions to the real screen.
 */
#include "ui/UISliderPopup.h"

#include <cmath>

#include "core/Util.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"

void UISliderPopup::Oepn(SliderPopupData& data) {
    _timer = 0;
    // Set before the copy, so the caller's record and the strip's own copy both carry the flag.
    data.isOpend = true;
    _sliderData = data;
    gameObject()->SetActive(true);
    if (lblMessage) lblMessage->SetText(data.message);
    if (tweener) {
        tweener->SetEnabled(true);
        tweener->SetTweenFactor(0.0f);
        tweener->PlayForward();
    }
    SoundManager::PlayEffectSound(EffectSound::sound_ui_stamp);
}

void UISliderPopup::UpdateAnchors() {
    // A second pass would convert converted positions again and repeat the notch shift.
    if (_updateAnchorsInit) return;
    _updateAnchorsInit = true;
    UIManager* manager = UIManager::GetInstance();
    const auto top = engine::ui::Anchor::Side::Top;
    gameObject()->SetLocalPosition(manager->ConvertAnchorUIPos(top, gameObject()->localPosition()));
    if (tweener) {
        tweener->from = manager->ConvertAnchorUIPos(top, tweener->from);
        tweener->to = manager->ConvertAnchorUIPos(top, tweener->to);
    }
    // Below a notch: the strip slides in lower, and its background reaches up to the edge.
    if (Util::IsIPhoneX()) {
        if (tweener) {
            tweener->from.y -= kNotchShift;
            tweener->to.y -= kNotchShift;
        }
        if (_backgroup) _backgroup->SetHeight(_backgroup->height() + static_cast<int>(kNotchShift));
    }
    _initedAnchor = true;
}

void UISliderPopup::Update() {
    if (!_initedAnchor) UpdateAnchors();
    _timer += std::llround(static_cast<double>(engine::Time::deltaTime()) * 1e6);
    // The comparison is strict: with a duration of 2 s and steps of 0.5 s, the fourth step reaches
    // 2000000 and stays, and the fifth hides the strip.
    if (_timer > std::llround(static_cast<double>(_sliderData.duration) * 1e6)) {
        gameObject()->SetActive(false);
        if (UIManager* manager = UIManager::PeekInstance()) manager->RemoveSliderPopup();
    }
}
