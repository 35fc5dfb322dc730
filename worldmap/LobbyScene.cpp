/*
 * Builds the lobby's HUD, ties its buttons to handlers and keeps its labels, badges and icons in
 * step with LocalData. BuildTemplate creates the object tree, and AutoSetting later finds the
 * parts in it by path, so the names in both must agree. While the view is enabled, messages call
 * the setters, and SetDatas runs the main ones together and restarts the life timer. Presses open
 * other views through the UIManager. _showUI remembers whether the HUD is slid in, which the pause
 * handling and the icon column rely on.
 */
#include "worldmap/LobbyScene.h"
#include "fx/EffectControl.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "app/BuildSetting.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageClearRewardData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "deco/DecorationIcon.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "events/EventIconNode.h"
#include "events/EventMapIcon.h"
#include "events/EventSkinData.h"
#include "events/LadyBugCrowEventIcon.h"
#include "events/StarRewardData.h"
#include "events/StarRewardIcon.h"
#include "fx/CoinObject.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/MailProcessData.h"
#include "popups/NoticeOrangePopup.h"
#include "popups/RewardBoxEventPopup.h"
#include "popups/StartPopup.h"
#include "popups/TarvoChestPopup.h"
#include "shop/AdShowIcon.h"
#include "shop/PiggyBankIcon.h"
#include "shop/RubyPrice.h"
#include "shop/SpecialShopIcon.h"
#include "shop/UISailEvent.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "social/StarLeagueIcon.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"

using engine::GameObject;
using engine::Ref;
namespace eui = engine::ui;

namespace {

constexpr float kHeadStageBackdrop = 0.72f;
constexpr int kHudSortingOrder = 10;
constexpr const char* kTutorialKey = "Tutorial_Stage_Index";
// Shared by the whole process, so it outlives any one lobby view. It stays 0 until the first start
// popup is opened.
int gLastStartPopupStage = 0;

GameObject* Group(GameObject* parent, const char* name, engine::Vector3 position = {}) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    return object;
}

// A HUD part on a panel of its own depth over the view's root panel, in the HUD's sorting order
// band above the map.
GameObject* Part(GameObject* parent, const char* name, int depth, engine::Vector3 position,
                 int sortingOrder = kHudSortingOrder) {
    GameObject* object = Group(parent, name, position);
    auto* panel = object->AddComponent<eui::Panel>();
    panel->depth = depth;
    panel->sortingOrder = sortingOrder;
    return object;
}

eui::Label* Label(GameObject* parent, const char* name, engine::Vector3 position) {
    return popup_template::AddLabel(parent, name, position, 160, 40, 28);
}

void Button(GameObject* parent, const char* name, engine::Vector3 position) {
    // No handler is given here. AutoSetting finds the button by its path and attaches one with
    // Bind.
    popup_template::AddButton(parent, name, position, 96, 96, nullptr);
}

// A side button's themed twin: off until a skin event whose art the atlas holds turns it on.
void Twin(GameObject* parent, const char* name, engine::Vector3 position) {
    eui::Button* twin = popup_template::AddButton(parent, name, position, 96, 96, nullptr);
    // Only the atlas is set now. The sprite name depends on the running event and is filled in by
    // SetSkinEventCheck.
    if (auto* sprite = twin->gameObject()->GetComponent<eui::Sprite>())
        sprite->atlas = LobbyScene::kSkinAtlas;
    twin->gameObject()->SetActive(false);
}

// The side buttons with a themed twin ("<path>_event") and the twin's sprite name before the
// skin key.
struct SkinTwin {
    const char* path;
    const char* spritePrefix;
};
// The paths are relative to the view's root and must match the names BuildTemplate gives. An entry
// whose plain button or twin sprite is not found is skipped.
constexpr SkinTwin kSkinTwins[] = {
    {"menuIcons/heartAndRuby/heart/btnHeartPlus", "lobby_plus_"},
    {"menuIcons/heartAndRuby/ruby/btnRubyPlus", "lobby_plus_"},
    {"sidePos/sideIcons/setting/btnSetting", "lobby_setting_"},
    {"sidePos/sideIcons/mail/btnMail", "lobby_mail_"},
    {"sidePos/sideIcons/ranking/btnRank", "lobby_ranking_"},
    {"sidePos/sideIcons/minimap/btnMinimap", "lobby_minimap_"},
    {"sidePos/sideIcons/invite/btnInvite", "lobby_invite_"},
};

template <class T>
Ref<T> At(GameObject* root, const char* path) {
    // Gives an empty Ref when either the object or the component is missing, so a part left out of
    // the tree is a null test for the user and not a crash here.
    GameObject* object = root->Find(path);
    return Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

int HeadStage() {
    // Stage 0 stands for "no player data yet"; callers pass it on to the stage lookups as it is.
    return LocalData::playerData ? LocalData::playerData->headStage() : 0;
}

bool AttendsLeague() {
    return LocalData::championsData && LocalData::championsData->IsAttendChampionsLeague();
}

// A HUD part's slide: from where it stands to `offset` away, in the HUD's tween group, played by
// HideUI (forward) and ShowUI (reverse) only.
void AddSlide(GameObject* part, engine::Vector3 offset) {
    auto* tween = part->AddComponent<eui::TweenPosition>();
    // The resting place is read here, so a part must be positioned before it gets its slide. A
    // part at (0, 420, 0) with an offset of (0, 100, 0) would slide between y 420 and y 520.
    tween->from = part->localPosition();
    tween->to = part->localPosition() + offset;
    tween->duration = LobbyScene::kHudSlideSeconds;
    tween->tweenGroup = LobbyScene::ShowUITweenGroup;
    // Left enabled, the tween could move the part as soon as the HUD is built.
    tween->SetEnabled(false);
}

// A coin of the fly-in: the coin component with the growth it plays on the way.
CoinObject* MakeCoin(GameObject* parent, eui::Panel* rootPanel) {
    GameObject* object = GameObject::Create("CoinObject", parent);
    object->SetLocalPosition({});
    auto* grow = object->AddComponent<eui::TweenScale>();
    grow->from = {0.6f, 0.6f, 0.6f};
    grow->to = {1.0f, 1.0f, 1.0f};
    auto* coin = object->AddComponent<CoinObject>();
    coin->rootPanel = Ref<eui::Panel>(rootPanel);
    return coin;
}

}  // namespace

// ---- Template ----

