#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The store's details of one product, as the store helper reports them. Replaced by id at every
// inventory refresh; the client state keeps them by store product id.
class SkuData {
public:
    // Store product id ("productId").
    std::string storeId;
    // The price as the store formats it for display, with the currency symbol ("price").
    std::string symbolPrice;
    // ISO 4217 currency code ("price_currency_code").
    std::string price_currency_code;
    // The price in millionths of the currency unit ("price_amount_micros").
    int64_t price_amount_micros = 0;
    std::string title;
    std::string description;

    std::string displayPrice() const { return symbolPrice; }
    // The plain price for the server and the analytics: symbolPrice when the micros are 0; else
    // micros / 1,000,000 in single precision, with two decimals when its fraction is above 0.00001
    // and none otherwise, digits grouped in threes with ','.
    std::string comsumePrice() const;

    // Where the records of other types find the store's details of a product: the client state's
    // table (LocalData::GetSkuData). Unplugged, no product is known.
    using Lookup = std::function<const SkuData*(const std::string& storeId)>;
    static void SetLookup(Lookup lookup);
    // The details of a store product id, or null.
    static const SkuData* Find(const std::string& storeId);
    static void ResetForTests();
};
