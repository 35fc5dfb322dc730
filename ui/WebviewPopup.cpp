/*
 * Shows a web page under a bar with back, next and close buttons. The address is stored first, by
 * SetOpenURL or SetData, and is opened only when the show completes and ShowURL runs. From then on
 * _pageOpen is true, which lets Update follow the page history and the buttons reach the shared
 * web view, until ClosePage ends it.
 */
#include "ui/WebviewPopup.h"

#include "app/BuildSetting.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "ui/ButtonBinding.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// Height of the bar in the built template, and the fallback for ShowURL when the view has no
// imgBg.
constexpr int kBarHeight = 120;

void SetButtonEnabled(const engine::Ref<eui::Button>& button, bool enabled) {
    if (eui::Button* b = button.get()) b->SetIsEnabled(enabled);
}

}  // namespace

void WebviewPopup::OpenWebView(const std::string& address) {
    UIManager* views = UIManager::GetInstance();
    auto* popup = views->GetpnlView<WebviewPopup>(UI_VIEW::WebViewPopup);
    if (!popup) {
        engine::Log::Warning("web view: this build cannot make the web popup");
        return;
    }
    // The address must be set before the show, since ShowURL reads it when the show completes.
    popup->SetOpenURL(address);
    views->ShowPanel(UI_VIEW::WebViewPopup);
}

void WebviewPopup::SetOpenURL(const std::string& address) {
    _url = address;
}

// Scales the bar from design units to screen pixels, drops the fraction and takes one pixel off,
// so the page meets the bar without a gap. When the screen height equals the design height, a bar
// of 120 gives 119.
int WebviewPopup::TopMargin(int barHeight, int screenHeight) {
    return static_cast<int>(static_cast<float>(barHeight) * static_cast<float>(screenHeight) /
                            kDesignHeight) -
           1;
}

void WebviewPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    btnClose = Part<eui::Button>("btnClose");
    btnNext = Part<eui::Button>("btnNext");
    btnBack = Part<eui::Button>("btnBack");
    imgBg = Part<eui::Sprite>("imgBg");
    textureDummy = Part<eui::Sprite>("textureDummy");
    AddButtonAction(btnClose.get(), this, &WebviewPopup::OnClickClose);
    AddButtonAction(btnNext.get(), this, &WebviewPopup::OnClickNext);
    AddButtonAction(btnBack.get(), this, &WebviewPopup::OnClickBack);
}

void WebviewPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    // A null record keeps the address set before.
    if (record) SetOpenURL(record->url);
}

void WebviewPopup::Show(const VIEW_OPTIONS& showOptions) {
    VIEW_OPTIONS options = showOptions;
    // Both animations are switched off whatever the caller asked for; the other options pass
    // through unchanged.
    options.isShowAnimation = false;
    options.isHideAnimation = false;
    _pageOpen = false;
    // History buttons start disabled and stay so until Update sees a page with somewhere to go.
    SetButtonEnabled(btnBack, false);
    SetButtonEnabled(btnNext, false);
    if (UIManager* views = UIManager::PeekInstance()) {
        if (eui::Sprite* dummy = textureDummy.get())
            dummy->SetDimensions(views->GetFullWidth(), views->GetFullHeight());
        if (eui::Sprite* bar = imgBg.get()) bar->SetDimensions(views->GetFullWidth(), bar->height());
    }
    PopupView::Show(options);
}

void WebviewPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    ShowURL();
}

void WebviewPopup::ShowURL() {
    engine::services::WebView& web = engine::services::WebView::Current();
    const int barHeight = imgBg ? imgBg->height() : kBarHeight;
    web.SetMargins(0, TopMargin(barHeight, engine::Screen::height()), 0, 0);
    web.SetVisible(true);
    // Set before the address is checked, because the web view is already visible: even with an
    // empty or refused address, ClosePage must still close it.
    _pageOpen = true;
    if (_url.empty()) return;
    // Open is tried only for an https address with a host. The warning, which contains the
    // address, is left out on the real server.
    if (!engine::services::IsHttpsAddressWithHost(_url) || !web.Open(_url)) {
        // The page stays empty; the popup can still be closed.
        if (BuildSetting::instance().targetServer != SERVER::real)
            engine::Log::Warning("web view popup: refused the address \"", _url, "\"");
    }
}

void WebviewPopup::Update() {
    if (!_pageOpen) return;
    const engine::services::WebView& web = engine::services::WebView::Current();
    SetButtonEnabled(btnBack, web.CanGoBack());
    SetButtonEnabled(btnNext, web.CanGoForward());
}

// May be called repeatedly: the flag makes the second call do nothing, as when the close button
// closes the page and the hide that follows calls this again.
void WebviewPopup::ClosePage() {
    if (_pageOpen) engine::services::WebView::Current().Close();
    _pageOpen = false;
}

void WebviewPopup::OnClickClose() {
    ClosePage();
    // A view shown in popup style closes with a CLOSE result; otherwise the manager hides it by
    // its id.
    if (IsPopupStyle()) {
        Close(PopupButtonResult::CLOSE);
        return;
    }
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(viewType);
}

void WebviewPopup::OnClickNext() {
    if (_pageOpen) engine::services::WebView::Current().GoForward();
}

void WebviewPopup::OnClickBack() {
    if (_pageOpen) engine::services::WebView::Current().GoBack();
}

// Closes the page here too, so that a hide that did not start at the close button, such as one
// from the back key, leaves no page open.
void WebviewPopup::Hide() {
    ClosePage();
    PopupView::Hide();
}

// The part names given here must match those that AutoSetting looks up, since the buttons get
// their click actions there.
engine::GameObject* WebviewPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("WebViewPopup", parent);
    root->AddComponent<WebviewPopup>();
    AddSprite(root, "textureDummy", engine::Vector3::Zero(), 720, 1280, 0);
    // The bar along the top edge of the design height, its buttons on it.
    const float barY = kDesignHeight / 2.0f - kBarHeight / 2.0f;
    AddSprite(root, "imgBg", engine::Vector3(0.0f, barY, 0.0f), 720, kBarHeight, 1);
    AddButton(root, "btnBack", engine::Vector3(-300.0f, barY, 0.0f), 90, 90, nullptr);
    AddButton(root, "btnNext", engine::Vector3(-190.0f, barY, 0.0f), 90, 90, nullptr);
    AddButton(root, "btnClose", engine::Vector3(300.0f, barY, 0.0f), 90, 90, nullptr);
    return root;
}