GameObject* LobbyScene::BuildTemplate(GameObject* parent) {
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    Group(root, "eventPosTopPivot");
    // The event icons get sorting order 0 in place of the HUD's 10, so they do not share the band
    // of the side and wallet panels. The slide below sits on the inner group, which leaves the
    // panel itself in place.
    GameObject* eventIcons = Group(Part(root, "eventPos", 1, {-250.0f, 250.0f, 0.0f}, 0), "eventIcons");
    eventIcons->AddComponent<EventIconNode>();
    DecorationIcon::Build(eventIcons);
    SpecialShopIcon::Build(eventIcons);
    EventMapIcon::Build(eventIcons);
    StarLeagueIcon::Build(eventIcons);
    LadyBugCrowEventIcon::Build(eventIcons);
    StarRewardIcon::Build(eventIcons);
    PiggyBankIcon::Build(eventIcons);
    AdShowIcon::Build(eventIcons);
    AddSlide(eventIcons, {-LobbyScene::kHudSlideDistance, 0.0f, 0.0f});
    GameObject* sidePos = Part(root, "sidePos", 3, {250.0f, 250.0f, 0.0f});
    GameObject* menu = Part(root, "menuIcons", 5, {0.0f, 520.0f, 0.0f});
    GameObject* wallet = Group(menu, "heartAndRuby");
    // The slide is on the group that holds hearts, rubies and oranges, so the three counters move
    // together.
    AddSlide(wallet, {0.0f, LobbyScene::kHudSlideDistance, 0.0f});
    GameObject* heart = Group(wallet, "heart", {-210.0f, 0.0f, 0.0f});
    popup_template::AddSprite(heart, "imgHeartIcon", {-50.0f, 0.0f, 0.0f}, 56, 56, 1)->spriteName =
        "lobby_heart";
    Label(heart, "lblHeartAmount", {-50.0f, 0.0f, 0.0f});
    Label(heart, "lblHeartTime", {20.0f, 0.0f, 0.0f});
    // Stands on the same spot as the time label. SetLifeTime decides which of the two is seen.
    Label(heart, "lblHeartFull", {20.0f, 0.0f, 0.0f});
    Button(heart, "btnHeartPlus", {80.0f, 0.0f, 0.0f});
    Twin(heart, "btnHeartPlus_event", {80.0f, 0.0f, 0.0f});
    GameObject* ruby = Group(wallet, "ruby", {10.0f, 0.0f, 0.0f});
    popup_template::AddSprite(ruby, "imgRubyIcon", {-50.0f, 0.0f, 0.0f}, 56, 56, 1)->spriteName =
        "lobby_ruby";
    Label(ruby, "lblRubyAmount", {10.0f, 0.0f, 0.0f});
    Button(ruby, "btnRubyPlus", {80.0f, 0.0f, 0.0f});
    Twin(ruby, "btnRubyPlus_event", {80.0f, 0.0f, 0.0f});
    UISailEvent::Build(ruby);
    GameObject* orange = Group(wallet, "orange", {200.0f, 0.0f, 0.0f});
    Label(orange, "lblOrangeAmount", {0.0f, 0.0f, 0.0f});
    Button(orange, "btnOrangeQuestion", {60.0f, 0.0f, 0.0f});
    GameObject* side = Group(sidePos, "sideIcons");
    AddSlide(side, {LobbyScene::kHudSlideDistance, 0.0f, 0.0f});
    GameObject* mail = Group(side, "mail", {0.0f, 0.0f, 0.0f});
    Button(mail, "btnMail", {});
    Twin(mail, "btnMail_event", {});
    // Icon and number share one group, so an empty mailbox can hide both by switching off a single
    // object.
    GameObject* mailNum = Group(mail, "mailNum", {30.0f, 30.0f, 0.0f});
    Label(mailNum, "lblNumber", {});
    // The column goes down in steps of 110, from the mail button at 0 to the invite button at
    // -440.
    for (const auto& [group, button, y] :
         {std::tuple{"minimap", "btnMinimap", -110.0f}, std::tuple{"ranking", "btnRank", -220.0f},
          std::tuple{"setting", "btnSetting", -330.0f}, std::tuple{"invite", "btnInvite", -440.0f}}) {
        // Each button and its twin get a group of their own. The group's active flag then carries
        // the server's permission, while the children's flags choose between plain and themed art.
        GameObject* place = Group(side, group, {0.0f, y, 0.0f});
        Button(place, button, {});
        Twin(place, (std::string(button) + "_event").c_str(), {});
    }
    NoticeIcon::Build(Group(side, "notice", {0.0f, -550.0f, 0.0f}));
    GameObject* orangeBadge = RewardOrange::Build(side);
    orangeBadge->SetLocalPosition({-40.0f, -660.0f, 0.0f});
    orangeBadge->AddComponent<RewardOrange>();
    // Stays off until SetChampionsLeague or SetRewardOrange finds that the player takes part in
    // the league.
    orangeBadge->SetActive(false);
    // A child of the side column although it stands on the other side: 250 - 500 puts it at x
    // -250. It therefore slides out together with the side icons.
    GameObject* select = Group(side, "selectStage", {-500.0f, -700.0f, 0.0f});
    Button(select, "btnHeadStageOpen", {});
    GameObject* icon = Group(select->Find("btnHeadStageOpen"), "Icon");
    Group(icon, "Crown")->SetActive(false);
    Label(icon, "lblStageNum", {});
    GameObject* championsPos = Group(root, "ChampionsRankPos", {0.0f, 420.0f, 0.0f});
    AddSlide(championsPos, {0.0f, LobbyScene::kHudSlideDistance, 0.0f});
    UIChampionsLeftTime::Build(championsPos)->SetActive(false);
    // The component goes on the parent, which stays active, and not on the built child, which
    // starts switched off. AutoSetting looks for it on ChampionsRankPos.
    championsPos->AddComponent<UIChampionsLeftTime>();
    GameObject* tipPos = Group(root, "tutorialTip", {-200.0f, 380.0f, 0.0f});
    // Placed for the screen on each show (its slide then ends past the left edge).
    AddSlide(tipPos, {-LobbyScene::kHudSlideDistance, 0.0f, 0.0f});
    // Two levels on purpose: the outer object carries the position and the slide, the inner one is
    // switched on and off by SetTutoTipTween. Neither disturbs the other.
    GameObject* tip = Group(tipPos, "LobbyTutorialTip");
    tip->SetActive(false);
    // The whole tip takes the press (no picture of its own).
    GameObject* box = Group(tip, "btnBox");
    box->AddComponent<eui::BoxCollider>()->size = {260.0f, 90.0f};
    box->AddComponent<eui::Button>();
    Label(tip, "title", {0.0f, 20.0f, 0.0f});
    Label(tip, "lblguage", {0.0f, -20.0f, 0.0f});
    // Built with width 0. The tip's progress sets the width later.
    popup_template::AddSprite(Group(tip, "slider"), "foreground", {}, 0, 16, 2)->spriteName =
        "lobby_tip_gauge";
    // Added last, once the parts it looks up by path exist.
    root->AddComponent<LobbyScene>();
    return root;
}

