#include "popups/UseConsentFormPopup.h"

#include "engine/scene/World.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace {

engine::Ref<engine::ui::Button> ButtonAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<engine::ui::Button>(object ? object->GetComponent<engine::ui::Button>() : nullptr);
}

void SetLabel(engine::GameObject* root, const char* path, const std::string& text) {
    if (engine::GameObject* object = root->Find(path))
        if (auto* label = object->GetComponent<engine::ui::Label>()) label->SetText(text);
}

}  // namespace

engine::GameObject* UseConsentFormPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<UseConsentFormPopup>();
    popup_template::AddFrame(root, 560, 480);
    popup_template::AddLabel(root, "lblTitle", engine::Vector3(0.0f, 190.0f, 0.0f), 440, 50, 34);
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 30.0f, 0.0f), 480, 220, 26);
    popup_template::AddButton(root, "btnAccept", engine::Vector3(0.0f, -170.0f, 0.0f), 240, 80, "lblAccept");
    popup_template::AddButton(root, "btnYes", engine::Vector3(-120.0f, -170.0f, 0.0f), 200, 80, "lblYes");
    popup_template::AddButton(root, "btnNo", engine::Vector3(120.0f, -170.0f, 0.0f), 200, 80, "lblNo");
    popup_template::AddShowHideTweens(root);
    return root;
}

void UseConsentFormPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    engine::GameObject* root = gameObject();
    engine::GameObject* title = root->Find("lblTitle");
    engine::GameObject* text = root->Find("lblText");
    lblTitle = engine::Ref<engine::ui::Label>(title ? title->GetComponent<engine::ui::Label>() : nullptr);
    lblText = engine::Ref<engine::ui::Label>(text ? text->GetComponent<engine::ui::Label>() : nullptr);
    btnAccept = ButtonAt(root, "btnAccept");
    btnYes = ButtonAt(root, "btnYes");
    btnNo = ButtonAt(root, "btnNo");
    engine::Ref<UseConsentFormPopup> self(this);
    for (engine::ui::Button* button : {btnAccept.get(), btnYes.get()})
        if (button)
            button->AddOnClick([self] {
                if (self) self->OnClickConfirm();
            });
    // No ends the application (the permission is required).
    if (btnNo) btnNo->AddOnClick([] { engine::World::Current().Quit(); });
}

void UseConsentFormPopup::SetButtonType(const std::string& buttonType, std::function<void()> callback) {
    _buttonType = buttonType;
    _callback = std::move(callback);
    const bool accept = buttonType != "PERMISSION";
    if (lblTitle) lblTitle->SetText(LocalizedString::GetString("6007"));
    if (lblText) lblText->SetText(LocalizedString::GetString("6008"));
    SetLabel(gameObject(), "btnAccept/lblAccept", LocalizedString::GetString("6009"));
    SetLabel(gameObject(), "btnYes/lblYes", LocalizedString::GetString("6017"));
    SetLabel(gameObject(), "btnNo/lblNo", LocalizedString::GetString("6016"));
    if (btnAccept) btnAccept->gameObject()->SetActive(accept);
    if (btnYes) btnYes->gameObject()->SetActive(!accept);
    if (btnNo) btnNo->gameObject()->SetActive(!accept);
}

void UseConsentFormPopup::OnClickConfirm() {
    if (std::function<void()> callback = _callback) callback();
}
