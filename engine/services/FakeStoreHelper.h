#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/ScriptedCalls.h"
#include "engine/services/ServiceCallbacks.h"
#include "engine/services/StoreHelper.h"

namespace engine::services {

// The scripted store of tests. Every call is recorded. `Start` answers on the next frame with
// its script (a failure: not usable; silence: never). Product queries answer `products` filtered
// by the ids asked for. A purchase completes with a receipt {"orderId": "test-ok.N", "productId"}
// signed "sig" unless scripted to fail
// (the text is the error code; empty: cancelled) or to stay silent. Purchases are also added by
// the test; consumption removes them and is recorded.
class FakeStoreHelper : public StoreHelper {
public:
    void Start(const std::string& receiver, const std::string& method, StartCallback done) override {
        const ScriptedReply reply = script.Take("Start", {receiver, method});
        if (reply.kind == ScriptedReply::Kind::Silence || !done) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        CallNextFrame([receiver, method, ok, done = std::move(done)] {
            done(receiver, method, ok, ok ? "SUCCESS" : "FAIL");
        });
    }
    void SetProductList(const std::vector<std::string>& storeIds) override {
        script.Record("SetProductList", storeIds);
        productList = storeIds;
    }
    void QueryInventory(ProductsCallback done) override {
        Answer("QueryInventory", productList, std::move(done));
    }
    void GetProductDetails(const std::vector<std::string>& storeIds, ProductsCallback done) override {
        Answer("GetProductDetails", storeIds, std::move(done));
    }
    std::vector<StorePurchase> PendingPurchases() const override { return pending_; }
    void Purchase(const std::string& storeId, const std::string& payload, PurchaseCallback done) override {
        const ScriptedReply reply = script.Take("Purchase", {storeId, payload});
        if (reply.kind == ScriptedReply::Kind::Silence) return;
        StorePurchaseResult result;
        if (reply.kind == ScriptedReply::Kind::Fail) {
            result.errorCode = reply.text.empty() ? kErrorCancelled : std::stoi(reply.text);
        } else {
            result.ok = true;
            const std::string order = "test-ok." + std::to_string(++orders_);
            result.purchase = {storeId, "{\"orderId\":\"" + order + "\",\"productId\":\"" + storeId + "\"}",
                               "sig"};
            pending_.push_back(result.purchase);
        }
        if (done) CallNextFrame([result = std::move(result), done = std::move(done)] { done(result); });
    }
    bool Consume(const std::string& storeId) override {
        const auto it = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const StorePurchase& p) { return p.storeId == storeId; });
        if (it == pending_.end()) return false;
        pending_.erase(it);
        consumed_.push_back(storeId);
        return true;
    }

    void AddPurchase(StorePurchase purchase) { pending_.push_back(std::move(purchase)); }
    const std::vector<std::string>& consumed() const { return consumed_; }

    ScriptedCalls script;
    std::vector<StoreProduct> products;
    std::vector<std::string> productList;

private:
    void Answer(const std::string& call, const std::vector<std::string>& ids, ProductsCallback done) {
        const ScriptedReply reply = script.Take(call, ids);
        if (reply.kind == ScriptedReply::Kind::Silence || !done) return;
        const bool ok = reply.kind == ScriptedReply::Kind::Answer;
        std::vector<StoreProduct> picked;
        if (ok)
            for (const StoreProduct& product : products)
                if (std::find(ids.begin(), ids.end(), product.storeId) != ids.end())
                    picked.push_back(product);
        CallNextFrame([ok, picked = std::move(picked), done = std::move(done)] { done(ok, picked); });
    }

    std::vector<StorePurchase> pending_;
    std::vector<std::string> consumed_;
    int orders_ = 0;
};

}  // namespace engine::services
