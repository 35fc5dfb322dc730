/*
 * Keeps the current language, chooses it at start-up and adapts label fonts to it. The start-up
 * choice weighs the saved code against the device language and then looks for the substitute font
 * files; the font swap later reads both the language and the names found. Until that search has
 * run the names are empty and the swap changes nothing. Language codes, title sprites and the
 * check of a saved choice come from one constant table.
 */
#include "ui/LanguageManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"

namespace {

using engine::services::DeviceLanguage;

// The design fonts the swap looks for, and the substitute fonts' resource names.
constexpr const char* kKoreanFont = "KoreanPONMR";
constexpr const char* kKoreanTitleFont = "KoreanPONMR_Title";
// This name and the Japanese one below serve twice: as the file name without extension in the
// Fonts folder, and as the font name written into a label.
constexpr const char* kKoreanBoldFont = "NotosansKrBoldLight";
constexpr const char* kJapaneseFont = "TBRGDE_0PH";

// Korean has its own code but shares the English title sprite. The codes are also what the
// preference stores, so changing one makes a choice saved under the old code unknown.
constexpr std::array<LanguageManager::LanguageRow, 9> kLanguages{{
    {Language::NONE, "", ""},
    {Language::ENG, "en", "txt_cl_eng"},
    {Language::GER, "ge", "txt_cl_ger"},
    {Language::JAP, "jp", "txt_cl_jap"},
    {Language::KOR, "ko", "txt_cl_eng"},
    {Language::RUS, "ru", "txt_cl_rus"},
    {Language::SPA, "sp", "txt_cl_spa"},
    {Language::CHIS, "chs", "txt_cl_chis"},
    {Language::CHIT, "cht", "txt_cl_chit"},
}};

struct DeviceRow {
    DeviceLanguage device;
    Language language;
};

// The device languages that select a language; the others leave the current one.
constexpr std::array<DeviceRow, 7> kDeviceLanguages{{
    {DeviceLanguage::English, Language::ENG},
    {DeviceLanguage::German, Language::GER},
    {DeviceLanguage::Japanese, Language::JAP},
    {DeviceLanguage::Russian, Language::RUS},
    {DeviceLanguage::Spanish, Language::SPA},
    {DeviceLanguage::ChineseSimplified, Language::CHIS},
    {DeviceLanguage::ChineseTraditional, Language::CHIT},
}};

// Searches by value because the enum numbers have gaps (ENG is 10, GER is 15) and cannot index the
// table. Null for a value without a row.
const LanguageManager::LanguageRow* FindRow(Language language) {
    const auto it = std::find_if(
        kLanguages.begin(), kLanguages.end(),
        [language](const LanguageManager::LanguageRow& row) { return row.language == language; });
    return it == kLanguages.end() ? nullptr : &*it;
}

}  // namespace

const std::array<LanguageManager::LanguageRow, 9>& LanguageManager::LanguageTable() {
    return kLanguages;
}

std::string_view LanguageManager::LanguageCode(Language language) {
    const LanguageRow* row = FindRow(language);
    return row ? row->code : std::string_view();
}

// An empty result means "leave the language as it is", not NONE; the start-up choice relies on the
// difference.
std::optional<Language> LanguageManager::FromDeviceLanguage(DeviceLanguage device) {
    for (const DeviceRow& row : kDeviceLanguages) {
        if (row.device == device) return row.language;
    }
    return std::nullopt;
}

void LanguageManager::SetCurrentLangue() {
    SetCurrentLangue(BuildSetting::instance().targetServer,
                     engine::services::DeviceInfo::Current().Language());
}

void LanguageManager::SetCurrentLangue(SERVER targetServer, DeviceLanguage device) {
    // The player's own choice stands over the device's language.
    const std::string kept = engine::io::PreferenceStore::GetString(kChosenLanguagePref);
    const auto keptRow = std::find_if(kLanguages.begin(), kLanguages.end(), [&](const LanguageRow& row) {
        // The NONE row has an empty code. Without the first test, an empty preference would match
        // that row and make NONE current instead of going on to the device language.
        return !row.code.empty() && row.code == kept;
    });
    if (keptRow != kLanguages.end()) {
        _currentLanguage = keptRow->language;
    } else if (targetServer == SERVER::real) {
        if (const std::optional<Language> chosen = FromDeviceLanguage(device)) _currentLanguage = *chosen;
    }
    // Runs on every path, also when the language stayed the same, since this call is what fills
    // the font names.
    LoadFont(_currentLanguage);
}

void LanguageManager::SetLanguageChange(Language eLanguage) {
    _currentLanguage = eLanguage;
    // The code is stored rather than the enum number, because the start-up choice compares codes.
    // The fonts need no new search here: both are looked for whatever the language.
    const std::string_view code = LanguageCode(eLanguage);
    if (code.empty())
        engine::io::PreferenceStore::DeleteKey(kChosenLanguagePref);
    else
        engine::io::PreferenceStore::SetString(kChosenLanguagePref, std::string(code));
}

bool LanguageManager::IsLanguage(const std::string& code) const {
    const std::string_view current = LanguageCode(_currentLanguage);
    // With NONE current this is false even for an empty code, which would otherwise compare equal.
    return !current.empty() && code == current;
}

// Only checks that a font file exists and keeps its name; either extension gives the same result.
// The error_code form makes a missing folder count as "not there" instead of throwing.
void LanguageManager::LoadFont(Language) {
    const auto load = [](const char* name) {
        const std::filesystem::path folder = engine::io::Folders::PackagedPath() / "Fonts";
        for (const char* extension : {".ttf", ".otf"}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(folder / (std::string(name) + extension), error))
                return std::string(name);
        }
        return std::string();
    };
    _fontNotosansKrBold = load(kKoreanBoldFont);
    _fontJapan = load(kJapaneseFont);
}

// For example, a "KoreanPONMR_Title" label turns to "TBRGDE_0PH" in Japanese and to
// "NotosansKrBoldLight" in Russian, while a "KoreanPONMR" label stays as it is in both. A second
// call changes nothing more.
void LanguageManager::SwapFont(engine::ui::Label& label) const {
    if (_currentLanguage == Language::ENG || label.font.empty()) return;
    if (_currentLanguage == Language::JAP) {
        if (label.font != kKoreanFont && !_fontJapan.empty()) label.font = _fontJapan;
    } else if (label.font == kKoreanTitleFont && !_fontNotosansKrBold.empty()) {
        label.font = _fontNotosansKrBold;
    }
}

void LanguageManager::SetListItemLocallize(engine::GameObject* root) {
    const LanguageManager* languages = PeekInstance();
    // Without a manager there is no language to go by, so the row keeps its design fonts.
    if (!root || !languages) return;
    for (engine::ui::Label* label : root->GetComponentsInChildren<engine::ui::Label>(true))
        languages->SwapFont(*label);
}

std::string LanguageManager::GetChampionsLeagueName() const {
    const LanguageRow* row = FindRow(_currentLanguage);
    return row ? std::string(row->championsLeagueSprite) : std::string();
}
