/*
 * Shows the player's lives and offers ways to get more: a full refill for rubies, one life for a
 * video, or help from friends. SetDatas is the central refresh: it picks a page from the player
 * data, sets the widgets for it and then settles the ad button. Show and the life count message
 * both run it, while a coroutine updates the countdowns between refreshes. The refill and the
 * video each run over several callbacks, guarded by isClickLives and isShowAd so that a second
 * click cannot start another round.
 */
#include "popups/HeartPopup.h"

#include <utility>

#include "app/AndroidNative.h"
#include "app/MessengerEvent.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/TableText.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/FacebookLoginCheck.h"
#include "popups/ViewParts.h"
#include "shop/ADData.h"
#include "shop/ADManager.h"
#include "shop/PriceTime.h"
#include "shop/RubyshopPopup.h"
#include "social/FacebookManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

constexpr const char* kFullLives = "LIFE_01_FULL";
constexpr const char* kLifeCategory = "LIFE";
constexpr const char* kAdSpine = "Icon_ads_bird";

UIManager& Views() {
    return *UIManager::GetInstance();
}

PlayerData* Player() {
    return LocalData::playerData.get();
}

// Looked up again at each use instead of being kept, so a price refresh is picked up by the label
// and by the purchase alike. Callers must handle null.
const P_Price* FullLivesPrice() {
    return LocalData::GetPriceItem(kLifeCategory, kFullLives, 1);
}

// Without ad data this gives 0, the same as a finished cool-down, so callers pair it with
// IsHeartAdOn, which is false in that case.
int64_t AdCoolDown() {
    const ADData* ads = LocalData::adData.get();
    return ads ? ads->GetADLeftTime(ADType::HEARTPOPUP_AD_REWARD) : 0;
}

void SetButtonEnabled(const engine::Ref<eui::Button>& button, bool enabled) {
    if (eui::Button* b = button.get()) b->SetIsEnabled(enabled);
}

}  // namespace

// Both checks must pass: the life ad is switched on for use, and its count check still allows
// another one.
bool HeartPopup::IsHeartAdOn() {
    const ADData* ads = LocalData::adData.get();
    return ads && ads->isUseAdCheck(ADUseName(ADUse::LIFE_AD_USE)) &&
           ads->isEnableAdCheck(ADMaxCount::LIFE_COUNT);
}

void HeartPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::HeartPopup;
    engine::GameObject* view = gameObject();
    const auto object = [view](const char* path) {
        return engine::Ref<engine::GameObject>(view->Find(path));
    };
    // The second parameter is never read; its pointer type only tells the compiler which component
    // T to fetch. A missing object or component gives an empty Ref.
    const auto part = [view]<class T>(const char* path, T*) {
        engine::GameObject* o = view->Find(path);
        return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
    };
    // Typed null pointers that serve as those tags, so that the calls below can name the component
    // by a short word.
    constexpr eui::Label* label = nullptr;
    constexpr eui::Button* button = nullptr;
    constexpr eui::Sprite* sprite = nullptr;
    popupFrame = part("frame", static_cast<PopupFrame*>(nullptr));
    btnClose = part("btnClose", button);
    btnInvite = part("content/btnInvite", button);
    lblInvite = part("content/btnInvite/lblInvite", label);
    lblInviteShadow = part("content/btnInvite/lblInvite/lblShadow", label);
    btnAskFriends = part("content/btnAskFriends", button);
    lblAskFriends = part("content/btnAskFriends/lblAskFriends", label);
    btnFullLives = part("content/btnFullLives", button);
    spCoin = part("content/btnFullLives/spCoin", sprite);
    lblPrice = part("content/btnFullLives/lblPrice", label);
    lblPriceDisable = part("content/btnFullLives/lblPriceDisable", label);
    saleTag = object("content/btnFullLives/saleTag");
    lblOriginalPrice = part("content/btnFullLives/saleTag/lblOriginalPrice", label);
    imgHeart = part("content/heart/imgHeart", sprite);
    lblHeart = part("content/heart/lblHeart", label);
    spInfinite = object("content/heart/spInfinite");
    lblDesc = part("content/lblDesc", label);
    lblRuby = part("ruby/lblRuby", label);
    lblTitle = part("Title", label);
    content = object("content");
    recharge = object("content/recharge");
    lblMinutes = part("content/recharge/lblMinutes", label);
    lblSeconds = part("content/recharge/lblSeconds", label);
    lblRechargeCaption = part("content/recharge/lblCaption", label);
    btnAd = part("content/btnAd", button);
    heartAd = part("content/heartAd", static_cast<eui::Panel*>(nullptr));
    lblWatch = part("content/heartAd/lblWatch", label);
    lblWatchDisable = part("content/heartAd/lblWatchDisable", label);
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
    AddButtonAction(btnAd.get(), this, &HeartPopup::OnClickAdShow);
    AddButtonAction(btnAskFriends.get(), this, &HeartPopup::OnClickAskFriends);
    AddButtonAction(btnFullLives.get(), this, &HeartPopup::OnClickFullLives);
    AddButtonAction(btnClose.get(), this, &HeartPopup::OnClickClose);
    AddButtonAction(btnInvite.get(), this, &HeartPopup::OnClickInvite);
    // This caption is set once, while the other fixed captions are written again at each Show.
    SetText(lblAskFriends, LocalizedString::GetString("406"));
}

