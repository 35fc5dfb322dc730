#pragma once

#include <functional>
#include <string>

#include "core/cSingletonObject.h"

// The bridge of another store platform, kept as a stub: a persistent object "AppstoreBridge"
// holding the store-promoted product id, which nothing on this platform reads.
class AppstoreBridge : public cSingletonObject<AppstoreBridge> {
public:
    // Sets the promoted product id to the setting "store.promotedProductId".
    void SetPromotingInAppPurchases();
    const std::string& promotingId() const { return _promotingid; }

    // Nothing sets or calls it.
    std::function<void(const std::string&)> onPaymentCallback;

private:
    std::string _promotingid;
};
