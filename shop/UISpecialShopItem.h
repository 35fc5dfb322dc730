#pragma once

#include <string>

#include "app/Messenger.h"
#include "core/UtcDateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "net/Payloads.h"

// One package row of the ruby shop and the package shop: title, badge, sale countdown, price and
// buy button; the row of "PACKAGEAD" offers a rewarded video instead. A store package is bought
// through the store purchase flow, a ruby package through ToS_BUY_ITEM after the "522" question.
// Only the row that started an ad acts on the ad notifications. The banner picture ("addinfo")
// comes through the photo cache, requested once per set-up; title and badge show once it is
// drawn, so a package without a picture shows neither.
class PhotoDownLoader;

class UISpecialShopItem : public engine::CloneableComponent<UISpecialShopItem> {
public:
    // The sold-out tint of the picture, the clock face and the second hand.
    static constexpr engine::Color kSoldOutTint{0.8156863f, 0.7411765f, 0.6431373f, 0.6509804f};
    static constexpr float kUpdateInterval = 0.7f;
    // The backdrop under the reward box of a bought ruby package, and its fade-in time.
    static constexpr float kBoughtBackdrop = 0.72f;
    static constexpr float kBoughtBackdropSeconds = 0.3f;

    std::string _key;
    P_PackageInfo _packageData;
    UtcDateTime _startTime{0, 0, 0, 0, 0, 0};
    UtcDateTime _endTime{0, 0, 0, 0, 0, 0};
    float _nextUpdateTime = 0.0f;
    bool _readyDownloadPicture = true;
    bool isAdCoolTime = false;
    bool isShowAD = false;

    engine::Ref<engine::GameObject> _tip;
    engine::Ref<engine::ui::Sprite> _spriteTip;
    engine::Ref<engine::ui::Label> _tipLbl;
    engine::Ref<engine::ui::Label> _titleLbl;
    // The title and badge in the running skin event's look (a package with evt_cbx "1").
    engine::Ref<engine::ui::Sprite> _spriteTip_Event;
    engine::Ref<engine::ui::Label> _tipLblEvent;
    engine::Ref<engine::ui::Label> _titleLblEvent;
    engine::Ref<engine::ui::Sprite> _titleTag;
    engine::Ref<engine::GameObject> group_ad;
    engine::Ref<engine::ui::Button> _btnAd;
    engine::Ref<engine::ui::Label> _lblBtnAd;
    engine::Ref<engine::ui::Label> _lblBtnAd_Disable;
    engine::Ref<engine::ui::Label> _lblADTitle;
    engine::Ref<engine::ui::Label> _lblADDesc;
    engine::Ref<engine::ui::Texture> _photo;
    engine::Ref<PhotoDownLoader> _photoLoader;
    engine::Ref<engine::ui::Button> _btnBuy;
    engine::Ref<engine::ui::Label> _lblPrice;
    engine::Ref<engine::ui::Label> _lblCurrencyType;
    engine::Ref<engine::ui::Sprite> _spCoin;
    engine::Ref<engine::GameObject> _soldOut;
    engine::Ref<engine::GameObject> _time;
    engine::Ref<engine::ui::Label> _lblTime;
    engine::Ref<engine::ui::Sprite> _spriteTime;
    engine::Ref<engine::ui::Sprite> _spriteTimeSecond;
    engine::Ref<engine::GameObject> _loading;

    void AutoSetting();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Sets the row up for a package (the sorting order is not used).
    void SetSpecialData(const std::string& key, const P_PackageInfo& package, int sortingOrder);
    void SetSpecialAD();
    // The banner picture is drawn (or could not be): title, badge and picture look.
    void FinishDownload(bool success);
    void SetPrice();
    std::string GetDisplayPrice() const;
    // What the package holds, in words ("30 rubies, Hammer x2"); codes without a name are left out.
    std::string ContentsText() const;
    // The row's name and mark from its texts, and its contents.
    void SetTitleAndMark();
    // Seconds from the synchronised now to the end of the period, never below 0.
    int64_t GetLeftTime() const;
    // The countdown text of `seconds` left: whole days and the text "2504", else the clock text.
    static std::string LeftTimeText(int64_t seconds);

    void OnClickBuy();
    void CallbackBuyItem(const std::string& packetName, const std::string& result);
    void OnClickAd();
    void StartADEvent(bool started);
    void EndADEvent(bool ended);
    void ADRewardCallback(bool isReward, const std::string& adNetworkName);

    bool IsADRow() const;

    static UISpecialShopItem* BuildRow(engine::GameObject* parent, const std::string& name);

private:
    void RefreshAdWait();
    // With the lobby's world map up: hides the HUD, pauses the maps and fades the backdrop in
    // for the reward box. True when it paused the event map as well.
    bool DimTheMapForTheReward();
    Messenger::ListenerId _startListener = 0;
    Messenger::ListenerId _endListener = 0;
};
