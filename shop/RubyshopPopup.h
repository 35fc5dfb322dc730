#pragma once

// The ruby shop (view 14).
class RubyshopPopup {
public:
    // The receive popup after a paid ruby pack: "CLIENT_REV_ITEM" titled "502", text "504" with
    // the pack's amount, the pack's reward keys; nothing when the held purchase names no pack.
    static void OpenRevItemPopup();
};
