#pragma once

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupView.h"

// The in-app web view popup (view WebViewPopup): a bar with back, forward and close buttons over
// the platform's web view, which fills the screen below the bar. The page opens once the show
// has completed and closes with the view. Only https addresses with a host open; anything else
// leaves the page empty (logged). Opened through the popup queue ("WEB_VIEW") it reports "CLOSE";
// opened directly (OpenWebView) it reports nothing.
class WebviewPopup : public PopupView {
public:
    // The height the UI is laid out for.
    static constexpr float kDesignHeight = 1136.0f;

    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnNext;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::ui::Sprite> imgBg;
    engine::Ref<engine::ui::Sprite> textureDummy;

    // Opens the address in this popup as a plain view (guide, terms and notice links): it
    // reports no result to the popup queue.
    static void OpenWebView(const std::string& address);
    // The address opened at the next show.
    void SetOpenURL(const std::string& address);
    const std::string& openURL() const { return _url; }
    bool pageOpen() const { return _pageOpen; }
    // The web view's top margin in screen pixels for a bar height in UI units and a screen
    // height in pixels: the page starts just below the bar.
    static int TopMargin(int barHeight, int screenHeight);

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void Update() override;

    void ShowURL();
    void OnClickClose();
    void OnClickNext();
    void OnClickBack();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void ClosePage();

    std::string _url;
    bool _pageOpen = false;
};
