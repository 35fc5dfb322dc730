#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/BuildSetting.h"
#include "core/cSingletonObject.h"
#include "engine/scene/GameObject.h"
#include "engine/services/DeviceInfo.h"
#include "engine/ui/Label.h"

// The languages of the game. The values equal the engine numbers the game's data was made with.
enum class Language : int {
    NONE = 0,
    ENG = 10,
    GER = 15,
    JAP = 22,
    KOR = 23,
    RUS = 30,
    SPA = 34,
    CHIS = 40,
    CHIT = 41,
};

// The current language (persistent manager): which language block of the stage data file is
// read, and which language-specific sprite names apply. ENG at start.
class LanguageManager : public cSingletonObject<LanguageManager> {
public:
    // One row of the language table: the language's code in the stage data file (empty for
    // NONE) and the sprite of the champions-league title.
    struct LanguageRow {
        Language language;
        std::string_view code;
        std::string_view championsLeagueSprite;
    };
    static const std::array<LanguageRow, 9>& LanguageTable();
    // The language's code in the stage data file; empty for NONE and unknown values.
    static std::string_view LanguageCode(Language language);
    // The language a device language selects; nullopt for one that selects none (Korean and
    // unknown languages included).
    static std::optional<Language> FromDeviceLanguage(engine::services::DeviceLanguage device);

    // The preference that keeps the language the player chose in the settings (its code).
    static constexpr const char* kChosenLanguagePref = "ChosenLanguage";

    // Chooses the language at start-up, before the stage data file is read: the language the
    // player chose (kept in kChosenLanguagePref) when there is one; else, on a build for the
    // live server, the device's language when it is one of English, German, Japanese, Russian,
    // Spanish and the two Chinese; otherwise (alpha and beta builds, other device languages) the
    // current language stays. Then the substitute fonts are loaded.
    void SetCurrentLangue();
    // The same for a given build target and device language.
    void SetCurrentLangue(SERVER targetServer, engine::services::DeviceLanguage device);
    // Makes a language current and keeps it as the player's choice (the caller restarts from the
    // Connect scene, which reads the stage data file again); NONE forgets the choice.
    void SetLanguageChange(Language eLanguage);
    Language language() const { return _currentLanguage; }
    // True when code is the current language's code in the stage data file (exact comparison).
    bool IsLanguage(const std::string& code) const;
    // Loads the two substitute fonts from the packaged assets ("Fonts/NotosansKrBoldLight" and
    // "Fonts/TBRGDE_0PH", as .ttf or .otf); a font that is not there stays unloaded, and labels
    // keep their design fonts. The language is not read.
    void LoadFont(Language eLanguage);
    // The loaded substitute fonts by name; empty while not loaded.
    const std::string& GetNotoSansKB() const { return _fontNotosansKrBold; }
    const std::string& GetJapenFont() const { return _fontJapan; }
    // Swaps a label's font for the current language: nothing in English; in Japanese every
    // font but "KoreanPONMR" becomes the Japanese font; otherwise "KoreanPONMR_Title" becomes the
    // Korean bold font. Labels without a font name, and fonts that are not loaded, stay.
    void SwapFont(engine::ui::Label& label) const;
    // The font swap on every label under a list row, inactive ones included.
    static void SetListItemLocallize(engine::GameObject* root);
    // The champions-league title sprite of the current language (empty for NONE).
    std::string GetChampionsLeagueName() const;

    // The codes of the stage data file's language blocks.
    const std::string _korealLanguage{LanguageCode(Language::KOR)};
    const std::string _englishlLanguage{LanguageCode(Language::ENG)};
    const std::string _japanese{LanguageCode(Language::JAP)};
    const std::string _spanish{LanguageCode(Language::SPA)};
    const std::string _german{LanguageCode(Language::GER)};
    const std::string _chinese_simple{LanguageCode(Language::CHIS)};
    const std::string _chinese_traditional{LanguageCode(Language::CHIT)};
    const std::string _russian{LanguageCode(Language::RUS)};

    Language _currentLanguage = Language::ENG;
    std::string _fontNotosansKrBold;
    std::string _fontJapan;
    // Not read.
    Language _editorLangue = Language::ENG;
};
