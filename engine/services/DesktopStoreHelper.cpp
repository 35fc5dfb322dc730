#include "engine/services/DesktopStoreHelper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/codec/Base64.h"
#include "engine/codec/Signature.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/services/ServiceCallbacks.h"

// The development set-up's test-store key (scripts/make-cert), when the settings name none.
#ifndef GAME_TEST_STORE_KEY
#define GAME_TEST_STORE_KEY ""
#endif

namespace engine::services {

namespace {

std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<StoreProduct> Pick(const std::vector<StoreProduct>& catalogue,
                               const std::vector<std::string>& ids) {
    std::vector<StoreProduct> picked;
    for (const StoreProduct& product : catalogue)
        if (std::find(ids.begin(), ids.end(), product.storeId) != ids.end()) picked.push_back(product);
    return picked;
}

}  // namespace

std::filesystem::path DesktopStoreHelper::FilePath() {
    return io::Folders::PersistentPath() / "purchases.json";
}

io::KeptFile DesktopStoreHelper::File() {
    // Receipts are proof of payment: readable by the player only.
    return io::KeptFile(FilePath(), "store",
                        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::string DesktopStoreHelper::NewOrderId(std::int64_t millisecond) {
    // Unique across devices and processes: two devices buying in the same millisecond get
    // different ids, as a real store's would.
    std::random_device random;
    char part[33];
    std::snprintf(part, sizeof part, "%08x%08x%08x%08x", random(), random(), random(), random());
    return "test-ok." + std::to_string(millisecond) + "." + part;
}

std::vector<StoreProduct> DesktopStoreHelper::Catalogue() {
    std::vector<StoreProduct> products;
    const nlohmann::json& settings = io::Settings::Global().Json();
    const auto list = settings.is_object() ? settings.find("storeCatalogue") : settings.end();
    if (list == settings.end() || !list->is_array()) return products;
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object() || TextOf(entry, "id").empty()) continue;
        StoreProduct product;
        product.storeId = TextOf(entry, "id");
        product.title = TextOf(entry, "title");
        product.currencyCode = TextOf(entry, "currency");
        const auto price = entry.find("price");
        const double value = price != entry.end() && price->is_number() ? price->get<double>() : 0.0;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        product.priceValue = text;
        product.price = product.currencyCode + " " + text;
        products.push_back(std::move(product));
    }
    return products;
}

void DesktopStoreHelper::Start(const std::string& receiver, const std::string& method, StartCallback done) {
    const std::string mode = io::Settings::Global().GetString("storeStart", "ok");
    if (mode == "silent") {
        Log::Info("store: the test store's start never answers (storeStart \"silent\")");
        return;
    }
    const bool ok = mode != "fail";
    started_ = ok;
    if (!done) return;
    CallNextFrame([receiver, method, ok, done = std::move(done)] {
        done(receiver, method, ok, ok ? "SUCCESS" : "FAIL: the test store is set to fail (storeStart)");
    });
}

void DesktopStoreHelper::QueryInventory(ProductsCallback done) {
    GetProductDetails(productList_, std::move(done));
}

void DesktopStoreHelper::GetProductDetails(const std::vector<std::string>& storeIds, ProductsCallback done) {
    if (!done) return;
    const bool ok = started_;
    std::vector<StoreProduct> products = ok ? Pick(Catalogue(), storeIds) : std::vector<StoreProduct>{};
    CallNextFrame([ok, products = std::move(products), done = std::move(done)] { done(ok, products); });
}

std::vector<StorePurchase> DesktopStoreHelper::PendingPurchases() const {
    std::vector<StorePurchase> purchases;
    // A pending purchase is paid for: a damaged file (also one of another shape than a list of
    // {"storeId", "signedData", "signature"} texts) is kept aside and its last good copy read.
    nlohmann::json doc;
    const io::KeptFile::ReadResult read = File().Read([&doc](std::string_view text) {
        doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_array()) return false;
        for (const nlohmann::json& entry : doc) {
            if (!entry.is_object() || TextOf(entry, "storeId").empty()) return false;
            for (const char* key : {"signedData", "signature"})
                if (!entry.contains(key) || !entry[key].is_string()) return false;
        }
        return true;
    });
    if (!read.ok()) return purchases;
    for (const nlohmann::json& entry : doc)
        purchases.push_back(
            {TextOf(entry, "storeId"), TextOf(entry, "signedData"), TextOf(entry, "signature")});
    return purchases;
}

