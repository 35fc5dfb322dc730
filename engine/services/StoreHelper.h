#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::services {

// One purchase the store has completed and not yet consumed: the store keeps it until the game
// consumes it, so a purchase whose grant was never confirmed is offered again at the next start.
struct StorePurchase {
    // Store product id.
    std::string storeId;
    // The store's signed purchase record (JSON text) and its signature, passed on unchanged.
    std::string signedData;
    std::string signature;
};

// One product the store sells, as the store describes it.
struct StoreProduct {
    std::string storeId;
    std::string title;
    // The display price ("$0.99"), the price as a number text ("0.99") and its ISO currency.
    std::string price;
    std::string priceValue;
    std::string currencyCode;
};

// How a purchase ended: the completed purchase, or the store's error code (1 = cancelled by the
// player, anything else a failure).
struct StorePurchaseResult {
    bool ok = false;
    StorePurchase purchase;
    int errorCode = 0;
};

// The platform's in-app store: its start (whose result message goes to a named receiver), the
// product list, the inventory and product details, the purchases it still holds, purchases and
// their consumption. One instance is current: the desktop stand-in unless a test installs a
// double. Main thread only; every callback comes on a later frame.
class StoreHelper {
public:
    // The start's result: whether the store is usable, and the message for the receiver.
    using StartCallback = std::function<void(const std::string& receiver, const std::string& method, bool ok,
                                             const std::string& message)>;
    using ProductsCallback = std::function<void(bool ok, const std::vector<StoreProduct>& products)>;
    using PurchaseCallback = std::function<void(const StorePurchaseResult& result)>;
    // A consumption's answer: done, or the store's error code.
    using ConsumeCallback = std::function<void(bool ok, int errorCode)>;

    static constexpr int kErrorCancelled = 1;
    static constexpr int kErrorUnavailable = 3;
    static constexpr int kErrorUnknownProduct = 4;
    static constexpr int kErrorNotOwned = 8;

    virtual ~StoreHelper() = default;

    // Starts the store; the result message is addressed to `receiver`.`method`.
    virtual void Start(const std::string& receiver, const std::string& method, StartCallback done) = 0;
    // The store ids the game sells.
    virtual void SetProductList(const std::vector<std::string>& storeIds) = 0;
    // The products of the product list that the store has.
    virtual void QueryInventory(ProductsCallback done) = 0;
    virtual void GetProductDetails(const std::vector<std::string>& storeIds, ProductsCallback done) = 0;
    // Completed purchases not yet consumed, in the order the store made them.
    virtual std::vector<StorePurchase> PendingPurchases() const = 0;
    virtual void Purchase(const std::string& storeId, const std::string& payload, PurchaseCallback done) = 0;
    // Consumes a pending purchase; false when no purchase of that id is pending.
    virtual bool Consume(const std::string& storeId) = 0;
    // Consumes a pending purchase and answers on a later frame: this store consumes at once
    // (Consume) and answers kErrorNotOwned when no purchase of that id was pending.
    virtual void RequestConsume(const std::string& storeId, ConsumeCallback done);

    static StoreHelper& Current();
    // Installs a store (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<StoreHelper> store);
};

}  // namespace engine::services
