#include "devserver/ShopRules.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "devserver/EventRules.h"
#include "devserver/StoreCatalogue.h"
#include "engine/io/Log.h"

namespace devserver::rules {

using nlohmann::json;

namespace {

// The price category of the continue offer.
constexpr const char* kContinueCategory = "CONTINUE";

// A package sold for rubies: its own price from the configuration, once per player, while on sale
// and in its period; buy_flag 2 otherwise (also for a store package or too few rubies).
Reply BuyRubyPackage(Context& c, const std::string& product, const json& package) {
    int flag = 2;
    const int price = std::atoi(package.value("price", "0").c_str());
    const bool onSale = package.value("available", "") == "1" && package.value("price_type", "") == "RUBY" &&
                        InPeriod(package.value("period", ""), c.now);
    if (onSale && price >= 0 && c.user.freeRuby + c.user.ruby >= price) {
        const int fromFree = std::min(price, c.user.freeRuby);
        c.user.freeRuby -= fromFree;
        c.user.ruby -= price - fromFree;
        if (const auto rewards = package.find("rewards"); rewards != package.end() && rewards->is_object())
            for (const auto& [item, amount] : rewards->items())
                if (amount.is_number_integer()) Grant(c, item, amount.get<int>());
        c.storage.AddOrder({"RUBY:" + c.user.userId + ":" + product, c.user.userId, product, "", c.now});
        flag = 1;
    }
    json body = {
        {"buy_flag", flag},
        {"options", json::object()},
        {"pkg_price_data", PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId))}};
    AddWallet(c, body);
    return {"ToC_BUY_ITEM", body};
}

// Grants a store product from the server's own catalogue (never the client's price); false when
// it cannot be sold to this player now (a package bought before, sold out or out of its period).
// A bought piggy bank: its rubies (paid rubies) and, when full, its "ADD_REWARD" ("CODE:n");
// only while its period runs, not bought yet and filled to its "BUY_STACK_COIN". It is empty
// afterwards.
bool GrantPiggyBank(Context& c) {
    const std::optional<int> maximum = RunningPiggyMaximum(c);
    if (!maximum) return false;
    const json settings = PiggyBankSettings(c.config.config);
    const int coin = c.storage.PiggyCoin(c.user.userId);
    const int buy = std::atoi(settings.value("BUY_STACK_COIN", json("0")).is_string()
                                  ? settings["BUY_STACK_COIN"].get<std::string>().c_str()
                                  : "0");
    if (coin <= 0 || coin < buy) return false;
    c.user.ruby += coin;
    const json extra = settings.value("ADD_REWARD", json(""));
    const std::string reward = extra.is_string() ? extra.get<std::string>() : std::string();
    if (const size_t colon = reward.find(':'); coin >= *maximum && colon != std::string::npos && colon > 0) {
        const int amount = std::atoi(reward.c_str() + colon + 1);
        if (amount > 0) Grant(c, reward.substr(0, colon), amount);
    }
    c.storage.SetPiggyCoin(c.user.userId, 0);
    return true;
}

bool GrantStoreProduct(Context& c, const std::string& product) {
    if (product == "PIGGY_BANK") return GrantPiggyBank(c);
    const json& packs = RubyPacks();
    if (const auto pack = packs.find(product); pack != packs.end()) {
        c.user.ruby += pack->value("amount", 0);
        return true;
    }
    const json packages = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
    const auto package = packages.find(product);
    if (package == packages.end() || !package->is_object()) return false;
    if (package->value("available", "") != "1" || !InPeriod(package->value("period", ""), c.now))
        return false;
    if (const auto rewards = package->find("rewards"); rewards != package->end() && rewards->is_object())
        for (const auto& [item, amount] : rewards->items())
            if (amount.is_number_integer()) Grant(c, item, amount.get<int>());
    return true;
}

}  // namespace

