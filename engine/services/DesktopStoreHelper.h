#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/KeptFile.h"
#include "engine/services/StoreHelper.h"

namespace engine::services {

// The desktop stand-in: a test store selling the catalogue of the setting "storeCatalogue"
// ([{"id", "title", "price", "currency"}], price a number). The setting "storeStart" makes its
// start "ok" (the default), "fail" or "silent" (never answers). A purchase of a catalogue product
// completes with a "test-ok" receipt, which only the development server accepts, and is held in
// "purchases.json" in the persistent data folder until it is consumed; any other id fails with
// kErrorUnknownProduct, and nothing can be bought before a successful start.
class DesktopStoreHelper : public StoreHelper {
public:
    void Start(const std::string& receiver, const std::string& method, StartCallback done) override;
    void SetProductList(const std::vector<std::string>& storeIds) override { productList_ = storeIds; }
    void QueryInventory(ProductsCallback done) override;
    void GetProductDetails(const std::vector<std::string>& storeIds, ProductsCallback done) override;
    std::vector<StorePurchase> PendingPurchases() const override;
    void Purchase(const std::string& storeId, const std::string& payload, PurchaseCallback done) override;
    bool Consume(const std::string& storeId) override;

    static std::filesystem::path FilePath();
    // The file under the kept-file rule: a damaged one is kept aside and its last good copy
    // read, so a paid purchase is not lost.
    static io::KeptFile File();
    // The settings' catalogue.
    static std::vector<StoreProduct> Catalogue();

private:
    static bool WritePurchases(const std::vector<StorePurchase>& purchases);
    bool started_ = false;
    std::vector<std::string> productList_;
    int orders_ = 0;
};

}  // namespace engine::services
