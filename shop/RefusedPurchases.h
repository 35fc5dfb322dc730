#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/KeptFile.h"
#include "shop/PaymentData.h"

// The paid purchases the game server refused for good (a "FAIL" verdict or a definitive payment
// error): kept aside with their order ids in "refused_purchases.json" of the data folder, a kept
// file readable by the player only (it holds the receipts), so the order can still be claimed from
// the store, and so a refused purchase the store still holds is never sent again.
// The store's order id of a purchase (the "orderId" inside its signed data); empty when none.
std::string OrderIdOf(const PaymentData& payment);

// The orders whose reward this device has shown (and reported to the attribution service): a
// purchase settled before is shown once per order, never again after a lost consumption. The
// newest kShownOrdersKept ids, in the preference "PurchaseRewardsShown".
class ShownPurchaseRewards {
public:
    static constexpr std::size_t kShownOrdersKept = 64;
    static bool Contains(const std::string& orderId);
    static void Add(const std::string& orderId);
};

class RefusedPurchases {
public:
    struct Entry {
        std::string orderId;
        std::string storeId;
        std::string productCode;
        // "FAIL" or the error code of the refusal.
        std::string reason;
        std::string signedData;
        std::string signature;
    };

    static std::filesystem::path FilePath();
    static engine::io::KeptFile File();

    // The entries kept; a damaged file reads from its last good copy, else none.
    static std::vector<Entry> Read();
    static bool Contains(const std::string& orderId);
    // Keeps a refused purchase; false when its order id was kept before, so the player is told
    // once. One without an order id is not kept and counts as new; a failed write is logged and
    // counts as new.
    static bool Add(const PaymentData& payment, const std::string& reason);
};
