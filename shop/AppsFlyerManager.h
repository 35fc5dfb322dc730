#pragma once

#include <string>

#include "core/cSingletonObject.h"

// The install-attribution manager, as far as the app service object needs it so far: it starts
// the attribution service when it is created (developer key and app id from the settings
// "attributionDevKey" and "attributionAppId") and asks for the conversion data; it counts as
// initialised once that data arrived (not on an error). The events come with the analytics
// subsystem.
class AppsFlyerManager : public cSingletonObject<AppsFlyerManager> {
public:
    void Awake() override;

    bool GetInit() const { return _init; }
    bool GetSuccess() const { return _success; }
    // The service's device id once it is ready; empty before.
    std::string GetAppsflyerId() const;
    // The push token, for uninstall tracking.
    void SetUninstallToken(const std::string& token);
    // The player's user id, else the preference "UserID".
    std::string GetFID() const;
    // "af_purchase" after a confirmed store purchase: "FID", "af_revenue", "af_content_type"
    // "category_a", "af_content_id", "af_currency"; not sent for a price above 110000 without a
    // currency code. Nothing is sent before the conversion data arrived.
    void TrekkingPurchase(double price, const std::string& productId, const std::string& currencyCode);

private:
    bool _init = false;
    bool _success = false;
};
