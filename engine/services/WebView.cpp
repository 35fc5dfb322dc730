/*
 * Checks page addresses and keeps a browser-like page history without showing a real page. Both
 * ways of opening run the address through the same check before any state changes, so a refused
 * address leaves everything as it was. While a view is open, open_ equals pages_[page_]; an empty
 * open_ means closed, and the back and forward moves test it first. The current instance lives in
 * a shared slot that Current and SetCurrent go through.
 */
#include "engine/services/WebView.h"

#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

namespace {

using Slot = ServiceSlot<WebView, DesktopWebView>;

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsHttpsAddressWithHost(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone is refused, and the loop below can index the address without running past
    // its end.
    if (address.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        char c = address[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    // Covers the path, query and fragment too, not just the host. The cast matters where char is
    // signed: bytes from 0x80 up would otherwise be negative and be refused here.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;

    const std::string_view rest = address.substr(kScheme.size());
    // With no delimiter, find_first_of gives npos and substr takes all of the rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;

    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        // The shortest literal let through has two characters inside: "[::]" has its bracket at 3,
        // "[]" at 1.
        if (close == std::string_view::npos || close < 3) return false;
        for (const char c : host.substr(1, close - 1))
            if (!(IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
                return false;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
            if (port.empty()) return false;
        }
        host = host.substr(0, close + 1);
    } else {
        // Splits at the first colon, so "a:1:2" leaves the port "1:2", which the digit check below
        // refuses.
        if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return false;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (const char c : host)
            if (!IsHostChar(c)) return false;
    }
    // An absent port is still empty here and passes both checks; "host:" was already refused
    // above.
    if (port.size() > 5) return false;
    for (const char c : port)
        if (!IsDigit(c)) return false;
    return true;
}

WebView& WebView::Current() {
    return Slot::Get();
}

void WebView::SetCurrent(std::unique_ptr<WebView> webView) {
    Slot::Set(std::move(webView));
}

bool DesktopWebView::Open(const std::string& address) {
    if (!IsHttpsAddressWithHost(address)) return false;
    // Opening from the middle of the history drops the pages ahead: with a, b, c and page_ 0,
    // opening d leaves a, d and page_ 1.
    if (!open_.empty() && page_ + 1 < pages_.size()) pages_.resize(page_ + 1);
    if (open_.empty()) pages_.clear();
    pages_.push_back(address);
    page_ = pages_.size() - 1;
    open_ = address;
    visible_ = true;
    Log::Info("web view: would open ", address);
    Trace::Event("web.open", {{"address", address}});
    return true;
}

// The visibility flag, margins and last external address stay; IsVisible turns false because open_
// is empty.
void DesktopWebView::Close() {
    open_.clear();
    pages_.clear();
    page_ = 0;
}

bool DesktopWebView::GoBack() {
    if (open_.empty() || page_ == 0) return false;
    open_ = pages_[--page_];
    return true;
}

bool DesktopWebView::GoForward() {
    // Written as page_ + 1 rather than size() - 1, which would wrap around on an empty list.
    if (open_.empty() || page_ + 1 >= pages_.size()) return false;
    open_ = pages_[++page_];
    return true;
}

bool DesktopWebView::OpenExternal(const std::string& address) {
    if (!IsHttpsAddressWithHost(address)) return false;
    external_ = address;
    Log::Info("browser: would open ", address);
    // One argument to the platform, never a shell command line.
    Trace::Event("web.external", {{"address", address}});
    return true;
}

}  // namespace engine::services
