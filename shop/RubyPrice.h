#pragma once

#include <map>
#include <string>

#include "net/Payloads.h"

// One ruby pack of the ruby shop, as the game server describes it. The client state keeps the
// packs by their server product code ("RUBY01", "RUBY02", ...).
class RubyPrice {
public:
    // Rubies in the pack.
    int amount = 0;
    // Not filled from the server record; stays 0.
    int original_amount = 0;
    std::map<std::string, std::string> add_info;
    // Badge tag, one of PRICE_EVENT_TAG.
    std::string icon_type;
    // Store product id that buys the pack.
    std::string p_code;
    // Ribbon colour tag, one of PRICE_RIBON_COLOR_TAG.
    std::string ribbon_color;
    // Bonus text of the ribbon; may hold the two characters backslash-n for a line break.
    std::string ribbon_text;
    // The server's raw price text, without currency.
    std::string _price;

    // The store's display price of p_code when the store lists it (SkuData::Find), otherwise "$"
    // followed by the raw price.
    std::string displayPrice() const;
    // Sets the raw price.
    void displayPrice(std::string price) { _price = std::move(price); }
    // The store's currency code of p_code, otherwise "krw".
    std::string price_currency_code() const;

    // A pack from the server's record, as the client state builds its table: price, amount,
    // add_info, icon_type, p_code, ribbon_color and ribbon_text copied; original_amount not.
    static RubyPrice FromServer(const P_Ruby_Price& record);
};