// ---- Show and hide ----

void HeartPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    // Asks for a reward video as soon as the popup opens, because OnClickAdShow does nothing until
    // one is loaded.
    ADManager::RewardADLoad();
    const NetworkConnector* connector = NetworkConnector::PeekInstance();
    // The invite button is hidden only when a connector exists and reports the review server; with
    // no connector it stays visible.
    SetActive(btnInvite, !(connector && connector->isConnectReviewServer()));
    // Has to follow the base Show, since SetDatas returns at once while the object is inactive.
    SetDatas();
    // One above the order SetAdSpine gives the spine, so the ad captions draw over it: with a
    // highest order of 10, the spine gets 11 and this panel 12.
    if (eui::Panel* panel = heartAd.get()) panel->sortingOrder = GetHighSortingOrder() + 2;
    SetText(lblInvite, LocalizedString::GetString("5802"));
    SetText(lblInviteShadow, LocalizedString::GetString("5802"));
    SetText(lblRechargeCaption, LocalizedString::GetString("403"));
    SetText(lblWatch, LocalizedString::GetString("6502"));
    SetText(lblWatchDisable, LocalizedString::GetString("6502"));
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    SetShineEffect();
    // Stops a routine left from an earlier Show, so that two loops never tick side by side.
    if (_onTimeCheck) StopCoroutine(_onTimeCheck);
    _onTimeCheck = StartCoroutine(OnTimeCheck());
    engine::Trace::Event("heart.show", {{"page", static_cast<int>(_page)}});
}

void HeartPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    // The show enabled every button again at its end; the page decides these two.
    SetHeartBuy(_page == Page::LifeZero);
    // Puts the ad button back to disabled if its cool-down is still running.
    SetAdCoolTimeCheck();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void HeartPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

// Registers the popup's message handlers and records each name with its id, which is the pair
// OnDisable needs to remove them. The two lambdas differ only in the signature: a message that
// carries a bool needs a listener of that type.
void HeartPopup::OnEnable() {
    const engine::Ref<HeartPopup> self(this);
    const auto plain = [this, self](std::string_view name, void (HeartPopup::*action)()) {
        _listeners.emplace_back(name, Messenger::AddListener<>(name, [self, action] {
                                    if (HeartPopup* popup = self.get()) (popup->*action)();
                                }));
    };
    const auto flag = [this, self](std::string_view name, void (HeartPopup::*action)(bool)) {
        _listeners.emplace_back(name, Messenger::AddListener<bool>(name, [self, action](bool value) {
                                    if (HeartPopup* popup = self.get()) (popup->*action)(value);
                                }));
    };
    flag(MessengerEvent::FacebookLoginSuccess, &HeartPopup::LoginSuccess);
    plain(MessengerEvent::RefreshPrice, &HeartPopup::SetFullLivesPrice);
    // A changed life count can move the popup to another page, so the whole refresh runs rather
    // than just the number.
    plain(MessengerEvent::RefreshLifeCount, &HeartPopup::SetDatas);
    plain(MessengerEvent::RefreshRubyAmount, &HeartPopup::SetMoneyData);
    flag(MessengerEvent::StartShowAD, &HeartPopup::StartADEvent);
    flag(MessengerEvent::EndShowAD, &HeartPopup::EndADEvent);
    plain(MessengerEvent::ADRefresh, &HeartPopup::SetAdRefresh);
}

