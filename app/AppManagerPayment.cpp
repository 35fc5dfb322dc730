// The store purchase flow of the app service object: the helper's start, the product list and
// inventory, purchases, their recovery and consumption.

#include <cstdlib>
#include <exception>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "net/LoadingProgress.h"
#include "net/NetworkConnector.h"
#include "net/ServerErrorCode.h"
#include "shop/AppsFlyerManager.h"
#include "shop/GooglePaymentHelperBridge.h"
#include "shop/PackagePriceData.h"
#include "shop/PiggyBankData.h"
#include "shop/RefusedPurchases.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"

namespace {

constexpr float kPromotingPollSeconds = 0.1f;
constexpr float kPromotingPollLimit = 1.0f;
constexpr float kFailResendWait = 0.5f;

using nlohmann::json;

// Accepts failed parses as well: json::parse with exceptions turned off returns a value that is
// not an object, so malformed text ends here as an empty string. A member that is a number or null
// also reads as empty.
std::string TextOf(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An integer member that may come as a number or a numeric text; 0 otherwise.
int IntOf(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) return std::atoi(it->get_ref<const std::string&>().c_str());
    return 0;
}

// Ignores case, and is used to match the request names in result messages. The cast to unsigned
// char is required, because std::tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void TraceStep(const char* step, const std::string& storeId, const std::string& productCode) {
    engine::Trace::Event("purchase.step",
                         {{"step", step}, {"storeId", storeId}, {"productCode", productCode}});
}

// The same store purchase: the purchase record identifies it (its order id is inside).
bool SamePurchase(const PaymentData& a, const PaymentData& b) {
    // The signature takes no part in the comparison. Buying one product twice gives two records
    // with different order ids, so the second is not mistaken for a copy of the first.
    return a.store_id == b.store_id && a.signedData == b.signedData;
}

}  // namespace

// ---- Start ----

void AppManager::InitPayment() {
    engine::Ref<AppManager> self(this);
    try {
        // The callback holds a Ref and tests it before use, since result messages can arrive after
        // this method has returned.
        GooglePaymentHelperBridge::instance().Init("AppManager", "GooglePaymentResultCallBack",
                                                   [self](const std::string& message) {
                                                       if (self) self->GooglePaymentResultCallBack(message);
                                                   });
    } catch (const std::exception& e) {
        // Counted as a refused start, so the plug-in start goes on without the store.
        engine::Log::Warning("store: the store helper did not start (", e.what(), ")");
        // The inner object is dumped to text first because the callback parses "data" a second
        // time. Its init branch returns before PaymentErrorCallback, so this error opens no popup.
        GooglePaymentResultCallBack(json{{"req", "init"},
                                         {"code", "err"},
                                         {"data", json{{"errorCode", 3}, {"errorMessage", e.what()}}.dump()}}
                                        .dump());
    }
}

// ---- Product list and inventory ----

void AppManager::SetAllSkuList() {
    // Price data or piggy bank data that is not loaded simply adds no ids, and the piggy bank's
    // product is listed only while its event is open.
    std::vector<std::string> ids = LocalData::GetRubyPriceCodeList();
    if (LocalData::packagePriceData)
        for (std::string& id : LocalData::packagePriceData->GetListPcode())
            ids.push_back(std::move(id));
    const PiggyBankData* piggy = LocalData::_piggyBankData.get();
    if (piggy && piggy->IsOpenPiggyEvent() && !piggy->pcode().empty()) ids.push_back(piggy->pcode());
    SetSkuList(ids);
}

void AppManager::SetSkuPiggyBank() {
    std::vector<std::string> ids;
    const PiggyBankData* piggy = LocalData::_piggyBankData.get();
    if (piggy && piggy->IsOpenPiggyEvent() && !piggy->pcode().empty()) ids.push_back(piggy->pcode());
    SetSkuList(ids);
}

