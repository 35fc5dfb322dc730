/*
 * Runs the download popup through two states, progress and finished. Build creates the object
 * tree, and AutoSetting finds its parts again by name, so the names in the two must match. Show
 * sets up the progress state, and messages received while the popup is enabled drive
 * SetProgressbar, which switches to the finished state once done reaches total. OK then closes the
 * popup through the UI manager, and Hide destroys the animation that Show loaded.
 */
#include "content/AssetBundleProcessPopup.h"

#include "deco/DecorationIcon.h"
#include "worldmap/LobbyScene.h"

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "content/ResourceLoaderManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// A missing object or component gives an empty Ref instead of a failure, so the methods here test
// each part before using it.
template <class T>
engine::Ref<T> Child(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

}  // namespace

void AssetBundleProcessPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::AssetBundleProcessPopup;
    engine::GameObject* root = gameObject();
    popupFrame = Child<PopupFrame>(root, "frame");
    _lblText = Child<eui::Label>(root, "lblText");
    _lblPercent = Child<eui::Label>(root, "lblPercent");
    _slider = Child<eui::ProgressBar>(root, "sliderStar");
    _btnOk = Child<eui::Button>(root, "btnOk");
    _lblBtnOk = Child<eui::Label>(root, "btnOk/lblBtnOk");
    _spinePos = engine::Ref<engine::GameObject>(root->Find("spinePos"));
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    if (eui::Button* button = _btnOk.get()) {
        // The click handler holds a Ref and tests it on each click, so it does not depend on a raw
        // this pointer.
        const engine::Ref<AssetBundleProcessPopup> self(this);
        button->AddOnClick([self] {
            if (AssetBundleProcessPopup* popup = self.get()) popup->OnClickOk();
        });
    }
}

// Must stay paired with OnDisable: same event, same object, same method. Progress sent while the
// popup is disabled does not reach it.
void AssetBundleProcessPopup::OnEnable() {
    UIPnlView::OnEnable();
    Messenger::AddListener(MessengerEvent::DownLoadProgressGuage, this,
                           &AssetBundleProcessPopup::SetProgressbar);
}

void AssetBundleProcessPopup::OnDisable() {
    Messenger::RemoveListener(MessengerEvent::DownLoadProgressGuage, this,
                              &AssetBundleProcessPopup::SetProgressbar);
    UIPnlView::OnDisable();
}

void AssetBundleProcessPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // CompleteAssetBundleDownLoad leaves the button on and the percentage and bar off, so a popup
    // shown a second time needs all three switched back here.
    if (eui::Button* button = _btnOk.get()) button->gameObject()->SetActive(false);
    if (eui::Label* percent = _lblPercent.get()) {
        percent->gameObject()->SetActive(true);
        percent->SetText("0%");
    }
    if (eui::ProgressBar* bar = _slider.get()) {
        bar->gameObject()->SetActive(true);
        bar->SetValue(0.0f);
    }
    if (eui::Label* text = _lblText.get()) text->SetText(LocalizedString::GetString("6820"));
    if (eui::Label* ok = _lblBtnOk.get()) ok->SetText(LocalizedString::GetString("2303"));
    SetSpine(kSpineName);
}

// Replaces the current animation object. An empty name returns before anything is destroyed, so
// the old one stays; a failed load leaves _spineObj empty.
void AssetBundleProcessPopup::SetSpine(const std::string& animationName) {
    if (animationName.empty()) return;
    engine::GameObject* anchor = _spinePos.get();
    if (engine::GameObject* old = _spineObj.get()) engine::Destroy(old);
    engine::GameObject* spine = ResourceLoaderManager::GetInstance()->LoadSpineObject(animationName, anchor);
    _spineObj = engine::Ref<engine::GameObject>(spine);
    if (!spine) return;
    if (auto* renderer = spine->GetComponent<engine::anim::MeshRenderer>()) {
        renderer->sortingLayerName = "UI";
        // One above the panel's highest order, so that the animation is drawn over the panel's own
        // content.
        renderer->sortingOrder = GetHighSortingOrder() + 1;
    }
    auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>();
    // Only update_start is looked up in the table; update_idle is queued behind it on the same
    // track. Without update_start neither is set here.
    if (skeleton && engine::anim::AnimationTable::Has(animationName, "update_start")) {
        skeleton->state().SetAnimation(0, "update_start", false);
        skeleton->state().AddAnimation(0, "update_idle", true, 0.0f);
    }
}

