#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"
#include "ui/LanguageManager.h"

// Per-language settings of one label (the label on the component's object): spacing, position,
// size, style and colours for each of seven languages. KOR and NONE have no settings: the label
// keeps what it has.
class UILanguageUtil : public engine::Component {
public:
    enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
    enum class Effect : int { None = 0, Shadow = 1, Outline = 2, Outline8 = 3 };

    // One language's settings. A position x of kKeepX keeps the label's x; a y of kKeepPosition
    // leaves the label where it is; a font size of 0 keeps the size.
    struct LanguageSetting {
        int _spacing_x = 0;
        float _pos_x = kKeepX;
        float _pos_y = kKeepPosition;
        int _font_size = 0;
        FontStyle _font_style = FontStyle::Normal;
        engine::Color _font_color{0.0f, 0.0f, 0.0f, 0.0f};
        Effect _effect_style = Effect::None;
        engine::Color _effect_color{0.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector2 _effect_size{0.0f, 0.0f};
    };
    static constexpr float kKeepX = 1000.0f;
    static constexpr float kKeepPosition = -1000.0f;

    LanguageSetting eng;
    LanguageSetting ger;
    LanguageSetting jap;
    LanguageSetting spa;
    LanguageSetting chis;
    LanguageSetting chit;
    LanguageSetting rus;
    engine::Ref<engine::ui::Label> lblTarget;

    // The settings of a language; null for KOR, NONE and unknown values.
    LanguageSetting* SettingOf(Language language);
    // Gives every language the same settings (templates start from one row).
    void SetAll(const LanguageSetting& setting);

    // Applies the current language's settings to the label.
    void SetLabelSetting();
    // An editing aid: the label's current colour becomes every language's font colour.
    void SetEngData();

    void Start() override;
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<UILanguageUtil>(*this);
    }

private:
    void TakeLabel();
};
