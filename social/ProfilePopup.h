#pragma once

#include <array>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// View ProfilePopup (47): the guest's choice among the 11 built-in pictures. It opens on the
// stored choice ("Guest_profile_id"; none: the last digit of the user id); a picture button
// selects, OK stores the choice (decimal, no leading zeros), redraws the marker that opened it
// and saves the player; Close stores nothing.
class ProfilePopup : public UIPnlView {
public:
    static constexpr int kGuestCount = 11;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Label> lblName;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<engine::ui::Sprite> imgProfile;
    engine::Ref<engine::ui::Label> tweOk;
    engine::Ref<engine::ui::Label> tweTitle;
    std::array<engine::Ref<engine::ui::Button>, kGuestCount> btnGuests;
    // The marker that opened the popup redraws itself with the player's record after a choice.
    std::function<void()> stageProfile;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void SetSelectProfile();
    void OnClickSelectProfile(const std::string& buttonName);
    void OnClickOk();
    void OnClickClose();
    int selectId() const { return _selectId; }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    int _selectId = 0;
};