LobbyScene* LobbyScene::Find() {
    // Null when there is no view manager or when it holds no LobbyScene under this view type, so
    // callers have to test the result.
    UIManager* views = UIManager::PeekInstance();
    return views ? dynamic_cast<LobbyScene*>(views->GetpnlView(UI_VIEW::LobbyScene)) : nullptr;
}

// ---- Set-up ----

void LobbyScene::Bind(const char* path, void (LobbyScene::*handler)()) {
    if (auto button = At<eui::Button>(gameObject(), path)) {
        // Clearing first keeps a second AutoSetting from leaving two handlers on one button, which
        // would run the action twice per press. A path that is not in the tree is passed over.
        button->onClick.clear();
        button->AddOnClick([this, handler] { (this->*handler)(); });
    }
}

void LobbyScene::AutoSetting() {
    // The base set-up comes first, then the lookups. The child components found on the way get
    // their own AutoSetting call from here, so their references are ready before the first
    // SetDatas uses them.
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::LobbyScene;
    GameObject* root = gameObject();
    lblHeartAmount = At<eui::Label>(root, "menuIcons/heartAndRuby/heart/lblHeartAmount");
    lblHeartTime = At<eui::Label>(root, "menuIcons/heartAndRuby/heart/lblHeartTime");
    lblheartFull = At<eui::Label>(root, "menuIcons/heartAndRuby/heart/lblHeartFull");
    lblRubyAmount = At<eui::Label>(root, "menuIcons/heartAndRuby/ruby/lblRubyAmount");
    lblOrange = At<eui::Label>(root, "menuIcons/heartAndRuby/orange/lblOrangeAmount");
    mailNum = Ref<GameObject>(root->Find("sidePos/sideIcons/mail/mailNum"));
    lblMailNum = At<eui::Label>(root, "sidePos/sideIcons/mail/mailNum/lblNumber");
    lblSelectStage = At<eui::Label>(root, "sidePos/sideIcons/selectStage/btnHeadStageOpen/Icon/lblStageNum");
    imgCrown = Ref<GameObject>(root->Find("sidePos/sideIcons/selectStage/btnHeadStageOpen/Icon/Crown"));
    tutoTip = Ref<GameObject>(root->Find("tutorialTip/LobbyTutorialTip"));
    Bind("tutorialTip/LobbyTutorialTip/btnBox", &LobbyScene::OnClickTutoTipBox);
    tipTitle = At<eui::Label>(root, "tutorialTip/LobbyTutorialTip/title");
    tipDesc = At<eui::Label>(root, "tutorialTip/LobbyTutorialTip/lblguage");
    tipGauge = Ref<GameObject>(root->Find("tutorialTip/LobbyTutorialTip/slider/foreground"));
    topRuby = Ref<GameObject>(root->Find("menuIcons/heartAndRuby/ruby"));
    transCoin = Ref<GameObject>(root->Find("menuIcons/heartAndRuby/ruby/imgRubyIcon"));
    _sailEvent = At<UISailEvent>(root, "menuIcons/heartAndRuby/ruby/saleEvent");
    if (UISailEvent* sale = _sailEvent.get()) sale->AutoSetting();
    Bind("menuIcons/heartAndRuby/heart/btnHeartPlus", &LobbyScene::OnClickHeart);
    // Plain button and themed twin share a handler, so a press does the same whichever of the two
    // is showing.
    Bind("menuIcons/heartAndRuby/heart/btnHeartPlus_event", &LobbyScene::OnClickHeart);
    Bind("menuIcons/heartAndRuby/ruby/btnRubyPlus", &LobbyScene::OnClickRubyShop);
    Bind("menuIcons/heartAndRuby/ruby/btnRubyPlus_event", &LobbyScene::OnClickRubyShop);
    Bind("menuIcons/heartAndRuby/orange/btnOrangeQuestion", &LobbyScene::OnClickOrangePopup);
    Bind("sidePos/sideIcons/mail/btnMail", &LobbyScene::OnClickMail);
    Bind("sidePos/sideIcons/mail/btnMail_event", &LobbyScene::OnClickMail);
    Bind("sidePos/sideIcons/minimap/btnMinimap", &LobbyScene::OnClickMinimap);
    Bind("sidePos/sideIcons/minimap/btnMinimap_event", &LobbyScene::OnClickMinimap);
    Bind("sidePos/sideIcons/ranking/btnRank", &LobbyScene::OnClickRanking);
    Bind("sidePos/sideIcons/ranking/btnRank_event", &LobbyScene::OnClickRanking);
    Bind("sidePos/sideIcons/setting/btnSetting", &LobbyScene::OnClickSetting);
    Bind("sidePos/sideIcons/setting/btnSetting_event", &LobbyScene::OnClickSetting);
    Bind("sidePos/sideIcons/invite/btnInvite", &LobbyScene::OnClickFriendInvite);
    Bind("sidePos/sideIcons/invite/btnInvite_event", &LobbyScene::OnClickFriendInvite);
    Bind("sidePos/sideIcons/selectStage/btnHeadStageOpen", &LobbyScene::OnClickHeadStageOpen);
    if (GameObject* notice = root->Find("sidePos/sideIcons/notice/btnNotice"))
        if (auto* icon = notice->GetComponent<NoticeIcon>()) {
            noticeIcon = Ref<NoticeIcon>(icon);
            icon->AutoSetting();
        }
    if (GameObject* pos = root->Find("ChampionsRankPos"))
        if (auto* badge = pos->GetComponent<UIChampionsLeftTime>()) {
            championsLeftTime = Ref<UIChampionsLeftTime>(badge);
            badge->AutoSetting();
        }
    if (GameObject* orange = root->Find("sidePos/sideIcons/RewardOrange"))
        if (auto* badge = orange->GetComponent<RewardOrange>()) {
            rewardOrange = Ref<RewardOrange>(badge);
            badge->AutoSetting();
        }
    if (GameObject* column = root->Find("eventPos/eventIcons"))
        if (auto* node = column->GetComponent<EventIconNode>()) {
            eventIconNode = Ref<EventIconNode>(node);
            node->AutoSetting();
        }
}

