#include "social/UIHighScoreUsers.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "ui/UIManager.h"

void UIHighScoreUsers::AutoSetting() {
    slide = engine::Ref<engine::ui::TweenPosition>(GetComponent<engine::ui::TweenPosition>());
}

void UIHighScoreUsers::AnchorToBottom() {
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    views->UpdateAnchorPosition(engine::ui::Anchor::Side::Bottom, gameObject());
    if (engine::ui::TweenPosition* tween = slide.get()) {
        tween->from = views->ConvertAnchorUIPos(engine::ui::Anchor::Side::Bottom, tween->from);
        tween->to = views->ConvertAnchorUIPos(engine::ui::Anchor::Side::Bottom, tween->to);
    }
}

void UIHighScoreUsers::Show(int stage, bool isEvent, int popupMode) {
    stageNum = stage;
    isEventStage = isEvent;
    mode = popupMode;
    _shown = true;
    gameObject()->SetActive(true);
    if (engine::ui::TweenPosition* tween = slide.get()) {
        tween->ResetToBeginning();
        tween->Play(true);
    }
    engine::Trace::Event("highscore.show", {{"stage", stage}, {"mode", popupMode}, {"rows", 0}});
}

void UIHighScoreUsers::Hide() {
    _shown = false;
    if (!gameObject()->activeInHierarchy()) return;
    if (engine::ui::TweenPosition* tween = slide.get()) tween->Play(false);
}

float UIHighScoreUsers::SlideDuration() const {
    const engine::ui::TweenPosition* tween = slide.get();
    return tween ? tween->duration : 0.0f;
}
