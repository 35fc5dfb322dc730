/*
 * Checks which market addresses may be opened and that opening one hands it to the web view. The
 * fixture puts two store hosts into the settings and installs a fake web view, whose external list
 * shows what was opened.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/LocalData.h"
#include "core/StorePage.h"
#include "engine/io/Settings.h"
#include "engine/services/FakeWebView.h"

namespace {

class StorePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Settings::ResetForTests();
        // One host is written in mixed case, yet addresses in lower and upper case match it below.
        engine::io::Settings::Global().Set("storeHosts", {"127.0.0.1", "Store.Example.com"});
        auto web = std::make_unique<engine::services::FakeWebView>();
        // SetCurrent takes ownership, so the pointer is kept before the move empties web.
        webView = web.get();
        engine::services::WebView::SetCurrent(std::move(web));
    }
    void TearDown() override {
        engine::services::WebView::SetCurrent(nullptr);
        engine::io::Settings::ResetForTests();
        LocalData::marketURL.clear();
    }
    engine::services::FakeWebView* webView = nullptr;
};

TEST_F(StorePageTest, OnlyHttpsAddressesOnAStoreHostOpen) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://127.0.0.1:7443/content/store.html", true},
        {"https://store.example.com/app?id=7", true},
        {"HTTPS://STORE.EXAMPLE.COM", true},
        {"http://store.example.com/app", false},
        {"https://evil.example.com/app", false},
        {"https://store.example.com.evil.net/app", false},
        {"https://user@store.example.com/app", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(StorePage::IsAllowed(c.address), c.allowed);
        LocalData::marketURL = c.address;
        // The fake's list keeps growing through the loop, so its size is compared with the one
        // taken just before Open.
        const size_t before = webView->external.size();
        EXPECT_EQ(StorePage::Open(), c.allowed);
        EXPECT_EQ(webView->external.size(), before + (c.allowed ? 1u : 0u));
    }
    // Without a store list nothing opens.
    engine::io::Settings::Global().Set("storeHosts", nullptr);
    // This host was allowed in the first case, so the refusal comes from the missing list alone.
    EXPECT_FALSE(StorePage::IsAllowed("https://127.0.0.1/"));
}

}  // namespace
