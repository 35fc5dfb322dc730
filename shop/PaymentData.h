#pragma once

#include <cstdint>
#include <string>

// One store purchase on its way to the game server. All texts are empty on creation.
class PaymentData {
public:
    // The server's key for the product: a ruby-pack key ("RUBY01"), a package key or
    // "PIGGY_BANK"; empty when the store product id maps to none.
    std::string gameServerProductCode;
    // The store's signature over the purchase, sent unchanged.
    std::string signature;
    // The store's purchase record as JSON text, sent unchanged.
    std::string signedData;
    // The store product id (the "productId" inside signedData).
    std::string store_id;

    // The currency code of the store's details of store_id (SkuData::Find); empty when none.
    std::string price_currency_code() const;
    // The price in millionths from the same details; 0 when none.
    int64_t price_amount_micros() const;

    bool operator==(const PaymentData&) const = default;
};
