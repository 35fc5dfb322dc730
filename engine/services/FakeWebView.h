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
