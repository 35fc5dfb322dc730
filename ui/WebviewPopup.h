#pragma once

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The in-app web view popup (view WebViewPopup): opens its address in the platform's web view
// when shown and closes it when hidden. Only https addresses with a host open; anything else
// leaves the page empty. "BtnClose" and the back key report "CLOSE".
class WebviewPopup : public PopupView {
public:
    engine::Ref<PopupFrame> frame;
    engine::Ref<engine::ui::Button> BtnClose;

    // The address opened at the next show.
    void SetOpenURL(const std::string& address);
    const std::string& openURL() const { return _url; }

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    std::string _url;
    bool _pageOpen = false;
};
