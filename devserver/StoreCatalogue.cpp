/*
 * Finds products in the configuration JSON and a built-in table of ruby packs, maps a product code
 * to its store id, and checks signed purchase records. The lookups share two small helpers that
 * turn a missing or wrongly typed JSON value into an empty one, so an incomplete configuration
 * gives empty answers instead of exceptions. The functions change no shared state and can be
 * called in any order.
 */
#include "devserver/StoreCatalogue.h"

#include <cstdio>
#include <ctime>

#include "engine/codec/Base64.h"
#include "engine/codec/Signature.h"

namespace devserver {

using nlohmann::json;

namespace {

std::string TextOf(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The result refers into `config`, so it must not outlive it. The fallback object is static so
// that its reference also stays valid after the return.
const json& Section(const json& config, const char* key) {
    static const json none = json::object();
    if (!config.is_object()) return none;
    const auto it = config.find(key);
    return it != config.end() && it->is_object() ? *it : none;
}

// Uses timegm, so the server's own time zone has no effect. Fields out of range are carried over:
// month 13 becomes January of the next year.
std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(timegm(&tm));
}

}  // namespace

// Takes either a bare array of events or an object holding one under "events". The first matching
// event decides, even when its `add_info` is missing.
json PiggyBankSettings(const json& config) {
    const json* events = config.is_array() ? &config : nullptr;
    if (config.is_object() && config.contains("events")) events = &config["events"];
    if (!events || !events->is_array()) return json::object();
    for (const json& event : *events)
        if (TextOf(event, "event_code") == "PIGGY_BANK") {
            const auto it = event.find("add_info");
            return it != event.end() && it->is_object() ? *it : json::object();
        }
    return json::object();
}

const json& RubyPacks() {
    // Inside the raw string `\\n` is a JSON-escaped backslash and an "n", so the ribbon text holds
    // those two characters, not a line break.
    static const json packs = json::parse(R"({
      "RUBY01": {"p_code": "ruby_pack_01", "price": "0.99", "amount": 10, "original_amount": 10, "icon_type": "NONE", "ribbon_color": "None", "ribbon_text": "", "add_info": {}},
      "RUBY02": {"p_code": "ruby_pack_02", "price": "4.99", "amount": 55, "original_amount": 50, "icon_type": "NEW", "ribbon_color": "PINK", "ribbon_text": "+10%", "add_info": {}},
      "RUBY03": {"p_code": "ruby_pack_03", "price": "9.99", "amount": 120, "original_amount": 100, "icon_type": "HOT", "ribbon_color": "GREEN", "ribbon_text": "+20%", "add_info": {}},
      "RUBY04": {"p_code": "ruby_pack_04", "price": "19.99", "amount": 260, "original_amount": 200, "icon_type": "EVENT", "ribbon_color": "ORANGE", "ribbon_text": "BONUS\\n+30%", "add_info": {}}
    })");
    return packs;
}

json PlayerPackages(const json& config, const std::vector<std::string>& bought) {
    json packages = Section(config, "pkg_price_data");
    for (const std::string& code : bought) {
        // The section was copied, so the shared configuration stays unchanged for other players.
        // Bought codes that are not packages, such as "RUBY01", are passed over.
        const auto it = packages.find(code);
        if (it != packages.end() && it->is_object()) (*it)["available"] = "0";
    }
    return packages;
}

std::string StoreIdOf(const json& config, const std::string& productCode) {
    if (productCode.empty()) return {};
    if (productCode == "PIGGY_BANK") return TextOf(PiggyBankSettings(config), "P_CODE");
    const json& packs = RubyPacks();
    // Ruby packs come before packages, so a package with a pack's key would not be reached.
    // "RUBY02" gives "ruby_pack_02".
    if (const auto it = packs.find(productCode); it != packs.end()) return TextOf(*it, "p_code");
    const json& packages = Section(config, "pkg_price_data");
    if (const auto it = packages.find(productCode);
        it != packages.end() && TextOf(*it, "price_type") == "PAYMENT")
        return TextOf(*it, "pcode");
    return {};
}

bool InPeriod(const std::string& period, std::int64_t now) {
    if (period.empty()) return true;
    int v[12];
    if (std::sscanf(period.c_str(), "%d-%d-%d %d:%d:%d~%d-%d-%d %d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]) != 12)
        return false;
    // The start is included and the end is not, so back-to-back periods never both hold.
    return UtcSeconds(v[0], v[1], v[2], v[3], v[4], v[5]) <= now &&
           now < UtcSeconds(v[6], v[7], v[8], v[9], v[10], v[11]);
}

Receipt CheckReceipt(const std::string& publicKeyPem, const std::string& signedData,
                     const std::string& signature) {
    Receipt receipt;
    const auto decoded = engine::codec::Base64Decode(signature);
    // The signature covers the exact text received, so it is checked before any of that text is
    // parsed.
    if (!decoded || !engine::codec::VerifySha256Rsa(publicKeyPem, signedData, decoded.data)) return receipt;
    // Malformed JSON does not throw here; it gives a non-object, from which each field reads as
    // empty.
    const json record = json::parse(signedData, nullptr, false);
    receipt.orderId = TextOf(record, "orderId");
    receipt.productId = TextOf(record, "productId");
    // The buyer, as the game names it in the purchase's payload.
    constexpr std::string_view kBuyerPrefix = "USERID:";
    const std::string payload = TextOf(record, "developerPayload");
    if (payload.starts_with(kBuyerPrefix)) receipt.buyer = payload.substr(kBuyerPrefix.size());
    // The fields may be filled while `valid` is false, so callers must test `valid` first.
    receipt.valid = !receipt.orderId.empty() && !receipt.productId.empty() && !receipt.buyer.empty();
    return receipt;
}

}  // namespace devserver
