#pragma once

#include <memory>
#include <string>
#include <string_view>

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

    static WebView& Current();
    // Installs a web view (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<WebView> webView);
};

// The desktop stand-in: logs and remembers the last address of each kind.
class DesktopWebView : public WebView {
public:
    bool Open(const std::string& address) override;
    void Close() override;
    bool OpenExternal(const std::string& address) override;

    const std::string& openAddress() const { return open_; }
    const std::string& lastExternalAddress() const { return external_; }

private:
    std::string open_;
    std::string external_;
};

}  // namespace engine::services