void AppManager::SetSkuList(const std::vector<std::string>& storeIds) {
    // The ids are handed over even if the store has not started; only the refresh that follows
    // depends on a successful start.
    GooglePaymentHelperBridge::instance().SetSkuList(storeIds);
    UpdateInventory();
}

void AppManager::UpdateInventory() {
    // The answer comes back as an "updateInventory" message to GooglePaymentResultCallBack, which
    // stores the product details and then looks for owned purchases.
    if (successPaymentPlugins) GooglePaymentHelperBridge::instance().UpdateInventory();
}

std::vector<SkuData> AppManager::GetAllSkuDetails() {
    std::vector<SkuData> list;
    // The array's elements are themselves JSON texts, so each product needs a second parse. The
    // first element that does not read ends the loop, and the products before it are still
    // returned.
    const json details =
        json::parse(GooglePaymentHelperBridge::instance().GetAllSkuDetails(), nullptr, false);
    if (!details.is_array()) return list;
    for (const json& element : details) {
        if (!element.is_string()) break;
        const json product = json::parse(element.get_ref<const std::string&>(), nullptr, false);
        if (!product.is_object()) break;
        SkuData sku;
        sku.storeId = TextOf(product, "productId");
        sku.symbolPrice = TextOf(product, "price");
        sku.price_currency_code = TextOf(product, "price_currency_code");
        sku.title = TextOf(product, "title");
        sku.description = TextOf(product, "description");
        const auto micros = product.find("price_amount_micros");
        // The amount must be a JSON integer in millionths of the currency unit, so 4,990,000 means
        // 4.99. A missing amount, or one sent as text, ends the list at this product.
        if (micros == product.end() || !micros->is_number_integer()) break;
        sku.price_amount_micros = micros->get<int64_t>();
        list.push_back(std::move(sku));
    }
    return list;
}

void AppManager::GetAllPurchases() {
    if (!successPaymentPlugins) return;
    const std::string purchases = GooglePaymentHelperBridge::instance().GetAllPurchases();
    // Checked again after the helper call, so that a start found to have failed in the meantime
    // recovers nothing.
    if (!successPaymentPlugins) return;
    OnGoogleMissingPurchase(purchases);
}

// ---- Recovery ----

PaymentData AppManager::GetGooglePurchaseData(const std::string& purchaseObjectJson) {
    // Unreadable input raises no error here; it leaves fields empty. Callers test
    // gameServerProductCode, which decides whether the purchase can be sent to the server at all.
    PaymentData payment;
    const json object = json::parse(purchaseObjectJson, nullptr, false);
    payment.signature = TextOf(object, "signature");
    // Kept as the exact text received. Only a parsed copy is read for the product id, because
    // dumping it again could change spacing or key order and break the match with the signature.
    payment.signedData = TextOf(object, "purchaseJson");
    if (!payment.signedData.empty())
        payment.store_id = TextOf(json::parse(payment.signedData, nullptr, false), "productId");
    payment.gameServerProductCode = LocalData::GetItemServerTag(payment.store_id);
    return payment;
}

void AppManager::OnGoogleMissingPurchase(const std::string& purchasesJson) {
    if (purchasesJson.empty()) return;
    const json list = json::parse(purchasesJson, nullptr, false);
    if (!list.is_array()) {
        engine::Log::Warning("store: the owned-purchase list does not read; nothing recovered");
        return;
    }
    for (const json& element : list) {
        if (!element.is_object()) continue;
        // Turned back into text so that recovery and a fresh purchase share GetGooglePurchaseData,
        // which takes a string.
        PaymentData payment = GetGooglePurchaseData(element.dump());
        if (payment.gameServerProductCode.empty()) {
            // Paid for, but no product of this server: kept with the store for a later refresh.
            engine::Log::Warning("store: owned purchase of '", payment.store_id,
                                 "' names no product of the server; kept");
            continue;
        }
        // The held purchase is still reported as owned until it is consumed, so a refresh during
        // its round would otherwise queue it a second time.
        const bool inFlight =
            LocalData::currPaymentData && SamePurchase(*LocalData::currPaymentData, payment);
        bool queued = false;
        // Accepted entries are pushed before the next element is examined, so this also catches a
        // purchase that appears twice in the same list.
        for (const PaymentData& waiting : _missingPurchaseList)
            queued = queued || SamePurchase(waiting, payment);
        if (inFlight || queued) continue;
        if (RefusedPurchases::Contains(OrderIdOf(payment))) {
            // Refused for good before: never sent again (kept aside with its order id).
            engine::Log::Warning("store: owned purchase of '", payment.store_id,
                                 "' was refused by the server before; not sent again");
            continue;
        }
        TraceStep("queued", payment.store_id, payment.gameServerProductCode);
        _missingPurchaseList.push_back(std::move(payment));
    }
    // Called even when this list added nothing, so entries left waiting from an earlier refresh
    // get their turn if no round is running.
    NextMissingPurchase();
}

