/*
 * Prices a ruby pack from the store's product entry, looked up by p_code at each call, and falls
 * back to the server's record when there is none.
 */
#include "shop/RubyPrice.h"

#include "shop/SkuData.h"

std::string RubyPrice::displayPrice() const {
    if (const SkuData* sku = SkuData::Find(p_code)) return sku->displayPrice();
    // A raw price of "4.99" is shown as "$4.99".
    return "$" + _price;
}

std::string RubyPrice::price_currency_code() const {
    if (const SkuData* sku = SkuData::Find(p_code)) return sku->price_currency_code;
    return "krw";
}

RubyPrice RubyPrice::FromServer(const P_Ruby_Price& record) {
    RubyPrice pack;
    pack._price = record.price;
    pack.amount = record.amount;
    pack.add_info = record.add_info;
    pack.icon_type = record.icon_type;
    pack.p_code = record.p_code;
    pack.ribbon_color = record.ribbon_color;
    pack.ribbon_text = record.ribbon_text;
    return pack;
}
