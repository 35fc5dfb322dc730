/*
 * SetData takes a mail and a callback, sorts the rewards and splits them in two: decorations, of
 * which the first is drawn as a spine, and the others, which get one grid slot each. Whether a
 * decoration is present also picks one of two vertical layouts. The slots are rebuilt from an
 * inactive template for each mail, then the grid lays them out. Receiving only hides the panel and
 * runs the callback, so the granting of rewards lies with the caller. Build and AutoSetting are
 * tied together by object names.
 */
#include "popups/MailItemPopup.h"

#include "core/VariableManager.h"
#include "engine/io/Log.h"
#include "engine/ui/Panel.h"
#include "fx/SoundManager.h"
#include "popups/DecorationSpine.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// Applied to width and height alike: the 110 pixel icon ends up at 88.
constexpr float kIconShrink = 0.8f;
constexpr int kIconPixels = 110;  // a slot icon without a picture of its own

// Null means the code is not a decoration, or that there is no VariableManager yet; in that case
// each reward is treated as an ordinary slot.
const DecorationTableData* DecorationOf(const std::string& code) {
    const VariableManager* variables = VariableManager::PeekInstance();
    return variables ? variables->GetDecoTableDataByLayer(code) : nullptr;
}

}  // namespace

void MailItemPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    popupFrame = Part<PopupFrame>("frame");
    btnReceive = Part<eui::Button>("anchorBtn/btnReceive");
    btnClose = Part<eui::Button>("btnClose");
    lblMessage = Part<eui::Label>("anchorText/lblMessage");
    lblTitleTop = Part<eui::Label>("anchorTitle/lblTitleTop");
    lblTitleBottom = Part<eui::Label>("anchorTitle/lblTitleBottom");
    lblReceive = Part<eui::Label>("anchorBtn/btnReceive/lblReceive");
    lblReceiveBg = Part<eui::Label>("anchorBtn/btnReceive/lblReceiveBg");
    grid = Part<eui::Grid>("grid");
    itemTemplate = engine::Ref<engine::GameObject>(gameObject()->Find("itemTemplate"));
    anchorTitle = Part<eui::Anchor>("anchorTitle");
    anchorText = Part<eui::Anchor>("anchorText");
    anchorBtn = Part<eui::Anchor>("anchorBtn");
    decoGroup = engine::Ref<engine::GameObject>(gameObject()->Find("deco"));
    decoAnchor = engine::Ref<engine::GameObject>(gameObject()->Find("deco/decoAnchor"));
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    // The click handlers hold a Ref and check it on each click, so they do nothing once the view
    // is gone.
    const engine::Ref<MailItemPopup> self(this);
    if (eui::Button* receive = btnReceive.get())
        receive->AddOnClick([self] {
            if (MailItemPopup* view = self.get()) view->OnClickReceive();
        });
    if (eui::Button* close = btnClose.get())
        close->AddOnClick([self] {
            if (MailItemPopup* view = self.get()) view->OnClickClose();
        });
}

void MailItemPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
}

void MailItemPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

// The mail is kept as a plain pointer, neither copied nor owned, so the caller must keep it alive
// while the popup uses it. A null mail empties the texts and leaves no slots.
void MailItemPopup::SetData(MailData* mail, std::function<void()> receive) {
    m_mailData = mail;
    onReceiveCallback = std::move(receive);
    const std::string title = mail ? mail->text : std::string();
    for (const auto& label : {lblTitleTop, lblTitleBottom})
        if (eui::Label* l = label.get()) l->SetText(title);
    const std::string receiveText = LocalizedString::GetString("317");
    for (const auto& label : {lblReceive, lblReceiveBg})
        if (eui::Label* l = label.get()) l->SetText(receiveText);
    if (eui::Label* message = lblMessage.get()) message->SetText(mail ? mail->message : std::string());
    // Must be filled before SetItemData, which reads _rewards for the layout, the slots and the
    // decoration.
    _rewards = mail ? SertItem(mail->rewards) : RewardList{};
    SetItemData();
    RefreshUIPosScale(static_cast<int>(_lstItems.size()));
}

// Puts "RUBY" first, then the first code containing "LIFE", then the rest in the map's key order.
// Each take moves one entry at most: BOMB, LIFE_30, LIFE_60, RUBY becomes RUBY, LIFE_30, BOMB,
// LIFE_60.
MailItemPopup::RewardList MailItemPopup::SertItem(const std::map<std::string, int32_t>& rewards) {
    RewardList work(rewards.begin(), rewards.end());
    RewardList sorted;
    const auto take = [&](auto predicate) {
        for (auto it = work.begin(); it != work.end(); ++it)
            if (predicate(it->first)) {
                sorted.push_back(*it);
                // Erasing makes the iterator invalid, so the search has to end right here.
                work.erase(it);
                return;
            }
    };
    take([](const std::string& code) { return code == "RUBY"; });
    take([](const std::string& code) { return code.find("LIFE") != std::string::npos; });
    sorted.insert(sorted.end(), work.begin(), work.end());
    return sorted;
}