void LobbyScene::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    // Checked on each show, so an event that opened or closed since the last one changes the
    // buttons now.
    SetSkinEventCheck();
    // The tip's placement: lower on tall screens; its slide ends past the left edge.
    GameObject* tipPos = gameObject()->Find("tutorialTip");
    auto* slide = tipPos ? tipPos->GetComponent<eui::TweenPosition>() : nullptr;
    const engine::Vector2 screen = Util::GetLocalScreenSize();
    if (slide && screen.y > 0.0f) {
        engine::Vector3 at = slide->from;
        if (screen.y * 0.5f > 600.0f) at.y -= screen.y * 0.5f - 600.0f;
        tipPos->SetLocalPosition(at);
        slide->from = at;
        slide->to = {-(screen.x + 50.0f), at.y, at.z};
    }
}

void LobbyScene::SetSkinEventCheck() {
    const EventSkinData* skinData = LocalData::eventSkinData.get();
    // No event data counts as no skin, and the loop below then restores the plain buttons.
    const bool skin = skinData && skinData->isSkinEventOpen();
    GameObject* root = gameObject();
    for (const SkinTwin& pair : kSkinTwins) {
        GameObject* plain = root->Find(pair.path);
        GameObject* twin = root->Find(std::string(pair.path) + "_event");
        auto* sprite = twin ? twin->GetComponent<eui::Sprite>() : nullptr;
        if (!plain || !sprite) continue;
        bool themed = false;
        if (skin) {
            // The prefix and the event's code make the name: for a code of "abc" the mail twin
            // looks for "lobby_mail_abc".
            sprite->SetSpriteName(pair.spritePrefix + skinData->GetCode());
            // The button keeps its own idea of its normal picture, so it gets the same name as the
            // sprite.
            if (auto* button = twin->GetComponent<eui::Button>()) button->normalSprite = sprite->spriteName;
            // An event may bring art for some buttons only. Where the atlas lacks the sprite, that
            // one button stays plain while the others are themed.
            themed = engine::ui::SpriteAtlas::Has(sprite->GetAtlas(), sprite->spriteName);
        }
        // Without a skin every pair goes back to its plain button, so no themed art outlives its
        // event.
        twin->SetActive(themed);
        plain->SetActive(!themed);
    }
    // The server's button configuration opens the mail group and the invite, ranking and
    // chapter-select groups from a head stage on; a key it does not set leaves its button shown.
    const auto allowed = [](ButtonConfigEvent button) {
        return LocalData::GetButtonConfigEventValue(ButtonConfigEventName(button));
    };
    if (GameObject* mail = root->Find("sidePos/sideIcons/mail"))
        mail->SetActive(allowed(ButtonConfigEvent::BTN_MAIL));
    // The parent group is switched, not the button found. The button's own flag was set just above
    // for the choice of art, and writing it here could show plain button and twin together.
    for (const auto& [button, key] :
         {std::pair{"sidePos/sideIcons/invite/btnInvite", ButtonConfigEvent::BTN_INVITE},
          std::pair{"sidePos/sideIcons/ranking/btnRank", ButtonConfigEvent::BTN_RANKING},
          std::pair{"sidePos/sideIcons/minimap/btnMinimap", ButtonConfigEvent::BTN_MINIMAP}})
        if (GameObject* found = root->Find(button); found && found->parent())
            found->parent()->SetActive(allowed(key));
}

void LobbyScene::OnApplicationPause(bool paused) {
    // Back from the background the HUD parts stand where the HUD's state puts them.
    if (paused) return;
    // A slide caught halfway by the pause jumps to its end: the resting place if the HUD is shown,
    // the far end if it is hidden. The tween is switched off before the position is written, so
    // that it does not go on moving the part.
    for (const auto& tween : tweenAnimations)
        if (auto* slide = dynamic_cast<eui::TweenPosition*>(tween.get());
            slide && slide->tweenGroup == ShowUITweenGroup) {
            slide->SetEnabled(false);
            slide->gameObject()->SetLocalPosition(_showUI ? slide->from : slide->to);
        }
}

void LobbyScene::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    // One subscription per view, removed with it; the stage reload is a developer tool.
    if (!_connectSubscribed && DeveloperCommandsAllowed()) {
        _connectCompleteId =
            Messenger::AddListener(MessengerEvent::ConnectComplete, this, &LobbyScene::ConnectComplete);
        _connectSubscribed = true;
    }
    SetDatas();
    // Started after the data is filled in. The routine waits a second of its own before it opens a
    // popup.
    StartCoroutine(EnterLobbyOpenPopup());
}

void LobbyScene::OnEnable() {
    UIPnlView::OnEnable();
    // Each listener's name and id are kept, so OnDisable can remove exactly what was added.
    // Without that, every hide and show would add one more call per message.
    const auto add = [this](std::string_view name, void (LobbyScene::*method)()) {
        _listeners.emplace_back(name, Messenger::AddListener(name, this, method));
    };
    add(MessengerEvent::RefreshRubyAmount, &LobbyScene::SetRubyAmount);
    add(MessengerEvent::RefreshLifeCount, &LobbyScene::SetLifeCount);
    add(MessengerEvent::RefreshLifeTime, &LobbyScene::SetLifeTime);
    // This one message refreshes the whole HUD; the others touch a single part or a small group of
    // parts.
    add(MessengerEvent::RefreshLobbyMain, &LobbyScene::SetDatas);
    add(MessengerEvent::RefreshEventInfo, &LobbyScene::SetEventInfos);
    add(MessengerEvent::RefreshMessageCount, &LobbyScene::SetMessageNumber);
    add(MessengerEvent::RefreshOrangeAmount, &LobbyScene::SetOrangeAmount);
    add(MessengerEvent::RefreshChampionsLeague, &LobbyScene::RefreshChampionsLeague);
    add(MessengerEvent::RefreshNewChampionsLeague, &LobbyScene::RefreshNewChampionsLeague);
    add(MessengerEvent::RefrshStageClearReward, &LobbyScene::SetRewardOrange);
}

void LobbyScene::OnDisable() {
    for (const auto& [name, id] : _listeners)
        Messenger::RemoveListener(name, id);
    _listeners.clear();
    // Unlike the listeners above, this subscription survives a plain hide and goes only when the
    // object is being destroyed. A hidden lobby thus still reacts to ConnectComplete.
    if (_connectSubscribed && !gameObject()->activeInHierarchy() && gameObject()->isDestroying()) {
        Messenger::RemoveListener(MessengerEvent::ConnectComplete, _connectCompleteId);
        _connectSubscribed = false;
    }
    UIPnlView::OnDisable();
}

