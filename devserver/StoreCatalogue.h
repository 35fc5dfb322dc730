#pragma once

// What the development server sells through the store and how it checks a store receipt: the
// ruby packs (its own table), the packages and the piggy bank (from the configuration file),
// and the test store's signed purchase records.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

// The ruby packs keyed "RUBY01", "RUBY02", ... in the reply form of `ruby_price_data`, each with
// the test store's product id (`p_code`), its badge (`icon_type`) and ribbon tags.
const nlohmann::json& RubyPacks();

// The configuration's packages (`pkg_price_data`: key to package), as one player sees them: a
// store package the player has bought is "available" "0".
nlohmann::json PlayerPackages(const nlohmann::json& config, const std::vector<std::string>& bought);

// The store product id that pays for a server product code: a ruby pack's `p_code`, a package's
// `pcode` (store packages only), or the piggy bank's "P_CODE"; empty when the code names none.
std::string StoreIdOf(const nlohmann::json& config, const std::string& productCode);

// The settings (`add_info`) of the configuration's "PIGGY_BANK" event; empty when it has none.
nlohmann::json PiggyBankSettings(const nlohmann::json& config);

// Whether a package's "PREIOD"-style period ("Y-M-D h:m:s~Y-M-D h:m:s", UTC) holds `now`; an empty
// period always holds, a malformed one never.
bool InPeriod(const std::string& period, std::int64_t now);

// A store receipt after its check: valid when the signature is the test store's (Base64 of an RSA
// SHA-256 signature of the signed data, checked with the store's public key) and the data is a
// purchase record with an order id, a product and its buyer ("developerPayload" "USERID:" + id).
struct Receipt {
    bool valid = false;
    std::string orderId;
    std::string productId;
    std::string buyer;
};
Receipt CheckReceipt(const std::string& publicKeyPem, const std::string& signedData,
                     const std::string& signature);

}  // namespace devserver
