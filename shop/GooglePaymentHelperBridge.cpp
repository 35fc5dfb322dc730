/*
 * Forwards store operations to StoreHelper and turns each answer into one JSON message for the
 * sink. The sink must be set through Init before the other calls, or their answers are dropped.
 * Products are kept from the last successful UpdateInventory and served by GetAllSkuDetails, while
 * purchases are asked from the helper each time. The helper callbacks fetch the bridge through
 * instance() instead of holding a pointer, so an answer that arrives after ResetForTests meets a
 * new bridge without a sink.
 */
#include "shop/GooglePaymentHelperBridge.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

using engine::services::StoreHelper;

namespace {

std::unique_ptr<GooglePaymentHelperBridge>& Slot() {
    static std::unique_ptr<GooglePaymentHelperBridge> bridge;
    return bridge;
}

// The store's price number text in millionths ("0.99" -> 990000); 0 when it does not read.
int64_t Micros(const std::string& priceValue) {
    char* end = nullptr;
    const double value = std::strtod(priceValue.c_str(), &end);
    // Text that does not start with a number, such as "USD 0.99", gives 0, and so do infinity and
    // NaN, which have no integer to round to. Text after the number is ignored.
    if (end == priceValue.c_str() || !std::isfinite(value)) return 0;
    // Rounding matters because a decimal price is rarely exact in binary; cutting off the fraction
    // could lose a millionth.
    return static_cast<int64_t>(std::llround(value * 1000000.0));
}

}  // namespace

GooglePaymentHelperBridge& GooglePaymentHelperBridge::instance() {
    if (!Slot()) Slot() = std::make_unique<GooglePaymentHelperBridge>();
    return *Slot();
}

void GooglePaymentHelperBridge::ResetForTests() {
    Slot().reset();
}

// The data is itself JSON text placed in a string, so a receiver parses twice: first the message,
// then its "data". It is empty for an ok "init", "consume" or "updateInventory".
void GooglePaymentHelperBridge::Send(const char* req, bool ok, const std::string& data) const {
    if (!sink_) return;
    sink_(nlohmann::json{{"req", req}, {"code", ok ? "ok" : "err"}, {"data", data}}.dump());
}

void GooglePaymentHelperBridge::SendError(const char* req, int errorCode, const std::string& message) const {
    Send(req, false, nlohmann::json{{"errorCode", errorCode}, {"errorMessage", message}}.dump());
}

void GooglePaymentHelperBridge::Init(const std::string& objectName, const std::string& methodName,
                                     MessageSink sink) {
    // Stored before the start, so that the "init" answer finds its receiver.
    sink_ = std::move(sink);
    StoreHelper::Current().Start(
        objectName, methodName,
        [](const std::string&, const std::string&, bool ok, const std::string& message) {
            const GooglePaymentHelperBridge& self = instance();
            if (ok)
                self.Send("init", true, "");
            else
                self.SendError("init", 3, message);
        });
}

void GooglePaymentHelperBridge::SetSkuList(const std::vector<std::string>& storeIds) {
    StoreHelper::Current().SetProductList(storeIds);
}

void GooglePaymentHelperBridge::UpdateInventory() {
    StoreHelper::Current().QueryInventory(
        [](bool ok, const std::vector<engine::services::StoreProduct>& products) {
            GooglePaymentHelperBridge& self = instance();
            if (!ok) {
                // A failed refresh returns before the assignment, so the products of the last good
                // one remain available.
                self.SendError("updateInventory", 6, "the store did not list its products");
                return;
            }
            // The list is replaced before the message goes out, so a receiver that calls
            // GetAllSkuDetails in response gets the new products.
            self.products_ = products;
            self.Send("updateInventory", true, "");
        });
}

std::string GooglePaymentHelperBridge::GetAllSkuDetails() const {
    nlohmann::json list = nlohmann::json::array();
    // Each product is dumped to text before it is added, which makes the result an array of
    // strings and not of objects. It is "[]" before the first successful refresh.
    for (const engine::services::StoreProduct& product : products_)
        list.push_back(nlohmann::json{{"productId", product.storeId},
                                      {"price", product.price},
                                      {"price_currency_code", product.currencyCode},
                                      {"title", product.title},
                                      {"description", ""},
                                      {"price_amount_micros", Micros(product.priceValue)}}
                           .dump());
    return list.dump();
}

std::string GooglePaymentHelperBridge::GetAllPurchases() const {
    nlohmann::json list = nlohmann::json::array();
    for (const engine::services::StorePurchase& purchase : StoreHelper::Current().PendingPurchases())
        list.push_back({{"signature", purchase.signature}, {"purchaseJson", purchase.signedData}});
    // The replace handler swaps invalid UTF-8 for the replacement character, where the default
    // setting would throw.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void GooglePaymentHelperBridge::Purchase(const std::string& storeId, const std::string& payload) {
    StoreHelper::Current().Purchase(
        storeId, payload, [](const engine::services::StorePurchaseResult& result) {
            const GooglePaymentHelperBridge& self = instance();
            if (!result.ok) {
                // The helper's error code is passed on unchanged, while the message text is fixed.
                self.SendError("purchase", result.errorCode, "the store refused the purchase");
                return;
            }
            // The purchase is dumped with replacement here, so Send receives valid UTF-8 and its
            // own strict dump does not throw on it.
            self.Send("purchase", true,
                      nlohmann::json{{"signature", result.purchase.signature},
                                     {"purchaseJson", result.purchase.signedData}}
                          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        });
}

// The outcome message carries no product id, so a receiver cannot tell from it which of several
// requests was answered.
void GooglePaymentHelperBridge::Consume(const std::string& storeId) {
    StoreHelper::Current().RequestConsume(storeId, [](bool ok, int errorCode) {
        const GooglePaymentHelperBridge& self = instance();
        if (ok)
            self.Send("consume", true, "");
        else
            self.SendError("consume", errorCode, "the store did not consume the purchase");
    });
}