void AppManager::OnMissingPurchase(const std::string& purchasesJson) {
    if (successPaymentPlugins) OnGoogleMissingPurchase(purchasesJson);
}

// Starts at most one purchase per call. The "consume" success message calls it again, so three
// queued purchases are sent, settled and consumed one after the other, with currPaymentData
// holding one at a time.
void AppManager::NextMissingPurchase() {
    // A purchase in flight goes first; the queue waits for its round to end.
    if (_paymentInFlight || _missingPurchaseList.empty()) return;
    LocalData::currPaymentData = std::move(_missingPurchaseList.front());
    _missingPurchaseList.pop_front();
    // Raised before the request goes out, so nothing handled during the send can start a second
    // round and overwrite currPaymentData.
    _paymentInFlight = true;
    StartPaymentRequest("recover");
}

// Needs currPaymentData to be set, since it is dereferenced without a test; the callers fill or
// check it first. The step name is more than a trace label: "recover" also selects the background
// handling of the loading cover.
void AppManager::StartPaymentRequest(const char* step) {
    const PaymentData& payment = *LocalData::currPaymentData;
    TraceStep(step, payment.store_id, payment.gameServerProductCode);
    // Read before sending, because afterwards a cover raised by the request could not be told from
    // one that was already up for other work, which must stay.
    const bool coveredBefore = LoadingProgress::loadingShown();
    NetworkConnector::GetInstance()->SendPayment(nullptr);
    // A purchase recovered from the store settles in the background: the player did not just ask
    // for it, so the loading cover does not take the screen (and the title's start button) while
    // it is on its way. Its reward popup opens with the reply.
    if (std::string_view(step) == "recover" && !coveredBefore) LoadingProgress::HideLoadingProgress();
}

// Closes a round once: a second call finds the flag down and traces nothing. Call it before
// currPaymentData is reset, because the traced ids come from there. buyId fills in when no
// purchase data is held, for instance when the version check ends the round. It does not start the
// next queued purchase; the caller decides that.
void AppManager::EndPaymentRound(const char* reason) {
    if (!_paymentInFlight) return;
    _paymentInFlight = false;
    const std::string storeId = LocalData::currPaymentData ? LocalData::currPaymentData->store_id : buyId;
    const std::string code =
        LocalData::currPaymentData ? LocalData::currPaymentData->gameServerProductCode : std::string();
    TraceStep(reason, storeId, code);
}

// Removes each waiting entry equal to the held purchase, so currPaymentData must already hold the
// new purchase when this is called.
void AppManager::DropQueuedCopiesOfCurrent() {
    if (!LocalData::currPaymentData) return;
    const PaymentData& current = *LocalData::currPaymentData;
    std::erase_if(_missingPurchaseList,
                  [&](const PaymentData& waiting) { return SamePurchase(waiting, current); });
}

bool AppManager::IsDefinitivePaymentRefusal(int code) {
    return ServerErrorCode::IsDefinitivePaymentRefusal(code);
}

