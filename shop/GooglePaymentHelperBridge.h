#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/services/StoreHelper.h"

// The thin bridge to the platform store helper (the app shell's StoreHelper): one call per
// helper operation, and the helper's answers turned into its result messages, JSON texts
// {"req": "init"|"purchase"|"consume"|"updateInventory", "code": "ok"|"err", "data": JSON text}
// handed to the receiver named at Init (AppManager.GooglePaymentResultCallBack) on a later
// frame. An "err" carries {"errorCode", "errorMessage"}; an ok "purchase" {"signature",
// "purchaseJson"}. A plain single instance, created on first use; main thread only.
class GooglePaymentHelperBridge {
public:
    using MessageSink = std::function<void(const std::string& message)>;

    static GooglePaymentHelperBridge& instance();
    // Forgets the receiver and the products (tests).
    static void ResetForTests();

    // Starts the helper; its "init" answer goes to `sink`, the receiver `objectName`.`methodName`.
    // What the helper's start raises reaches the caller.
    void Init(const std::string& objectName, const std::string& methodName, MessageSink sink);
    void SetDebugMode(bool) {}
    void SetSkuList(const std::vector<std::string>& storeIds);
    void SetSubsSkuList(const std::vector<std::string>&) {}
    // Asks the store for the products of the list; an "updateInventory" message follows.
    void UpdateInventory();
    // A JSON array of texts, each a product's details {"productId", "price", "price_currency_code",
    // "title", "description", "price_amount_micros"} from the last inventory refresh.
    std::string GetAllSkuDetails() const;
    // A JSON array of the owned purchases {"signature", "purchaseJson"}, oldest first.
    std::string GetAllPurchases() const;
    void Purchase(const std::string& storeId, const std::string& payload);
    void Consume(const std::string& storeId);
    void Subscribe(const std::string&, const std::string&) {}

private:
    void Send(const char* req, bool ok, const std::string& data) const;
    void SendError(const char* req, int errorCode, const std::string& message) const;

    MessageSink sink_;
    std::vector<engine::services::StoreProduct> products_;
};
