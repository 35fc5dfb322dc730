/*
 * Runs one row of the special shop, either a package with picture, price and clock or the rewarded
 * ad offer, chosen by the row's key. SetSpecialData stores a copy of the package and resets the
 * row; Update then starts the picture download and refreshes the times. A package is bought
 * through the store, or with a server request after a confirmation, answered in CallbackBuyItem.
 * An ad runs from OnClickAd through StartADEvent and ADRewardCallback to EndADEvent. Ad messages
 * reach all listening rows, so isShowAD marks the one that asked.
 */
#include "shop/UISpecialShopItem.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/AppManager.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Table.h"
#include "events/EventSkinData.h"
#include "events/EventWorldMap.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/RewardBoxEventPopup.h"
#include "shop/ADData.h"
#include "shop/ADManager.h"
#include "shop/PackagePriceData.h"
#include "shop/RowWidgets.h"
#include "shop/SkuData.h"
#include "social/PhotoDownLoader.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/WorldMapScroll.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;
using shop_widgets::SetActive;
using shop_widgets::SetText;

namespace {

// Switches the widget's whole object, so its children appear and vanish with it; a part the row
// lacks is skipped.
template <class T>
void SetWidgetActive(const engine::Ref<T>& widget, bool active) {
    if (T* w = widget.get()) w->gameObject()->SetActive(active);
}

template <class T>
void Tint(const engine::Ref<T>& widget, engine::Color color) {
    if (T* w = widget.get()) w->SetColor(color);
}

void SetButtonEnabled(const engine::Ref<eui::Button>& button, bool enabled) {
    if (eui::Button* b = button.get()) b->SetIsEnabled(enabled);
}

UIManager& Views() {
    return *UIManager::GetInstance();
}

}  // namespace

// Depends on the key alone, so the answer means something only after SetSpecialData has stored it.
bool UISpecialShopItem::IsADRow() const {
    return _key == PackagePriceData::pakageADKey;
}

// The paths have to match the names BuildRow gives. The contents label is not bound here;
// SetTitleAndMark looks it up when it needs it.
void UISpecialShopItem::AutoSetting() {
    engine::GameObject* root = gameObject();
    _tip = engine::Ref<engine::GameObject>(root->Find("object/Tip"));
    _spriteTip = PartOf<eui::Sprite>(root, "object/Tip/Sprite");
    _tipLbl = PartOf<eui::Label>(root, "object/Tip/Label");
    _titleLbl = PartOf<eui::Label>(root, "object/title");
    _spriteTip_Event = PartOf<eui::Sprite>(root, "object/Tip/Sprite_event");
    _tipLblEvent = PartOf<eui::Label>(root, "object/Tip/Label_event");
    _titleLblEvent = PartOf<eui::Label>(root, "object/title_event");
    _titleTag = PartOf<eui::Sprite>(root, "object/title_event/event_tag");
    group_ad = engine::Ref<engine::GameObject>(root->Find("object/groupAD"));
    _btnAd = PartOf<eui::Button>(root, "object/groupAD/btnAd");
    _lblBtnAd = PartOf<eui::Label>(root, "object/groupAD/btnAd/lblbtn");
    _lblBtnAd_Disable = PartOf<eui::Label>(root, "object/groupAD/btnAd/lblbtn_disable");
    _lblADTitle = PartOf<eui::Label>(root, "object/groupAD/title");
    _lblADDesc = PartOf<eui::Label>(root, "object/groupAD/desc");
    _photo = PartOf<eui::Texture>(root, "object/photoDownLoader");
    _photoLoader = PartOf<PhotoDownLoader>(root, "object/photoDownLoader");
    _btnBuy = PartOf<eui::Button>(root, "object/btnBuy");
    _lblPrice = PartOf<eui::Label>(root, "object/btnBuy/lblPrice");
    _lblCurrencyType = PartOf<eui::Label>(root, "object/btnBuy/lblCurrencyType");
    _spCoin = PartOf<eui::Sprite>(root, "object/btnBuy/coin");
    _soldOut = engine::Ref<engine::GameObject>(root->Find("object/soldOut"));
    _time = engine::Ref<engine::GameObject>(root->Find("object/time"));
    _lblTime = PartOf<eui::Label>(root, "object/time/expiredTime");
    _spriteTime = PartOf<eui::Sprite>(root, "object/time/spinePos/TimeBackGround");
    _spriteTimeSecond = PartOf<eui::Sprite>(root, "object/time/spinePos/secondHand/Sprite (1)");
    _loading = engine::Ref<engine::GameObject>(root->Find("object/textureLoading"));
    const engine::Ref<UISpecialShopItem> self(this);
    if (eui::Button* buy = _btnBuy.get()) {
        // Cleared first so that binding again does not leave a second handler, which would buy
        // twice on one click.
        buy->onClick.clear();
        buy->AddOnClick([self] {
            if (UISpecialShopItem* row = self.get()) row->OnClickBuy();
        });
    }
    if (eui::Button* ad = _btnAd.get()) {
        ad->onClick.clear();
        ad->AddOnClick([self] {
            if (UISpecialShopItem* row = self.get()) row->OnClickAd();
        });
    }
    LanguageManager::SetListItemLocallize(root);
}

