/*
 * Gates calls to the attribution service behind one flag, _success, which the conversion data
 * callback set up in Awake raises. The Trekking methods each build an ordered list of key and
 * value texts and pass it to Send, the single place where events leave. Player, friend and id
 * values are read from LocalData at the moment of the report, while the move counts come from the
 * last SetTurn call.
 */
#include "shop/AppsFlyerManager.h"

#include <cstdio>
#include <utility>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Trace.h"
#include "engine/services/Attribution.h"
#include "social/FriendsData.h"

namespace {

// Managers alive, in every world.
int gManagers = 0;

}  // namespace

AppsFlyerManager::AppsFlyerManager() {
    ++gManagers;
}

// A copy must be counted too, because its destructor lowers the count like any other; otherwise
// gManagers would fall below the number alive.
AppsFlyerManager::AppsFlyerManager(const AppsFlyerManager& other)
    : cSingletonObject<AppsFlyerManager>(other) {
    ++gManagers;
}

AppsFlyerManager::~AppsFlyerManager() {
    --gManagers;
}

// The count decides how to search: above 0, a manager exists but is not registered, so the base
// class looks for it. At 0 there is nothing to find, and a new object is made directly.
AppsFlyerManager* AppsFlyerManager::GetInstance() {
    if (AppsFlyerManager* alive = instance.get()) return alive;
    if (gManagers > 0) return cSingletonObject<AppsFlyerManager>::GetInstance();
    engine::GameObject* object = engine::GameObject::Create(engine::TypeNameOf<AppsFlyerManager>());
    instance = object->AddComponent<AppsFlyerManager>();
    return instance.get();
}

void AppsFlyerManager::Awake() {
    cSingletonObject<AppsFlyerManager>::Awake();
    // Only the registered manager goes on. A duplicate would otherwise start the service a second
    // time and replace the currency handler with its own.
    if (PeekInstance() != this) return;
    engine::io::Settings& settings = engine::io::Settings::Global();
    // The key is marked secret before its first read here.
    settings.MarkSecret("attributionDevKey");
    engine::services::Attribution& service = engine::services::Attribution::Current();
    service.Start(settings.GetString("attributionDevKey"), settings.GetString("attributionAppId"));
    engine::Ref<AppsFlyerManager> self(this);
    service.RequestConversionData([self](bool ok, const std::string& dataOrError) {
        // The answer can arrive after the manager is destroyed; the Ref then tests false and the
        // answer is dropped.
        if (!self) return;
        if (!ok) {
            engine::Log::Warning("attribution: no conversion data (", dataOrError, ")");
            return;
        }
        // Both flags rise together and nothing here lowers them, so after an error they stay false
        // unless a later answer succeeds.
        self->_init = true;
        self->_success = true;
    });
    LocalData::SetPriceCurrencyCodeHandler([self](const std::string& code) {
        if (self) self->SetPriceCurrencyCode(code);
    });
}

void AppsFlyerManager::OnDestroy() {
    // The check keeps a duplicate's destruction from removing the handler that the registered
    // manager installed.
    if (PeekInstance() == this) LocalData::SetPriceCurrencyCodeHandler({});
}

std::string AppsFlyerManager::GetAppsflyerId() const {
    return _success ? engine::services::Attribution::Current().GetDeviceId() : std::string();
}

// Like the two setters below, this drops a value given before the service is ready; nothing is
// stored for sending later.
void AppsFlyerManager::SetUninstallToken(const std::string& token) {
    if (_success) engine::services::Attribution::Current().SetUninstallToken(token);
}

void AppsFlyerManager::SetUserGUID(const std::string& id) {
    if (_success) engine::services::Attribution::Current().SetUserId(id);
}

void AppsFlyerManager::SetPriceCurrencyCode(const std::string& code) {
    if (_success) engine::services::Attribution::Current().SetCurrencyCode(code);
}

// Has to be called before TrekkingFinishGame, which reports whatever was stored last; the values
// are not cleared after a report.
void AppsFlyerManager::SetTurn(int totalMove, int remainMove) {
    _totalMove = totalMove;
    _remainMove = remainMove;
}

// An empty user id counts as missing, so the stored preference also serves while player data
// exists without an id.
std::string AppsFlyerManager::GetFID() const {
    const PlayerData* player = LocalData::playerData.get();
    if (player && !player->userId().empty()) return player->userId();
    return engine::io::PreferenceStore::GetString("UserID");
}

std::string AppsFlyerManager::GetHeart() const {
    const PlayerData* player = LocalData::playerData.get();
    return std::to_string(player ? player->lifeCount() : 0);
}

