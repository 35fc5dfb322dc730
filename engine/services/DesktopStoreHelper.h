#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/KeptFile.h"
#include "engine/services/StoreHelper.h"

namespace engine::services {

// The desktop stand-in: a test store selling the catalogue of the setting "storeCatalogue"
// ([{"id", "title", "price", "currency"}], price a number). The setting "storeStart" makes its
// start "ok" (the default), "fail" or "silent" (never answers). A purchase of a catalogue product
// completes with a test receipt: the purchase record {"orderId" ("test-ok." + the millisecond +
// "." + 128 random bits in hex, unique across devices), "productId", "purchaseTime" (ms),
// "developerPayload"} as JSON text, signed as a platform store signs (Base64 of RSA SHA-256) with
// the test store's private key: the file the setting "storeTest.signingKey" names, else the
// development set-up's (scripts/make-cert's store-test.key). The key stands for the platform's and
// is never one of the game's files; the development server checks with the public key only.
// Without a key it can read, nothing is sold (kErrorUnavailable). It is held in "purchases.json" in the
// persistent data folder, the durable record, until it is consumed; any other id fails with
// kErrorUnknownProduct, and nothing can be bought before a successful start. The setting "storeTest.purchase"
// ("ok" by default, or a store error code) fails every purchase with that code; "storeTest.consume" answers
// consumptions "ok" (the default), "err" (kErrorNotOwned, the purchase kept) or "never" (no
// answer, the purchase kept).
class DesktopStoreHelper : public StoreHelper {
public:
    void Start(const std::string& receiver, const std::string& method, StartCallback done) override;
    void SetProductList(const std::vector<std::string>& storeIds) override { productList_ = storeIds; }
    void QueryInventory(ProductsCallback done) override;
    void GetProductDetails(const std::vector<std::string>& storeIds, ProductsCallback done) override;
    std::vector<StorePurchase> PendingPurchases() const override;
    void Purchase(const std::string& storeId, const std::string& payload, PurchaseCallback done) override;
    bool Consume(const std::string& storeId) override;
    void RequestConsume(const std::string& storeId, ConsumeCallback done) override;

    // The test receipt's signature (Base64) of a purchase record under a PEM private key; none
    // when the key does not read.
    static std::optional<std::string> SignReceipt(const std::string& privateKeyPem,
                                                  const std::string& signedData);
    // The private key file the test store signs with.
    static std::filesystem::path SigningKeyPath();

    // A new order id for a purchase made at `millisecond` (Unix time).
    static std::string NewOrderId(std::int64_t millisecond);
    // The signed receipt of a new purchase of `storeId` made at `millisecond` (a new order id);
    // none without a signing key.
    static std::optional<StorePurchase> MakeReceipt(const std::string& storeId, const std::string& payload,
                                                    std::int64_t millisecond);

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
};

}  // namespace engine::services