// Undoes OnEnable and stops the countdown. Clearing the list matters because the next OnEnable
// appends to it, and old ids would otherwise be removed a second time.
void HeartPopup::OnDisable() {
    if (_onTimeCheck) StopCoroutine(_onTimeCheck);
    _onTimeCheck = {};
    for (const auto& [name, id] : _listeners)
        Messenger::RemoveListener(name, id);
    _listeners.clear();
}

// ---- Pages ----

HeartPopup::Page HeartPopup::GetPage() const {
    const PlayerData* player = LocalData::playerData.get();
    if (!player) return Page::LifeZero;
    // Tested before the count, so free lives win even when the stored count is 0.
    if (player->IsLifeFree()) return Page::LifeUnlimit;
    if (player->lifeCount() == 0) return Page::LifeZero;
    // With free lives ruled out, 0 lives give LifeZero, 3 give LifeLow and 5 give LifeFull.
    // Without player data the popup acts as if no lives were left.
    if (player->lifeCount() <= 4) return Page::LifeLow;
    return Page::LifeFull;
}

// Rebuilds the whole popup from the current player data. It does nothing while the popup is
// inactive, so late messages and replies can call it freely.
void HeartPopup::SetDatas() {
    if (!gameObject()->activeInHierarchy()) return;
    SetMoneyData();
    // Run for every page as a base: it is the one that writes the life count, the refill price and
    // the content position. The other page methods change only what differs, so without this call
    // they would show an old number.
    SetLifeZero();
    SetPage(GetPage());
    SetAdSpine();
    // Must come after SetAdSpine, which restarts the "on" animation; this call then switches to
    // "off" if the cool-down is running.
    SetAdCoolTimeCheck();
    SetAdRefresh();
}

void HeartPopup::SetPage(Page page) {
    // Stored before the page is set up, because UpdateTime and the ad methods read _page to decide
    // whether the ad applies.
    _page = page;
    switch (page) {
        case Page::LifeZero:
            SetLifeZero();
            break;
        case Page::LifeUnlimit:
            SetLifeUnLimit();
            break;
        case Page::LifeLow:
            SetLifeLow();
            break;
        case Page::LifeFull:
            SetLifeFull();
            break;
        case Page::None:
            break;
    }
}

void HeartPopup::ShowRecharge(bool shown) {
    SetActive(recharge, shown);
    // Fills in the time at once instead of leaving old digits until the next tick. The bar has to
    // be active first, as UpdateTime skips an inactive one.
    if (shown) UpdateTime();
}

// The only page on which the refill can be bought and the ad can appear. It is also the base that
// SetDatas lays under the other pages.
void HeartPopup::SetLifeZero() {
    if (engine::GameObject* c = content.get()) c->SetLocalPosition(engine::Vector3::Zero());
    SetText(lblTitle, LocalizedString::GetString("402"));
    SetText(lblDesc, LocalizedString::GetString("404"));
    ShowRecharge(true);
    PlayerData* player = Player();
    SetActive(lblHeart, true);
    SetText(lblHeart, Util::GetCommaNumber(player ? player->lifeCount() : 0));
    SetActive(spInfinite, false);
    SetFullLivesPrice();
    SetHeartBuy(true);
}

