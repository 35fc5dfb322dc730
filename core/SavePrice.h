#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "net/Payloads.h"

// The server's price table as the client state holds it: price category ("LIFE", "BOOSTER" ...)
// to item code to its price steps.
using PriceTable = std::map<std::string, std::map<std::string, std::vector<P_Price>>>;

// One price step as saved in the shared price file.
struct SavePrice {
    int32_t price = 0;
    // The currency, such as "RUBY".
    std::string price_type;
    int32_t amount = 0;
    int32_t original_price = 0;
    int32_t original_amount = 0;
    std::string icon_type;
    std::string ribbon_color;
    std::string ribbon_text;

    bool operator==(const SavePrice&) const = default;
};
CODEC_RECORD(SavePrice, price, price_type, amount, original_price, original_amount, icon_type, ribbon_color,
             ribbon_text)

// The price steps of one item code.
struct SavePriceList {
    std::string itemCode;
    std::vector<SavePrice> priceList;

    bool operator==(const SavePriceList&) const = default;
};
CODEC_RECORD(SavePriceList, itemCode, priceList)

// The items of one price category.
struct SavePriceCategory {
    std::string keyCategory;
    std::vector<SavePriceList> priceList;

    bool operator==(const SavePriceCategory&) const = default;
};
CODEC_RECORD(SavePriceCategory, keyCategory, priceList)
