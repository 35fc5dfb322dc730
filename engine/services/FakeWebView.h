#pragma once

#include <string>
#include <vector>

#include "engine/services/WebView.h"

namespace engine::services {

// The web view of tests: records every address it accepted, in order.
class FakeWebView : public WebView {
public:
    bool Open(const std::string& address) override {
        if (!IsHttpsAddressWithHost(address)) return false;
        opened.push_back(address);
        return true;
    }
    void Close() override { ++closeCount; }
    bool OpenExternal(const std::string& address) override {
        if (!IsHttpsAddressWithHost(address)) return false;
        external.push_back(address);
        return true;
    }

    void SetMargins(int left, int top, int right, int bottom) override {
        margins = {left, top, right, bottom};
    }
    void SetVisible(bool value) override { visible = value; }
    bool IsVisible() const override { return visible; }
    bool GoBack() override { return ++backCount, canGoBack; }
    bool GoForward() override { return ++forwardCount, canGoForward; }
    bool CanGoBack() const override { return canGoBack; }
    bool CanGoForward() const override { return canGoForward; }
    // The page followed a link to the address: there is now a page behind and none ahead.
    void SimulateNavigate(const std::string& address) {
        opened.push_back(address);
        canGoBack = true;
        canGoForward = false;
    }

    std::vector<std::string> opened;
    WebViewMargins margins;
    bool visible = true;
    bool canGoBack = false;
    bool canGoForward = false;
    int backCount = 0;
    int forwardCount = 0;
    std::vector<std::string> external;
    int closeCount = 0;
};

}  // namespace engine::services