std::string AppManager::RefusedPurchaseText(const std::string& orderId) {
    return "The game server could not confirm this store purchase, so nothing was added to your game. "
           "Order id: " +
           (orderId.empty() ? std::string("(none)") : orderId) +
           ". Keep this id to ask the store about the payment.";
}

// Applies the server's verdict to the held purchase; with none held it does nothing. Whatever the
// verdict, a known store id leads to Consume, and it is the consume result, not this method, that
// ends the round and moves the queue on. SettledBefore and Refused differ only in the traces, the
// record kept and the popup.
void AppManager::SettlePayment(PaymentVerdict verdict, const std::string& reason) {
    if (!LocalData::currPaymentData) return;
    // Done first, because the round's end starts the next queued entry, and a leftover copy would
    // send this settled purchase again.
    DropQueuedCopiesOfCurrent();
    const PaymentData& payment = *LocalData::currPaymentData;
    if (verdict == PaymentVerdict::SettledBefore) {
        TraceStep("settledBefore", payment.store_id, payment.gameServerProductCode);
    } else if (verdict == PaymentVerdict::Refused) {
        TraceStep("refused", payment.store_id, payment.gameServerProductCode);
        engine::Log::Warning("store: the server refused the purchase of '", payment.store_id, "' (", reason,
                             "); kept aside, not sent again");
        // The popup depends on Add returning true; otherwise the refusal shows only in the trace
        // and the log.
        if (RefusedPurchases::Add(payment, reason))
            if (PopupManager* popups = PopupManager::GetInstance())
                popups->OpenPopup(std::string(PopupType::COMMON), LocalizedString::GetString("322"),
                                  RefusedPurchaseText(OrderIdOf(payment)), "CONFIRM", nullptr, nullptr);
    }
    if (!payment.store_id.empty()) Consume(payment.store_id);
}

void AppManager::EndPaymentWithoutVerdict() {
    const std::string storeId = LocalData::currPaymentData ? LocalData::currPaymentData->store_id : "";
    engine::Log::Warning("store: no verdict from the server for '", storeId,
                         "'; the purchase stays with the store for the next refresh");
    // Ended before the reset below, since the trace reads its ids from currPaymentData.
    EndPaymentRound("unsettled");
    // Emptying the queue loses no purchase: nothing here consumes them, so the store still lists
    // them as owned and the next refresh queues them again. It also keeps the remaining entries
    // from being sent straight after a request that got no verdict.
    _missingPurchaseList.clear();
    LocalData::currPaymentData.reset();
}

// ---- A purchase ----

void AppManager::Purchase(const std::string& storeId) {
    if (_paymentInFlight) {
        engine::Log::Info("store: a purchase is on its way; '", storeId, "' ignored");
        TraceStep("ignored", storeId, LocalData::GetItemServerTag(storeId));
        if (PopupManager* popups = PopupManager::GetInstance())
            popups->OpenPopup(std::string(PopupType::COMMON), LocalizedString::GetString("322"),
                              kPurchaseBusyText, "CONFIRM", nullptr, nullptr);
        return;
    }
    // Raised before the version check rather than at the store screen, so a second tap while the
    // check is on its way is ignored. From here each way out has to reach EndPaymentRound, or
    // later purchases stay blocked.
    _paymentInFlight = true;
    // Remembered in a member because the version reply carries only a packet name and a result,
    // not the product.
    buyId = storeId;
    TraceStep("checkVersion", storeId, LocalData::GetItemServerTag(storeId));
    engine::Ref<AppManager> self(this);
    NetworkConnector::GetInstance()->CheckVersion([self](const std::string& name, const std::string& result) {
        if (self) self->CheckVersion(name, result);
    });
}