bool DesktopStoreHelper::WritePurchases(const std::vector<StorePurchase>& purchases) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const StorePurchase& purchase : purchases)
        doc.push_back({{"storeId", purchase.storeId},
                       {"signedData", purchase.signedData},
                       {"signature", purchase.signature}});
    if (File().Write(doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) return true;
    Log::Warning("store: cannot write ", FilePath().string());
    return false;
}

std::filesystem::path DesktopStoreHelper::SigningKeyPath() {
    const std::string set = io::Settings::Global().GetString("storeTest.signingKey");
    return set.empty() ? std::filesystem::path(GAME_TEST_STORE_KEY) : std::filesystem::path(set);
}

std::optional<std::string> DesktopStoreHelper::SignReceipt(const std::string& privateKeyPem,
                                                           const std::string& signedData) {
    const std::optional<std::string> signature = codec::SignSha256Rsa(privateKeyPem, signedData);
    if (!signature) return std::nullopt;
    return codec::Base64Encode(*signature);
}

std::optional<StorePurchase> DesktopStoreHelper::MakeReceipt(const std::string& storeId,
                                                             const std::string& payload,
                                                             std::int64_t millisecond) {
    const nlohmann::ordered_json record = {{"orderId", NewOrderId(millisecond)},
                                           {"productId", storeId},
                                           {"purchaseTime", millisecond},
                                           {"developerPayload", payload}};
    const std::string signedData = record.dump();
    const std::filesystem::path keyFile = SigningKeyPath();
    const std::optional<std::string> key = keyFile.empty() ? std::nullopt : io::ReadFile(keyFile);
    const std::optional<std::string> signature = key ? SignReceipt(*key, signedData) : std::nullopt;
    if (!signature) {
        Log::Warning("store: the test store has no signing key it can read (storeTest.signingKey, ",
                     keyFile.string(), "); nothing is sold");
        return std::nullopt;
    }
    return StorePurchase{storeId, signedData, *signature};
}

void DesktopStoreHelper::Purchase(const std::string& storeId, const std::string& payload,
                                  PurchaseCallback done) {
    StorePurchaseResult result;
    const std::vector<StoreProduct> found = Pick(Catalogue(), {storeId});
    const io::Settings& settings = io::Settings::Global();
    const std::string scripted = settings.GetString("storeTest.purchase", "ok");
    if (!started_) {
        result.errorCode = kErrorUnavailable;
    } else if (scripted != "ok") {
        // A scripted store error: the code as the store would send it (invalid text: an error).
        char* end = nullptr;
        const long code = std::strtol(scripted.c_str(), &end, 10);
        result.errorCode = end != scripted.c_str() && *end == '\0' ? static_cast<int>(code) : 6;
    } else if (found.empty()) {
        result.errorCode = kErrorUnknownProduct;
    } else {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        if (std::optional<StorePurchase> receipt = MakeReceipt(storeId, payload, now)) {
            result.purchase = std::move(*receipt);
            std::vector<StorePurchase> pending = PendingPurchases();
            pending.push_back(result.purchase);
            result.ok = WritePurchases(pending);
        }
        if (!result.ok) result.errorCode = kErrorUnavailable;
    }
    if (done) CallNextFrame([result = std::move(result), done = std::move(done)] { done(result); });
}

void DesktopStoreHelper::RequestConsume(const std::string& storeId, ConsumeCallback done) {
    const std::string mode = io::Settings::Global().GetString("storeTest.consume", "ok");
    if (mode == "never") {
        Log::Info("store: the test store does not answer consumptions (storeTest.consume \"never\")");
        return;
    }
    const bool ok = mode != "err" && Consume(storeId);
    if (done) CallNextFrame([ok, done = std::move(done)] { done(ok, ok ? 0 : kErrorNotOwned); });
}

bool DesktopStoreHelper::Consume(const std::string& storeId) {
    std::vector<StorePurchase> pending = PendingPurchases();
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [&](const StorePurchase& p) { return p.storeId == storeId; });
    if (it == pending.end()) {
        Log::Warning("store: no purchase '", storeId, "' to consume");
        return false;
    }
    pending.erase(it);
    return WritePurchases(pending);
}

}  // namespace engine::services
