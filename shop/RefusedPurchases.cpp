/*
 * Keeps two local records of store orders, both keyed by the order id found in a payment's signed
 * JSON. One is a short list of orders whose reward was shown, held in a preference; the other is a
 * file of refused purchases with their receipts. Both are read anew on each call and written back
 * whole, so no copy in memory can fall behind.
 */
#include "shop/RefusedPurchases.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"

namespace {

// An absent key and a value that is not text both give an empty string, so optional fields cannot
// fail a read.
std::string RefusedText(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The file's shape: an array of objects, each with a text order id; anything else is damaged.
bool ReadRefusedEntries(std::string_view bytes, std::vector<RefusedPurchases::Entry>& into) {
    // With exceptions switched off, malformed text yields a discarded value, which fails the array
    // test below.
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_array()) return false;
    // Entries gather in a local list first, so a bad item halfway through leaves the caller's list
    // untouched.
    std::vector<RefusedPurchases::Entry> entries;
    for (const nlohmann::json& item : doc) {
        if (!item.is_object() || !item.contains("orderId") || !item["orderId"].is_string()) return false;
        entries.push_back({RefusedText(item, "orderId"), RefusedText(item, "storeId"),
                           RefusedText(item, "productCode"), RefusedText(item, "reason"),
                           RefusedText(item, "signedData"), RefusedText(item, "signature")});
    }
    into = std::move(entries);
    return true;
}

}  // namespace

// Signed data that is not a JSON object gives an empty id, just as a missing "orderId" does.
std::string OrderIdOf(const PaymentData& payment) {
    const nlohmann::json record = nlohmann::json::parse(payment.signedData, nullptr, false);
    return record.is_object() ? RefusedText(record, "orderId") : std::string();
}

namespace {

constexpr const char* kShownRewardsPref = "PurchaseRewardsShown";

// Ids come back oldest first. An unreadable preference counts as an empty list, and items that are
// not text are skipped.
std::vector<std::string> ShownOrders() {
    std::vector<std::string> orders;
    const nlohmann::json list = nlohmann::json::parse(
        engine::io::PreferenceStore::GetString(kShownRewardsPref, "[]"), nullptr, false);
    if (!list.is_array()) return orders;
    for (const nlohmann::json& id : list)
        if (id.is_string()) orders.push_back(id.get<std::string>());
    return orders;
}

}  // namespace

bool ShownPurchaseRewards::Contains(const std::string& orderId) {
    if (orderId.empty()) return false;
    const std::vector<std::string> orders = ShownOrders();
    return std::find(orders.begin(), orders.end(), orderId) != orders.end();
}

void ShownPurchaseRewards::Add(const std::string& orderId) {
    if (orderId.empty() || Contains(orderId)) return;
    std::vector<std::string> orders = ShownOrders();
    orders.push_back(orderId);
    // Trims from the front, where the oldest ids are: with 65 ids one is erased and the newest 64
    // stay.
    if (orders.size() > kShownOrdersKept) orders.erase(orders.begin(), orders.end() - kShownOrdersKept);
    engine::io::PreferenceStore::SetString(kShownRewardsPref, nlohmann::json(orders).dump());
}

std::filesystem::path RefusedPurchases::FilePath() {
    return engine::io::Folders::PersistentPath() / "refused_purchases.json";
}

engine::io::KeptFile RefusedPurchases::File() {
    return engine::io::KeptFile(FilePath(), "refused purchases",
                                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::vector<RefusedPurchases::Entry> RefusedPurchases::Read() {
    std::vector<Entry> entries;
    // The reader's false result marks the bytes as damaged, which lets the kept file turn to its
    // last good copy.
    File().Read([&entries](std::string_view bytes) { return ReadRefusedEntries(bytes, entries); });
    return entries;
}

bool RefusedPurchases::Contains(const std::string& orderId) {
    if (orderId.empty()) return false;
    const std::vector<Entry> entries = Read();
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.orderId == orderId; });
}

bool RefusedPurchases::Add(const PaymentData& payment, const std::string& reason) {
    const std::string orderId = OrderIdOf(payment);
    if (orderId.empty()) return true;  // nothing to keep it by; told, and consumed
    // The write below replaces the whole file, so the earlier entries have to be loaded and
    // written again with the new one.
    std::vector<Entry> entries = Read();
    for (const Entry& entry : entries)
        if (entry.orderId == orderId) return false;
    entries.push_back({orderId, payment.store_id, payment.gameServerProductCode, reason, payment.signedData,
                       payment.signature});
    // The ordered variant writes the keys in the order given here, not alphabetically.
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const Entry& entry : entries)
        doc.push_back({{"orderId", entry.orderId},
                       {"storeId", entry.storeId},
                       {"productCode", entry.productCode},
                       {"reason", entry.reason},
                       {"signedData", entry.signedData},
                       {"signature", entry.signature}});
    // Invalid UTF-8 in a receipt is replaced in the output; the default handler would throw
    // instead.
    if (!File().Write(doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"))
        engine::Log::Warning("store: the refused purchase ", orderId, " could not be kept aside");
    return true;
}
