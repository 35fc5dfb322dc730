/*
 * Declares the medium notice popup: its part references, the setters that SetData spreads a record
 * over, and the click handlers. AutoSetting has to run before the setters, which reach the view
 * through the references it binds.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The medium notice (view MediumNoticePopup, type "MEDIUMNOTICE"): a title, an icon, a picture
// or a skeletal animation above the message, and three button layouts. Display keys: "title_image",
// "icon", "Texture", "spine", "spine_ani_name", "spine_offset_y", "spine_scale", "imageY",
// "messageY".
class MediumNoticePopup : public PopupView {
public:
    // Height of the icon and the texture unless the record has "imageY"; the spine uses its own
    // offset instead.
    static constexpr float _defineImageY = 43.0f;
    // Default message height when an icon or a spine is shown.
    static constexpr float _defineMessageY = -15.0f;
    // Default message height with a texture alone or with no picture; Build places the label here
    // too.
    static constexpr float _defineImageMessageY = -140.0f;

    // Bound by AutoSetting. The setters test a reference before use, so a missing part is skipped.
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> tweLblTitle;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Texture> textureIcon;
    engine::Ref<engine::ui::Panel> pnlSpine;
    engine::Ref<engine::ui::Label> lblMessage;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnYes;
    engine::Ref<engine::ui::Button> btnNo;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnCompleteHideAction() override;

    void SetTitle(const std::string& title, const std::string& titleImage);
    void SetIcon(const std::string& name, float y);
    void SetTexture(const std::string& name, float y);
    // offsetY is the local height and scale applies equally to all three axes.
    void SetSpine(const std::string& asset, const std::string& aniName, float offsetY, float scale);
    void SetMessage(const std::string& text, float y);
    void SetButton(const std::string& buttonType);

    void OnClickOk();
    void OnClickYes();
    void OnClickClose();

    // Null while no animation is loaded.
    engine::GameObject* spineObject() const { return _spine.get(); }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    // The object loaded by SetSpine. This class destroys it, either when the next one replaces it
    // or after the popup has hidden.
    engine::Ref<engine::GameObject> _spine;
};
