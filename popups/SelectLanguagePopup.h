#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "ui/LanguageManager.h"
#include "ui/PopupView.h"

// The language popup (view SelectLanguagePopup): English or Korean, shown on "imgSelectdLanguage"
// ("langguage_" + the language in lower case). OK hides it and shows the connect view; the choice
// is neither stored nor applied. Each opening starts at no language.
class SelectLanguagePopup : public PopupView {
public:
    engine::Ref<engine::ui::Sprite> imgSelectLanguage;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnEng;
    engine::Ref<engine::ui::Button> btnKor;
    Language _prevLanguage = Language::NONE;
    Language _selectLanguage = Language::NONE;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void SetLanguage(Language language);
    void OnClickOk();
    void OnClickClose();
    void OnClickEng();
    void OnClickKor();

    static engine::GameObject* Build(engine::GameObject* parent);
};
