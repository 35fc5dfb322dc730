/*
 * Pairs each popup view's name with the function that builds its object tree, and supplies the
 * helpers those builders assemble trees from. RegisterPopupViewTemplates hands the pairs to
 * whatever sink it is given; EnsurePopupViewTemplates passes a sink that fills the gaps in the
 * ViewTemplates registry. The popup_template helpers create an object under a parent, place it,
 * add its components and return what the caller needs to continue. The names given to them become
 * the paths by which a view later finds its parts, so a builder and its view must agree on them.
 */
#include "ui/PopupViewTemplates.h"

#include <string_view>

#include <charconv>
#include <string>

#include "app/ConnectNetworkPopup.h"
#include "core/Util.h"
#include "deco/DecorationMapScene.h"
#include "deco/DecorationPatchSystemManager.h"
#include "deco/DecorationPurchasePopup.h"
#include "deco/DecorationTutorialPopup.h"
#include "deco/IngameDecoUnlockPopup.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TweenScale.h"
#include "events/EventFailPopup.h"
#include "events/EventLobbyScene.h"
#include "events/EventRewardPopup.h"
#include "events/LadyBugCrownPopup.h"
#include "events/StarChestPopup.h"
#include "popups/AgreePopup.h"
#include "popups/AnotherCommonPopup.h"
#include "popups/AttendancePopup.h"
#include "popups/BuyItemPopup.h"
#include "popups/HeartPopup.h"
#include "popups/ImagePopup.h"
#include "popups/MailItemPopup.h"
#include "popups/MailPopup.h"
#include "popups/MediumNoticePopup.h"
#include "popups/NoticeOrangePopup.h"
#include "popups/NoticePopup.h"
#include "popups/RestrictedPopup.h"
#include "popups/ReviewPopup.h"
#include "popups/RewardBoxEventPopup.h"
#include "popups/RewardPopup.h"
#include "popups/SelectLanguagePopup.h"
#include "popups/SettingPopup.h"
#include "popups/SpecialRewardPopup.h"
#include "popups/StandInView.h"
#include "popups/StartItemHelpPopup.h"
#include "popups/StartItemOpenAlarmPopup.h"
#include "popups/StartPopup.h"
#include "popups/TarvoChestPopup.h"
#include "popups/UseConsentFormPopup.h"
#include "shop/LobbyADPopup.h"
#include "shop/PiggyBankHelpPopup.h"
#include "shop/PiggyBankPopup.h"
#include "shop/RubyshopPopup.h"
#include "shop/SpecialShopPopup.h"
#include "social/ChampionsLeagueRankPopup.h"
#include "social/ChampionsLeagueResultPopup.h"
#include "social/FriendAndGlobalRankPopup.h"
#include "social/FriendContentsPopup.h"
#include "social/ProfilePopup.h"
#include "social/StarLeaguePopup.h"
#include "social/StarLeagueRankPopup.h"
#include "social/StarLeagueRewardPopup.h"
#include "ui/CommonPopup.h"
#include "ui/QuitPopup.h"
#include "ui/WebviewPopup.h"

namespace eui = engine::ui;