bool MailItemPopup::CheckDecoPackage() const {
    for (const auto& [code, amount] : _rewards)
        if (DecorationOf(code)) return true;
    return false;
}

// Works in two passes over _rewards: the first counts the decorations and so fixes the number of
// slots, the second fills them. Both use DecorationOf, which keeps slots and ordinary rewards in
// step. Four rewards with two decorations give two slots, one spine and one warning.
void MailItemPopup::SetItemData() {
    const bool deco = CheckDecoPackage();
    // Also switches the group off for a mail without decorations, so the spine of an earlier mail
    // is not seen.
    if (engine::GameObject* group = decoGroup.get()) group->SetActive(deco);
    int decorations = 0;
    for (const auto& [code, amount] : _rewards)
        decorations += DecorationOf(code) != nullptr;
    if (deco)
        SetDecoAnchor();
    else
        SetDefaultAnchor();
    // One slot per reward that is not a decoration; only the first decoration is drawn.
    const int slots = static_cast<int>(_rewards.size()) - decorations;

    eui::Grid* cells = grid.get();
    engine::GameObject* templateObject = itemTemplate.get();
    // Cleared before the early return, so that SetData counts no slots when the grid or the
    // template is missing, and before the objects behind the entries are destroyed.
    _lstItems.clear();
    if (!cells || !templateObject) return;
    // The loop ends only because DestroyImmediate takes the child out of the list at once; a
    // delayed destroy would keep it running forever.
    while (!cells->gameObject()->children().empty())
        engine::DestroyImmediate(cells->gameObject()->children().back().get());
    // Copies take over the inactive state, so each one is switched on only after its parts have
    // been found.
    templateObject->SetActive(false);
    for (int i = 0; i < slots; ++i) {
        engine::GameObject* copy = engine::Instantiate(*templateObject, cells->gameObject());
        copy->SetName("Item" + std::to_string(i));
        ITEM item;
        item._obj = engine::Ref<engine::GameObject>(copy);
        engine::GameObject* icon = copy->Find("imgIcon");
        item._sprite = engine::Ref<eui::Sprite>(icon ? icon->GetComponent<eui::Sprite>() : nullptr);
        engine::GameObject* amount = copy->Find("lblAmount");
        item._tweLabel = engine::Ref<eui::Label>(amount ? amount->GetComponent<eui::Label>() : nullptr);
        copy->SetActive(true);
        _lstItems.push_back(std::move(item));
    }

    // Moves on only for rewards that are not decorations, so a decoration between two others
    // leaves no empty slot.
    size_t slot = 0;
    bool decoPlaced = false;
    for (const auto& [code, amount] : _rewards) {
        if (const DecorationTableData* row = DecorationOf(code)) {
            if (decoPlaced)
                engine::Log::Warning("mail item popup: mail ", m_mailData ? m_mailData->mail_id : "",
                                     " holds more than one decoration; \"", code, "\" is not drawn");
            else
                SetDecoPackageSpine(*row);
            decoPlaced = true;
            continue;
        }
        // The count above gives each ordinary reward a slot; this check keeps the index within the
        // list should the two ever differ.
        if (slot >= _lstItems.size()) break;
        const ITEM& item = _lstItems[slot++];
        const PopupManager::AddInfo info = PopupManager::GetRewardAddInfo(code, amount, "");
        if (const auto icon = info.find("reward_icon_0"); icon != info.end())
            if (eui::Sprite* sprite = item._sprite.get()) {
                // At its picture's size (the slot's own without one), then shrunk.
                sprite->SetSpriteName(icon->second);
                // The size must be set before shrinking, since the next step scales whatever the
                // sprite has. A 100 by 75 picture becomes 80 by 60; fractions are cut off, so 99
                // gives 79.
                if (!sprite->MakePixelPerfect()) sprite->SetDimensions(kIconPixels, kIconPixels);
                sprite->SetDimensions(static_cast<int>(sprite->width() * kIconShrink),
                                      static_cast<int>(sprite->height() * kIconShrink));
            }
        if (eui::Label* label = item._tweLabel.get()) {
            // A time takes precedence over a count and is shown as it is, while a count of 3 reads
            // "x3".
            const auto time = info.find("reward_time_0");
            const auto count = info.find("reward_amount_0");
            // An amount of 0 or less has no amount line: the slot shows no amount.
            label->SetText(time != info.end()    ? time->second
                           : count != info.end() ? "x" + count->second
                                                 : std::string());
        }
    }
}

