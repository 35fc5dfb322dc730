/*
 * Checks how the current language is chosen, kept and applied to fonts, labels and sprites.
 * SetLanguageChange sets the language and records it as the player's choice in the preference
 * store; SetCurrentLangue is the start-up step, which takes a recorded choice first, then the
 * device's language on a live build, and otherwise leaves the language as it is. The manager is
 * one shared instance and the choice outlives a test, so the fixture deletes the stored key. The
 * font tests add a temporary assets folder to this.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/FakeDeviceInfo.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/LanguageManager.h"
#include "ui/TweLabel.h"
#include "ui/UILanguageUtil.h"
#include "ui/UISpriteLocalize.h"

namespace {

using engine::services::DeviceLanguage;

class LanguageManagerTest : public ::testing::Test {
protected:
    // A stored choice goes before the device's language, so one left from earlier would decide the
    // start-up tests.
    void SetUp() override { engine::io::PreferenceStore::DeleteKey(LanguageManager::kChosenLanguagePref); }
    void TearDown() override {
        engine::io::PreferenceStore::DeleteKey(LanguageManager::kChosenLanguagePref);
        // Device info, build setting and settings are global as well, so a fake device or a
        // changed target server would otherwise reach the next test.
        engine::services::DeviceInfo::SetCurrent(nullptr);
        BuildSetting::ResetForTests();
        engine::io::Settings::ResetForTests();
    }

    engine::World world;
    LanguageManager& manager = *LanguageManager::GetInstance();
};

TEST_F(LanguageManagerTest, EachLanguageAnswersToItsOwnCodeOnly) {
    struct Case {
        Language language;
        const char* code;
        const char* sprite;
    };
    // The codes are the game's own and not the ISO ones: German is "ge", Japanese "jp" and Spanish
    // "sp". Korean has no league sprite of its own and gets the English one.
    const Case cases[] = {
        {Language::ENG, "en", "txt_cl_eng"},    {Language::GER, "ge", "txt_cl_ger"},
        {Language::JAP, "jp", "txt_cl_jap"},    {Language::KOR, "ko", "txt_cl_eng"},
        {Language::RUS, "ru", "txt_cl_rus"},    {Language::SPA, "sp", "txt_cl_spa"},
        {Language::CHIS, "chs", "txt_cl_chis"}, {Language::CHIT, "cht", "txt_cl_chit"},
    };
    EXPECT_EQ(manager.language(), Language::ENG) << "English at start";
    for (const Case& c : cases) {
        manager.SetLanguageChange(c.language);
        EXPECT_EQ(manager.language(), c.language);
        EXPECT_EQ(manager.GetChampionsLeagueName(), c.sprite);
        // Each language is tried against all eight codes, so with German set only "ge" may answer
        // true and the other seven must answer false.
        for (const Case& other : cases)
            EXPECT_EQ(manager.IsLanguage(other.code), other.language == c.language)
                << c.code << " vs " << other.code;
        // The code has to match exactly: a trailing space is not trimmed, and an empty code
        // matches no language.
        EXPECT_FALSE(manager.IsLanguage(std::string(c.code) + " "));
        EXPECT_FALSE(manager.IsLanguage(""));
    }
    // NONE has no code, yet it must not answer to the empty one either. It also gives an empty
    // sprite name and not the English one.
    manager.SetLanguageChange(Language::NONE);
    EXPECT_FALSE(manager.IsLanguage(""));
    EXPECT_FALSE(manager.IsLanguage("en"));
    EXPECT_EQ(manager.GetChampionsLeagueName(), "");
    EXPECT_EQ(manager._korealLanguage, "ko");
    EXPECT_EQ(manager._chinese_traditional, "cht");
}

TEST_F(LanguageManagerTest, OnlyALiveBuildTakesTheDeviceLanguage) {
    struct Case {
        SERVER target;
        DeviceLanguage device;
        Language expected;
    };
    // A live build follows the device for German and Traditional Chinese, but a Korean or unknown
    // device changes nothing. On alpha and beta the device is not followed, even for a language
    // that a live build would take.
    const Case cases[] = {
        {SERVER::real, DeviceLanguage::German, Language::GER},
        {SERVER::real, DeviceLanguage::ChineseTraditional, Language::CHIT},
        {SERVER::real, DeviceLanguage::Korean, Language::SPA},
        {SERVER::real, DeviceLanguage::Unknown, Language::SPA},
        {SERVER::alpha, DeviceLanguage::German, Language::SPA},
        {SERVER::beta, DeviceLanguage::Japanese, Language::SPA},
    };
    for (const Case& c : cases) {
        // No device in the table is Spanish, so finding SPA afterwards means the language was left
        // alone. This call also stores "sp" as a choice, which would win in each row if the key
        // were not deleted next.
        manager.SetLanguageChange(Language::SPA);
        // Current, but not the player's choice.
        engine::io::PreferenceStore::DeleteKey(LanguageManager::kChosenLanguagePref);
        manager.SetCurrentLangue(c.target, c.device);
        EXPECT_EQ(manager.language(), c.expected)
            << ServerText(c.target) << " " << engine::services::DeviceLanguageText(c.device);
    }
}

// The language chosen in the settings is kept, and the next start-up applies it over the
// device's language on every build; choosing NONE forgets it.
TEST_F(LanguageManagerTest, TheChosenLanguageOutlastsTheDeviceLanguage) {
    manager.SetLanguageChange(Language::KOR);
    EXPECT_EQ(engine::io::PreferenceStore::GetString(LanguageManager::kChosenLanguagePref), "ko");
    for (SERVER target : {SERVER::real, SERVER::beta}) {
        // The order matters: SetLanguageChange stores "en", and the next line overwrites that with
        // "jp" behind the manager's back. This is the state of a fresh start, where the store
        // holds a choice that the manager has not applied yet.
        manager.SetLanguageChange(Language::ENG);
        engine::io::PreferenceStore::SetString(LanguageManager::kChosenLanguagePref, "jp");
        // Stored choice, current language and device all differ here (Japanese, English, German),
        // so the result shows which of them won.
        manager.SetCurrentLangue(target, DeviceLanguage::German);
        EXPECT_EQ(manager.language(), Language::JAP) << ServerText(target);
    }
    manager.SetLanguageChange(Language::NONE);
    EXPECT_FALSE(engine::io::PreferenceStore::HasKey(LanguageManager::kChosenLanguagePref));
    manager.SetCurrentLangue(SERVER::real, DeviceLanguage::German);
    EXPECT_EQ(manager.language(), Language::GER) << "without a choice the device's language";
    // "xx" belongs to no language, so start-up goes on to the device as if nothing were stored.
    // The device is Spanish because the language is already German by now and another German
    // result would prove nothing.
    engine::io::PreferenceStore::SetString(LanguageManager::kChosenLanguagePref, "xx");
    manager.SetCurrentLangue(SERVER::real, DeviceLanguage::Spanish);
    EXPECT_EQ(manager.language(), Language::SPA) << "a kept code no language has is no choice";
}

TEST_F(LanguageManagerTest, StartUpChoiceReadsTheBuildTargetAndTheDevice) {
    // The language is set before the move, because DeviceInfo takes ownership and `device` is null
    // afterwards.
    auto device = std::make_unique<engine::services::FakeDeviceInfo>();
    device->SetLanguage(DeviceLanguage::Russian);
    engine::services::DeviceInfo::SetCurrent(std::move(device));

    // This form of the call takes no arguments and reads the target and the device itself. Beta
    // ignores the Russian device, and the same call follows it once the target is real.
    BuildSetting::instance().targetServer = SERVER::beta;
    manager.SetCurrentLangue();
    EXPECT_EQ(manager.language(), Language::ENG);

    BuildSetting::instance().targetServer = SERVER::real;
    manager.SetCurrentLangue();
    EXPECT_EQ(manager.language(), Language::RUS);
}

// A packaged assets folder holding the substitute fonts that the test names.
class LanguageFontTest : public LanguageManagerTest {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left. A font file from an earlier run would
        // break the part of the test that expects no fonts to be shipped.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "Fonts");
        engine::io::Folders::SetPackaged(assets);
    }
    void TearDown() override {
        // The packaged path is put back before the folder is deleted, so it does not go on
        // pointing at a folder that is gone.
        engine::io::Folders::Reset();
        std::filesystem::remove_all(assets);
        LanguageManagerTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when Ship returns. Its content is no real font; these tests need only the file's presence.
    void Ship(const char* file) { std::ofstream(assets / "Fonts" / file) << "font"; }
    engine::ui::Label* AddLabel(engine::GameObject* parent, const char* name, const char* font) {
        auto* label = engine::GameObject::Create(name, parent)->AddComponent<engine::ui::Label>();
        label->font = font;
        return label;
    }

    const std::filesystem::path assets = std::filesystem::temp_directory_path() / "language-font-assets";
};

TEST_F(LanguageFontTest, TheSubstituteFontsReplaceTheDesignFontsOnceLoaded) {
    // The four labels cover the cases of the swap: a design font that stays in all languages tried
    // here, the title font, a font replaced for Japanese only, and an empty name that must stay
    // empty.
    engine::GameObject* row = engine::GameObject::Create("row");
    engine::ui::Label* plain = AddLabel(row, "plain", "KoreanPONMR");
    engine::ui::Label* title = AddLabel(row, "title", "KoreanPONMR_Title");
    engine::ui::Label* other = AddLabel(row, "other", "Rounded");
    engine::ui::Label* none = AddLabel(row, "none", "");
    row->Find("other")->SetActive(false);  // inactive labels take the swap too
    // The label pointers are read at each call, so the list shows the fonts as they are at that
    // moment.
    const auto fonts = [&] {
        return std::vector<std::string>{plain->font, title->font, other->font, none->font};
    };

    manager.SetLanguageChange(Language::JAP);
    manager.LoadFont(Language::JAP);
    LanguageManager::SetListItemLocallize(row);
    EXPECT_EQ(fonts(), (std::vector<std::string>{"KoreanPONMR", "KoreanPONMR_Title", "Rounded", ""}))
        << "fonts that are not shipped leave the design fonts";

    Ship("TBRGDE_0PH.ttf");
    Ship("NotosansKrBoldLight.otf");
    // The files were added after the first LoadFont, which found neither, so the fonts have to be
    // loaded again before the swap can use them.
    manager.LoadFont(Language::JAP);
    EXPECT_EQ(manager.GetJapenFont(), "TBRGDE_0PH");
    EXPECT_EQ(manager.GetNotoSansKB(), "NotosansKrBoldLight");
    LanguageManager::SetListItemLocallize(row);
    EXPECT_EQ(fonts(), (std::vector<std::string>{"KoreanPONMR", "TBRGDE_0PH", "TBRGDE_0PH", ""}));

    // The swap overwrites the font name in the label. The design names must be put back first, or
    // the next language would look for "KoreanPONMR_Title" and find "TBRGDE_0PH".
    title->font = "KoreanPONMR_Title";
    other->font = "Rounded";
    // LoadFont is not called for German: the font loaded along with the Japanese one is still
    // known. German replaces the title font only, while "Rounded" stays.
    manager.SetLanguageChange(Language::GER);
    LanguageManager::SetListItemLocallize(row);
    EXPECT_EQ(fonts(), (std::vector<std::string>{"KoreanPONMR", "NotosansKrBoldLight", "Rounded", ""}));

    // Only the title needs its design name back, because German left the other labels as they
    // were.
    title->font = "KoreanPONMR_Title";
    manager.SetLanguageChange(Language::ENG);
    LanguageManager::SetListItemLocallize(row);
    EXPECT_EQ(title->font, "KoreanPONMR_Title") << "English keeps every design font";
}

TEST_F(LanguageManagerTest, ALabelTakesTheSettingsOfTheCurrentLanguage) {
    engine::GameObject* object = engine::GameObject::Create("label");
    object->SetLocalPosition(engine::Vector3(5.0f, 6.0f, 7.0f));
    auto* label = object->AddComponent<engine::ui::Label>();
    label->SetFontSize(30);
    auto* util = object->AddComponent<UILanguageUtil>();
    // Fields not set here keep defaults that mean "leave this alone": a font size of 0, an x of
    // 1000 and a y of -1000. A real position therefore cannot use those values.
    UILanguageUtil::LanguageSetting german;
    german._spacing_x = 2;
    german._pos_x = 40.0f;
    german._pos_y = -12.0f;
    german._font_size = 22;
    german._font_style = UILanguageUtil::FontStyle::BoldAndItalic;
    german._font_color = engine::Color{1.0f, 0.5f, 0.0f, 1.0f};
    german._effect_style = UILanguageUtil::Effect::Outline8;
    german._effect_color = engine::Color{0.0f, 0.0f, 1.0f, 1.0f};
    german._effect_size = engine::Vector2(2.0f, 3.0f);
    util->ger = german;
    UILanguageUtil::LanguageSetting russian;  // stays put, keeps its size
    russian._effect_style = UILanguageUtil::Effect::Shadow;
    russian._font_color = engine::Color::White();
    util->rus = russian;
    // The copy leaves x at its default and sets y alone, so the label goes from (40, -12) to (40,
    // 100).
    UILanguageUtil::LanguageSetting spanish = russian;  // keeps its x only
    spanish._pos_y = 100.0f;
    util->spa = spanish;

    manager.SetLanguageChange(Language::GER);
    // The settings are picked by the language that is current at the time of this call, so it has
    // to follow the language change.
    util->SetLabelSetting();
    EXPECT_EQ(label->spacingX, 2);
    EXPECT_EQ(label->fontSize(), 22);
    // The single style value BoldAndItalic becomes two separate flags on the label.
    EXPECT_TRUE(label->bold && label->italic);
    EXPECT_EQ(label->color(), german._font_color);
    EXPECT_TRUE(label->outline);
    EXPECT_EQ(label->outlineColor, german._effect_color);
    EXPECT_EQ(label->outlineDistance, german._effect_size);
    // Only x and y come from the settings; z keeps the 7 that the object started with.
    EXPECT_EQ(object->localPosition(), engine::Vector3(40.0f, -12.0f, 7.0f));

    manager.SetLanguageChange(Language::RUS);
    util->SetLabelSetting();
    EXPECT_EQ(label->fontSize(), 22) << "a size of 0 keeps the size";
    // Applying a language also takes away the style of the one before: the German bold, italic and
    // outline go off, since the Russian settings name only a shadow.
    EXPECT_FALSE(label->bold || label->italic || label->outline);
    EXPECT_TRUE(label->shadow);
    EXPECT_EQ(label->color(), engine::Color::White());
    EXPECT_EQ(object->localPosition(), engine::Vector3(40.0f, -12.0f, 7.0f)) << "y -1000 does not move it";

    manager.SetLanguageChange(Language::SPA);
    util->SetLabelSetting();
    EXPECT_EQ(object->localPosition(), engine::Vector3(40.0f, 100.0f, 7.0f)) << "x 1000 keeps the x";

    manager.SetLanguageChange(Language::KOR);
    // The size is changed by hand first. If the Korean step applied an earlier language's
    // settings, 22 would come back in place of 18.
    label->SetFontSize(18);
    util->SetLabelSetting();
    EXPECT_EQ(label->fontSize(), 18) << "Korean has no settings";
    EXPECT_EQ(object->localPosition(), engine::Vector3(40.0f, 100.0f, 7.0f));
}

TEST_F(LanguageManagerTest, ATwoLayerLabelSetsBothLayersOrNeither) {
    // The two layers are found as children by their names, "lblTop" and "lblShadow", so renaming
    // either object in a layout breaks the pair.
    engine::GameObject* object = engine::GameObject::Create("tweLbl");
    auto* top = engine::GameObject::Create("lblTop", object)->AddComponent<engine::ui::Label>();
    auto* shadow = engine::GameObject::Create("lblShadow", object)->AddComponent<engine::ui::Label>();
    auto* two = object->AddComponent<TweLabel>();
    two->SetString("Play");
    EXPECT_EQ(top->text(), "Play");
    EXPECT_EQ(shadow->text(), "Play");
    EXPECT_EQ(two->text(), "") << "the layers draw the text, not the label itself";

    // The layer has to be gone before the next line runs, and no frame passes in between, so it is
    // destroyed at once.
    engine::DestroyImmediate(shadow->gameObject());
    two->SetString("Close");
    EXPECT_EQ(top->text(), "Play") << "with one layer missing nothing changes";

    // No layers at all is a different case from one missing layer: here the component's own text
    // is set, while above the call changed nothing.
    auto* single = engine::GameObject::Create("single")->AddComponent<TweLabel>();
    single->SetString("Alone");
    EXPECT_EQ(single->text(), "Alone") << "a label without layers shows the text itself";

    // A language-specific sprite keeps the sprite of its object and changes nothing.
    engine::GameObject* title = engine::GameObject::Create("title");
    auto* sprite = title->AddComponent<engine::ui::Sprite>();
    sprite->spriteName = "txt_cl_eng";
    auto* localize = title->AddComponent<UISpriteLocalize>();
    manager.SetLanguageChange(Language::GER);
    // The sprite reference is read after one frame has run with German current. The name must
    // still be the English "txt_cl_eng", not the "txt_cl_ger" that the manager would give.
    world.RunFrames(1);
    EXPECT_EQ(localize->_sprite.get(), sprite);
    EXPECT_EQ(sprite->spriteName, "txt_cl_eng");
}

}  // namespace
