/*
 * Build creates the view's objects, and AutoSetting later finds them by the same path strings, so
 * a renamed object must change in both. Show seeds _selectId from the player's stored choice, and
 * a picture click then changes only _selectId and the preview. OnClickOk is the one step that
 * writes the selection out, before it hides the panel. Widgets are held as refs and checked at
 * each use, so a missing part is skipped.
 */
#include "social/ProfilePopup.h"

#include <string>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/SaveFiles.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

constexpr const char* kGuestProfilePref = "Guest_profile_id";

// Pads to two digits to match the sprite and button names: 7 gives "07", 10 gives "10". A negative
// index gets no padding.
std::string TwoDigits(int index) {
    return (index >= 0 && index < 10 ? "0" : "") + std::to_string(index);
}

// The only underscore must stay right before the number, because OnClickSelectProfile splits the
// name at the first one.
std::string ButtonName(int index) {
    return "btnGutest_" + TwoDigits(index);
}

// Yields an empty ref when the path or the component is missing; view itself must not be null.
template <class T>
engine::Ref<T> Part(engine::GameObject* view, const std::string& path) {
    engine::GameObject* object = view->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetText(const engine::Ref<eui::Label>& label, const std::string& text) {
    if (eui::Label* live = label.get()) live->SetText(text);
}

}  // namespace

void ProfilePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::ProfilePopup;
    engine::GameObject* view = gameObject();
    popupFrame = Part<PopupFrame>(view, "frame");
    btnClose = Part<eui::Button>(view, "btnClose");
    btnOk = Part<eui::Button>(view, "btnOk");
    lblName = Part<eui::Label>(view, "select/lblName");
    lblDesc = Part<eui::Label>(view, "select/lblDesc");
    imgProfile = Part<eui::Sprite>(view, "select/imgProfile");
    tweOk = Part<eui::Label>(view, "btnOk/Label");
    tweTitle = Part<eui::Label>(view, "Title");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    const engine::Ref<ProfilePopup> self(this);
    for (int i = 0; i < kGuestCount; ++i) {
        const std::string name = ButtonName(i);
        btnGuests[static_cast<size_t>(i)] = Part<eui::Button>(view, "guests/" + name);
        if (eui::Button* button = btnGuests[static_cast<size_t>(i)].get()) {
            // Handlers are cleared first so that a repeated AutoSetting does not leave a button
            // with two of them.
            button->onClick.clear();
            // The name is captured by value because the loop's string is gone by the time of a
            // click, and the popup is reached through a ref that is checked again then.
            button->AddOnClick([self, name] {
                if (ProfilePopup* popup = self.get()) popup->OnClickSelectProfile(name);
            });
        }
    }
    BindButton(this, "btnOk", &ProfilePopup::OnClickOk);
    BindButton(this, "btnClose", &ProfilePopup::OnClickClose);
}

void ProfilePopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    const int stored = LocalData::playerData ? LocalData::playerData->guestProfileIndex() : 0;
    // No player data or an index outside 0 to 10 selects picture 0, so a stored 11 opens on 0.
    // This also discards a selection left over from a popup closed without OK.
    _selectId = stored >= 0 && stored < kGuestCount ? stored : 0;
    SetText(lblDesc, LocalizedString::GetString("5002"));
    SetText(tweOk, LocalizedString::GetString("2303"));
    SetText(tweTitle, LocalizedString::GetString("5001"));
    SetSelectProfile();
}

// Redraws the preview and its name from _selectId, so it must run after each change of it. Id 4
// shows sprite "profile_img_04" and string 5007; the 11 names take the string ids 5003 to 5013.
void ProfilePopup::SetSelectProfile() {
    if (eui::Sprite* preview = imgProfile.get())
        preview->SetSpriteName("profile_img_" + TwoDigits(_selectId));
    SetText(lblName, LocalizedString::GetString(std::to_string(5003 + _selectId)));
}

void ProfilePopup::OnClickSelectProfile(const std::string& buttonName) {
    const size_t split = buttonName.find('_');
    // For "btnGutest_07" the text "07" is parsed to 7. A name without an underscore or without a
    // valid number ends up as 0.
    const std::optional<int64_t> index =
        split == std::string::npos ? std::nullopt : Util::TryParseInt64(buttonName.substr(split + 1));
    // The range is tested on the 64-bit value before the cast, so a huge number cannot wrap into a
    // valid index.
    _selectId = index && *index >= 0 && *index < kGuestCount ? static_cast<int>(*index) : 0;
    SetSelectProfile();
}

void ProfilePopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // Stored before stageProfile runs, so a redraw that reads the preference finds the new choice.
    engine::io::PreferenceStore::SetString(kGuestProfilePref, std::to_string(_selectId));
    // The callback is optional; calling an empty std::function would throw.
    if (stageProfile) stageProfile();
    SaveFiles::Save(SaveFileType::Player);
    UIManager::GetInstance()->HidePanel(UI_VIEW::ProfilePopup);
}

void ProfilePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::ProfilePopup);
}

// Undoes Show in reverse order: the frame first, then the base view.
void ProfilePopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

engine::GameObject* ProfilePopup::Build(engine::GameObject* parent) {
    using engine::Vector3;
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("ProfilePopup", parent);
    root->AddComponent<ProfilePopup>();
    popup_template::AddFrame(root, 620, 820)->AddComponent<PopupFrame>();
    AddLabel(root, "Title", Vector3(0.0f, 360.0f, 0.0f), 460, 60, 36);
    AddButton(root, "btnClose", Vector3(280.0f, 370.0f, 0.0f), 64, 64, nullptr);
    // Children are placed relative to this group: imgProfile at y 30 sits at 210 in the root.
    engine::GameObject* select = engine::GameObject::Create("select", root);
    select->SetLocalPosition(Vector3(0.0f, 180.0f, 0.0f));
    AddSprite(select, "imgProfile", Vector3(0.0f, 30.0f, 0.0f), 180, 180, 3);
    AddLabel(select, "lblName", Vector3(0.0f, -85.0f, 0.0f), 400, 44, 28);
    AddLabel(select, "lblDesc", Vector3(0.0f, -130.0f, 0.0f), 520, 44, 22);
    engine::GameObject* guests = engine::GameObject::Create("guests", root);
    guests->SetLocalPosition(Vector3(0.0f, -90.0f, 0.0f));
    for (int i = 0; i < kGuestCount; ++i) {
        // Two rows of six columns, 96 apart, the second holding the last five. Index 7 falls in
        // column 1 of the lower row: x = -240 + 96 = -144, y = -50.
        const float x = -240.0f + 96.0f * static_cast<float>(i % 6);
        const float y = i < 6 ? 60.0f : -50.0f;
        eui::Button* button = AddButton(guests, ButtonName(i).c_str(), Vector3(x, y, 0.0f), 88, 88, nullptr);
        if (auto* sprite = button->GetComponent<eui::Sprite>())
            sprite->SetSpriteName("profile_" + TwoDigits(i));
    }
    // AutoSetting looks for the caption at "btnOk/Label", so the child's name has to stay "Label".
    AddButton(root, "btnOk", Vector3(0.0f, -330.0f, 0.0f), 220, 80, "Label");
    popup_template::AddShowHideTweens(root);
    return root;
}
