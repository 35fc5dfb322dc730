/*
 * Copies one setting into the bridge; a later change needs another call.
 */
#include "shop/AppstoreBridge.h"

#include "engine/io/Settings.h"

void AppstoreBridge::SetPromotingInAppPurchases() {
    _promotingid = engine::io::Settings::Global().GetString("store.promotedProductId");
}
