#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/cSingletonObject.h"

// The install-attribution manager: it reports the player's milestones (login, the end of the
// title intro, first clears of selected stages, store purchases, life mails) to the attribution
// service and hands the service's device id to the login. It starts the service when it is
// created (developer key and app id from the settings "attributionDevKey", marked secret, and
// "attributionAppId") and asks for the conversion data; it counts as ready once that data
// arrived, never on an error. Until it is ready every report is skipped. Reports are sent and
// forgotten; each one sent is also traced as "analytics" (event name and values).
class AppsFlyerManager : public cSingletonObject<AppsFlyerManager> {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    AppsFlyerManager();
    AppsFlyerManager(const AppsFlyerManager& other);
    ~AppsFlyerManager() override;

    // The registered manager, else one found in the scenes, else a new one. While no manager
    // exists at all the new one is made without walking the scenes for one.
    static AppsFlyerManager* GetInstance();

    void Awake() override;
    void OnDestroy() override;

    bool GetInit() const { return _init; }
    bool GetSuccess() const { return _success; }
    // The service's device id once it is ready; empty before.
    std::string GetAppsflyerId() const;
    // The push token, for uninstall tracking.
    void SetUninstallToken(const std::string& token);
    // A customer user id for the service (when ready).
    void SetUserGUID(const std::string& id);
    // The store's currency code for the service (when ready); the client state calls it with
    // the first product's code whenever the store's product list is stored.
    void SetPriceCurrencyCode(const std::string& code);
    // The moves used and left (0 without a move limit) of the stage being finished.
    void SetTurn(int totalMove, int remainMove);
    // The player's user id, else the preference "UserID".
    std::string GetFID() const;
    // The current number of lives as text.
    std::string GetHeart() const;

    // "login" at the start of every game-server login: "FID", "logtinType" "guest" or
    // "facebook".
    void TrekkingLogin(bool guest, bool facebook);
    // "introEnd" when the start-up flow shows its start button.
    void TrekkingShowConnectPlayButton();
    // "stage" + n for the first clear of a stage with sequence number n - 1, only for n of 1 to
    // 16, 31, 46, 100, 150 and 210.
    void TrekkingFinishGame(int stageSequence, int score, int stars, int continueCount, int usedItemCount,
                            int totalItemCount);
    // "af_purchase" after a confirmed store purchase: "FID", "af_revenue", "af_content_type"
    // "category_a", "af_content_id", "af_currency"; not sent for a price above 110000 without a
    // currency code.
    void TrekkingPurchase(double price, const std::string& productId, const std::string& currencyCode);
    // "sendHeart", "requestHeart" and "getHeart": the life mails sent, asked for and accepted.
    void TrekkingSendHeart(int count, bool request);
    void TrekkingRequestHeart(int count);
    void TrekkingGetHeart(int count);

    // True for the n of the stage events ("stage" + n).
    static bool IsReportedStage(int n);

private:
    // "Coin", "Heart" and "friendsCount" (absent without a friend list).
    Values PlayerValues() const;
    // "FID", "count", then the player values.
    Values CountValues(int count) const;
    void Send(const std::string& name, const Values& values) const;

    bool _init = false;
    bool _success = false;
    int _totalMove = 0;
    int _remainMove = 0;
};
