/*
 * Builds, binds and fills one shop row that sells a ruby pack. BuildRow creates the object tree
 * and AutoSetting then looks the same objects up by path, so the names used in the two must agree.
 * SetData keeps its own copy of the pack and derives the icon, badge, ribbon, bonus text and price
 * from it. The buy button later reads that copy, so the caller's pointer matters only during
 * SetData.
 */
#include "shop/UIRubyItem.h"

#include <cstdio>

#include "app/AppManager.h"
#include "fx/SoundManager.h"
#include "shop/PriceTags.h"
#include "shop/RowWidgets.h"
#include "ui/ImageNameData.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;
using shop_widgets::SetActive;
using shop_widgets::SetText;
using shop_widgets::SetWidgetActive;

namespace {

// "\n" written as the two characters backslash and n becomes a line break.
std::string WithLineBreaks(std::string text) {
    // The search resumes one past the inserted break, so the loop always advances: "a\\nb" is
    // found at 1, becomes three characters, and the next search starts at 2, on the b.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// Where the amount stands in its group: in the middle beside the icon, or, when the badge shows,
// under the badge (which takes the group's top right, clear of the icon).
constexpr engine::Vector3 kAmountAt{40.0f, 0.0f, 0.0f};
// With positions taken as centres, the amount's 40-high box reaches up to -30 + 20 = -10, which is
// where the 80-high badge at height 30 ends, so the two meet without overlapping.
constexpr engine::Vector3 kAmountUnderBadgeAt{40.0f, -30.0f, 0.0f};

// Turns 0 to 255 channels into the engine's 0 to 1 range with full opacity: Rgb(118, 53, 0) gives
// about 0.46, 0.21, 0.
constexpr engine::Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

}  // namespace

std::string UIRubyItem::ProductCode(int index) {
    // Sixteen bytes hold the longest result: four letters, up to eleven characters of a 32-bit int
    // and the terminator. The two digits are a minimum width, so index 0 gives RUBY01 and index 99
    // gives RUBY100.
    char code[16];
    std::snprintf(code, sizeof code, "RUBY%02d", index + 1);
    return code;
}

// The default case also takes negative positions, not only those from 4 up.
std::string UIRubyItem::GetRubyEffect(int index) {
    switch (index) {
        case 0:
            return "gold_shop_01";
        case 1:
            return "gold_shop_02";
        case 2:
        case 3:
            return "gold_shop_03";
        default:
            return "gold_shop_05";
    }
}

void UIRubyItem::AutoSetting() {
    engine::GameObject* root = gameObject();
    transContents = engine::Ref<engine::GameObject>(root->Find("contents"));
    bonus = engine::Ref<engine::GameObject>(root->Find("contents/bonus"));
    imgBounsFrame = PartOf<eui::Sprite>(root, "contents/bonus/imgFrame");
    lblBounsText = PartOf<eui::Label>(root, "contents/bonus/lblBonusText");
    lblBounsText_shadow = PartOf<eui::Label>(root, "contents/bonus/lblBonusText_shadow");
    imgIcon = PartOf<eui::Sprite>(root, "contents/money/imgIcon");
    lblAmount = PartOf<eui::Label>(root, "contents/money/lblAmount");
    imgBg = PartOf<eui::Sprite>(root, "contents/money/imgBg");
    btnBuy = PartOf<eui::Button>(root, "contents/btnBuy");
    lblPrice = PartOf<eui::Label>(root, "contents/btnBuy/lblPrice");
    lblPrice_Shadow = PartOf<eui::Label>(root, "contents/btnBuy/lblPrice_shadow");
    events = engine::Ref<engine::GameObject>(root->Find("contents/events"));
    imgEventBadge = PartOf<eui::Sprite>(root, "contents/events/imgBadge");
    imgEventRibon = PartOf<eui::Sprite>(root, "contents/events/imgRibon");
    lblEvent = PartOf<eui::Label>(root, "contents/events/Label");
    const engine::Ref<UIRubyItem> self(this);
    if (eui::Button* buy = btnBuy.get()) {
        // Cleared first so that binding a row again leaves one click handler; two would start the
        // purchase twice.
        buy->onClick.clear();
        // The handler holds a Ref and tests it at click time, so a click that no longer finds the
        // row does nothing.
        buy->AddOnClick([self] {
            if (UIRubyItem* row = self.get()) row->OnClickBuy();
        });
    }
    LanguageManager::SetListItemLocallize(root);
}

void UIRubyItem::SetData(const RubyPrice* pack, int index) {
    // Stored before the null check, so a row without a pack also forgets its previous one and
    // OnClickBuy has nothing to purchase.
    _rubyPriceData = pack ? std::optional<RubyPrice>(*pack) : std::nullopt;
    // The code follows the list position, not the pack: a gap at index 4 still gets RUBY05.
    _productCode = ProductCode(index);
    if (!pack) {
        SetActive(bonus, false);
        SetText(lblAmount, "");
        SetText(lblPrice, "");
        SetText(lblPrice_Shadow, "");
        return;
    }
    if (eui::Sprite* icon = imgIcon.get()) {
        // Pictures count from 1, so index 0 shows img_jam1. The size is adjusted after the name is
        // set because it comes from the named picture.
        icon->SetSpriteName("img_jam" + std::to_string(index + 1));
        icon->MakePixelPerfect();
    }
    SetText(lblAmount, std::to_string(pack->amount));

    // Badge.
    eui::Label* badgeLabel = lblEvent.get();
    eui::Sprite* badge = imgEventBadge.get();
    // A pack has no badge in two cases: an empty tag and the explicit None tag.
    const bool badgeShown = !pack->icon_type.empty() && pack->icon_type != PRICE_EVENT_TAG::None;
    if (eui::Label* amount = lblAmount.get())
        amount->gameObject()->SetLocalPosition(badgeShown ? kAmountUnderBadgeAt : kAmountAt);
    if (!badgeShown) {
        SetWidgetActive(badgeLabel, false);
        SetWidgetActive(badge, false);
    } else {
        // Text 524 stays for a tag other than New and Hot; those two replace it and bring their
        // own outline colour.
        std::string textId = "524";
        if (pack->icon_type == PRICE_EVENT_TAG::New) {
            textId = "526";
            if (badgeLabel) badgeLabel->outlineColor = Rgb(118, 53, 0);
        } else if (pack->icon_type == PRICE_EVENT_TAG::Hot) {
            textId = "525";
            if (badgeLabel) badgeLabel->outlineColor = Rgb(131, 37, 0);
        }
        if (badgeLabel) badgeLabel->SetText(LocalizedString::GetString(textId));
        if (badge) badge->SetSpriteName(ImageNameData::GetEventTag(pack->icon_type));
        // Switched on explicitly because an earlier fill without a badge may have hidden both.
        SetWidgetActive(badgeLabel, true);
        SetWidgetActive(badge, true);
    }

    // Ribbon and the amount's background.
    const std::string ribbon = ImageNameData::GetRibonColor(pack->ribbon_color);
    // An empty ribbon name means no ribbon: the sprite is hidden and keeps its old picture name.
    // The same test picks the amount's background below.
    if (eui::Sprite* sprite = imgEventRibon.get()) {
        sprite->gameObject()->SetActive(!ribbon.empty());
        if (!ribbon.empty()) sprite->SetSpriteName(ribbon);
    }
    if (eui::Sprite* background = imgBg.get())
        background->SetSpriteName(ribbon.empty() ? "img_jamnumber_bg04" : "img_jamnumber_bg_03");

    // Bonus text.
    SetActive(bonus, !pack->ribbon_text.empty());
    if (!pack->ribbon_text.empty()) {
        const std::string text = WithLineBreaks(pack->ribbon_text);
        SetText(lblBounsText, text);
        SetText(lblBounsText_shadow, text);
    }
    SetPrice();
}

void UIRubyItem::SetPrice() {
    // Reads the stored copy, so the price can be redrawn later without passing the pack again;
    // with no pack both labels become empty.
    const std::string price = _rubyPriceData ? _rubyPriceData->displayPrice() : std::string();
    SetText(lblPrice, price);
    SetText(lblPrice_Shadow, price);
}

void UIRubyItem::ShowContents() {
    SetActive(transContents, true);
}

void UIRubyItem::OnClickBuy() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The store gets the pack's own p_code, not the code built from the row position. A row
    // without a pack only plays the click.
    if (_rubyPriceData) AppManager::GetInstance()->Purchase(_rubyPriceData->p_code);
}