void UISpecialShopItem::OnEnable() {
    // The handles are kept so that OnDisable can remove exactly this row's listeners. Each
    // callback goes through a Ref and does nothing when the row is gone.
    _startListener = Messenger::AddListener<bool>(
        MessengerEvent::StartShowAD, [self = engine::Ref<UISpecialShopItem>(this)](bool started) {
            if (UISpecialShopItem* row = self.get()) row->StartADEvent(started);
        });
    _endListener = Messenger::AddListener<bool>(MessengerEvent::EndShowAD,
                                                [self = engine::Ref<UISpecialShopItem>(this)](bool ended) {
                                                    if (UISpecialShopItem* row = self.get())
                                                        row->EndADEvent(ended);
                                                });
}

void UISpecialShopItem::OnDisable() {
    Messenger::RemoveListener(MessengerEvent::StartShowAD, _startListener);
    Messenger::RemoveListener(MessengerEvent::EndShowAD, _endListener);
    // Forgotten after the removal, so neither handle names a listener that no longer exists;
    // OnEnable registers new ones.
    _startListener = _endListener = 0;
}

int64_t UISpecialShopItem::GetLeftTime() const {
    // A period that could not be read leaves a date made of zeros, so validity is tested before
    // the date is converted. Zero therefore stands both for no usable end and for an end already
    // passed.
    if (!_endTime.IsValid()) return 0;
    return std::max<int64_t>(0, _endTime.ToUnixSeconds() - Util::GetCurrentUTCTime());
}

std::string UISpecialShopItem::LeftTimeText(int64_t seconds) {
    // Whole days, rounded down: 172799 seconds give 1 day, and 3600 give 0 and so a clock text.
    const int64_t days = seconds / 86400;
    if (days == 0) return Util::GetTimeString(seconds);
    return std::to_string(days) + LocalizedString::GetString("2504");
}

