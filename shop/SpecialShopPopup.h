#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Messenger.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Table.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// The package shop (view 24, "SpecialShopPopup"): its opening animation "popup_starterpack"
// ("start", then "idle" looping with a sound after each loop), then one scrolling list of every
// package of the catalogue (sorted, sold-out ones last; "PACKAGEAD" as the ad offer) followed by
// every ruby pack. "RefreshSpecialShopPopup" builds the list again.
class SpecialShopPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "SpecialShopPopup";
    static constexpr const char* kSpineName = "popup_starterpack";
    // The title and the close button come forward this long after the animation starts.
    static constexpr float kTitleStepSeconds = 0.7f;

    engine::Ref<PopupFrame> _popupFrame;
    engine::Ref<engine::ui::Panel> _topPanel;
    engine::Ref<engine::ui::Button> _btnClose;
    engine::Ref<engine::ui::ScrollView> _scrollView;
    engine::Ref<engine::ui::Panel> _panelScrollView;
    engine::Ref<engine::ui::Table> _wrapContent;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Panel> panTitle;
    // End of the animation "start", in seconds.
    float _listOpenTime = 0.0f;
    std::vector<std::string> _lstEventInfo;
    bool _specialShopListInit = false;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    // The list is still being made.
    bool ListSettling() const { return _listRoutine.IsRunning(); }
    void Hide() override;

    void SetSpineAnimation();
    void RefreshUI();
    void OnClickClose();
    void EffectSoundOn();
    void EffectSoundOff();
    void OnCompelteSpine();
    // The animation's skeleton object, once loaded.
    engine::GameObject* spine() const { return _spine.get(); }

private:
    engine::Routine waitStartAni();
    engine::Routine OnLoadSpecialShopList();
    void RemoveRows();

    engine::Ref<engine::GameObject> _spine;
    uint64_t _completeListener = 0;
    bool _soundOn = false;
    engine::RoutineHandle _listRoutine;
    engine::RoutineHandle _titleRoutine;
    std::vector<std::pair<std::string_view, Messenger::ListenerId>> _listeners;
};
