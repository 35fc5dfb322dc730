/*
 * Lets the player mark a language and then move on to the connect view. Each language button goes
 * through SetLanguage, which records the choice and swaps the preview sprite, and Show uses the
 * same path to reset both. OK and Close hide the view by viewType, which AutoSetting sets.
 */
#include "popups/SelectLanguagePopup.h"

#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

void SelectLanguagePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::SelectLanguagePopup;
    imgSelectLanguage = Part<eui::Sprite>("imgSelectdLanguage");
    btnOk = BindButton(this, "btnOk", &SelectLanguagePopup::OnClickOk);
    btnClose = BindButton(this, "btnClose", &SelectLanguagePopup::OnClickClose);
    btnEng = BindButton(this, "btnEng", &SelectLanguagePopup::OnClickEng);
    btnKor = BindButton(this, "btnKor", &SelectLanguagePopup::OnClickKor);
}

void SelectLanguagePopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    // Overwrites the choice and sprite left by an earlier opening of the same object.
    SetLanguage(_prevLanguage);
}

void SelectLanguagePopup::SetLanguage(Language language) {
    _selectLanguage = language;
    // Languages other than ENG and KOR share one sprite: KOR gives "langguage_kor", while JAP
    // would give "langguage_none".
    const char* name = language == Language::ENG ? "eng" : language == Language::KOR ? "kor" : "none";
    if (eui::Sprite* sprite = imgSelectLanguage.get())
        sprite->SetSpriteName(std::string("langguage_") + name);
}

void SelectLanguagePopup::OnClickOk() {
    UIManager* views = UIManager::GetInstance();
    views->HidePanel(viewType);
    views->ShowPanel(UI_VIEW::ConnectScene);
}

void SelectLanguagePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

void SelectLanguagePopup::OnClickEng() {
    SetLanguage(Language::ENG);
}

void SelectLanguagePopup::OnClickKor() {
    SetLanguage(Language::KOR);
}

// AutoSetting finds these children by name, so a name changed here has to change there too,
// including the spelling of "imgSelectdLanguage".
engine::GameObject* SelectLanguagePopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("SelectLanguagePopup", parent);
    root->AddComponent<SelectLanguagePopup>();
    popup_template::AddFrame(root, 520, 480);
    AddSprite(root, "imgSelectdLanguage", engine::Vector3(0.0f, 120.0f, 0.0f), 300, 80, 3);
    AddButton(root, "btnEng", engine::Vector3(-110.0f, 0.0f, 0.0f), 180, 70, nullptr);
    AddButton(root, "btnKor", engine::Vector3(110.0f, 0.0f, 0.0f), 180, 70, nullptr);
    AddButton(root, "btnOk", engine::Vector3(0.0f, -160.0f, 0.0f), 220, 80, nullptr);
    AddButton(root, "btnClose", engine::Vector3(230.0f, 210.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
