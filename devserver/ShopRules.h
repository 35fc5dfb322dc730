#pragma once

// Shop and payment: items bought for rubies or oranges, packages sold for rubies, store
// purchases settled by their receipts, and the price table.

#include <nlohmann/json.hpp>

#include "devserver/RuleContext.h"

namespace devserver::rules {

// The server's own price table.
const nlohmann::json& DefaultPrices();
// The price fields of a login or a price request.
void AddPrices(const Context& c, nlohmann::json& body);

Reply OnBuyItem(Context& c);
Reply OnPayment(Context& c);
Reply OnGetPrice(Context& c);

}  // namespace devserver::rules
