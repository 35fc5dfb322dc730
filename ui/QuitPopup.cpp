#include "ui/QuitPopup.h"

#include "engine/scene/World.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

void QuitPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    frame = Part<PopupFrame>("frame");
    lblTitle = Part<eui::Label>("lblTitle");
    lblText = Part<eui::Label>("lblText");
    BtnOk = Part<eui::Button>("BtnOk");
    BtnClose = Part<eui::Button>("BtnClose");
    if (PopupFrame* f = frame.get()) f->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    if (lblTitle) lblTitle->SetText(kDefaultTitle);
    if (lblText) lblText->SetText(kDefaultText);

    CloseOnClick(BtnOk.get(), PopupButtonResult::OK);
    CloseOnClick(BtnClose.get(), PopupButtonResult::CLOSE);
}

void QuitPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    if (!record) return;
    if (lblTitle) lblTitle->SetText(record->title.empty() ? kDefaultTitle : record->title);
    if (lblText) lblText->SetText(record->message.empty() ? kDefaultText : record->message);
}

void QuitPopup::Show(const VIEW_OPTIONS& showOptions) {
    _quit = false;
    PopupView::Show(showOptions);
    if (PopupFrame* f = frame.get()) f->SetEffect();
}

void QuitPopup::Hide() {
    _quit = _result == PopupButtonResult::OK;
    if (PopupFrame* f = frame.get()) f->Hide();
    PopupView::Hide();
}

void QuitPopup::OnCompleteHideAction() {
    if (UIManager* manager = uiManager.get()) manager->SetCloseQuitPopup();
    PopupView::OnCompleteHideAction();
    if (_quit) {
        _quit = false;
        engine::World::Current().Quit();
    }
}

engine::GameObject* QuitPopup::Build(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot("QuitPopup", parent);
    root->AddComponent<QuitPopup>();
    popup_template::AddFrame(root, 520, 360)->AddComponent<PopupFrame>();
    popup_template::AddLabel(root, "lblTitle", engine::Vector3(0.0f, 130.0f, 0.0f), 420, 50, 34);
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 20.0f, 0.0f), 440, 140, 26);
    popup_template::AddButton(root, "BtnOk", engine::Vector3(0.0f, -110.0f, 0.0f), 200, 80, "lblOk");
    popup_template::AddButton(root, "BtnClose", engine::Vector3(230.0f, 150.0f, 0.0f), 64, 64, nullptr);
    if (engine::GameObject* label = root->Find("BtnOk/lblOk"))
        label->GetComponent<eui::Label>()->SetText("Quit");
    popup_template::AddShowHideTweens(root);
    return root;
}