// ---- HUD ----

void LobbyScene::HideUI() {
    // The flag is set before anything moves, because a pause or a call to PlayStarRewardArrow
    // reads it to learn where the HUD belongs.
    _showUI = false;
    PlayTweenAnimation(ShowUITweenGroup, true);
    if (EventIconNode* node = eventIconNode.get()) node->ShowUI(false);
    engine::Trace::Event("lobby.hud", {{"shown", false}});
}

void LobbyScene::ShowUI() {
    _showUI = true;
    PlayTweenAnimation(ShowUITweenGroup, false);
    // The league badge and the orange badge are refreshed as the HUD returns, since the player's
    // part in the league may have changed while it was away.
    SetChampionsLeague();
    if (EventIconNode* node = eventIconNode.get()) node->ShowUI(true);
    engine::Trace::Event("lobby.hud", {{"shown", true}});
}

void LobbyScene::SetVisible(bool isVisible) {
    gameObject()->SetActive(isVisible);
    // An inactive lobby has dropped its message listeners and missed their updates, so everything
    // is read again when it comes back.
    if (isVisible) SetDatas();
}

void LobbyScene::SetDatas() {
    SetRubyAmount();
    SetLifeCount();
    SetLifeTime();
    SetMessageNumber();
    SetSailEvent();
    SetEventInfos();
    SetSelectStage();
    SetOrangeAmount();
    SetChampionsLeague();
    SetHeadStageOpenEffect();
    // The old loop is stopped first, so repeated refreshes do not pile up timers. SetDatas can
    // also run on a hidden lobby, through ConnectComplete; then no new loop starts until the next
    // refresh with the lobby active.
    if (_onTimeCheck.IsRunning()) StopCoroutine(_onTimeCheck);
    if (gameObject()->activeInHierarchy()) _onTimeCheck = StartCoroutine(OnTimeCheck());
}

void LobbyScene::SetHeadStageOpenEffect() {
    // One glow at a time: a new one only once the last has ended.
    if (_effectHadeStage) return;
    GameObject* icon = gameObject()->Find("sidePos/sideIcons/selectStage/btnHeadStageOpen/Icon");
    EffectManager* effects = EffectManager::PeekInstance();
    // Nothing is remembered when the glow cannot be made, so the next SetDatas tries again.
    if (!icon || !effects) return;
    if (EffectControl* glow =
            effects->PlayEffectLocalPos(EffectType::fx_lobby_stage_button_001, icon, {0.0f, 0.0f, -1.0f},
                                        "UI", GetHighSortingOrder(), true))
        _effectHadeStage = Ref<GameObject>(glow->gameObject());
}

void LobbyScene::SetSailEvent() {
    if (UISailEvent* sale = _sailEvent.get()) {
        // Init comes before the timer and hands over the view's root panel. Both calls are
        // repeated with each SetDatas.
        sale->Init(rootPanel.get());
        sale->StartUpdatTime();
    }
}

void LobbyScene::SetRubyAmount() {
    // Shows the player's actual balance. During the coin fly-in the same label is written from
    // PreRubyAmount, which grows as the coins land.
    if (lblRubyAmount && LocalData::playerData)
        lblRubyAmount->SetText(Util::GetCommaNumber(LocalData::playerData->rubyAmount()));
}

void LobbyScene::SetLifeCount() {
    if (!lblHeartAmount || !LocalData::playerData) return;
    lblHeartAmount->gameObject()->SetActive(true);
    lblHeartAmount->SetText(
        LocalData::playerData->IsLifeFree() ? "~" : std::to_string(LocalData::playerData->lifeCount()));
}

void LobbyScene::SetLifeTime() {
    PlayerData* player = LocalData::playerData.get();
    if (!player || !lblHeartTime || !lblheartFull) return;
    // The countdown shows while lives are free or the count differs from cMaxLife; only exactly
    // cMaxLife without free lives counts as full.
    if (player->IsLifeFree() || player->lifeCount() != PlayerData::cMaxLife) {
        lblHeartTime->SetText(Util::GetTimeString(player->displayLeftTime()));
        // This runs five times a second, so the labels are swapped only when the time label is
        // off, that is, on the change from full to counting.
        if (!lblHeartTime->gameObject()->activeSelf()) {
            lblheartFull->gameObject()->SetActive(false);
            lblHeartTime->gameObject()->SetActive(true);
        }
    } else if (!lblheartFull->gameObject()->activeSelf() || lblheartFull->text().empty()) {
        lblheartFull->gameObject()->SetActive(true);
        lblheartFull->SetText(LocalizedString::GetString(kLifeFullText));
        lblHeartTime->gameObject()->SetActive(false);
    }
}

void LobbyScene::SetMessageNumber() {
    // Missing mail data counts as no mail. At zero the badge is hidden and its old number stays in
    // the label unseen.
    const int count = LocalData::mailProcessData ? LocalData::mailProcessData->newMailCount() : 0;
    if (mailNum) mailNum->SetActive(count > 0);
    if (lblMailNum && count > 0) lblMailNum->SetText(std::to_string(count));
}

void LobbyScene::SetSelectStage() {
    if (imgCrown) imgCrown->SetActive(false);
    const StageData* head = StageDataManager::GetInstance()->GetStageDataByStageNum(HeadStage());
    if (!lblSelectStage) return;
    // A league player sees the league's head stage. Others see the stage's sequence plus one, as
    // the sequence starts at 0: 41 is shown as "42". A stage that is not found is shown as "1".
    if (AttendsLeague())
        lblSelectStage->SetText(std::to_string(LocalData::championsData->ChampionsLeagueHeadStage()));
    else
        lblSelectStage->SetText(std::to_string(head ? head->stageSequence + 1 : 1));
}

void LobbyScene::SetOrangeAmount() {
    const PlayerData* player = LocalData::playerData.get();
    if (!lblOrange || !player) return;
    // Before any server reply (offline) the balance is unknown and the label stays empty.
    lblOrange->SetText(player->orangeKnown() ? Util::GetCommaNumber(player->orange()) : std::string());
}

