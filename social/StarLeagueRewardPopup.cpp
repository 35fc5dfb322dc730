/*
 * Shows the reward held in a popup record: SetData reads title, icon and amount and switches on
 * just the parts they fill, while Show adds the glow, the sound and the button text. AutoSetting
 * must come first, because it resolves the widgets and wires both buttons. The ruby layout takes
 * one more step, Test, which needs both texts in place to measure them. The glow lives from
 * SetEffect to OnDisable, so a popup shown again after being disabled loads a new one.
 */
#include "social/StarLeagueRewardPopup.h"

#include <string>

#include "engine/scene/Trace.h"
#include "fx/SoundManager.h"
#include "popups/ViewParts.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// Gives null for an absent key, which SetData tells apart from a present but empty value. The
// pointer leads into the record's own map, so it must not outlive the record.
const std::string* Entry(const PopupData& record, const char* key) {
    const auto it = record.add_info.find(key);
    return it == record.add_info.end() ? nullptr : &it->second;
}

// Changes x alone, so the label keeps the height the template gave it.
void SetX(eui::Label* label, float x) {
    engine::Vector3 at = label->gameObject()->localPosition();
    at.x = x;
    label->gameObject()->SetLocalPosition(at);
}

}  // namespace

void StarLeagueRewardPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StarLeagueRewardPopup;
    popupFrame = Part<PopupFrame>("frame");
    btnOk = Part<eui::Button>("btnOk");
    btnClose = Part<eui::Button>("btnClose");
    lblBtnOk = Part<TweLabel>("btnOk/Title");
    lblTitle = Part<eui::Label>("Title/lblTop");
    lblTitle_1 = Part<eui::Label>("Title/lblShadow");
    transReward = engine::Ref<engine::GameObject>(gameObject()->Find("reward"));
    imgRewardIcon = Part<eui::Sprite>("reward/imgRewardIcon");
    transCoins = engine::Ref<engine::GameObject>(gameObject()->Find("reward/Coins"));
    tweLblCoin = Part<eui::Label>("reward/Coins/label_coincount");
    tweLblCoinString = Part<eui::Label>("reward/Coins/label_coin");
    transCommon = engine::Ref<engine::GameObject>(gameObject()->Find("reward/Common"));
    tweLblCommon = Part<eui::Label>("reward/Common/label_count");
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    const engine::Ref<StarLeagueRewardPopup> self(this);
    if (eui::Button* ok = btnOk.get()) {
        // Cleared first, so that running AutoSetting again does not leave two handlers on the
        // button and play the click sound twice.
        ok->onClick.clear();
        ok->AddOnClick([self] {
            if (StarLeagueRewardPopup* view = self.get()) view->OnClickOk();
        });
    }
    if (eui::Button* close = btnClose.get()) {
        close->onClick.clear();
        close->AddOnClick([self] {
            if (StarLeagueRewardPopup* view = self.get()) view->OnClickClose();
        });
    }
}

void StarLeagueRewardPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    // All three groups go off before anything is read, so each early return below leaves nothing
    // of an earlier record's reward on screen.
    view_parts::SetActive(transCoins, false);
    view_parts::SetActive(transCommon, false);
    view_parts::SetActive(transReward, false);
    if (!record) return;
    // A "title_image" entry hides the text title even when the record also has one. The two labels
    // switch together, as they show the same words.
    const bool titleShown = !record->add_info.contains("title_image") && !record->title.empty();
    view_parts::SetActive(lblTitle, titleShown);
    view_parts::SetActive(lblTitle_1, titleShown);
    if (titleShown) {
        view_parts::SetText(lblTitle, record->title);
        view_parts::SetText(lblTitle_1, record->title);
    }
    const std::string* icon = Entry(*record, "reward_icon_0");
    // Without an icon the whole reward group stays off, even if the record has an amount.
    if (!icon) return;
    view_parts::SetActive(transReward, true);
    eui::Sprite* sprite = imgRewardIcon.get();
    if (sprite) {
        sprite->gameObject()->SetActive(true);
        sprite->SetSpriteName(*icon);
        // The fallback gives the scaling below a size to work from when MakePixelPerfect reports
        // failure.
        if (!sprite->MakePixelPerfect()) sprite->SetDimensions(kIconPixels, kIconPixels);
    }
    const std::string* amount = Entry(*record, "reward_amount_0");
    // An icon without an amount keeps its plain size, as the scaling comes after this return.
    if (!amount) return;
    const bool ruby = icon->find("RUBY") != std::string::npos || icon->find("img_jam") != std::string::npos;
    const float scale = ruby ? kRubyScale : kItemScale;
    // Scales the size set just above and cuts it to whole pixels: 100 becomes 160 for a ruby and
    // 120 for another item. The size has to be set afresh first, or the icon would grow again with
    // each SetData.
    if (sprite)
        sprite->SetDimensions(static_cast<int>(static_cast<float>(sprite->width()) * scale),
                              static_cast<int>(static_cast<float>(sprite->height()) * scale));
    if (ruby) {
        view_parts::SetActive(transCoins, true);
        view_parts::SetText(tweLblCoin, *amount);
        view_parts::SetText(tweLblCoinString, LocalizedString::GetString("6709"));
        // Comes last because it measures the two texts just set.
        Test();
    } else {
        view_parts::SetActive(transCommon, true);
        view_parts::SetText(tweLblCommon, *amount);
    }
    engine::Trace::Event(
        "starLeague.reward",
        {{"icon", *icon}, {"amount", *amount}, {"size", sprite ? sprite->width() : 0}, {"ruby", ruby}});
}

