#pragma once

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

// The platform's in-app store, as far as the game's server protocol needs it: the purchases still
// pending and their consumption. One instance is current: the desktop stand-in unless a test
// installs a double.
class StoreHelper {
public:
    virtual ~StoreHelper() = default;

    // Completed purchases not yet consumed, in the order the store made them.
    virtual std::vector<StorePurchase> PendingPurchases() const = 0;
    // Consumes a pending purchase; false when no purchase of that id is pending.
    virtual bool Consume(const std::string& storeId) = 0;

    static StoreHelper& Current();
    // Installs a store (tests); null restores the desktop stand-in.
    static void SetCurrent(std::unique_ptr<StoreHelper> store);
};

// The desktop has no store: nothing is ever bought, so nothing is pending and nothing is consumed.
class DesktopStoreHelper : public StoreHelper {
public:
    std::vector<StorePurchase> PendingPurchases() const override { return {}; }
    bool Consume(const std::string& storeId) override;
};

}  // namespace engine::services