void LobbyScene::SetChampionsLeague() {
    const bool attends = AttendsLeague();
    UIChampionsLeftTime* badge = championsLeftTime.get();
    // Both badges are switched before the early return, so a player who no longer takes part loses
    // them on the next refresh.
    if (badge && badge->m_champions_rank) badge->m_champions_rank->SetActive(attends);
    if (RewardOrange* orange = rewardOrange.get()) orange->gameObject()->SetActive(attends);
    if (!attends) return;
    // Filled before the test for the rank badge, so the orange badge works even if the rank badge
    // is missing.
    SetRewardOrange();
    if (!badge) return;
    badge->Init(this);
    badge->SetChampionLeagueInfo();
    badge->StartUpdatTime();
}

void LobbyScene::RefreshChampionsLeague() {
    // The lighter form of SetChampionsLeague: it renews the badge's content but neither starts its
    // timer nor changes which badges are shown.
    if (UIChampionsLeftTime* badge = championsLeftTime.get()) {
        badge->Init(this);
        badge->SetChampionLeagueInfo();
    }
}

void LobbyScene::RefreshNewChampionsLeague() {
    if (UIChampionsLeftTime* badge = championsLeftTime.get()) badge->SetChampionLeagueRefresh();
    // The orange badge stays hidden until SetRewardOrange runs again and finds the player in the
    // league.
    if (RewardOrange* orange = rewardOrange.get()) orange->gameObject()->SetActive(false);
}

void LobbyScene::SetRewardOrange() {
    RewardOrange* orange = rewardOrange.get();
    if (!orange || !AttendsLeague()) return;
    // Switched on again here because RefreshNewChampionsLeague may have hidden it.
    orange->gameObject()->SetActive(true);
    orange->SetOrangeData();
}

void LobbyScene::SetEventInfos() {
    // The message can arrive before the map is ready, so its stages are refreshed only once it is
    // initialized. The icons and the notice do not wait for it.
    if (WorldMapScroll* map = WorldMapScroll::instance(); map && map->initialized()) map->RefreshStages();
    if (EventIconNode* node = eventIconNode.get()) node->SetEventInfos();
    if (NoticeIcon* notice = noticeIcon.get()) notice->SetEventInfos();
}

StarRewardIcon* LobbyScene::starRewardIcon() const {
    EventIconNode* node = eventIconNode.get();
    // Null when the icon column is missing or its star-reward entry has another type. The star-box
    // methods then do nothing.
    return node ? dynamic_cast<StarRewardIcon*>(node->GetEventIcon(EventIconNode::EvectIconType::StarReward))
                : nullptr;
}

void LobbyScene::PlayStarRewardArrow() {
    // Passes on the state the HUD already has, so a hidden HUD is not brought back by this call.
    if (EventIconNode* node = eventIconNode.get()) node->ShowUI(_showUI);
}

void LobbyScene::FillStarRewardSlider() {
    if (StarRewardIcon* icon = starRewardIcon()) icon->FillStarRewardSlider();
}

void LobbyScene::PlayFxStarFullStart() {
    if (StarRewardIcon* icon = starRewardIcon()) icon->PlayFxStarFullStart();
}

engine::Routine LobbyScene::OnTimeCheck() {
    // Has no end of its own; SetDatas stops it before starting the next one. The first update
    // comes at once and later ones 0.2 s apart.
    while (true) {
        SetLifeTime();
        co_await engine::WaitSeconds(0.2f);
    }
}

engine::Routine LobbyScene::EnterLobbyOpenPopup() {
    co_await engine::WaitSeconds(1.0f);
    PopupManager* popups = PopupManager::GetInstance();
    // The server's popups go before the notice about missing hearts. If both are waiting, the
    // heart flag stays set and has its turn on a later entry with no list.
    if (LocalData::enterLobbyPopupList && !LocalData::enterLobbyPopupList->empty()) {
        popups->OpenSeverPopupList(&*LocalData::enterLobbyPopupList);
        // Emptied as soon as it is handed over, so the next lobby entry does not open the same
        // popups again.
        LocalData::enterLobbyPopupList.reset();
    } else if (LocalData::exitGameSceneHeartShortage) {
        UIManager::GetInstance()->ShowPanel(UI_VIEW::HeartPopup);
        LocalData::exitGameSceneHeartShortage = false;
    }
    // A league result waiting: its ranking flagged by a reply, or its reward.
    const ChampionsLeagueRankData* ranking = LocalData::_championsInfo.get();
    const ChampionsLeagueData* league = LocalData::championsData.get();
    // Either source is enough: ranking data flagged as a result together with a league that wants
    // its reward popup, or a stored league reward alone.
    if ((ranking && ranking->GetIsChampionsRankData() && league && league->IsRewardPopupOpen()) ||
        LocalData::GetChampionsLeagueReward()) {
        engine::Trace::Event("champions.resultQueued", {{"from", "lobby"}});
        popups->OpenPopup(std::string(PopupType::CHAMPIONSLEAGUE_REWARD_POPUP), "", "", "NONE", nullptr,
                          nullptr);
    }
    popups->enteredLobby = true;
    SetStarLeagueRewardPopup();
}

void LobbyScene::SetStarLeagueRewardPopup() {
    if (isOpenStarLeagueReward || !LocalData::tournament_reward) return;
    PopupManager::AddInfo reward;
    for (const auto& [itemCode, amount] : LocalData::tournament_reward->rewards)
        reward = PopupManager::GetRewardAddInfo(itemCode, Util::StringToInt(amount), "");
    // Set before the popup opens, so that a second call meanwhile returns at the top. The reward
    // itself is kept until the popup calls back.
    isOpenStarLeagueReward = true;
    engine::Trace::Event("lobby.starLeagueReward", {{"rewards", reward}});
    Ref<LobbyScene> self(this);
    PopupManager::GetInstance()->OpenPopup(std::string(PopupType::STARLEAGUE_REWARD_POPUP),
                                           LocalizedString::GetString("5607"), "", "NONE", &reward,
                                           [self](const std::string&) {
                                               // The callback may run after the lobby is gone. The
                                               // reward is dropped in any case, or it would be
                                               // offered again, while the flag is touched only if
                                               // the view still exists.
                                               LocalData::tournament_reward.reset();
                                               if (self) self->isOpenStarLeagueReward = false;
                                           });
}

// ---- Tutorial tip ----

