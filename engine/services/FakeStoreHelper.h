#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/StoreHelper.h"

namespace engine::services {

// The scripted store of tests: purchases are added by the test; consumption removes them and is
// recorded.
class FakeStoreHelper : public StoreHelper {
public:
    std::vector<StorePurchase> PendingPurchases() const override { return pending_; }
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

private:
    std::vector<StorePurchase> pending_;
    std::vector<std::string> consumed_;
};

}  // namespace engine::services