// The infinity sprite takes the place of the number, and the recharge bar goes because no life is
// being waited for.
void HeartPopup::SetLifeUnLimit() {
    SetText(lblTitle, LocalizedString::GetString("5902"));
    SetText(lblDesc, LocalizedString::GetString("405"));
    ShowRecharge(false);
    SetActive(lblHeart, false);
    SetActive(spInfinite, true);
    SetHeartBuy(false);
}

// Lives are still recharging here, so the countdown stays, but the refill is shown disabled: it is
// sold only at zero lives.
void HeartPopup::SetLifeLow() {
    SetText(lblTitle, LocalizedString::GetString("5902"));
    SetText(lblDesc, LocalizedString::GetString("405"));
    ShowRecharge(true);
    SetActive(lblHeart, true);
    SetActive(spInfinite, false);
    SetHeartBuy(false);
}

// Same as the low page without the countdown, since there is no life left to recharge.
void HeartPopup::SetLifeFull() {
    SetText(lblTitle, LocalizedString::GetString("5902"));
    SetText(lblDesc, LocalizedString::GetString("405"));
    ShowRecharge(false);
    SetActive(lblHeart, true);
    SetActive(spInfinite, false);
    SetHeartBuy(false);
}

// The button stays visible in both states. Two labels lie on the same spot, one for each state,
// and exactly one of them is active; the coin is faded to half to match.
void HeartPopup::SetHeartBuy(bool enabled) {
    SetActive(btnFullLives, true);
    SetButtonEnabled(btnFullLives, enabled);
    if (eui::Sprite* coin = spCoin.get()) coin->SetAlpha(enabled ? 1.0f : 0.5f);
    SetActive(lblPrice, enabled);
    SetActive(lblPriceDisable, !enabled);
}

void HeartPopup::SetFullLivesPrice() {
    const P_Price* entry = FullLivesPrice();
    // Without an entry the labels keep their last text, and OnClickFullLives refuses the purchase.
    if (!entry) return;
    const PriceTime* sale = LocalData::GetPriceTime(kLifeCategory);
    const bool saleOver = !sale || sale->GetLeftTime() < 0;
    // With price 60 and original_price 80, an ended sale shows 80 and no tag, while a running one
    // shows 60 with 80 on the tag. Both price labels get the same text, so switching the button's
    // state never reveals an old price.
    if (saleOver && entry->original_price != 0) {
        SetText(lblPrice, Util::GetCommaNumber(entry->original_price));
        SetText(lblPriceDisable, Util::GetCommaNumber(entry->original_price));
        SetActive(saleTag, false);
        return;
    }
    SetText(lblPrice, Util::GetCommaNumber(entry->price));
    SetText(lblPriceDisable, Util::GetCommaNumber(entry->price));
    const bool tag = !saleOver && entry->original_price != 0 && entry->original_price != entry->price;
    SetActive(saleTag, tag);
    if (tag) SetText(lblOriginalPrice, Util::GetCommaNumber(entry->original_price));
}

void HeartPopup::SetMoneyData() {
    const PlayerData* player = Player();
    SetText(lblRuby, Util::GetCommaNumber(player ? player->rubyAmount() : 0));
}

// ---- Countdown and the ad button ----

engine::Routine HeartPopup::OnTimeCheck() {
    // Ends by itself once the popup is inactive; OnDisable also stops it, so a routine waiting in
    // the pause does not resume.
    while (gameObject()->activeInHierarchy()) {
        UpdateTime();
        co_await engine::WaitSeconds(kTickSeconds);
    }
}

