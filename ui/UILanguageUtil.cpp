/*
 * Picks the settings row of the current language and writes it to the label on Start or on
 * request. The rows are members of the component, so each label carries its own set, and a
 * language without a row leaves the label untouched.
 */
#include "ui/UILanguageUtil.h"

#include "engine/scene/GameObject.h"

// The pointer leads into this component, so writing through it changes the stored row, and it is
// valid only as long as the component lives.
UILanguageUtil::LanguageSetting* UILanguageUtil::SettingOf(Language language) {
    switch (language) {
        case Language::ENG:
            return &eng;
        case Language::GER:
            return &ger;
        case Language::JAP:
            return &jap;
        case Language::SPA:
            return &spa;
        case Language::CHIS:
            return &chis;
        case Language::CHIT:
            return &chit;
        case Language::RUS:
            return &rus;
        case Language::KOR:
        case Language::NONE:
            break;
    }
    return nullptr;
}

void UILanguageUtil::SetAll(const LanguageSetting& setting) {
    for (LanguageSetting* row : {&eng, &ger, &jap, &spa, &chis, &chit, &rus})
        *row = setting;
}

void UILanguageUtil::TakeLabel() {
    // An assigned target is kept; otherwise the label on the same object is used.
    if (!lblTarget) lblTarget = engine::Ref<engine::ui::Label>(GetComponent<engine::ui::Label>());
}

void UILanguageUtil::SetLabelSetting() {
    TakeLabel();
    engine::ui::Label* label = lblTarget.get();
    if (!label) return;
    const LanguageManager* languages = LanguageManager::PeekInstance();
    // Without a language manager the English row applies.
    const LanguageSetting* setting = SettingOf(languages ? languages->language() : Language::ENG);
    if (!setting) return;
    // The text is processed again only when the spacing really changes.
    if (label->spacingX != setting->_spacing_x) {
        label->spacingX = setting->_spacing_x;
        label->ProcessText();
    }
    if (setting->_font_size != 0) label->SetFontSize(setting->_font_size);
    label->bold = setting->_font_style == FontStyle::Bold || setting->_font_style == FontStyle::BoldAndItalic;
    label->italic =
        setting->_font_style == FontStyle::Italic || setting->_font_style == FontStyle::BoldAndItalic;
    // Colour, style and effect have no keep value, unlike size and position: the row's values
    // replace what the label had.
    label->SetColor(setting->_font_color);
    label->outline = setting->_effect_style == Effect::Outline || setting->_effect_style == Effect::Outline8;
    label->shadow = setting->_effect_style == Effect::Shadow;
    label->outlineColor = setting->_effect_color;
    label->outlineDistance = setting->_effect_size;
    // Tested before x, so a y of kKeepPosition discards the row's x too.
    if (setting->_pos_y == kKeepPosition) return;
    engine::GameObject* object = label->gameObject();
    const engine::Vector3 current = object->localPosition();
    // With x at kKeepX and y at 20, a label at (50, 0) moves to (50, 20); z stays.
    object->SetLocalPosition(
        engine::Vector3(setting->_pos_x == kKeepX ? current.x : setting->_pos_x, setting->_pos_y, current.z));
}

void UILanguageUtil::SetEngData() {
    TakeLabel();
    const engine::ui::Label* label = lblTarget.get();
    if (!label) return;
    // Only the font colour is copied; the other settings of the rows stay.
    for (LanguageSetting* row : {&eng, &ger, &jap, &spa, &chis, &chit, &rus})
        row->_font_color = label->color();
}

void UILanguageUtil::Start() {
    TakeLabel();
    if (lblTarget) SetLabelSetting();
}
