#include "ui/WebviewPopup.h"

#include "app/BuildSetting.h"
#include "engine/io/Log.h"
#include "engine/services/WebView.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

void WebviewPopup::SetOpenURL(const std::string& address) {
    _url = address;
}

void WebviewPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    frame = Part<PopupFrame>("frame");
    BtnClose = Part<eui::Button>("BtnClose");
    if (PopupFrame* f = frame.get()) f->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    CloseOnClick(BtnClose.get(), PopupButtonResult::CLOSE);
}

void WebviewPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    if (record) SetOpenURL(record->url);
}

void WebviewPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* f = frame.get()) f->SetEffect();
    _pageOpen = false;
    if (engine::services::IsHttpsAddressWithHost(_url)) {
        _pageOpen = engine::services::WebView::Current().Open(_url);
    } else if (BuildSetting::instance().targetServer != SERVER::real) {
        engine::Log::Warning("web view popup: ignored address \"", _url, "\"");
    }
}

void WebviewPopup::Hide() {
    if (_pageOpen) engine::services::WebView::Current().Close();
    _pageOpen = false;
    if (PopupFrame* f = frame.get()) f->Hide();
    PopupView::Hide();
}

engine::GameObject* WebviewPopup::Build(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot("WebViewPopup", parent);
    root->AddComponent<WebviewPopup>();
    popup_template::AddFrame(root, 600, 900)->AddComponent<PopupFrame>();
    popup_template::AddButton(root, "BtnClose", engine::Vector3(270.0f, 420.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
