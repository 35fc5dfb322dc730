#pragma once

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The common popup (view CommonPopup): a title, a text, an optional title image, icon, texture
// or skeletal animation, and the buttons of the record's button type. "BtnOk" reports "OK";
// "BtnCancel", "BtnClose" and the back key report "CLOSE". A popup whose action restarts the
// game stays open on the back key, so the restart is never skipped.
class CommonPopup : public PopupView {
public:
    engine::Ref<PopupFrame> frame;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::ui::Sprite> imgTitle;
    engine::Ref<engine::ui::Sprite> imgTitleDeco;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Texture> texContent;
    engine::Ref<engine::ui::Button> BtnOk;
    engine::Ref<engine::ui::Button> BtnCancel;
    engine::Ref<engine::ui::Button> BtnClose;
    engine::Ref<engine::ui::Label> lblOk;
    engine::Ref<engine::ui::Label> lblCancel;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    bool CallAndoirdBackKey() override;

    // The skeletal animation shown for the record's "spine" entry, or null.
    engine::anim::SkeletonAnimation* spine() const { return _spine.get(); }

    // The labels of the OK and cancel buttons for a button type; an empty cancel text hides the
    // cancel button.
    struct ButtonTexts {
        const char* ok;
        const char* cancel;
    };
    static ButtonTexts ButtonTextsOf(const std::string& buttonType);

    // Builds the template (root, frame, labels, pictures and buttons) under parent.
    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void SetContent(const PopupData& record);
    void SetButtons(const std::string& buttonType);

    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    bool _stayOnBackKey = false;
};
