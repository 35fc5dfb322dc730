#pragma once

#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

// The quit popup (view QuitPopup): asks whether to leave the game. "btnQuit" ("1901") reports
// "OK" and the application quits once the popup has closed; "btnContinue" ("1902"), "btnClose"
// and the back key report "CLOSE". While shown its root panel sorts 100 above its order (the
// character one above that); when disabled it lets the view manager open it again.
class QuitPopup : public PopupView {
public:
    static constexpr int kSortingRaise = 100;
    static inline const engine::Vector3 kCharacterPosition{0.0f, -60.0f, 0.0f};

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnQuit;
    engine::Ref<TweLabel> tweLblQuit;
    engine::Ref<engine::ui::Button> btnContinue;
    engine::Ref<TweLabel> tweLblContinue;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::anim::SkeletonAnimation> _character;
    int _prevSortingOrder = 0;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    engine::Routine ShowAnimation() override;
    void SetPanelSortingOrder();
    void Hide() override;
    void OnCompleteHideAction() override;
    void OnDisable() override;
    void OnClickClose();
    void OnClickContinue();
    void OnClickQuit();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    bool _quit = false;
    bool _raised = false;
    bool _shown = false;
    uint64_t _characterListener = 0;
};