void UISpecialShopItem::SetSpecialData(const std::string& key, const P_PackageInfo& package, int) {
    // The key comes first because IsADRow below reads it. The package is copied, so later clicks
    // and the download do not depend on the caller's object.
    _key = key;
    _packageData = package;
    // A row can be filled more than once, so the parts are put in a known state before the two
    // kinds of row part ways. Title and tip start hidden because SetTitleAndMark only ever
    // switches them on.
    SetWidgetActive(_titleLbl, false);
    SetWidgetActive(_titleLblEvent, false);
    SetActive(_tip, false);
    SetActive(_loading, true);
    SetActive(_soldOut, true);
    SetActive(_time, true);
    SetWidgetActive(_btnBuy, true);
    SetWidgetActive(_photo, true);
    SetActive(group_ad, false);
    // The ad row stops here: it has no period, price or picture to set up.
    if (IsADRow()) {
        SetSpecialAD();
        return;
    }
    std::map<std::string, std::string> period{{"PREIOD", package.period}};
    // When the period cannot be read, both times are overwritten, so the row does not keep the
    // dates of an earlier package.
    if (!Util::GetEventTimeParsing(period, _startTime, _endTime))
        _startTime = _endTime = UtcDateTime{0, 0, 0, 0, 0, 0};
    if (const int64_t left = GetLeftTime(); left > 0) SetText(_lblTime, LeftTimeText(left));
    // Only the exact text "1" counts as available; an empty or different value shows the row as
    // sold out.
    const bool available = package.available == "1";
    SetActive(_soldOut, !available);
    // A sold out row stays in the list: its picture and clock are tinted, the marker is shown and
    // the button is disabled rather than hidden.
    const engine::Color look = available ? engine::Color::White() : kSoldOutTint;
    Tint(_photo, look);
    Tint(_spriteTime, look);
    Tint(_spriteTimeSecond, look);
    SetButtonEnabled(_btnBuy, available);
    SetPrice();
    // The name, mark and contents show whether or not the row has a picture; the loading marker
    // only while a picture is on its way.
    SetTitleAndMark();
    SetActive(_loading, !package.addinfo.empty());
    // Only raises a flag; Update starts the download. A package without addinfo never gets that
    // far, which is why its loading marker is already off.
    _readyDownloadPicture = true;
    // Makes the row due at once, so the next Update refreshes its time without waiting a full
    // interval.
    _nextUpdateTime = engine::Time::realtimeSinceStartup();
}

void UISpecialShopItem::SetSpecialAD() {
    SetActive(_loading, false);
    SetActive(_soldOut, false);
    SetActive(_time, false);
    SetWidgetActive(_btnBuy, false);
    SetWidgetActive(_photo, false);
    SetActive(group_ad, true);
    // The button starts enabled even if a wait is running; the first Update calls RefreshAdWait,
    // which disables it and shows the time.
    SetButtonEnabled(_btnAd, true);
    SetWidgetActive(_lblBtnAd_Disable, false);
    SetWidgetActive(_lblBtnAd, true);
    SetText(_lblBtnAd, LocalizedString::GetString("6502"));
    SetText(_lblADTitle, LocalizedString::GetString("6623"));
    SetText(_lblADDesc, LocalizedString::GetString("6624"));
    _nextUpdateTime = engine::Time::realtimeSinceStartup();
}

std::string UISpecialShopItem::GetDisplayPrice() const {
    // A price in rubies is a count beside the ruby, never money.
    if (_packageData.price_type != "PAYMENT")
        return Util::GetCommaNumber(Util::StringToInt(_packageData.price));
    // The store's own price is preferred. A match found for an empty code is ignored, so a package
    // without a code cannot borrow another product's price.
    if (const SkuData* sku = SkuData::Find(_packageData.pcode); sku && !_packageData.pcode.empty())
        return sku->displayPrice();
    // With no store entry the server's figure is used as it is: "4.99" becomes "$4.99".
    return "$" + _packageData.price;
}