// The returned row is bound but still empty; SetData has to fill it.
UIRubyItem* UIRubyItem::BuildRow(engine::GameObject* parent, const std::string& name) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* row = engine::GameObject::Create(name, parent);
    engine::GameObject* contents = engine::GameObject::Create("contents", row);
    AddSprite(contents, "imgRowBg", engine::Vector3::Zero(), 600, 140, 1);
    engine::GameObject* money = engine::GameObject::Create("money", contents);
    money->SetLocalPosition({-170.0f, 0.0f, 0.0f});
    AddSprite(money, "imgBg", engine::Vector3::Zero(), 220, 110, 2);
    AddSprite(money, "imgIcon", {-60.0f, 0.0f, 0.0f}, 90, 90, 3);
    AddLabel(money, "lblAmount", kAmountAt, 120, 40, 34);
    engine::GameObject* bonusGroup = engine::GameObject::Create("bonus", contents);
    bonusGroup->SetLocalPosition({30.0f, 30.0f, 0.0f});
    AddSprite(bonusGroup, "imgFrame", engine::Vector3::Zero(), 140, 60, 4);
    // Shifted by one unit on each axis from the text and given the same box and font size, so both
    // copies break their lines alike.
    AddLabel(bonusGroup, "lblBonusText_shadow", {1.0f, -1.0f, 0.0f}, 130, 56, 22);
    AddLabel(bonusGroup, "lblBonusText", engine::Vector3::Zero(), 130, 56, 22);
    eui::Button* buy = AddButton(contents, "btnBuy", {190.0f, 0.0f, 0.0f}, 180, 80, "lblPrice");
    // These labels start hidden and nothing in this class shows them; the price text from
    // displayPrice stands alone.
    for (const char* label : {"lblCurrencyType_0", "lblCurrencyType_1", "lblCurrencyType_1_1"})
        AddLabel(buy->gameObject(), label, {-60.0f, 0.0f, 0.0f}, 40, 40, 22)->gameObject()->SetActive(false);
    AddLabel(buy->gameObject(), "lblPrice_shadow", {1.0f, -1.0f, 0.0f}, 160, 60, 28);
    // The ribbon sits in the row's top-left corner and the badge at the top right of the amount's
    // background, clear of the pack's icon, both inside the row's background: a list lays its rows
    // out by their widgets' bounds, so a row with a ribbon or a badge must measure as one without.
    engine::GameObject* eventGroup = engine::GameObject::Create("events", contents);
    // With positions taken as centres, the ribbon spans -290 to -170 across and the badge -10 to
    // 70 in height, within the background's 300 to either side and 70 up and down.
    eventGroup->SetLocalPosition({-230.0f, 20.0f, 0.0f});
    AddSprite(eventGroup, "imgRibon", engine::Vector3::Zero(), 120, 40, 5);
    AddSprite(eventGroup, "imgBadge", {120.0f, 10.0f, 0.0f}, 80, 80, 6);
    eui::Label* label = AddLabel(eventGroup, "Label", {120.0f, 10.0f, 0.0f}, 80, 40, 22);
    label->outline = true;
    label->depth = 7;  // over the badge
    auto* item = row->AddComponent<UIRubyItem>();
    // Has to come after the whole tree exists, since it finds the parts by path.
    item->AutoSetting();
    return item;
}