void HeartPopup::UpdateTime() {
    engine::GameObject* bar = recharge.get();
    if (bar && bar->activeSelf()) {
        PlayerData* player = Player();
        // Clamped at 0, so a moment that has already passed shows as zero time rather than a
        // negative one.
        const int64_t left = player ? std::max<int64_t>(0, player->displayLeftTime()) : 0;
        const std::vector<std::string> pieces = TableText::Split(Util::GetTimeString(left), ':');
        const auto put = [&pieces](const engine::Ref<eui::Label>& label, size_t index) {
            // A label without a matching piece is hidden: "04:59" fills both labels with 04 and
            // 59, while a string without a colon would leave only the first.
            SetActive(label, index < pieces.size());
            if (index < pieces.size()) SetText(label, pieces[index]);
        };
        put(lblMinutes, 0);
        put(lblSeconds, 1);
    }
    if (!IsHeartAdOn()) return;
    const int64_t coolDown = AdCoolDown();
    // The ad button exists only on the zero page, so its countdown is left alone on the others.
    if (_page != Page::LifeZero) return;
    if (coolDown > 0) {
        // Remembers that a cool-down was seen. OnClickAdShow refuses clicks while this is set, and
        // the branch below needs it to notice the end.
        isAdCoolTime = true;
        SetText(lblWatchDisable, Util::GetTimeString(coolDown));
    } else if (isAdCoolTime) {
        // Runs once, on the first tick after the cool-down: with 1 second left the label still
        // counts, and at 0 the caption returns and the button is enabled. Later ticks find the
        // flag cleared and do nothing.
        isAdCoolTime = false;
        SetText(lblWatchDisable, LocalizedString::GetString("6502"));
        SetAdCoolTimeCheck();
    }
}

// Decides only whether the ad button and its captions are visible; whether the button can be
// pressed is up to SetAdCoolTimeCheck.
void HeartPopup::SetAdRefresh() {
    SetActive(btnAd, false);
    SetActive(heartAd, false);
    if (_page == Page::LifeZero && IsHeartAdOn()) {
        SetActive(btnAd, true);
        SetActive(heartAd, true);
    }
}

void HeartPopup::SetAdCoolTimeCheck() {
    if (IsHeartAdOn() && _page == Page::LifeZero) SetHeartAD(AdCoolDown() <= 0);
}

// Keeps the button, the spine's looping animation and the pair of captions in one state, so that
// only one caption is visible at a time.
void HeartPopup::SetHeartAD(bool enabled) {
    if (!IsHeartAdOn()) return;
    SetButtonEnabled(btnAd, enabled);
    if (engine::GameObject* spine = _adSpine.get())
        if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>())
            skeleton->state().SetAnimation(0, enabled ? "on" : "off", true);
    SetActive(lblWatch, enabled);
    SetActive(lblWatchDisable, !enabled);
}

void HeartPopup::SetAdSpine() {
    engine::GameObject* button = btnAd ? btnAd->gameObject() : nullptr;
    if (!button) return;
    // Loaded once and kept for later refreshes. If the load failed, the Ref is still empty and the
    // next refresh tries again.
    if (!_adSpine)
        _adSpine = engine::Ref<engine::GameObject>(
            ResourceLoaderManager::GetInstance()->LoadSpineObject(kAdSpine, button));
    engine::GameObject* spine = _adSpine.get();
    if (!spine) return;
    // Set again at each refresh, because the popup's sorting order can differ from one show to the
    // next.
    RenderQueueModifier::SetSortingOrder(spine, GetHighSortingOrder() + 1);
    spine->SetLocalPosition(engine::Vector3::Zero());
    spine->SetLocalScale(engine::Vector3::One());
    if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>()) {
        // Clears what the previous animation left on the bones before "on" starts.
        skeleton->skeleton().SetToSetupPose();
        skeleton->state().SetAnimation(0, "on", true);
    }
}