// The names are lookup keys and count exactly as spelled, "EventRewardPoppup" included; they need
// not equal the class name, as "RubyShopPopup" for RubyshopPopup shows. Some views supply the key
// themselves through kTemplateName. The function stores nothing itself, so whether a duplicate
// replaces, fails or is skipped is up to the sink.
void RegisterPopupViewTemplates(const TemplateSink& add) {
    add(AgreePopup::kTemplateName, &AgreePopup::BuildTemplate);
    add("AnotherCommonPopup", &AnotherCommonPopup::Build);
    add("AttandancePopup", &AttendancePopup::Build);
    add("BuyItemPopup", &BuyItemPopup::Build);
    add("ChampionsLeagueRankPopup", &ChampionsLeagueRankPopup::Build);
    add("ChampionsLeagueResultPopup", &ChampionsLeagueResultPopup::Build);
    add("CommonPopup", &CommonPopup::Build);
    // The request layer opens the network popup in every scene, not only in the start-up.
    add(ConnectNetworkPopup::kTemplateName, &ConnectNetworkPopup::BuildTemplate);
    add(EventLobbyScene::kTemplateName, &EventLobbyScene::BuildTemplate);
    add("EventFailPopup", &EventFailPopup::Build);
    add("EventRewardPoppup", &EventRewardPopup::Build);
    add(StarChestPopup::kTemplateName, &StarChestPopup::Build);
    add(LadyBugCrownPopup::kTemplateName, &LadyBugCrownPopup::Build);
    add(DecorationMapScene::kTemplateName, &DecorationMapScene::BuildTemplate);
    add(DecorationNoOrangePopup::kTemplateName, &DecorationNoOrangePopup::BuildTemplate);
    add(DecorationPurchasePopup::kTemplateName, &DecorationPurchasePopup::BuildTemplate);
    add(DecorationTutorialPopup::kTemplateName, &DecorationTutorialPopup::BuildTemplate);
    add(DecorationUpdatePopup::kTemplateName, &DecorationUpdatePopup::BuildTemplate);
    add("FriendAndGlobalRankPopup", &FriendAndGlobalRankPopup::Build);
    add("FriendContentsPopup", &FriendContentsPopup::Build);
    add("HeartPopup", &HeartPopup::Build);
    add(IngameDecoUnlockPopup::kTemplateName, &IngameDecoUnlockPopup::BuildTemplate);
    add("ImagePopup", &ImagePopup::Build);
    add("LobbyADpopup", &LobbyADPopup::Build);
    add("MailItemPopup", &MailItemPopup::Build);
    add("MailPopup", &MailPopup::Build);
    add("MediumNoticePopup", &MediumNoticePopup::Build);
    add("NoticeOrangePopup", &NoticeOrangePopup::Build);
    add("NoticePopup", &NoticePopup::Build);
    add("PiggyBankHelpPopup", &PiggyBankHelpPopup::Build);
    add("PiggyBankPopup", &PiggyBankPopup::Build);
    add("ProfilePopup", &ProfilePopup::Build);
    add("QuitPopup", &QuitPopup::Build);
    add("RestrictedPopup", &RestrictedPopup::Build);
    add("ReviewPopup", &ReviewPopup::Build);
    add("RewardBoxEventPopup", &RewardBoxEventPopup::Build);
    add("RewardPopup", &RewardPopup::Build);
    add("RubyShopPopup", &RubyshopPopup::Build);
    add("SelectLanguagePopup", &SelectLanguagePopup::Build);
    add("SettingPopup", &SettingPopup::Build);
    add("SpecialRewardPopup", &SpecialRewardPopup::Build);
    add("SpecialShopPopup", &SpecialShopPopup::Build);
    add("StarLeaguePopup", &StarLeaguePopup::Build);
    add("StarLeagueRankPopup", &StarLeagueRankPopup::Build);
    add("StarLeagueRewardPopup", &StarLeagueRewardPopup::Build);
    add("StartItemHelpPopup", &StartItemHelpPopup::Build);
    add("StartItemOpenAlarmPopup", &StartItemOpenAlarmPopup::Build);
    add("StartPopup", &StartPopup::Build);
    add("TarvoChestPopup", &TarvoChestPopup::Build);
    add(UseConsentFormPopup::kTemplateName, &UseConsentFormPopup::BuildTemplate);
    add("WebViewPopup", &WebviewPopup::Build);
}

void EnsurePopupViewTemplates() {
    RegisterPopupViewTemplates([](std::string name, ViewTemplates::Builder builder) {
        // A builder already registered under a name wins over the one listed here, so a repeated
        // call leaves existing entries alone. The name is moved only after Has has read it.
        if (!ViewTemplates::Has(name)) ViewTemplates::Register(std::move(name), std::move(builder));
    });
    // Unlike the templates, the opener is set on every call, replacing whatever was set before.
    Util::SetWebViewOpener(&WebviewPopup::OpenWebView);
}

namespace popup_template {

engine::GameObject* MakeRoot(const char* name, engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    root->AddComponent<eui::Panel>();
    return root;
}

// Returns the frame object rather than a sprite, so that the caller can add its own component to
// it, as QuitPopup::Build does with PopupFrame.
engine::GameObject* AddFrame(engine::GameObject* root, int width, int height) {
    engine::GameObject* frame = engine::GameObject::Create("frame", root);
    AddSprite(frame, "imgBg", engine::Vector3::Zero(), width, height, 0);
    // Both backgrounds have the same place, size and depth, so this one starts inactive; a view
    // that wants it has to swap the two.
    eui::Sprite* eventBg = AddSprite(frame, "imgBg_event", engine::Vector3::Zero(), width, height, 0);
    eventBg->gameObject()->SetActive(false);
    return frame;
}

namespace {

// One body for both label classes keeps their layout identical; L needs the size, font, alignment
// and depth members used here. Depth 5 ranks the text above AddButton's sprite at 3 and the
// frame's sprites at 0.
template <class L>
L* MakeLabel(engine::GameObject* parent, const char* name, engine::Vector3 position, int width, int height,
             int fontSize) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    auto* label = object->AddComponent<L>();
    label->SetDimensions(width, height);
    label->SetFontSize(fontSize);
    label->alignment = eui::Label::Alignment::Center;
    label->depth = 5;
    return label;
}

}  // namespace

eui::Label* AddLabel(engine::GameObject* parent, const char* name, engine::Vector3 position, int width,
                     int height, int fontSize) {
    return MakeLabel<eui::Label>(parent, name, position, width, height, fontSize);
}

TweLabel* AddTweLabel(engine::GameObject* parent, const char* name, engine::Vector3 position, int width,
                      int height, int fontSize) {
    return MakeLabel<TweLabel>(parent, name, position, width, height, fontSize);
}