AppsFlyerManager::Values AppsFlyerManager::PlayerValues() const {
    const PlayerData* player = LocalData::playerData.get();
    Values values{{"Coin", std::to_string(player ? player->rubyAmount() : 0)}, {"Heart", GetHeart()}};
    // A missing friend list leaves the key out, which keeps it distinct from a list of 0 friends.
    if (const FriendsData* friends = LocalData::friendsData.get())
        values.emplace_back("friendsCount", std::to_string(friends->GetFriendCount()));
    return values;
}

AppsFlyerManager::Values AppsFlyerManager::CountValues(int count) const {
    Values values{{"FID", GetFID()}, {"count", std::to_string(count)}};
    for (auto& entry : PlayerValues())
        values.push_back(std::move(entry));
    return values;
}

void AppsFlyerManager::Send(const std::string& name, const Values& values) const {
    if (!_success) return;
    engine::services::Attribution::Current().TrackEvent(name, values);
    if (!engine::Trace::Enabled()) return;
    // Each pair becomes a two-element array such as ["FID", "..."], so the trace keeps the order
    // of the values.
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& [key, value] : values)
        fields.push_back({key, value});
    engine::Trace::Event("analytics", {{"event", name}, {"values", fields}});
}

// Guest wins when both flags are set; with neither, the event goes out without "logtinType".
void AppsFlyerManager::TrekkingLogin(bool guest, bool facebook) {
    Values values{{"FID", GetFID()}};
    if (guest)
        values.emplace_back("logtinType", "guest");
    else if (facebook)
        values.emplace_back("logtinType", "facebook");
    Send("login", values);
}

void AppsFlyerManager::TrekkingShowConnectPlayButton() {
    Send("introEnd", {{"FID", GetFID()}});
}

bool AppsFlyerManager::IsReportedStage(int n) {
    return (n >= 1 && n <= 16) || n == 31 || n == 46 || n == 100 || n == 150 || n == 210;
}

void AppsFlyerManager::TrekkingFinishGame(int stageSequence, int score, int stars, int continueCount,
                                          int usedItemCount, int totalItemCount) {
    // The sequence counts from 0 and the event name from 1: sequence 0 gives "stage1" and 30 gives
    // "stage31", while 16 gives 17 and is not reported. Whether this is a first clear is not
    // checked here, so the caller must decide that.
    const int n = stageSequence + 1;
    if (!IsReportedStage(n)) return;
    Values values{{"FID", GetFID()},
                  {"stage", std::to_string(n)},
                  {"step", "2"},
                  {"score", std::to_string(score)},
                  {"star", std::to_string(stars)},
                  {"countie", std::to_string(continueCount)},
                  {"usedItemCount", std::to_string(usedItemCount)},
                  {"totalItemCount", std::to_string(totalItemCount)}};
    for (auto& entry : PlayerValues())
        values.push_back(std::move(entry));
    values.emplace_back("totalMove", std::to_string(_totalMove));
    values.emplace_back("remainMove", std::to_string(_remainMove));
    Send("stage" + std::to_string(n), values);
}

void AppsFlyerManager::TrekkingPurchase(double price, const std::string& productId,
                                        const std::string& currencyCode) {
    // The limit itself passes: 110000 without a code is sent, 110001 is not, and with a code both
    // are.
    if (price > 110000.0 && currencyCode.empty()) return;
    // The price as plain decimal text: "0.99", "120000".
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", price);
    std::string revenue = text;
    // "0.990000" becomes "0.99". For "120000.000000" the erasing stops at the point, so the zeros
    // before it survive, and the next step removes the point. A price of 0 ends as "0".
    revenue.erase(revenue.find_last_not_of('0') + 1);
    if (!revenue.empty() && revenue.back() == '.') revenue.pop_back();
    Send("af_purchase", {{"FID", GetFID()},
                         {"af_revenue", revenue},
                         {"af_content_type", "category_a"},
                         {"af_content_id", productId},
                         {"af_currency", currencyCode}});
}

void AppsFlyerManager::TrekkingSendHeart(int count, bool request) {
    Values values = CountValues(count);
    // The key is present only for a true flag; there is no matching "N".
    if (request) values.emplace_back("request", "Y");
    Send("sendHeart", values);
}

void AppsFlyerManager::TrekkingRequestHeart(int count) {
    Send("requestHeart", CountValues(count));
}

void AppsFlyerManager::TrekkingGetHeart(int count) {
    Send("getHeart", CountValues(count));
}