void AppManager::CheckVersion(const std::string& packetName, const std::string&) {
    // Any other packet name means the check did not succeed. The store is tested here too, as
    // Purchase does not look at it, and either case frees the flag for the next attempt.
    if (packetName != "ToC_CHECK_VER" || !successPaymentPlugins) {
        EndPaymentRound("ended");
        return;
    }
    const PlayerData* player = LocalData::playerData.get();
    // Without player data the payload is just "USERID:" with nothing after it; the purchase still
    // goes ahead.
    const std::string payload = "USERID:" + (player ? player->userId() : std::string());
    TraceStep("purchase", buyId, LocalData::GetItemServerTag(buyId));
    GooglePaymentHelperBridge::instance().Purchase(buyId, payload);
}

void AppManager::OnPurchaseResult(const std::string& data) {
    PaymentData payment = GetGooglePurchaseData(data);
    // Covers both an unreadable result and a product the server does not list. Nothing is sent or
    // consumed, so a paid item stays owned and can be recovered later.
    if (payment.gameServerProductCode.empty()) {
        engine::Log::Warning("store: purchase of '", payment.store_id,
                             "' names no product of the server; kept");
        EndPaymentRound("kept");
        return;
    }
    LocalData::currPaymentData = std::move(payment);
    // Normally still set by Purchase. Setting it again covers a result that arrives outside a
    // round, so that the queue cannot start beside it.
    _paymentInFlight = true;
    // A refresh during the store screen may have queued this very purchase already.
    DropQueuedCopiesOfCurrent();
    StartPaymentRequest("payment");
}

void AppManager::Consume(const std::string& storeId) {
    // With no store there will be no consume message to end the round, so it is ended here.
    if (!successPaymentPlugins) {
        EndPaymentRound("ended");
        return;
    }
    TraceStep("consume", storeId,
              LocalData::currPaymentData ? LocalData::currPaymentData->gameServerProductCode : "");
    GooglePaymentHelperBridge::instance().Consume(storeId);
}

void AppManager::SetLogPurchaseComplete(const std::string& price, const std::string& currencyCode,
                                        const std::string& storeId) {
    // Commas are dropped as thousands separators and the rest must be a plain number: "1,234.50"
    // is reported as 1234.5, while "$4.99" and "4.99 USD" are not reported at all.
    std::string plain;
    for (char c : price)
        if (c != ',') plain += c;
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    if (plain.empty() || end == plain.c_str() || *end != '\0') return;
    AppsFlyerManager::GetInstance()->TrekkingPurchase(value, storeId, currencyCode);
}

// ---- Result messages ----

void AppManager::GooglePaymentResultCallBack(const std::string& message) {
    // Messages have the form {req, code, data}, where data is again JSON text whose layout depends
    // on req. This is where the flow advances: init opens or closes the store, updateInventory
    // leads to recovery, purchase to the server request, and consume to the next queued entry.
    const json parsed = json::parse(message, nullptr, false);
    if (!parsed.is_object()) {
        engine::Log::Warning("store: a result message does not read; ignored");
        return;
    }
    const std::string req = TextOf(parsed, "req");
    const std::string code = TextOf(parsed, "code");
    const std::string data = TextOf(parsed, "data");
    if (code == "err") {
        LoadingProgress::HideLoadingProgress();
        const json error = json::parse(data, nullptr, false);
        const int errorCode = IntOf(error, "errorCode");
        engine::Trace::Event("store.result", {{"req", req}, {"code", code}, {"errorCode", errorCode}});
        if (SameText(req, "init")) {
            // Set on failure as well as success: it says only that the start has been answered,
            // while successPaymentPlugins says whether the store can be used.
            initedPayment = true;
            successPaymentPlugins = false;
            engine::Log::Warning("store: not available (", TextOf(error, "errorMessage"), ")");
            return;
        }
        PaymentErrorCallback(req, errorCode, TextOf(error, "errorMessage"));
        return;
    }
    // A code other than "ok" or "err" is dropped without a trace.
    if (code != "ok") return;
    engine::Trace::Event("store.result", {{"req", req}, {"code", code}});
    if (SameText(req, "init")) {
        initedPayment = true;
        successPaymentPlugins = true;
    } else if (SameText(req, "purchase")) {
        OnPurchaseResult(data);
    } else if (SameText(req, "consume")) {
        // The order matters: the round ends while currPaymentData can still name it in the trace,
        // the reset then stops recovery from treating that purchase as held, and only a lowered
        // flag lets NextMissingPurchase start.
        EndPaymentRound("consumed");
        LocalData::currPaymentData.reset();
        NextMissingPurchase();
    } else if (SameText(req, "updateInventory")) {
        // Product details are stored before owned purchases are fetched, so a recovery request
        // starts with the refreshed list in place.
        LocalData::SetSkuDataDic(GetAllSkuDetails());
        GetAllPurchases();
    }
}

