/*
 * Controls the title's loading character and text line, and looks up the texts of the start-up
 * steps. Setup stores the positions the two parts start with, and SetLocalPosition always computes
 * from those, so it can be repeated without the offsets adding up. A part that Setup did not find
 * is skipped.
 */
#include "app/TitleLoading.h"

#include "ui/LocalizedString.h"
#include "ui/UIManager.h"

// ServerConnect has the value 365, so its line is the text with id "365"; inserting or reordering
// enum entries changes which texts are shown.
std::string TitleLoading::LogText(LOG_ID id) {
    return LocalizedString::GetString(std::to_string(static_cast<int>(id)));
}

void TitleLoading::Setup() {
    engine::GameObject* label = gameObject()->Find("lblLoading");
    lblLoading = engine::Ref<engine::ui::Label>(label ? label->GetComponent<engine::ui::Label>() : nullptr);
    engine::GameObject* character = gameObject()->Find("characterAni");
    characterAni =
        engine::Ref<engine::ui::Sprite>(character ? character->GetComponent<engine::ui::Sprite>() : nullptr);
    if (label) label->SetActive(false);
    if (characterAni) _characterHome = characterAni->gameObject()->localPosition();
    if (lblLoading) _labelHome = lblLoading->gameObject()->localPosition();
}

void TitleLoading::isTitleLoadingShow(bool show) {
    gameObject()->SetActive(show);
}

void TitleLoading::IsCharacterAni(bool show) {
    if (characterAni) characterAni->gameObject()->SetActive(show);
}

void TitleLoading::isVisibleText(bool visible) {
    if (!lblLoading) return;
    if (!visible) {
        lblLoading->gameObject()->SetActive(false);
        return;
    }
    // The test is on the label's own flag: if the label is already on while the whole indicator is
    // hidden, the indicator stays hidden.
    if (!lblLoading->gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
        lblLoading->gameObject()->SetActive(true);
    }
}

void TitleLoading::SetLoadingText(const std::string& text) {
    if (lblLoading) lblLoading->SetText(text);
}

void TitleLoading::SetLocalPosition() {
    UIManager* views = UIManager::GetInstance();
    const float half = static_cast<float>(views->GetFullHeight()) * 0.5f;
    auto place = [&](engine::GameObject* object, engine::Vector3 home, float extra) {
        if (!object) return;
        // At a half-height of 700 the character sits 132 below its stored position and the label
        // 135 below.
        if (half > 600.0f)
            object->SetLocalPosition({home.x, home.y - (half - 600.0f + extra), home.z});
        else
            object->SetLocalPosition(views->ConvertAnchorUIPos(engine::ui::Anchor::Side::Bottom, home));
    };
    place(characterAni ? characterAni->gameObject() : nullptr, _characterHome, 32.0f);
    place(lblLoading ? lblLoading->gameObject() : nullptr, _labelHome, 35.0f);
    _placed = true;
}