// Sets the labels' left edges so that the pair is centred on 0 with no gap. With an amount 60 wide
// and a word 40 wide, the amount starts at -50 and the word at 10, so together they cover -50 to
// 50. This relies on the left pivots from Build; with centre pivots the pair would sit off centre.
void StarLeagueRewardPopup::Test() {
    eui::Label* amount = tweLblCoin.get();
    eui::Label* word = tweLblCoinString.get();
    if (!amount || !word) return;
    const float amountWidth = amount->printedSize().x;
    const float wordWidth = word->printedSize().x;
    const float x = -(amountWidth + wordWidth) / 2.0f;
    SetX(amount, x);
    SetX(word, x + amountWidth);
}

void StarLeagueRewardPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    SetEffect();
    SoundManager::PlayEffectSound(EffectSound::sound_ui_event_clearmark);
    if (TweLabel* ok = lblBtnOk.get()) ok->SetLocalizedString(2303);
}

void StarLeagueRewardPopup::SetEffect() {
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // Keeps a single glow however often this is called; without the icon there is nothing to put
    // it behind.
    if (_buyItemEffect || !imgRewardIcon) return;
    const auto& load = PopupFrame::services().loadEffectObject;
    // The loader is a service that may be unset. In that case, or when it returns null, the popup
    // shows without a glow and the ref stays empty, so the next Show tries again.
    engine::GameObject* effect =
        load ? load("fx_star_league_reward_bglight_001", imgRewardIcon->gameObject()) : nullptr;
    if (!effect) return;
    effect->SetLocalPosition(engine::Vector3::Zero());
    RenderQueueModifier::AddToObject(effect, imgRewardIcon.get(), RenderQueueModifier::RenderType::BACK,
                                     rootPanel ? rootPanel->sortingOrder : 0);
    _buyItemEffect = engine::Ref<engine::GameObject>(effect);
}

void StarLeagueRewardPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void StarLeagueRewardPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

// The glow is destroyed here and not in Hide, so it also goes when the object is disabled some
// other way. Clearing the ref lets the next SetEffect load a new one.
void StarLeagueRewardPopup::OnDisable() {
    if (engine::GameObject* effect = _buyItemEffect.get()) engine::Destroy(effect);
    _buyItemEffect = {};
    UIPnlView::OnDisable();
}

void StarLeagueRewardPopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::StarLeagueRewardPopup);
}

// Close does exactly what OK does, sound included, so a change to OnClickOk changes both buttons.
void StarLeagueRewardPopup::OnClickClose() {
    OnClickOk();
}

engine::GameObject* StarLeagueRewardPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    // AutoSetting finds the parts by these names and paths, so the two must be changed together.
    engine::GameObject* root = popup_template::MakeRoot("StarLeagueRewardPopup", parent);
    root->AddComponent<StarLeagueRewardPopup>();
    popup_template::AddFrame(root, 560, 560)->AddComponent<PopupFrame>();
    engine::GameObject* title = engine::GameObject::Create("Title", root);
    title->SetLocalPosition(engine::Vector3(0.0f, 210.0f, 0.0f));
    AddLabel(title, "lblShadow", engine::Vector3(2.0f, -2.0f, 0.0f), 460, 56, 34)->depth = 4;
    AddLabel(title, "lblTop", engine::Vector3::Zero(), 460, 56, 34);
    engine::GameObject* reward = engine::GameObject::Create("reward", root);
    reward->SetLocalPosition(engine::Vector3(0.0f, 30.0f, 0.0f));
    reward->AddComponent<eui::Panel>()->depth = 2;
    popup_template::AddSprite(reward, "imgRewardIcon", engine::Vector3::Zero(), kIconPixels, kIconPixels, 6);
    engine::GameObject* coins = engine::GameObject::Create("Coins", reward);
    coins->SetLocalPosition(engine::Vector3(0.0f, -110.0f, 0.0f));
    eui::Label* count = AddLabel(coins, "label_coincount", engine::Vector3::Zero(), 120, 44, 32);
    // The label grows with its text, so a long amount is not held to the width of 120 given above.
    count->overflow = eui::Label::Overflow::ResizeFreely;
    eui::Label* word = AddLabel(coins, "label_coin", engine::Vector3::Zero(), 120, 44, 28);
    word->overflow = eui::Label::Overflow::ResizeFreely;
    // Laid out from their left edges, as a pair.
    word->alignment = eui::Label::Alignment::Left;
    word->pivot = eui::Pivot::Left;
    count->alignment = eui::Label::Alignment::Left;
    count->pivot = eui::Pivot::Left;
    engine::GameObject* common = engine::GameObject::Create("Common", reward);
    // Shares the position of "Coins", which works because SetData turns on at most one of the two.
    common->SetLocalPosition(engine::Vector3(0.0f, -110.0f, 0.0f));
    AddLabel(common, "label_count", engine::Vector3::Zero(), 160, 44, 32);
    coins->SetActive(false);
    common->SetActive(false);
    reward->SetActive(false);
    eui::Button* ok = AddButton(root, "btnOk", engine::Vector3(0.0f, -210.0f, 0.0f), 220, 80, nullptr);
    popup_template::AddTweLabel(ok->gameObject(), "Title", engine::Vector3::Zero(), 200, 60, 30);
    AddButton(root, "btnClose", engine::Vector3(250.0f, 250.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