// The server's own price table.
const json& DefaultPrices() {
    static const json prices = json::parse(R"({
      "LIFE": {"LIFE_01_FULL": [{"price": 9, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "RUBY"}]},
      "BOOSTER": {
        "B_01_HAMMER": [{"price": 10, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_02_H_FIREWORK": [{"price": 12, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_03_V_FIREWORK": [{"price": 12, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_04_P_BRUSH": [{"price": 15, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "B_05_SHUFFLE": [{"price": 8, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}]
      },
      "CONTINUE": {"C_01_MOVE5": [{"price": 9, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "RUBY"}]},
      "START": {
        "S_01_LADYBUG": [{"price": 8, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "S_02_RANDOM_FORK": [{"price": 8, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "S_03_LIGHTNINGBALL": [{"price": 10, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}],
        "S_04_SQUEEZER": [{"price": 10, "original_price": 0, "amount": 3, "original_amount": 3, "price_type": "RUBY"}]
      },
      "DECO": {
        "d101": [{"price": 50, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "ORANGE"}],
        "d205": [{"price": 120, "original_price": 0, "amount": 1, "original_amount": 1, "price_type": "ORANGE"}]
      }
    })");
    return prices;
}
void AddPrices(const Context& c, json& body) {
    body["price_data"] = c.prices;
    body["ruby_price_data"] = RubyPacks();
    body["pkg_price_data"] = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
    body["price_time"] = Fixture(c, "price_time", json::object());
}

Reply OnBuyItem(Context& c) {
    const std::string product = Text(c.packet, "product_code");
    if (Text(c.packet, "price_type") == "RUBY") {
        const json packages = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
        if (const auto package = packages.find(product); package != packages.end() && package->is_object())
            return BuyRubyPackage(c, product, *package);
    }
    const int amount = static_cast<int>(std::max<std::int64_t>(1, Number(c.packet, "amount")));
    const json* step = nullptr;
    std::string stepCategory;
    for (const auto& [category, products] : c.prices.items()) {
        const auto found = products.find(product);
        if (found == products.end()) continue;
        for (const auto& candidate : *found) {
            if (candidate.value("amount", 0) != amount) continue;
            step = &candidate;
            stepCategory = category;
        }
    }
    int flag = 2;
    if (step) {
        const int price = step->value("price", 0);
        const std::string currency = step->value("price_type", "RUBY");
        RefillLives(c.user, c.now);
        if ((currency == "ORANGE" || currency == "RUBY") && Spend(c.user, currency == "ORANGE", price))
            flag = 1;
        // A continue is the moves the client adds: it is charged, and nothing is added.
        if (flag == 1 && stepCategory != kContinueCategory) Grant(c, product, amount);
    }
    json body = {{"buy_flag", flag}, {"options", json::object()}};
    AddWallet(c, body);
    return {"ToC_BUY_ITEM", body};
}

Reply OnPayment(Context& c) {
    if (c.config.storePublicKey.empty()) return Error(c, code::kRequestErr, "no store key");
    const std::string product = Text(c.packet, "product_code");
    const std::string storeId = StoreIdOf(c.config.config, product);
    if (storeId.empty()) return Error(c, code::kProductCodeError, "unknown product");
    const Receipt receipt =
        CheckReceipt(c.config.storePublicKey, Text(c.packet, "signed_data"), Text(c.packet, "signature"));
    std::string result = "FAIL";
    std::string paymentId;
    json options = json::object();
    // A receipt is granted to its buyer only: another player's copy of it is refused and leaves the
    // order for its buyer.
    if (receipt.valid && receipt.productId == storeId && receipt.buyer == c.user.userId) {
        if (const std::optional<OrderRow> order = c.storage.FindOrder(receipt.orderId)) {
            // The same order again (a lost reply, a restart): settled before, nothing granted;
            // the reply says so, so the client shows and counts nothing a second time.
            if (order->userId == c.user.userId && order->productCode == product) {
                result = "SUCCESS";
                paymentId = order->paymentId;
                options["settled"] = "before";
            }
        } else if (GrantStoreProduct(c, product)) {
            paymentId = "p" + RandomHex(6);
            c.storage.AddOrder({receipt.orderId, c.user.userId, product, paymentId, c.now});
            result = "SUCCESS";
        }
    }
    engine::Log::Info("devserver: payment of ", product, " -> ", result);
    json body = {
        {"options", options}, {"payment_id", paymentId}, {"product_code", product}, {"result", result}};
    if (product != "PIGGY_BANK" && !RubyPacks().contains(product))
        body["pkg_price_data"] = PlayerPackages(c.config.config, c.storage.OrderedProducts(c.user.userId));
    AddWallet(c, body);
    return {"ToC_PAYMENT", body};
}

Reply OnGetPrice(Context& c) {
    json body = {{"options", json::object()}};
    AddPrices(c, body);
    AddWallet(c, body);
    return {"ToC_GET_PRICE", body};
}

}  // namespace devserver::rules
