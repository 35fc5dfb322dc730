#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

// The orange notice (view NoticeOrangePopup): a general note on oranges ("6808" with the opening
// value of the lobby button key "BTN_DECO") or the champions league's next orange reward ("6802"
// with its stage, and its orange count). Callers show it, then call SetData.
class NoticeOrangePopup : public PopupView {
public:
    enum class OrangePopupType : int { Notice = 0, ChampionReward = 1 };

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<TweLabel> _tweLblTitle;
    engine::Ref<TweLabel> _tweLblOK;
    engine::Ref<engine::ui::Label> _lblChampionMessage;
    engine::Ref<engine::ui::Label> _lblNormalMessage;
    engine::Ref<engine::ui::Label> _lblCount;
    engine::Ref<engine::GameObject> _championReward;
    engine::Ref<engine::GameObject> _normalNotice;
    engine::Ref<engine::ui::Button> _btnClear;
    engine::Ref<engine::ui::Button> _btnOK;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    using PopupView::SetData;
    void SetData(OrangePopupType type);
    void OnClickClose();

    static engine::GameObject* Build(engine::GameObject* parent);
};
