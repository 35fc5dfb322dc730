#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

// Whether an address is https with a host: "https://" (any case), a host of letters, digits,
// '-' and '.' (or a bracketed IPv6 literal), an optional numeric port, then nothing or a path,
// query or fragment. No user part, white space or control characters anywhere.
bool IsHttpsAddressWithHost(std::string_view address);

// The platform's page views: the in-app web view and the external browser. The in-app view has
// no file access and no script bridge to the game. Both refuse addresses that are not https
// with a host. One instance is current: the desktop stand-in unless a test installs a double.
class WebView {
public:
    virtual ~WebView() = default;

    // Opens the address in the in-app web view; false when the address is refused.
    virtual bool Open(const std::string& address) = 0;
    // Closes the in-app web view; harmless when none is open.
    virtual void Close() = 0;
    // Hands the address to the external browser; false when the address is refused.
    virtual bool OpenExternal(const std::string& address) = 0;
    // The in-app view's margins from the screen edges, in screen pixels.
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    // Shows or hides the open view without closing it.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Moves through the pages of the open view; false when there is no page that way.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    // Whether the open view has a page behind or ahead of the current one.
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;

    static WebView& Current();
    // Installs a web view (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<WebView> webView);
};

// Margins of the in-app view, in screen pixels.
struct WebViewMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The desktop stand-in: logs and remembers the last address of each kind; the in-app view keeps
// its pages (each Open adds one after the current page, dropping the pages ahead), its margins
// and its visibility.
class DesktopWebView : public WebView {
public:
    bool Open(const std::string& address) override;
    void Close() override;
    bool OpenExternal(const std::string& address) override;
    void SetMargins(int left, int top, int right, int bottom) override {
        margins_ = {left, top, right, bottom};
    }
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() const override { return !open_.empty() && visible_; }
    bool GoBack() override;
    bool GoForward() override;
    bool CanGoBack() const override { return !open_.empty() && page_ > 0; }
    bool CanGoForward() const override { return !open_.empty() && page_ + 1 < pages_.size(); }

    const std::string& openAddress() const { return open_; }
    const std::string& lastExternalAddress() const { return external_; }
    const WebViewMargins& margins() const { return margins_; }

private:
    std::string open_;
    std::string external_;
    std::vector<std::string> pages_;
    size_t page_ = 0;
    WebViewMargins margins_;
    bool visible_ = true;
};

}  // namespace engine::services