LobbyScene::TipText LobbyScene::MakeTipText(int headIndex) {
    TipText tip;
    // Only indexes 0 to 5 have a tip. A negative index, or 6 and above, returns the TipText
    // untouched, and SetTutoTipTween then hides the tip.
    if (headIndex < 0 || headIndex >= 6) return tip;
    tip.visible = true;
    tip.title = LocalizedString::GetString("2108");
    tip.description = std::to_string(headIndex) + "6" + LocalizedString::GetString("5105");
    // The gauge grows by 27 per stage: index 3 gives 81 and index 5, the last with a tip, gives
    // 135. Index 0 leaves it empty.
    tip.gaugeWidth = headIndex * 27;
    return tip;
}

void LobbyScene::SetTutoTipTween() {
    // Without the stored key the tip is left as it is, neither shown nor hidden.
    if (!tutoTip || !engine::io::PreferenceStore::HasKey(kTutorialKey)) return;
    const int index = StageDataManager::GetInstance()->GetStageIndexBySequenceNum(HeadStage());
    // A stage newly reached since the tip last showed lights the backlight's outer layer.
    isClearEffect = engine::io::PreferenceStore::GetInt(kTutorialKey) < index;
    // Written after the comparison above. The other way round the two values would always be equal
    // and the outer light would never come on.
    engine::io::PreferenceStore::SetInt(kTutorialKey, index);
    const TipText tip = MakeTipText(index);
    if (tip.visible) {
        // The tip can be shown many times, so the previous light is destroyed first; otherwise
        // they would pile up under the tip.
        if (GameObject* old = _tipEffect.get()) engine::DestroyImmediate(old);
        _tipEffect = {};
        if (EffectManager* effects = EffectManager::PeekInstance())
            if (EffectControl* light =
                    effects->PlayEffectLocalPos(EffectType::fx_Tutorial_Backlight_001, tutoTip.get(),
                                                {0.0f, 0.0f, -1.0f}, "UI", 0, false)) {
                _tipEffect = Ref<GameObject>(light->gameObject());
                if (GameObject* outer = light->gameObject()->Find("fx_Tutorial_Backlight_03"))
                    outer->SetActive(isClearEffect);
            }
    }
    tutoTip->SetActive(tip.visible);
    if (!tip.visible) return;
    if (tipTitle) tipTitle->SetText(tip.title);
    if (tipDesc) tipDesc->SetText(tip.description);
    if (tipGauge)
        if (auto* sprite = tipGauge->GetComponent<eui::Sprite>()) sprite->SetDimensions(tip.gaugeWidth, 16);
}

void LobbyScene::OnClickTutoTipBox() {
    // A press counts only while the tip is really on screen, parents included. Without
    // clear-reward data the chest popup opens for index 0.
    if (!tutoTip || !tutoTip->activeInHierarchy()) return;
    OpenChestPopup(LocalData::stageClearRewardData ? LocalData::stageClearRewardData->GetOpenStageIndex()
                                                   : 0);
}

// ---- Coins ----

std::vector<int> LobbyScene::CoinShares(int coinCount) {
    // Splits the coins into five whole shares and adds the remainder to the last: 23 becomes 4, 4,
    // 4, 4, 7, and 3 becomes 0, 0, 0, 0, 3. The shares always add up to the full count.
    std::vector<int> shares(5, coinCount / 5);
    shares.back() += coinCount % 5;
    return shares;
}

void LobbyScene::SetCoinSpine(int coinCount) {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_adreward);
    if (lblRubyAmount && LocalData::playerData)
        lblRubyAmount->SetText(Util::GetCommaNumber(LocalData::playerData->PreRubyAmount()));
    ShowUI();
    const std::vector<int> shares = CoinShares(coinCount);
    // The number of coins to wait for, set together with the landed count before any coin starts.
    // RefreshRubyAmount compares the two to find the end of the batch.
    coinIndex = static_cast<int>(shares.size());
    getCoinCount = 0;
    engine::Trace::Event("lobby.coins", {{"shares", shares}});
    const engine::Vector3 target = transCoin ? transCoin->position() : gameObject()->position();
    Ref<LobbyScene> self(this);
    for (const int share : shares) {
        CoinObject* coin = MakeCoin(gameObject(), rootPanel.get());
        coin->CoinMoveToFirst(target, share, [self](int count) {
            // A coin may land after the lobby has been destroyed; the Ref is empty then and the
            // landing is ignored.
            if (self) self->RefreshRubyAmount(count);
        });
    }
}

void LobbyScene::RefreshRubyAmount(int count) {
    // One light serves the whole batch: the first coin to land creates it and the later ones find
    // it there.
    if (!_effectADCoin && topRuby)
        if (EffectManager* effects = EffectManager::GetInstance())
            _effectADCoin = Ref<EffectControl>(
                effects->PlayEffectLocalPos(EffectType::fx_coin_charge_light_001, topRuby.get(), {},
                                            std::string(eui::Panel::kUiLayer), GetHighSortingOrder(), false));
    ++getCoinCount;
    if (PlayerData* player = LocalData::playerData.get()) {
        // Adds the landed share and shows the new sum. From 100, the shares 4, 4, 4, 4, 7 end at
        // 123 in whatever order they land.
        player->PreRubyAmount(player->PreRubyAmount() + count);
        if (lblRubyAmount) lblRubyAmount->SetText(Util::GetCommaNumber(player->PreRubyAmount()));
    }
    engine::Trace::Event("lobby.coin", {{"count", count}, {"landed", getCoinCount}});
    // Not the last coin yet. After the last one the count returns to 0, the light is removed and
    // its reference emptied, so the next batch starts afresh.
    if (getCoinCount < coinIndex) return;
    getCoinCount = 0;
    if (EffectControl* light = _effectADCoin.get()) EffectManager::RemoveEffect(light);
    _effectADCoin = Ref<EffectControl>();
}

// ---- Star box ----

// The star-box icon carries the press and the opening; the lobby's own entry does the same.
void LobbyScene::OnClickStarReward() {
    if (StarRewardIcon* icon = starRewardIcon()) icon->OnClickButton();
}

void LobbyScene::OnStarRewardReply(const std::string& packetName, const std::string& result) {
    if (StarRewardIcon* icon = starRewardIcon()) icon->OnStarRewardReply(packetName, result);
}

// ---- Buttons ----

bool LobbyScene::OpenView(UI_VIEW view) {
    // A locked input makes no sound and opens nothing. The result tells the caller whether there
    // is a view to go on with.
    if (LocalData::InputLockLobbyEvent()) return false;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(view);
    return true;
}

void LobbyScene::OnClickOrangePopup() {
    if (!OpenView(UI_VIEW::NoticeOrangePopup)) return;
    // Whatever it showed last, from the lobby it is the general note.
    if (auto* popup = UIManager::GetInstance()->GetpnlView<NoticeOrangePopup>(UI_VIEW::NoticeOrangePopup))
        popup->SetData(NoticeOrangePopup::OrangePopupType::Notice);
}