// The name does double duty: it is the object's name in the tree and the sprite's name in the
// "Popup" atlas. Renaming an object therefore also changes the picture it asks for, unless the
// caller sets the sprite name afterwards, as AddButton does for wide buttons.
eui::Sprite* AddSprite(engine::GameObject* parent, const char* name, engine::Vector3 position, int width,
                       int height, int depth) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    auto* sprite = object->AddComponent<eui::Sprite>();
    sprite->SetAtlas("Popup");
    sprite->SetSpriteName(name);
    sprite->SetDimensions(width, height);
    sprite->depth = depth;
    return sprite;
}

// Width decides the look of a close or invite button. A "btnClose" of 64 x 64 keeps its sprite,
// since 64 is less than 128; one of 200 x 80 gets "btnClose_wide", since 200 is at least 160. The
// object keeps the plain name in both cases, so a lookup by path does not depend on the size.
eui::Button* AddButton(engine::GameObject* parent, const char* name, engine::Vector3 position, int width,
                       int height, const char* labelName) {
    eui::Sprite* sprite = AddSprite(parent, name, position, width, height, 3);
    // A wide close or invite button carries its word ("Close", "Invite"): a labelled button's look
    // ("<name>_wide"), not the round icon button of the corner or the lobby's side.
    if (const std::string_view n = name; (n == "btnClose" || n == "btnInvite") && width >= 2 * height)
        sprite->SetSpriteName(std::string(n) + "_wide");
    engine::GameObject* object = sprite->gameObject();
    object->AddComponent<eui::BoxCollider>();
    auto* button = object->AddComponent<eui::Button>();
    // The label leaves a margin of 8 on each side: a 200 x 80 button gets a 184 x 64 label. With a
    // null labelName the caller can add another kind of label, as QuitPopup does with its TweLabel
    // children.
    if (labelName) AddLabel(object, labelName, engine::Vector3::Zero(), width - 16, height - 16, 28);
    return button;
}

// Builds the list without any rows: the caller adds them to the returned container. The container
// is a child of the scroll object, so rows placed in it fall under that object's clipping panel
// and not directly under the root.
UIWrapContentEx* AddScrollList(engine::GameObject* root, const char* wrapName, float y, int width, int height,
                               int rowHeight) {
    engine::GameObject* scrollObject = engine::GameObject::Create("scrollView", root);
    scrollObject->SetLocalPosition(engine::Vector3(0.0f, y, 0.0f));
    auto* panel = scrollObject->AddComponent<eui::Panel>();
    panel->clipping = eui::Clipping::SoftClip;
    panel->SetClipRegion({0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)});
    panel->depth = 1;
    auto* scroll = scrollObject->AddComponent<eui::ScrollView>();
    scroll->movement = eui::ScrollView::Movement::Vertical;
    engine::GameObject* rows = engine::GameObject::Create(wrapName, scrollObject);
    // The clip region is centred on the scroll object, so its top edge is at height / 2, and the
    // first row's centre belongs half a row below that. With height 600 and rowHeight 100 the
    // container sits at 300 - 50 = 250, and the first row spans 300 to 200. Converting to float
    // before dividing keeps the half of an odd size: 75 gives 37.5, not 37.
    rows->SetLocalPosition(engine::Vector3(
        0.0f, static_cast<float>(height) / 2.0f - static_cast<float>(rowHeight) / 2.0f, 0.0f));
    auto* wrap = rows->AddComponent<UIWrapContentEx>();
    wrap->itemSize = rowHeight;
    wrap->cullContent = true;
    return wrap;
}

// Both tweens sit on the same object and scale the same transform, so tweenGroup is what tells
// them apart when one is to be played. The show tween ends at the full scale where the hide tween
// starts, which avoids a jump between them. The z scale stays 1 throughout.
void AddShowHideTweens(engine::GameObject* root) {
    auto* show = root->AddComponent<eui::TweenScale>();
    show->from = engine::Vector3(0.8f, 0.8f, 1.0f);
    show->to = engine::Vector3::One();
    show->duration = 0.2f;
    show->tweenGroup = static_cast<int>(UITweenGroup::SHOW);
    auto* hide = root->AddComponent<eui::TweenScale>();
    hide->from = engine::Vector3::One();
    hide->to = engine::Vector3(0.8f, 0.8f, 1.0f);
    hide->duration = 0.1f;
    hide->tweenGroup = static_cast<int>(UITweenGroup::HIDE);
}

// Accepts the text only when the number fills it completely. " +0.9 " is trimmed to "0.9" and
// gives 0.9, while "0.9x" stops before the x and "1,5" before the comma, so both give nullopt. The
// result does not depend on the locale, because std::from_chars ignores it.
std::optional<float> ParseDecimal(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // std::from_chars reads a leading minus but rejects a plus, so the plus is dropped here.
    // Spaces go first, since a plus behind them would not be at the front.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An error code covers text without a number and values outside float's range; the end check
    // catches leftover characters, which from_chars itself does not treat as an error.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace popup_template