// The particles are placed in front of the heart and the shine behind it. They are created on the
// first show and kept; later shows only move them to the panel's current order.
void HeartPopup::SetShineEffect() {
    engine::GameObject* heart = imgHeart ? imgHeart->gameObject() : nullptr;
    if (!heart) return;
    const int order = rootPanel ? rootPanel->sortingOrder : 0;
    if (!_shinePar || !_shine) {
        EffectManager* fx = EffectManager::GetInstance();
        const std::string layer = rootPanel ? rootPanel->sortingLayerName : std::string();
        if (EffectControl* par = fx->PlayEffectLocalPos(EffectType::heart_popup_par, heart,
                                                        engine::Vector3::Zero(), layer, order, false)) {
            _shinePar = engine::Ref<engine::GameObject>(par->gameObject());
            RenderQueueModifier::AddToObject(par->gameObject(), imgHeart.get(),
                                             RenderQueueModifier::RenderType::FRONT, order);
        }
        if (EffectControl* shine = fx->PlayEffectLocalPos(EffectType::heart_popup_shine, heart,
                                                          engine::Vector3::Zero(), layer, order, false)) {
            _shine = engine::Ref<engine::GameObject>(shine->gameObject());
            RenderQueueModifier::AddToObject(shine->gameObject(), imgHeart.get(),
                                             RenderQueueModifier::RenderType::BACK, order);
        }
        // New effects were just given the current order, so the update below is only for kept
        // ones.
        return;
    }
    for (const auto& effect : {_shinePar, _shine})
        if (engine::GameObject* e = effect.get())
            if (auto* queue = e->GetComponent<RenderQueueModifier>()) {
                queue->sortingOrder = order;
                // The modifier derives the renderers' order from the base order written above, so
                // the base must be set first.
                RenderQueueModifier::SetSortingOrder(e, queue->RendererSortingOrder());
            }
}

// ---- Full refill ----

void HeartPopup::OnClickFullLives() {
    if (isClickLives) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    const P_Price* entry = FullLivesPrice();
    if (!entry) {
        engine::Log::Warning("heart popup: no price for ", kFullLives);
        return;
    }
    // Set only after the price is known; a click that stops at the missing price leaves the button
    // usable. From here on it blocks further clicks until the reply arrives or the shop reports
    // back.
    isClickLives = true;
    const PlayerData* player = Player();
    if (!player || player->rubyAmount() < entry->price) {
        Views().ShowPanel(UI_VIEW::RubyShopPopup);
        if (auto* shop = dynamic_cast<RubyshopPopup*>(Views().GetpnlView(UI_VIEW::RubyShopPopup))) {
            const engine::Ref<HeartPopup> self(this);
            // With too few rubies the guard stays on while the shop is open, and this callback
            // releases it. Without a shop view nobody would call back, so the other branch
            // releases it directly.
            shop->callBack = [self] {
                if (HeartPopup* popup = self.get()) popup->ResetClickLive();
            };
        } else {
            isClickLives = false;
        }
        return;
    }
    const engine::Ref<HeartPopup> self(this);
    NetworkConnector::GetInstance()->SendBuyItem(
        std::to_string(entry->price), entry->price_type, kFullLives, 1,
        [self](const std::string& packetName, const std::string& reply) {
            if (HeartPopup* popup = self.get()) popup->CallbackBuyItem(packetName, reply);
        });
}

void HeartPopup::CallbackBuyItem(const std::string& packetName, const std::string& replyJson) {
    // Released before any check, so a failed or unexpected reply still lets the player try again.
    isClickLives = false;
    if (packetName != ToC_BUY_ITEM::kName) return;
    ToC_BUY_ITEM reply;
    if (!ParseReply(replyJson, reply) || reply.buy_flag != 1) return;
    Views().HidePanel(UI_VIEW::HeartPopup);
    // Takes effect only if the popup is still active after the hide call, for instance while it is
    // still closing.
    SetDatas();
    const PopupManager::AddInfo rewards = PopupManager::GetRewardAddInfo(kFullLives, 1, "1103");
    PopupManager::GetInstance()->OpenPopup(
        std::string(PopupType::CLIENT_REV_ITEM), LocalizedString::GetString("1103"),
        LocalizedString::GetString("409"), std::string(PopupButtonType::NONE), &rewards, nullptr);
}

// ---- One life for a video ----

