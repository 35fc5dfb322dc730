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

    std::vector<std::string> opened;
    std::vector<std::string> external;
    int closeCount = 0;
};

}  // namespace engine::services
