#pragma once

#include <cstdint>
#include <string>

// One notice of the notice board: its banner, and what a tap on it opens. A link field counts as
// set when it is not empty.
struct NoticeServerData {
    // Identity; the read marks are kept by code.
    std::string _code;
    std::string _bannerImg;
    // The picture an image popup shows.
    std::string _popupImg;
    // A web page.
    std::string _linkUrl;
    // An in-game destination: a view name, then optional ":"-separated move information.
    std::string _deepLink;
    // Sort key, ascending.
    int32_t _order = 0;
    // The code is not among the read codes.
    bool _newAlarm = false;

    // The kinds, tested by the row in this order.
    bool IsOnlyNoticeDeepLink() const { return !_deepLink.empty() && _linkUrl.empty() && _popupImg.empty(); }
    bool IsOnlyWebView() const { return !_linkUrl.empty() && _popupImg.empty(); }
    bool IsOnlyImageUrl() const { return !_popupImg.empty() && _linkUrl.empty() && _deepLink.empty(); }
    bool IsImageUrlAndDeepLink() const {
        return !_popupImg.empty() && !_deepLink.empty() && _linkUrl.empty();
    }
    bool IsImageUrlAndWebView() const { return !_popupImg.empty() && !_linkUrl.empty() && _deepLink.empty(); }
};
