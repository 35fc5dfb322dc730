/*
 * Opens the web page popup both directly and through the popup queue, and checks what the page
 * view and the trace recorded. Each test opens an address, lets the world settle, and then taps
 * buttons by path or reads the page view's fields. A queued popup reports its result on closing,
 * while a directly opened one reports none.
 */
#include <string>

#include "core/Util.h"
#include "engine/scene/World.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/PopupData.h"
#include "ui/PopupTypes.h"
#include "ui/WebviewPopup.h"

namespace {

class WebviewPopupTest : public PopupWorldTest {
protected:
    void TearDown() override {
        // One test enlarges the screen, and that size would otherwise last beyond it.
        engine::Screen::SetSize(720, 1280);
        PopupWorldTest::TearDown();
    }
    void OpenQueued(const std::string& address) {
        PopupData record;
        record.type = PopupType::WEB_VIEW;
        record.url = address;
        popups->OpenPopup(std::move(record));
        Settle();
    }
    size_t Results() { return Events("ui.popup.result").size(); }
};

TEST_F(WebviewPopupTest, ThePageStartsBelowTheBar) {
    EXPECT_EQ(WebviewPopup::TopMargin(120, 1920), 201);
    engine::Screen::SetSize(1080, 1920);
    WebviewPopup::OpenWebView("https://guide.example/start");
    Settle();
    ASSERT_TRUE(Shown("WebViewPopup"));
    EXPECT_EQ(webView->margins.top, 201);
    EXPECT_EQ(webView->margins.left, 0);
    EXPECT_EQ(webView->margins.bottom, 0);
    EXPECT_TRUE(webView->visible);
    EXPECT_EQ(webView->opened, std::vector<std::string>{"https://guide.example/start"});
}

TEST_F(WebviewPopupTest, OpenedDirectlyItReportsNothingQueuedItReportsClose) {
    Util::OpenWebView("https://guide.example");
    Settle();
    Tap("WebViewPopup/btnClose");
    EXPECT_FALSE(Shown("WebViewPopup"));
    EXPECT_EQ(Results(), 0u);
    EXPECT_GT(webView->closeCount, 0);

    OpenQueued("https://notice.example");
    ASSERT_TRUE(Shown("WebViewPopup"));
    Tap("WebViewPopup/btnClose");
    // Results() above already took the earlier lines, so just the queued popup's close can be
    // found here.
    const auto results = Events("ui.popup.result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.back()["result"], "CLOSE");
}

TEST_F(WebviewPopupTest, BackAndForwardFollowTheHistory) {
    WebviewPopup::OpenWebView("https://guide.example");
    Settle();
    auto* view = ui->GetpnlView<WebviewPopup>(UI_VIEW::WebViewPopup);
    EXPECT_FALSE(view->btnBack->isEnabled()) << "the first page";
    EXPECT_FALSE(view->btnNext->isEnabled());
    // A second page gives the view something to go back to; the button follows on the next frame.
    webView->SimulateNavigate("https://guide.example/page2");
    world.RunFrames(1);
    EXPECT_TRUE(view->btnBack->isEnabled());
    Tap("WebViewPopup/btnBack");
    EXPECT_EQ(webView->backCount, 1);
}

TEST_F(WebviewPopupTest, OnlyHttpsAddressesWithAHostOpen) {
    for (const char* address : {"http://plain.example", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        SCOPED_TRACE(address);
        // Cleared for each address, so that a page opened by one case cannot be blamed on the
        // next.
        webView->opened.clear();
        OpenQueued(address);
        ASSERT_TRUE(Shown("WebViewPopup")) << "the popup opens with an empty page";
        EXPECT_TRUE(webView->opened.empty());
        // The popup must be closed before the next address is queued, or the next check would see
        // this one still showing.
        Tap("WebViewPopup/btnClose");
    }
}

}  // namespace