void HeartPopup::OnClickAdShow() {
    // Blocks a second start while an ad is running or cooling down. The steps of one ad are
    // StartAD, StartADEvent, ADRewardCallback and EndADEvent, with isShowAd held through all of
    // them.
    if (isShowAd || isAdCoolTime) return;
    if (!ADManager::IsRewardADLoad()) return;
    isShowAd = true;
    NetworkConnector::GetInstance()->StartAD(ADType::HEARTPOPUP_AD_REWARD, ADMaxCount::LIFE_COUNT,
                                             ADUse::LIFE_AD_USE, nullptr);
}

// The ad notifications carry no ad kind: the popup answers them only while its own ad runs, so
// that another view's ad never queues its popups over this one.
void HeartPopup::StartADEvent(bool ok) {
    if (!isShowAd) return;
    if (!ok) {
        PopupManager::OpenCommonPopup("", "6508", {{"MOVE_TO", "HEAD"}}, "Close", nullptr);
        // Ends the round, because no video follows a refused start and EndADEvent must not react
        // to it.
        isShowAd = false;
        return;
    }
    const engine::Ref<HeartPopup> self(this);
    ADManager::RewardADShow([self](bool isReward, const std::string& network) {
        if (HeartPopup* popup = self.get()) popup->ADRewardCallback(isReward, network);
    });
}

void HeartPopup::ADRewardCallback(bool isReward, const std::string& adNetworkName) {
    // Done for a skipped video too, so that another one can be loaded for the next try.
    ADManager::DelayRewardLoad();
    // With a reward, isShowAd stays set: EndADEvent still has to see it when the EndShowAD message
    // comes. Without one, no end is sent, so the round is closed here.
    if (isReward)
        NetworkConnector::GetInstance()->EndAD(ADType::HEARTPOPUP_AD_REWARD, adNetworkName, nullptr);
    else
        isShowAd = false;
}

void HeartPopup::EndADEvent(bool ok) {
    if (!isShowAd) return;
    // Cleared before the result is looked at, so a failed end also lets the player start another
    // ad.
    isShowAd = false;
    if (!ok) return;
    const PopupManager::AddInfo rewards = PopupManager::GetRewardAddInfoFromServerItems({{"LIFE", "1"}});
    PopupManager::GetInstance()->OpenPopup(std::string(PopupType::CLIENT_REV_ITEM),
                                           LocalizedString::GetString("6504"), "",
                                           std::string(PopupButtonType::NONE), &rewards, nullptr);
}

// ---- Other buttons ----

void HeartPopup::OnClickAskFriends() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // This popup is hidden before the friends popup is shown, so the two are not stacked.
    Views().HidePanel(UI_VIEW::HeartPopup);
    Views().ShowPanel(UI_VIEW::FriendContentsPopup);
}

void HeartPopup::OnClickInvite() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    AndroidNative::GetInstance().SetShareGameInfo(LocalizedString::GetString("1707"));
}

void HeartPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Views().HidePanel(UI_VIEW::HeartPopup);
}

void HeartPopup::OnLoginEvent() {
    FacebookManager::GetInstance()->LoginProcess(false);
}

// The flag is not needed: whether a restart is due follows from comparing the two user ids.
void HeartPopup::LoginSuccess(bool /*firstFacebookAccount*/) {
    facebook_login::RestartIfOtherAccount();
}

// ---- Template ----