void LobbyScene::OpenStartPopup(int stageNum, bool league) {
    gLastStartPopupStage = stageNum;
    engine::Trace::Event("lobby.startPopup", {{"stage", stageNum}});
    UIManager* views = UIManager::GetInstance();
    // The popup gets its stage and mode before it is shown, so that it does not appear with the
    // data of its last use.
    if (auto* popup = views->GetpnlView<StartPopup>(UI_VIEW::StartPopup))
        popup->SetDatas(StartPopup::SubType::Start, stageNum, league);
    views->ShowPanel(UI_VIEW::StartPopup);
}

bool LobbyScene::OpenLeagueStartPopup() {
    ChampionsLeagueData* league = LocalData::championsData.get();
    // Returning false leaves the league's state untouched and lets the caller open the ordinary
    // start popup.
    if (!league || !league->IsAttendChampionsLeague()) return false;
    const int stage =
        StageDataManager::GetInstance()->GetStageNumByStageIndex(league->ChampionsCurStageNum() - 1);
    // The league's mode and last-clear data are set before the popup opens, so whatever the popup
    // reads from them is already the new state.
    league->GetChampionsIngameMode(true);
    league->SetClearChampionsLastData();
    OpenStartPopup(stage, true);
    return true;
}

int LobbyScene::lastStartPopupStage() {
    return gLastStartPopupStage;
}

void LobbyScene::OpenChestPopup(int stageIndex) {
    engine::Trace::Event("lobby.chestPopup", {{"stageIndex", stageIndex}});
    UIManager* views = UIManager::GetInstance();
    // Same order as in OpenStartPopup: the stage index first, then the panel.
    if (auto* popup = views->GetpnlView<TarvoChestPopup>(UI_VIEW::TarvoChestPopup))
        popup->SetStageData(stageIndex);
    views->ShowPanel(UI_VIEW::TarvoChestPopup);
}

void LobbyScene::OnReturnWorldMap() {
    // The backdrop is the stage popup's: its hide fades it out and switches it off. A fade started
    // here would cancel the switch-off and leave an invisible backdrop over the lobby, taking every
    // touch.
    if (LobbyScene* lobby = Find()) lobby->ShowUI();
    // The counterpart of the pause in OnClickHeadStageOpen. It runs even when no lobby is found,
    // so the map does not stay frozen.
    if (WorldMapScroll* map = WorldMapScroll::instance()) map->ResumeSpineAnimation();
}

void LobbyScene::OnClickHeadStageOpen() {
    if (LocalData::InputLockLobbyEvent()) return;
    UIManager* views = UIManager::GetInstance();
    const UI_VIEW top = views->GetTopViewType();
    // With another view on top, a press that still gets through to the button must not open a
    // start popup over it.
    if (top != UI_VIEW::LobbyScene && top != UI_VIEW::EventLobbyScene) return;
    // The league is tried first, and its result also picks the sound. Only a player outside the
    // league gets the popup for the ordinary head stage.
    if (OpenLeagueStartPopup()) {
        SoundManager::PlayEffectSound(EffectSound::sound_ui_chamstab);
    } else {
        SoundManager::PlayEffectSound(EffectSound::sound_ui_stagetab);
        OpenStartPopup(HeadStage(), false);
    }
    // HUD, map animation and backdrop change together once the popup is open. OnReturnWorldMap
    // later brings back the first two, while the backdrop is left to the popup.
    HideUI();
    if (WorldMapScroll* map = WorldMapScroll::instance()) map->PauseSpineAnimations();
    if (UIDimmedArea* dimmed = views->GetDimmedArea()) dimmed->OnFade(0.0f, kHeadStageBackdrop, 0.3f);
}

void LobbyScene::ConnectComplete() {
    SetDatas();
    // The HUD is refreshed first, then the map does its own reload if there is one.
    if (WorldMapScroll* map = WorldMapScroll::instance()) map->ConnectComplete();
}

// ---- Developer test commands ----

bool LobbyScene::DeveloperCommandsAllowed() {
    // True for every target server except the real one. The test commands below check it first and
    // return false without doing anything when it does not hold.
    return BuildSetting::instance().targetServer != SERVER::real;
}

bool LobbyScene::OpenStartItemPopup() {
    if (!DeveloperCommandsAllowed()) return false;
    // Opens no popup itself: it broadcasts the refresh message, which reaches SetDatas while the
    // lobby is enabled.
    Messenger::Broadcast(MessengerEvent::RefreshLobbyMain);
    return true;
}

bool LobbyScene::OpenPiggyCompletePopup() {
    if (!DeveloperCommandsAllowed()) return false;
    // Display settings for the popup, passed as text pairs. The numbers are strings as well, since
    // the map holds strings only.
    const PopupManager::AddInfo look{{"spine", "UI_coinbank"},    {"spine_ani_name", "03_finish"},
                                     {"piggy_popup", "complete"}, {"spine_scale", "0.9"},
                                     {"lbltext_offset_y", "-70"}, {"spine_offset_y", "50"}};
    PopupManager::OpenCommonPopup("6712", "6713", look, "CONFIRM", nullptr);
    return true;
}

bool LobbyScene::TestPurchasePopup() {
    if (!DeveloperCommandsAllowed()) return false;
    const RubyPrice* pack = LocalData::GetRubyPriceData("RUBY01");
    // A pack missing from the price data gives an amount of 0, and the popup opens all the same.
    // The amount is used twice, for the reward entry and inside the message text.
    const int amount = pack ? pack->amount : 0;
    const PopupManager::AddInfo reward = PopupManager::GetRewardAddInfo("RUBY01", amount, "");
    PopupManager::GetInstance()->OpenPopup("CLIENT_REV_ITEM", LocalizedString::GetString("502"),
                                           LocalizedString::GetString("504", {std::to_string(amount)}),
                                           "NONE", &reward, nullptr);
    return true;
}

bool LobbyScene::TestNormalTest() {
    if (!DeveloperCommandsAllowed()) return false;
    const PopupManager::AddInfo reward =
        PopupManager::GetRewardAddInfo("RUBY", LocalData::facebookLoginRewardCount, "");
    PopupManager::GetInstance()->OpenPopup("CLIENT_REV_ITEM", LocalizedString::GetString("315"),
                                           LocalizedString::GetString("316"), "NONE", &reward, nullptr);
    return true;
}
