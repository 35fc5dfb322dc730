#pragma once

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The common popup (view CommonPopup): a title, an optional icon or skeletal animation, a message
// and one of a fixed set of button layouts, reporting "OK" or "CLOSE" to the queue. Display keys
// of the record's add_info ("title_image", "icon", "spine", "spine_ani_name", "spine_offset_y",
// "spine_scale", "lbltext_offset_y", "effect_name", "effect_offset_y", "piggy_popup", "NOTI_WAY",
// "NOTI_KEY") shape it. Button labels are text ids; the close button in the corner keeps the
// state of the previous showing unless the button type says otherwise. A popup whose action
// restarts the game stays open on the back key, so the restart is never skipped.
class CommonPopup : public PopupView {
public:
    // One row of the button table.
    enum class MainAction { None, Ok, Close, Agree };
    enum class CloseButton { Unchanged, Hidden, Shown };
    struct ButtonLayout {
        bool known = false;
        bool yesNo = false;       // yes and no instead of OK
        bool accept = false;      // the accept button instead of OK
        const char* okText = "";  // text id of the main button's label
        MainAction action = MainAction::None;
        CloseButton close = CloseButton::Unchanged;
    };
    static ButtonLayout ButtonLayoutOf(const std::string& buttonType);

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Panel> panelEtc;
    engine::Ref<engine::ui::Label> lblEtc;
    engine::Ref<engine::ui::Label> _title;
    engine::Ref<engine::ui::Sprite> iconTitle;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Texture> texContent;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnYes;
    engine::Ref<engine::ui::Button> btnNo;
    engine::Ref<engine::ui::Button> btnAgree;
    engine::Ref<engine::ui::Button> btnNoview;
    engine::Ref<engine::ui::Sprite> imgCheck;
    engine::Ref<engine::ui::Sprite> imgCheck_NoView;
    engine::Ref<engine::ui::Label> lblNoview;
    engine::Ref<engine::ui::Label> tweLblOkTitle;
    engine::Ref<engine::ui::Label> tweLblYesTitle;
    engine::Ref<engine::ui::Label> tweLblNoTitle;
    engine::Ref<engine::ui::Label> tweLblAgree;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnDisable() override;
    bool CallAndoirdBackKey() override;

    void SetTitle(const PopupData& record);
    void SetIcon();
    void SetMessage(const PopupData& record);
    void SetSpine();
    void SetEffect();
    void SetButton(const std::string& buttonType);

    void OnClickOk();
    void OnClickYes();
    void OnClickClose();
    void OnClickAgree();
    void OnClickNoView();
    void HidePanelNoView();
    void HidePanelAccept();

    // The skeletal animation and the effect shown now, or null.
    engine::GameObject* spineObject() const { return _spine.get(); }
    engine::anim::SkeletonAnimation* spine() const {
        engine::GameObject* object = _spine.get();
        return object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    }
    engine::GameObject* effectObject() const { return _buyItemEffect.get(); }

    // Builds the template (root, frame, labels, pictures and buttons) under parent.
    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void BindMain(engine::ui::Button* button, void (CommonPopup::*action)());

    std::string _titleImage;
    std::string _iconName;
    std::string _spineName;
    std::string _spineAniName;
    float _spineOffsetY = 0.0f;
    float _spineScale = 1.0f;
    std::string effectName;
    float effect_offsetY = 0.0f;
    float lbltext_offsety = 0.0f;
    bool isNoviewBtn = false;
    bool _stayOnBackKey = false;
    bool _closing = false;
    engine::Ref<engine::GameObject> _spine;
    engine::Ref<engine::GameObject> _buyItemEffect;
};
