#include "shop/AppsFlyerManager.h"

#include <cstdio>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/Object.h"
#include "engine/services/Attribution.h"

void AppsFlyerManager::Awake() {
    cSingletonObject<AppsFlyerManager>::Awake();
    if (PeekInstance() != this) return;
    engine::io::Settings& settings = engine::io::Settings::Global();
    settings.MarkSecret("attributionDevKey");
    engine::services::Attribution& service = engine::services::Attribution::Current();
    service.Start(settings.GetString("attributionDevKey"), settings.GetString("attributionAppId"));
    engine::Ref<AppsFlyerManager> self(this);
    service.RequestConversionData([self](bool ok, const std::string& dataOrError) {
        if (!self) return;
        if (!ok) {
            engine::Log::Warning("attribution: no conversion data (", dataOrError, ")");
            return;
        }
        self->_init = true;
        self->_success = true;
    });
}

std::string AppsFlyerManager::GetAppsflyerId() const {
    return _success ? engine::services::Attribution::Current().GetDeviceId() : std::string();
}

void AppsFlyerManager::SetUninstallToken(const std::string& token) {
    if (_success) engine::services::Attribution::Current().SetUninstallToken(token);
}

std::string AppsFlyerManager::GetFID() const {
    const PlayerData* player = LocalData::playerData.get();
    if (player && !player->userId().empty()) return player->userId();
    return engine::io::PreferenceStore::GetString("UserID");
}

void AppsFlyerManager::TrekkingPurchase(double price, const std::string& productId,
                                        const std::string& currencyCode) {
    if (!_success || (price > 110000.0 && currencyCode.empty())) return;
    char revenue[48];
    std::snprintf(revenue, sizeof revenue, "%g", price);
    engine::services::Attribution::Current().TrackEvent("af_purchase", {{"FID", GetFID()},
                                                                        {"af_revenue", revenue},
                                                                        {"af_content_type", "category_a"},
                                                                        {"af_content_id", productId},
                                                                        {"af_currency", currencyCode}});
}
