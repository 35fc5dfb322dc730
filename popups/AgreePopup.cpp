#include "popups/AgreePopup.h"

#include "engine/io/PreferenceStore.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"

engine::GameObject* AgreePopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<AgreePopup>();
    popup_template::AddFrame(root, 560, 640);
    popup_template::AddLabel(root, "lblTitle", engine::Vector3(0.0f, 270.0f, 0.0f), 440, 50, 34)
        ->SetText("Terms");
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 40.0f, 0.0f), 480, 360, 24)
        ->SetText("Terms of service and privacy policy");
    popup_template::AddButton(root, "btnAgree", engine::Vector3(0.0f, -250.0f, 0.0f), 240, 80, "lblAgree")
        ->gameObject()
        ->Find("lblAgree")
        ->GetComponent<engine::ui::Label>()
        ->SetText("Agree");
    popup_template::AddShowHideTweens(root);
    return root;
}

void AgreePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    engine::GameObject* agree = gameObject()->Find("btnAgree");
    btnAgree = engine::Ref<engine::ui::Button>(agree ? agree->GetComponent<engine::ui::Button>() : nullptr);
    engine::Ref<AgreePopup> self(this);
    if (btnAgree)
        btnAgree->AddOnClick([self] {
            if (self) self->OnClickAgree();
        });
}

void AgreePopup::OnClickAgree() {
    if (_agreeing) return;
    _agreeing = true;
    engine::io::PreferenceStore::SetInt("AllAgreement", 1);
    engine::io::PreferenceStore::Save();
    StartCoroutine(AgreeRoutine());
}

engine::Routine AgreePopup::AgreeRoutine() {
    co_await engine::WaitSeconds(kAgreeWait);
    _agreeing = false;
    if (std::function<void()> agreed = onAgreed) agreed();
}