void AppManager::PaymentErrorCallback(const std::string& req, int errorCode, const std::string&) {
    // Stays null for codes without a text, and then no popup opens; the round is still ended below
    // where the request calls for it.
    const char* text = nullptr;
    switch (errorCode) {
        case 1:
            text = "508";
            break;
        case 2:
            text = "509";
            break;
        case 3:
            text = "510";
            break;
        case 4:
            text = "511";
            break;
        case 5:
            text = "512";
            break;
        case 6:
            text = "513";
            break;
        case 8:
            text = "515";
            break;
        case -1005:
            text = "100008";
            break;
        default:
            break;
    }
    // Returns before the round is ended, because the flag must stay up while the purchase is sent
    // again. Without a held purchase, code 7 falls through and ends the round like other errors.
    if (errorCode == 7 && LocalData::currPaymentData && _paymentInFlight) {
        // Already owned: the held purchase goes to the server again.
        StartPaymentRequest("payment");
        return;
    }
    if (SameText(req, "consume")) {
        // Not consumed: the purchase stays owned and comes back at the next refresh.
        EndPaymentRound("notConsumed");
        LocalData::currPaymentData.reset();
    } else if (SameText(req, "purchase")) {
        EndPaymentRound("ended");
    }
    // Any other request's error (an inventory refresh) leaves a purchase on its way alone.
    if (text) PopupManager::OpenCommonPopup("322", text, "NONE", nullptr);
}

// ---- One-time re-send ----

void AppManager::FailPaymentByNotReachableNetwork(
    std::function<void(const std::string&, const std::string&)> callback) {
    PopupManager::OpenCommonPopup("322", "516", "NONE", nullptr);
    // A copy, not a move: the held purchase must stay in place for the request that sends it
    // again.
    _failPaymentDataByNotReachableNetwork = LocalData::currPaymentData;
    StartCoroutine(FailPaymentResend(std::move(callback)));
}

engine::Routine AppManager::FailPaymentResend(
    std::function<void(const std::string&, const std::string&)> callback) {
    const bool resend = LocalData::currPaymentData && _failPaymentDataByNotReachableNetwork &&
                        LocalData::currPaymentData->gameServerProductCode ==
                            _failPaymentDataByNotReachableNetwork->gameServerProductCode;
    // Cleared before the outcome is acted on, so one failure leads to one repeat at most.
    _failPaymentDataByNotReachableNetwork.reset();
    if (!resend) co_return;
    NetworkConnector::GetInstance()->SendPayment(std::move(callback));
    co_await engine::WaitSeconds(kFailResendWait);
}

// ---- Store-promoted purchases ----

void AppManager::CheckPromotingInAppPurchases() {
    // Stops the earlier poll first, so repeated calls never leave two running side by side.
    if (_promotingInAppPurchases) StopCoroutine(_promotingInAppPurchases);
    _promotingInAppPurchases = StartCoroutine(PromotingInAppPurchasesRoutine());
}

engine::Routine AppManager::PromotingInAppPurchasesRoutine() {
    // This platform's store promotes nothing: the poll finds no id and ends.
    float waited = 0.0f;
    while (GetPromotingInAppPurchases().empty()) {
        waited += engine::Time::deltaTime();
        if (waited > kPromotingPollLimit) co_return;
        co_await engine::WaitSeconds(kPromotingPollSeconds);
    }
}