void AssetBundleProcessPopup::SetProgressbar(int done, int total) {
    // Testing for completion first also keeps the division below from a zero divisor: 0 of 0
    // counts as finished.
    if (done >= total) {
        CompleteAssetBundleDownLoad();
        return;
    }
    // The cast to int cuts the fraction off: 3 of 8 gives 0.375 and shows "37%", and 199 of 200
    // still shows "99%".
    const float ratio = static_cast<float>(done) / static_cast<float>(total);
    if (eui::ProgressBar* bar = _slider.get()) bar->SetValue(ratio);
    if (eui::Label* percent = _lblPercent.get())
        percent->SetText(std::to_string(static_cast<int>(ratio * 100)) + "%");
}

// Each further message with done at or above total runs this again; the widgets end up the same,
// but another trace event is written.
void AssetBundleProcessPopup::CompleteAssetBundleDownLoad() {
    if (eui::Label* text = _lblText.get()) {
        text->gameObject()->SetLocalPosition(engine::Vector3(0.0f, 20.0f, 0.0f));
        text->SetText(LocalizedString::GetString("6821"));
    }
    engine::Trace::Event("content.progress", {{"what", "complete"}, {"text", "6821"}});
    if (eui::Label* percent = _lblPercent.get()) percent->gameObject()->SetActive(false);
    if (eui::ProgressBar* bar = _slider.get()) bar->gameObject()->SetActive(false);
    // Only the anchor is switched off; the animation object itself lives until Hide or the next
    // SetSpine destroys it.
    if (engine::GameObject* anchor = _spinePos.get()) anchor->SetActive(false);
    if (eui::Button* button = _btnOk.get()) button->gameObject()->SetActive(true);
}

void AssetBundleProcessPopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* manager = uiManager.get()) manager->HidePanel(UI_VIEW::AssetBundleProcessPopup);
    // Over the lobby the finished download leads into the decoration map; elsewhere it only closes.
    const LobbyScene* lobby = LobbyScene::Find();
    // A lobby that exists but is inactive counts as absent, so both tests are needed.
    if (lobby && lobby->gameObject()->activeInHierarchy()) DecorationEntry::GoDecorationMap();
}

void AssetBundleProcessPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
    if (engine::GameObject* spine = _spineObj.get()) engine::Destroy(spine);
    // Clearing the reference lets the next Show load a new animation with no old one to destroy.
    _spineObj = {};
}

// The names given here are the paths AutoSetting searches for, including the label nested under
// the button as "btnOk/lblBtnOk". Renaming one here only would leave its Ref empty and its part of
// the popup silently idle.
engine::GameObject* AssetBundleProcessPopup::Build(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<AssetBundleProcessPopup>();
    popup_template::AddFrame(root, 520, 400)->AddComponent<PopupFrame>();
    engine::GameObject::Create("spinePos", root)->SetLocalPosition(engine::Vector3(0.0f, 110.0f, 0.0f));
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, -10.0f, 0.0f), 440, 90, 26);
    popup_template::AddLabel(root, "lblPercent", engine::Vector3(0.0f, -120.0f, 0.0f), 200, 40, 26);
    eui::Sprite* track =
        popup_template::AddSprite(root, "sliderStar", engine::Vector3(0.0f, -80.0f, 0.0f), 400, 24, 2);
    // The track is 400 wide, so its left edge lies at -200 from its centre. The fill starts there
    // with a left pivot, which makes it grow to the right.
    eui::Sprite* fill = popup_template::AddSprite(track->gameObject(), "sliderFill",
                                                  engine::Vector3(-200.0f, 0.0f, 0.0f), 400, 24, 3);
    fill->pivot = eui::Pivot::Left;
    auto* bar = track->gameObject()->AddComponent<eui::ProgressBar>();
    bar->foreground = engine::Ref<eui::Widget>(fill);
    // The button shares its place with the percentage label (y -130 against -120). They do not
    // clash because Show and CompleteAssetBundleDownLoad switch on one and switch off the other.
    popup_template::AddButton(root, "btnOk", engine::Vector3(0.0f, -130.0f, 0.0f), 200, 80, "lblBtnOk");
    popup_template::AddShowHideTweens(root);
    return root;
}