engine::GameObject* HeartPopup::Build(engine::GameObject* parent) {
    using engine::Vector3;
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    // The names and nesting below are the paths AutoSetting looks up, such as
    // "content/btnFullLives/saleTag/lblOriginalPrice", so the two must change together.
    engine::GameObject* root = popup_template::MakeRoot("HeartPopup", parent);
    root->AddComponent<HeartPopup>();
    popup_template::AddFrame(root, 600, 720)->AddComponent<PopupFrame>();
    AddLabel(root, "Title", Vector3(0.0f, 310.0f, 0.0f), 460, 60, 36);
    engine::GameObject* ruby =
        AddSprite(root, "ruby", Vector3(-180.0f, 250.0f, 0.0f), 160, 44, 3)->gameObject();
    AddLabel(ruby, "lblRuby", Vector3(20.0f, 0.0f, 0.0f), 110, 40, 24);
    AddButton(root, "btnClose", Vector3(270.0f, 320.0f, 0.0f), 64, 64, nullptr);
    engine::GameObject* body = engine::GameObject::Create("content", root);
    engine::GameObject* heart = engine::GameObject::Create("heart", body);
    heart->SetLocalPosition(Vector3(0.0f, 150.0f, 0.0f));
    AddSprite(heart, "imgHeart", Vector3::Zero(), 140, 130, 3);
    AddLabel(heart, "lblHeart", Vector3::Zero(), 100, 60, 44);
    // Hidden at the start because it shares its place with lblHeart; SetLifeUnLimit swaps them.
    AddSprite(heart, "spInfinite", Vector3::Zero(), 90, 50, 4)->gameObject()->SetActive(false);
    AddLabel(body, "lblDesc", Vector3(0.0f, 40.0f, 0.0f), 500, 80, 24);
    engine::GameObject* bar =
        AddSprite(body, "recharge", Vector3(0.0f, -30.0f, 0.0f), 360, 50, 3)->gameObject();
    AddLabel(bar, "lblCaption", Vector3(-90.0f, 0.0f, 0.0f), 160, 40, 22);
    AddLabel(bar, "lblMinutes", Vector3(50.0f, 0.0f, 0.0f), 60, 40, 26);
    AddLabel(bar, "lblSeconds", Vector3(120.0f, 0.0f, 0.0f), 60, 40, 26);
    eui::Button* refill = AddButton(body, "btnFullLives", Vector3(-140.0f, -130.0f, 0.0f), 240, 90, nullptr);
    engine::GameObject* refillObject = refill->gameObject();
    AddSprite(refillObject, "spCoin", Vector3(-70.0f, 0.0f, 0.0f), 44, 44, 5);
    AddLabel(refillObject, "lblPrice", Vector3(20.0f, 0.0f, 0.0f), 120, 50, 30);
    AddLabel(refillObject, "lblPriceDisable", Vector3(20.0f, 0.0f, 0.0f), 120, 50, 30)
        ->gameObject()
        ->SetActive(false);
    engine::GameObject* tag =
        AddSprite(refillObject, "saleTag", Vector3(90.0f, 45.0f, 0.0f), 100, 40, 6)->gameObject();
    AddLabel(tag, "lblOriginalPrice", Vector3::Zero(), 90, 32, 20);
    tag->SetActive(false);
    AddButton(body, "btnAd", Vector3(140.0f, -130.0f, 0.0f), 240, 90, nullptr);
    // A sibling of btnAd at the same position rather than its child. Its own panel lets Show sort
    // the captions above the spine that is loaded under the button.
    engine::GameObject* adGroup = engine::GameObject::Create("heartAd", body);
    adGroup->SetLocalPosition(Vector3(140.0f, -130.0f, 0.0f));
    adGroup->AddComponent<eui::Panel>()->depth = 2;
    AddLabel(adGroup, "lblWatch", Vector3(0.0f, -30.0f, 0.0f), 200, 36, 22);
    AddLabel(adGroup, "lblWatchDisable", Vector3(0.0f, -30.0f, 0.0f), 200, 36, 22)
        ->gameObject()
        ->SetActive(false);
    eui::Button* ask =
        AddButton(body, "btnAskFriends", Vector3(-140.0f, -240.0f, 0.0f), 240, 80, "lblAskFriends");
    (void)ask;
    eui::Button* invite = AddButton(body, "btnInvite", Vector3(140.0f, -240.0f, 0.0f), 240, 80, "lblInvite");
    // A child of the caption, so it moves with it; Show gives both labels the same text.
    AddLabel(invite->gameObject()->Find("lblInvite"), "lblShadow", Vector3::Zero(), 220, 60, 28);
    popup_template::AddShowHideTweens(root);
    return root;
}