std::string UISpecialShopItem::ContentsText() const {
    // The rewards a row can name, by item code: the text id of the name.
    static const std::map<std::string, const char*> kNames = {
        {"B_01_HAMMER", "104"},       {"B_02_HORIZONTAL", "105"},     {"B_03_VERTICAL", "106"},
        {"B_04_BRUSH", "141"},        {"B_05_SHUFFLE", "145"},        {"S_01_LADYBUG", "1308"},
        {"S_02_RANDOM_FORK", "1309"}, {"S_03_LIGHTNINGBALL", "1310"}, {"S_04_SQUEEZER", "1311"}};
    std::string text;
    for (const auto& [code, amount] : _packageData.rewards) {
        std::string part;
        if (code == "RUBY") {
            part = LocalizedString::GetString("7040", {std::to_string(amount)});
        } else if (code.starts_with("LIFE_FREE_")) {
            // The prefix is ten characters long, so "LIFE_FREE_30" passes "30" to the text. The
            // amount comes from the code here and the reward's own amount is not used.
            part = LocalizedString::GetString("7041", {code.substr(10)});
        } else if (const auto name = kNames.find(code); name != kNames.end()) {
            part = LocalizedString::GetString(
                "7042", {LocalizedString::GetString(name->second), std::to_string(amount)});
        } else {
            // A code without a known name is left out instead of being shown raw; if no reward has
            // a name, the text is empty.
            continue;
        }
        // The comma depends on the text so far, not on the loop position, so a skipped first
        // reward leaves no comma in front.
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

// Gives the row its plain look before a picture arrives. The event labels receive the same texts
// but are not shown here; FinishDownload later decides which of each pair is visible. Name and
// mark are text ids, so both go through LocalizedString.
void UISpecialShopItem::SetTitleAndMark() {
    if (!_packageData.name.empty()) {
        const std::string title = LocalizedString::GetString(_packageData.name);
        SetWidgetActive(_titleLbl, true);
        SetText(_titleLbl, title);
        SetText(_titleLblEvent, title);
    }
    if (!_packageData.ad_mark.empty()) {
        SetActive(_tip, true);
        SetWidgetActive(_tipLbl, true);
        const std::string mark = LocalizedString::GetString(_packageData.ad_mark);
        SetText(_tipLbl, mark);
        SetText(_tipLblEvent, mark);
    }
    // Looked up on each call, and a row without this label is simply left without a contents line.
    if (auto contents = PartOf<eui::Label>(gameObject(), "object/contents"))
        contents->SetText(ContentsText());
}

void UISpecialShopItem::SetPrice() {
    if (_packageData.price_type == "PAYMENT") {
        SetWidgetActive(_spCoin, false);
    } else {
        SetWidgetActive(_lblCurrencyType, false);
        // The coin stands for rubies only; a price type that is neither PAYMENT nor RUBY shows a
        // bare number.
        SetWidgetActive(_spCoin, _packageData.price_type == "RUBY");
    }
    SetText(_lblPrice, GetDisplayPrice());
}

// Runs when the loader reports back. After a failed load the title and mark set by SetTitleAndMark
// stay as they are.
void UISpecialShopItem::FinishDownload(bool success) {
    if (!success) return;
    // The skin event's look: its sprite named after the running skin event's code, used when the
    // package asks for it and the atlas holds that sprite.
    const EventSkinData* skin = LocalData::eventSkinData.get();
    const bool skinOpen = skin && skin->isSkinEventOpen();
    // The sprite name is assigned before the check because the atlas lookup reads it back from the
    // sprite. A true result needs a running skin event, an evt_cbx of "1" and a picture in the
    // atlas; otherwise the caller keeps the plain look.
    const auto skinLook = [&](eui::Sprite* sprite, const char* prefix) {
        if (!skinOpen || !sprite) return false;
        sprite->SetSpriteName(prefix + skin->GetCode());
        return _packageData.evt_cbx == "1" &&
               PopupFrame::services().atlasHasSprite(sprite->GetAtlas(), sprite->spriteName);
    };
    if (!_packageData.name.empty()) {
        const bool eventTitle = skinLook(_titleTag.get(), "uispecialtag_");
        // The tag takes the size of its picture; a picture the data does not hold leaves it as is.
        if (eui::Sprite* tag = _titleTag.get(); tag && skinOpen) tag->MakePixelPerfect();
        // Both labels follow one flag with opposite sense, so exactly one title shows.
        SetWidgetActive(_titleLbl, !eventTitle);
        SetWidgetActive(_titleLblEvent, eventTitle);
        const std::string title = LocalizedString::GetString(_packageData.name);
        SetText(_titleLbl, title);
        SetText(_titleLblEvent, title);
    }
    if (!_packageData.ad_mark.empty()) {
        SetActive(_tip, true);
        const bool eventBadge = skinLook(_spriteTip_Event.get(), "uispecialtip_");
        // The same rule as for the title: sprite and label switch together, so a plain tip never
        // carries the event label.
        SetWidgetActive(_spriteTip, !eventBadge);
        SetWidgetActive(_tipLbl, !eventBadge);
        SetWidgetActive(_spriteTip_Event, eventBadge);
        SetWidgetActive(_tipLblEvent, eventBadge);
        const std::string mark = LocalizedString::GetString(_packageData.ad_mark);
        SetText(_tipLbl, mark);
        SetText(_tipLblEvent, mark);
    }
    // The picture's own size replaces the 600 by 220 given in BuildRow. It is known only when
    // RuntimePictures holds the texture, otherwise the old size stays.
    if (eui::Texture* picture = _photo.get())
        if (const auto image = eui::RuntimePictures::Find(picture->mainTexture()))
            picture->SetDimensions(image->width, image->height);
    SetActive(_loading, false);
    // A banner larger than the row makes the row taller: the list lays its rows out again.
    engine::GameObject* list = gameObject()->parent();
    // Only requests a new layout from the table; a row whose parent has no table is left where it
    // is.
    if (eui::Table* table = list ? list->GetComponent<eui::Table>() : nullptr) table->repositionNow = true;
}

void UISpecialShopItem::Update() {
    if (_readyDownloadPicture && !_packageData.addinfo.empty()) {
        // Lowered before the load begins, so one SetSpecialData starts one download and not one
        // per frame.
        _readyDownloadPicture = false;
        if (PhotoDownLoader* loader = _photoLoader.get()) {
            const engine::Ref<UISpecialShopItem> self(this);
            loader->init(_packageData.addinfo);
            // The answer can come much later, so the callback finds the row through a Ref and
            // drops the result if the row is gone.
            loader->LoadImageAndAddList(_packageData.addinfo, [self](bool drawn) {
                if (UISpecialShopItem* row = self.get()) row->FinishDownload(drawn);
            });
        }
    }
    const float now = engine::Time::realtimeSinceStartup();
    // Only the time texts are held back by the interval; the download check above runs on each
    // frame.
    if (now < _nextUpdateTime) return;
    if (IsADRow()) RefreshAdWait();
    if (const int64_t left = GetLeftTime(); left > 0 && !IsADRow()) SetText(_lblTime, LeftTimeText(left));
    // Counted from now and not from the missed due time, so a long pause is followed by one
    // refresh instead of a burst.
    _nextUpdateTime = now + kUpdateInterval;
}

void UISpecialShopItem::RefreshAdWait() {
    // Missing ad data counts as no wait.
    const int64_t wait = LocalData::adData ? LocalData::adData->GetADLeftTime(ADType::SHOP_AD_REWARD) : 0;
    if (wait > 0) {
        // Besides recording the state for the branch below, this flag makes OnClickAd ignore
        // clicks.
        isAdCoolTime = true;
        SetButtonEnabled(_btnAd, false);
        SetWidgetActive(_lblBtnAd, false);
        SetWidgetActive(_lblBtnAd_Disable, true);
        SetText(_lblBtnAd_Disable, Util::GetTimeString(wait));
    } else if (isAdCoolTime) {
        // Reached once, at the change from waiting to ready. Without the flag the button would be
        // enabled again on each refresh, whatever else had set it.
        isAdCoolTime = false;
        SetButtonEnabled(_btnAd, true);
        SetWidgetActive(_lblBtnAd, true);
        SetText(_lblBtnAd, LocalizedString::GetString("6502"));
        SetWidgetActive(_lblBtnAd_Disable, false);
    }
}

// ---- Buying ----

void UISpecialShopItem::OnClickBuy() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // A store purchase takes the package's product code and skips the ruby check and the
    // confirmation below.
    if (_packageData.price_type == "PAYMENT") {
        AppManager::GetInstance()->Purchase(_packageData.pcode);
        return;
    }
    const PlayerData* player = LocalData::playerData.get();
    const int price = static_cast<int>(Util::StringToInt(_packageData.price));
    // Rubies are compared before the server is asked: with a price of 300, a player holding 299 is
    // sent to the ruby shop and one holding 300 goes on. Missing player data is treated like too
    // few rubies.
    if (!player || player->rubyAmount() < price) {
        SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
        Views().ShowPanel(UI_VIEW::RubyShopPopup);
        return;
    }
    const engine::Ref<UISpecialShopItem> self(this);
    // Copied for the popup's callback, because the row may be refilled or gone by the time the
    // player answers; the request then still names the package that was on screen.
    const std::string key = _key;
    const P_PackageInfo package = _packageData;
    PopupManager::OpenCommonPopup("", "522", {{"MOVE_TO", "HEAD"}}, "BUY",
                                  [self, key, package](const std::string& result) {
                                      // Only "OK" sends the request; closing the popup in another
                                      // way costs nothing.
                                      if (result != "OK") return;
                                      NetworkConnector::GetInstance()->SendBuyItem(
                                          package.price, package.price_type, key, 1,
                                          [self](const std::string& name, const std::string& reply) {
                                              if (UISpecialShopItem* row = self.get())
                                                  row->CallbackBuyItem(name, reply);
                                          });
                                  });
}

// Returns whether an event map was paused, which the caller needs to know to resume it later.
// Without a world map nothing is changed and the result is false.
bool UISpecialShopItem::DimTheMapForTheReward() {
    WorldMapScroll* map = WorldMapScroll::instance();
    if (!map) return false;
    // The lobby steps back for the reward box: its HUD slides away, the maps stand still and the
    // backdrop darkens. The full-screen picture is taken as the map does for its popups and
    // dropped: nothing shows it here.
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->HideUI();
    (void)map->GetScreenShotTexture();
    map->PauseSpineAnimations();
    EventWorldMap* eventMap = EventWorldMap::instance();
    if (eventMap) eventMap->PauseSpineAnimations();
    // The backdrop's object is activated before the fade is started on it, from clear to
    // kBoughtBackdrop.
    if (UIDimmedArea* dimmed = Views().GetDimmedArea()) {
        dimmed->gameObject()->SetActive(true);
        dimmed->OnFade(0.0f, kBoughtBackdrop, kBoughtBackdropSeconds);
    }
    engine::Trace::Event("shop.bought", {{"key", _key}, {"eventMap", eventMap != nullptr}});
    return eventMap != nullptr;
}

void UISpecialShopItem::CallbackBuyItem(const std::string& packetName, const std::string& result) {
    ToC_BUY_ITEM reply;
    // The order matters: an error packet is never parsed, and buy_flag is read only after the
    // parse has succeeded. A refused purchase changes nothing in the lobby.
    if (packetName != "ToC_ERROR" && ParseReply(result, reply) && reply.buy_flag == 1) {
        UIManager& views = Views();
        auto* box = views.GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
        // Without the box nothing would lift the backdrop again, so the lobby stays as it is.
        const bool eventMapPaused = box && DimTheMapForTheReward();
        views.HidePanel(UI_VIEW::RubyShopPopup);
        std::vector<std::pair<std::string, std::string>> items;
        // The box takes code and amount both as text, so the numbers are converted here.
        for (const auto& [code, amount] : _packageData.rewards)
            items.emplace_back(code, std::to_string(amount));
        // The reward box (view 42, one box, no first receive step) shows what the package gave;
        // receiving it opens the ruby shop. The box's own hiding brings the HUD back and lets the
        // world map move again; the event map paused here moves again once the rewards are taken.
        if (box) {
            box->SetGiftBoxNum(1, true);
            box->SetRewardData(items);
            // Set before the box is shown, so it is in place when the player receives the rewards.
            // The flag is captured by value, and the event map is fetched again because it may
            // have gone in the meantime.
            box->onReceived = [eventMapPaused] {
                if (EventWorldMap* eventMap = EventWorldMap::instance(); eventMap && eventMapPaused)
                    eventMap->ResumeSpineAnimation();
                Views().ShowPanel(UI_VIEW::RubyShopPopup);
            };
            views.ShowPanel(UI_VIEW::RewardBoxEventPopup);
        } else {
            engine::Log::Warning("shop: the reward box is missing; the bought package shows no box");
        }
    }
    // Cleared after a failed reply as well as a good one, so the next purchase does not start with
    // this one's data.
    LocalData::currBuyData.reset();
}

// ---- The ad offer ----

void UISpecialShopItem::OnClickAd() {
    // One flag blocks a second request while an ad is under way, the other blocks clicks during
    // the wait between ads.
    if (isShowAD || isAdCoolTime) return;
    // With no video loaded the click ends here, before the flag is set, so the offer can be tried
    // again.
    if (!ADManager::IsRewardADLoad()) return;
    // Set before the request goes out, because StartADEvent ignores a row without it and the
    // answer would be lost. The answer arrives as a message, which is why no callback is passed.
    isShowAD = true;
    NetworkConnector::GetInstance()->StartAD(ADType::SHOP_AD_REWARD, ADMaxCount::SHOP_COUNT,
                                             ADUse::SHOP_AD_USE, nullptr);
}

void UISpecialShopItem::StartADEvent(bool started) {
    // The notification names no placement: only the row that asked for the ad acts.
    if (!IsADRow() || !isShowAD) return;
    if (started) {
        // Sent before the video begins; ADRewardCallback sends the matching On message when it is
        // over.
        Messenger::Broadcast(MessengerEvent::SpecialShopEffectSoundOff);
        const engine::Ref<UISpecialShopItem> self(this);
        ADManager::RewardADShow([self](bool isReward, const std::string& network) {
            if (UISpecialShopItem* row = self.get()) row->ADRewardCallback(isReward, network);
        });
        return;
    }
    // The start was refused, so the flag is released; otherwise OnClickAd would ignore further
    // clicks.
    isShowAD = false;
    PopupManager::OpenCommonPopup("", "6508", {{"MOVE_TO", "HEAD"}}, "Close", nullptr);
    Messenger::Broadcast(MessengerEvent::RefreshSpecialShopPopup);
}

void UISpecialShopItem::ADRewardCallback(bool isReward, const std::string& adNetworkName) {
    // Sent with or without a reward, so the shop's effect sound does not stay off after a video
    // was cut short.
    Messenger::Broadcast(MessengerEvent::SpecialShopEffectSoundOn);
    // The next video is asked for half a second after this one has closed.
    ADManager::DelayRewardLoad();
    // After a rewarded video the flag stays set, because EndADEvent uses it to recognise the row
    // once the server has answered. Without a reward no end is reported and no such message
    // follows from here, so the flag is released at once.
    if (isReward)
        NetworkConnector::GetInstance()->EndAD(ADType::SHOP_AD_REWARD, adNetworkName, nullptr);
    else
        isShowAD = false;
}

void UISpecialShopItem::EndADEvent(bool ended) {
    // Taken before the flag is cleared on the next line; read afterwards it would always be false.
    const bool mine = isShowAD && IsADRow();
    // Cleared even when the end was not accepted, so the row can offer an ad again.
    isShowAD = false;
    if (!ended || !mine) return;
    std::vector<std::pair<std::string, std::string>> items;
    if (LocalData::ad_reward)
        for (const auto& [code, amount] : LocalData::ad_reward->rewards)
            items.emplace_back(code, amount);
    // The rewards have been copied to items, so the shared record is emptied and a later end
    // cannot show them a second time.
    LocalData::ad_reward.reset();
    // An accepted end without reward shows no reward popup.
    if (!items.empty()) {
        PopupManager::AddInfo rewards = PopupManager::GetRewardAddInfoFromServerItems(items);
        PopupManager::GetInstance()->OpenPopup("CLIENT_REV_ITEM", "6504", "", "NONE", &rewards, nullptr);
    }
    const ADData* ads = LocalData::adData.get();
    // The shop is asked to refresh when the ad data is missing or one of the two checks fails.
    // While both pass, this row stays and Update shows the wait for the next ad.
    if (!ads || !ads->isUseAdCheck("SHOP_AD_USE") || !ads->isEnableAdCheck(ADMaxCount::SHOP_COUNT))
        Messenger::Broadcast(MessengerEvent::RefreshSpecialShopPopup);
}

// Builds the tree that AutoSetting expects, with one child for each path it looks up plus the
// background and the contents label. The returned row is bound but shows no package until
// SetSpecialData is called.
UISpecialShopItem* UISpecialShopItem::BuildRow(engine::GameObject* parent, const std::string& name) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* row = engine::GameObject::Create(name, parent);
    engine::GameObject* object = engine::GameObject::Create("object", row);
    // The row's background spans every part of the row, so the ad row (whose picture, price and
    // clock are hidden) measures as tall and as wide as a package row.
    AddSprite(object, "imgRowBg", engine::Vector3::Zero(), 600, 240, 0);
    // Picture and loader sit on one object because AutoSetting takes both from the same path.
    engine::GameObject* picture = engine::GameObject::Create("photoDownLoader", object);
    auto* texture = picture->AddComponent<eui::Texture>();
    texture->SetDimensions(600, 220);
    texture->depth = 1;
    picture->AddComponent<PhotoDownLoader>();
    AddSprite(object, "textureLoading", engine::Vector3::Zero(), 60, 60, 2);
    AddLabel(object, "title", {-120.0f, 80.0f, 0.0f}, 320, 50, 30);
    AddLabel(object, "contents", {0.0f, 10.0f, 0.0f}, 540, 40, 24);
    eui::Label* eventTitle = AddLabel(object, "title_event", {-120.0f, 80.0f, 0.0f}, 320, 50, 30);
    // A child of the event title, so the tag appears and disappears with it and needs no switching
    // of its own.
    AddSprite(eventTitle->gameObject(), "event_tag", {-190.0f, 0.0f, 0.0f}, 60, 40, 31);
    eventTitle->gameObject()->SetActive(false);
    engine::GameObject* tip = engine::GameObject::Create("Tip", object);
    tip->SetLocalPosition({230.0f, 80.0f, 0.0f});
    AddSprite(tip, "Sprite", engine::Vector3::Zero(), 110, 50, 3);
    AddLabel(tip, "Label", engine::Vector3::Zero(), 100, 40, 22);
    // The event versions of the tip start hidden in the same place as the plain ones;
    // FinishDownload shows one set or the other.
    AddSprite(tip, "Sprite_event", engine::Vector3::Zero(), 110, 50, 3)->gameObject()->SetActive(false);
    AddLabel(tip, "Label_event", engine::Vector3::Zero(), 100, 40, 22)->gameObject()->SetActive(false);
    engine::GameObject* soldOut =
        AddSprite(object, "soldOut", engine::Vector3::Zero(), 300, 120, 6)->gameObject();
    (void)soldOut;
    engine::GameObject* time = engine::GameObject::Create("time", object);
    time->SetLocalPosition({-200.0f, -80.0f, 0.0f});
    AddLabel(time, "expiredTime", {60.0f, 0.0f, 0.0f}, 160, 40, 24);
    // The extra levels exist for the paths AutoSetting uses, such as
    // object/time/spinePos/secondHand.
    engine::GameObject* spinePos = engine::GameObject::Create("spinePos", time);
    AddSprite(spinePos, "TimeBackGround", engine::Vector3::Zero(), 40, 40, 3);
    engine::GameObject* hand = engine::GameObject::Create("secondHand", spinePos);
    // The hand's picture: its object keeps the template's name, which cannot name a picture.
    AddSprite(hand, "Sprite (1)", engine::Vector3::Zero(), 6, 18, 4)->SetSpriteName("clock_hand");
    eui::Button* buy = AddButton(object, "btnBuy", {190.0f, -80.0f, 0.0f}, 180, 70, "lblPrice");
    AddLabel(buy->gameObject(), "lblCurrencyType", {-60.0f, 0.0f, 0.0f}, 40, 40, 22);
    // Shares its position with the currency label; SetPrice hides the coin for a store price and
    // the label for the other price types.
    AddSprite(buy->gameObject(), "coin", {-60.0f, 0.0f, 0.0f}, 36, 36, 5);
    engine::GameObject* ad = engine::GameObject::Create("groupAD", object);
    AddLabel(ad, "title", {0.0f, 60.0f, 0.0f}, 480, 50, 30);
    AddLabel(ad, "desc", {0.0f, 10.0f, 0.0f}, 480, 50, 22);
    eui::Button* adButton = AddButton(ad, "btnAd", {0.0f, -70.0f, 0.0f}, 240, 70, "lblbtn");
    // Lies on the button beside its normal label; RefreshAdWait shows one of the two, the
    // countdown while waiting and the offer text otherwise.
    AddLabel(adButton->gameObject(), "lblbtn_disable", engine::Vector3::Zero(), 220, 60, 26);
    auto* item = row->AddComponent<UISpecialShopItem>();
    // Comes last because the parts are found by path, and one created later would stay unbound.
    item->AutoSetting();
    return item;
}
