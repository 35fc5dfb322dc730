/*
 * Both getters look up the store details by store_id on each call, so nothing is cached in the
 * purchase.
 */
#include "shop/PaymentData.h"

#include "shop/SkuData.h"

std::string PaymentData::price_currency_code() const {
    const SkuData* sku = SkuData::Find(store_id);
    return sku ? sku->price_currency_code : std::string();
}

int64_t PaymentData::price_amount_micros() const {
    const SkuData* sku = SkuData::Find(store_id);
    return sku ? sku->price_amount_micros : 0;
}
