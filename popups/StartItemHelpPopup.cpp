/*
 * Shows a help panel with one row of icon and text per start item. AutoSetting looks up the fixed
 * parts and prepares the frame, while Show finds the rows by path and writes their texts and icons
 * each time the panel opens. The frame follows the view's life: its effects start in Show and
 * OnCompleteShowAction, and it is hidden just before the view. Build creates the rows with the
 * same path scheme that Show uses, so the two must change together.
 */
#include "popups/StartItemHelpPopup.h"

#include "engine/ui/Sprite.h"
#include "fx/SoundManager.h"
#include "popups/StartPopup.h"
#include "ui/ImageNameData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// String ids by row. Show indexes this array up to StartPopup::MaxUIStartItem, so a larger item
// count needs more entries here.
constexpr const char* kRowTexts[] = {"1312", "1313", "1314", "1315"};
constexpr float kIconScale = 0.86f;

}  // namespace

void StartItemHelpPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StartItemHelpPopup;
    // The unused pointer argument only lets the compiler deduce T. A missing object or component
    // gives an empty Ref, which later code tests before use.
    const auto part = [this]<class T>(const char* path, T*) {
        engine::GameObject* o = gameObject()->Find(path);
        return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
    };
    lblTitle = part("Title", static_cast<eui::Label*>(nullptr));
    btnClose = part("btnClose", static_cast<eui::Button*>(nullptr));
    popupFrame = part("frame", static_cast<PopupFrame*>(nullptr));
    lblDescrition = part("lblDescrition", static_cast<eui::Label*>(nullptr));
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    if (eui::Button* close = btnClose.get())
        close->AddOnClick([self = engine::Ref<StartItemHelpPopup>(this)] {
            if (StartItemHelpPopup* view = self.get()) view->OnClickClose();
        });
}

void StartItemHelpPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (eui::Label* description = lblDescrition.get())
        description->SetText(LocalizedString::GetString("1307"));
    for (int i = 0; i < StartPopup::MaxUIStartItem; ++i) {
        const std::string row = "items/item_0" + std::to_string(i);
        if (engine::GameObject* text = gameObject()->Find(row + "/lblDesc"))
            if (auto* label = text->GetComponent<eui::Label>())
                label->SetText(LocalizedString::GetString(kRowTexts[i]));
        if (engine::GameObject* icon = gameObject()->Find(row + "/imgIcon")) {
            // The row index becomes an item code first and an icon name second: row 0 asks for the
            // icon of "S_01_LADYBUG".
            if (auto* sprite = icon->GetComponent<eui::Sprite>())
                sprite->SetSpriteName(ImageNameData::GetIconName(StartPopup::GetStartItemServerTag(i)));
            // The 110-unit icon is drawn at about 95 units. The scale is set even when the object
            // has no sprite component.
            icon->SetLocalScale(engine::Vector3(kIconScale, kIconScale, 1.0f));
        }
    }
    if (eui::Label* title = lblTitle.get()) title->SetText(LocalizedString::GetString("1306"));
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
}

void StartItemHelpPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void StartItemHelpPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

void StartItemHelpPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::StartItemHelpPopup);
}

engine::GameObject* StartItemHelpPopup::Build(engine::GameObject* parent) {
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("StartItemHelpPopup", parent);
    root->AddComponent<StartItemHelpPopup>();
    // AutoSetting looks for a PopupFrame component at "frame"; without one its Ref stays empty and
    // the frame calls are skipped.
    popup_template::AddFrame(root, 640, 900)->AddComponent<PopupFrame>();
    AddLabel(root, "Title", engine::Vector3(0.0f, 400.0f, 0.0f), 480, 60, 36);
    AddLabel(root, "lblDescrition", engine::Vector3(0.0f, 310.0f, 0.0f), 560, 80, 24);
    engine::GameObject* items = engine::GameObject::Create("items", root);
    for (int i = 0; i < StartPopup::MaxUIStartItem; ++i) {
        engine::GameObject* row = engine::GameObject::Create("item_0" + std::to_string(i), items);
        // Rows are 150 units apart from the top down: y is 180, 30, -120 and -270.
        row->SetLocalPosition(engine::Vector3(0.0f, 180.0f - 150.0f * static_cast<float>(i), 0.0f));
        AddSprite(row, "imgIcon", engine::Vector3(-220.0f, 0.0f, 0.0f), 110, 110, 4);
        AddLabel(row, "lblDesc", engine::Vector3(60.0f, 0.0f, 0.0f), 420, 120, 22);
    }
    popup_template::AddButton(root, "btnClose", engine::Vector3(290.0f, 420.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