// Moves the parts only vertically. The three anchors keep their x offset; the grid has no anchor,
// so it is placed by its local position.
void MailItemPopup::SetLayout(int title, int text, int button, int gridY) {
    if (eui::Anchor* anchor = anchorTitle.get()) anchor->pixelOffset.y = static_cast<float>(title);
    if (eui::Anchor* anchor = anchorText.get()) anchor->pixelOffset.y = static_cast<float>(text);
    if (eui::Anchor* anchor = anchorBtn.get()) anchor->pixelOffset.y = static_cast<float>(button);
    if (eui::Grid* cells = grid.get())
        cells->gameObject()->SetLocalPosition(engine::Vector3(0.0f, static_cast<float>(gridY), 0.0f));
}

void MailItemPopup::SetDecoAnchor() {
    SetLayout(DECO_ANCHOR_TITLE, DECO_TEXT_TITLE, DECO_BTN_TITLE, DECO_GRID_Y);
}

// Sets the same four values as SetDecoAnchor, so a popup reused after a decoration mail returns
// fully to the plain layout.
void MailItemPopup::SetDefaultAnchor() {
    SetLayout(DEFAULT_ANCHOR_TITLE, DEFAULT_TEXT_TITLE, DEFAULT_BTN_TITLE, DEFAULT_GRID_Y);
}

void MailItemPopup::SetDecoPackageSpine(const DecorationTableData& row) {
    // One above the popup's highest sorting order, so that the spine is drawn in front of its
    // widgets.
    PlaceDecorationSpine(decoAnchor.get(), row, GetHighSortingOrder() + 1, decoObject, "mail item popup");
}

void MailItemPopup::RefreshUIPosScale(int count) {
    (void)count;
    // New slots come without a place of their own, so this has to follow SetItemData. The old ones
    // are already destroyed and take up no cells.
    if (eui::Grid* cells = grid.get()) cells->Reposition();
}

void MailItemPopup::OnClickReceive() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
    // Runs a local copy, so the callback may give this popup a new mail, and with it a new
    // callback, without destroying the function being run. An empty callback is skipped.
    if (const std::function<void()> receive = onReceiveCallback) receive();
}

// Leaves onReceiveCallback uncalled, so closing does not receive the mail.
void MailItemPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

engine::GameObject* MailItemPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("MailItemPopup", parent);
    root->AddComponent<MailItemPopup>();
    popup_template::AddFrame(root, 560, 640)->AddComponent<PopupFrame>();
    // Each of these anchors is centred and gets its height from SetLayout, so the positions given
    // to the children below are relative to that.
    const auto anchored = [root](const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name, root);
        object->AddComponent<eui::Anchor>()->side = eui::Anchor::Side::Center;
        return object;
    };
    engine::GameObject* title = anchored("anchorTitle");
    AddLabel(title, "lblTitleBottom", engine::Vector3(0.0f, -2.0f, 0.0f), 440, 50, 34)->depth = 4;
    AddLabel(title, "lblTitleTop", engine::Vector3::Zero(), 440, 50, 34);
    AddLabel(anchored("anchorText"), "lblMessage", engine::Vector3::Zero(), 460, 80, 24);
    engine::GameObject* buttons = anchored("anchorBtn");
    eui::Button* receive =
        AddButton(buttons, "btnReceive", engine::Vector3(0.0f, -150.0f, 0.0f), 240, 80, "lblReceive");
    AddLabel(receive->gameObject(), "lblReceiveBg", engine::Vector3(0.0f, -2.0f, 0.0f), 220, 60, 28)->depth =
        4;
    engine::GameObject* gridObject = engine::GameObject::Create("grid", root);
    auto* cells = gridObject->AddComponent<eui::Grid>();
    // A cell is 20 units wider than a full 110 pixel icon, which leaves 42 between neighbours once
    // the icons are shrunk to 88.
    cells->cellWidth = 130.0f;
    cells->cellHeight = 130.0f;
    // Kept beside the grid and not in it, because SetItemData destroys all children of the grid
    // before copying the template.
    engine::GameObject* slot = engine::GameObject::Create("itemTemplate", root);
    AddSprite(slot, "imgIcon", engine::Vector3::Zero(), kIconPixels, kIconPixels, 6);
    // Depth 7 against the icon's 6 keeps the amount readable where it overlaps the lower right of
    // the picture.
    AddLabel(slot, "lblAmount", engine::Vector3(40.0f, -45.0f, 0.0f), 120, 40, 26)->depth = 7;
    slot->SetActive(false);
    engine::GameObject* deco = engine::GameObject::Create("deco", root);
    deco->AddComponent<eui::Anchor>()->side = eui::Anchor::Side::Center;
    engine::GameObject::Create("decoAnchor", deco);
    // Off until SetItemData finds a decoration among the rewards.
    deco->SetActive(false);
    AddButton(root, "btnClose", engine::Vector3(250.0f, 290.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
