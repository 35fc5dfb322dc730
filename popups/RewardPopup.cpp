/*
 * Shows a list of rewards, and optionally a decoration package, in a small popup frame. SetData
 * turns the record's add_info into a sorted list of key and value pairs, takes a package entry out
 * of it, counts the remaining rewards, then builds the cells and fills them by index. That sorted
 * list and the cell count are the state the later steps read, so the steps depend on their order.
 * ShowAnimation adds the sparkle effects once cells exist, LateUpdate keeps the anchored parts at
 * their x, and Hide removes the effects again. Build creates the object tree whose child names
 * AutoSetting looks up.
 */
#include "popups/RewardPopup.h"

#include "core/LocalData.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "deco/DecorationData.h"
#include "engine/io/Log.h"
#include "fx/SoundManager.h"
#include "popups/DecorationSpine.h"
#include "ui/LocalizedString.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

namespace eui = engine::ui;

namespace {

// The number after this prefix is the cell index. The reward_time_ and reward_amount_ keys use the
// same numbering, so the three keys ending in 0 describe the first cell.
constexpr const char* kIconPrefix = "reward_icon_";
// Shrinks the cells when there are two or more, and the sparkles whenever the count is not exactly
// one.
constexpr float kManyCellsScale = 0.7f;

// Moves the label's x, keeping y and z.
void SetX(eui::Label* label, float x) {
    engine::GameObject* object = label->gameObject();
    engine::Vector3 position = object->localPosition();
    position.x = x;
    object->SetLocalPosition(position);
}

}  // namespace

// Finds the parts by their names and paths in the tree, so renaming a child in Build means
// changing it here too.
void RewardPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    popupFrame = Part<PopupFrame>("frame");
    btnOk = Part<eui::Button>("btnOk");
    btnClose = Part<eui::Button>("btnClose");
    _lblBtn = Part<eui::Label>("btnOk/Label");
    tweLblTitle = Part<eui::Label>("Title");
    lblText = Part<eui::Label>("AnchorText/lblText");
    _grid = Part<eui::Grid>("GridEffectPanel/ItemGrid");
    _item = engine::Ref<engine::GameObject>(gameObject()->Find("Item"));
    _effectPanel = Part<eui::Panel>("GridEffectPanel");
    _titleAnchor = Part<eui::Anchor>("Title");
    _descAnchor = Part<eui::Anchor>("AnchorText");
    _pakageAnchor = Part<eui::Anchor>("decoPackage");
    trDecoPackage = engine::Ref<engine::GameObject>(gameObject()->Find("decoPackage"));
    trSpinePos = engine::Ref<engine::GameObject>(gameObject()->Find("decoPackage/spinePos"));
    if (PopupFrame* f = popupFrame.get()) f->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    // The click handlers keep a Ref and fetch the popup at click time instead of capturing a raw
    // pointer, so a click does nothing when the Ref no longer yields a popup.
    const engine::Ref<RewardPopup> self(this);
    if (eui::Button* ok = btnOk.get())
        ok->AddOnClick([self] {
            if (RewardPopup* view = self.get()) view->OnClickOk();
        });
    if (eui::Button* close = btnClose.get())
        close->AddOnClick([self] {
            if (RewardPopup* view = self.get()) view->OnClickClose();
        });
}

// Puts the RUBY key first, then the first key that contains LIFE, then the rest in the map's key
// order. For example COIN, LIFE_A, LIFE_B, RUBY becomes RUBY, LIFE_A, COIN, LIFE_B. Each entry is
// copied exactly once.
std::vector<std::pair<std::string, std::string>> RewardPopup::SortItem(
    const std::map<std::string, std::string>& addInfo) {
    std::vector<std::pair<std::string, std::string>> sorted;
    sorted.reserve(addInfo.size());
    const auto ruby = addInfo.find("RUBY");
    if (ruby != addInfo.end()) sorted.emplace_back(*ruby);
    // Stays at end() when no key matches, which makes the comparison in the last loop true for
    // each entry, so nothing is dropped.
    auto life = addInfo.end();
    for (auto it = addInfo.begin(); it != addInfo.end(); ++it)
        if (it != ruby && it->first.find("LIFE") != std::string::npos) {
            life = it;
            sorted.emplace_back(*it);
            break;
        }
    for (auto it = addInfo.begin(); it != addInfo.end(); ++it)
        if (it != ruby && it != life) sorted.emplace_back(*it);
    return sorted;
}

// Returns the highest icon index plus one, not the number of icon keys: reward_icon_0 and
// reward_icon_2 give 3, so cell 1 is created as well. Without icon keys the result is 0 and no
// cells are made.
int RewardPopup::GetRewardCount(const std::vector<std::pair<std::string, std::string>>& addInfo) {
    int count = 0;
    for (const auto& [key, value] : addInfo) {
        const size_t at = key.find(kIconPrefix);
        if (at == std::string::npos) continue;
        const int index =
            Util::StringToInt(std::string_view(key).substr(at + std::string_view(kIconPrefix).size()));
        count = std::max(count, index + 1);
    }
    return count;
}

// The pointer refers into _sorted, so it is good only until that list is next changed. A missing
// key gives nullptr, which callers use to choose between the optional entries.
const std::string* RewardPopup::Value(const std::string& key) const {
    for (const auto& entry : _sorted)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// A null record sets only the button text here and leaves the previous list and cells in place.
void RewardPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    if (eui::Label* label = _lblBtn.get()) label->SetText(LocalizedString::GetString("2303"));
    if (!record) return;
    _sorted = SortItem(record->add_info);
    // Must run before the count, because it may erase an entry from _sorted. If the package was
    // the value of reward_icon_1 beside reward_icon_0, the count falls from 2 to 1 and the package
    // gets no cell.
    SetDecorationCheck();
    _itemCount = GetRewardCount(_sorted);
    SetTitleDesc(*record);
    CreateObjectList();
    SetUIItem();
}

// Looks for the first entry whose value, not key, is known to the decoration table. That entry is
// removed from _sorted and its value returned; further matches stay in the list as ordinary
// entries. An empty result means no package was found or the variable manager does not exist yet.
std::string RewardPopup::CheckDecoPackage() {
    const VariableManager* variables = VariableManager::PeekInstance();
    if (!variables) return {};
    for (auto it = _sorted.begin(); it != _sorted.end(); ++it) {
        if (!variables->GetDecoTableDataByLayer(it->second)) continue;
        // Copied before the erase, which destroys the string it comes from and invalidates the
        // iterator; returning at once keeps the loop from using it.
        std::string id = it->second;
        _sorted.erase(it);
        return id;
    }
    return {};
}

// Besides choosing the layout, this registers the package with the decoration data, so binding a
// record has an effect beyond the display.
void RewardPopup::SetDecorationCheck() {
    const std::string packageId = CheckDecoPackage();
    if (engine::GameObject* package = trDecoPackage.get()) package->SetActive(!packageId.empty());
    if (packageId.empty()) {
        SetDefaultAnchor();
        return;
    }
    SetDecoAnchor();
    if (DecorationData* decorations = LocalData::decorationData.get())
        decorations->AddHoldDecoItem(packageId);
    if (const VariableManager* variables = VariableManager::PeekInstance())
        if (const DecorationTableData* row = variables->GetDecoTableDataByLayer(packageId))
            SetDecoPackageSpine(*row);
}

void RewardPopup::SetDefaultAnchor() {
    if (eui::Anchor* anchor = _titleAnchor.get()) anchor->pixelOffset.y = DEFAULT_ANCHOR_TITLE;
    if (eui::Anchor* anchor = _descAnchor.get()) anchor->pixelOffset.y = DEFAULT_TEXT_TITLE;
    if (eui::Grid* grid = _grid.get())
        grid->gameObject()->SetLocalPosition(engine::Vector3(0.0f, DEFAULT_GRID_Y, 0.0f));
}

// Counterpart of SetDefaultAnchor. Both write the same three positions, so a popup that is given
// new data switches fully from one layout to the other.
void RewardPopup::SetDecoAnchor() {
    if (eui::Anchor* anchor = _titleAnchor.get()) anchor->pixelOffset.y = DECO_ANCHOR_TITLE;
    if (eui::Anchor* anchor = _descAnchor.get()) anchor->pixelOffset.y = DECO_TEXT_TITLE;
    if (eui::Grid* grid = _grid.get())
        grid->gameObject()->SetLocalPosition(engine::Vector3(0.0f, DECO_GRID_Y, 0.0f));
}

void RewardPopup::SetDecoPackageSpine(const DecorationTableData& row) {
    PlaceDecorationSpine(trSpinePos.get(), row, GetHighSortingOrder() + 5, _packageSpine, "reward popup");
}

void RewardPopup::SetTitleDesc(const PopupData& record) {
    // Only the presence of the key counts; its value is not read. With it the text title is hidden
    // even if the record has one.
    const bool titleImage = record.add_info.contains("title_image");
    if (eui::Label* title = tweLblTitle.get()) {
        const bool shown = !titleImage && !record.title.empty();
        title->gameObject()->SetActive(shown);
        if (shown) title->SetText(record.title);
    }
    if (eui::Label* text = lblText.get()) {
        text->gameObject()->SetActive(!record.message.empty());
        text->SetText(record.message);
    }
}

void RewardPopup::CreateObjectList() {
    eui::Grid* grid = _grid.get();
    engine::GameObject* templateObject = _item.get();
    // The effects go before the list is cleared, since the list holds the references used to find
    // them.
    for (ITEM& item : _lstItems)
        if (engine::GameObject* effect = item._buyItemEffect.get()) engine::DestroyImmediate(effect);
    _lstItems.clear();
    if (!grid || !templateObject) return;
    // The loop ends only when the grid has no children, so each child has to leave at once; a
    // deferred destroy would keep the list filled and the loop running.
    while (!grid->gameObject()->children().empty())
        engine::DestroyImmediate(grid->gameObject()->children().back().get());
    templateObject->SetActive(false);
    const float scale = _itemCount < 2 ? 1.0f : kManyCellsScale;
    for (int i = 0; i < _itemCount; ++i) {
        engine::GameObject* copy = engine::Instantiate(*templateObject, grid->gameObject());
        copy->SetName("Item" + std::to_string(i));
        copy->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
        ITEM item;
        item._obj = engine::Ref<engine::GameObject>(copy);
        engine::GameObject* icon = copy->Find("imgRewardIcon");
        item._sprite = engine::Ref<eui::Sprite>(icon ? icon->GetComponent<eui::Sprite>() : nullptr);
        engine::GameObject* amount = copy->Find("lblAmount");
        item._tweLabel = engine::Ref<eui::Label>(amount ? amount->GetComponent<eui::Label>() : nullptr);
        copy->SetActive(true);
        _lstItems.push_back(std::move(item));
    }
    // Done once after the loop, when all the cells are in the grid.
    grid->Reposition();
}

void RewardPopup::SetUIItem() {
    for (int i = 0; i < static_cast<int>(_lstItems.size()); ++i) {
        const ITEM& item = _lstItems[i];
        const std::string n = std::to_string(i);
        bool ruby = false;
        if (const std::string* icon = Value(kIconPrefix + n)) {
            ruby = *icon == "RUBY";
            if (eui::Sprite* sprite = item._sprite.get()) {
                sprite->SetSpriteName(*icon);
                sprite->gameObject()->SetActive(true);
            }
        }
        eui::Label* label = item._tweLabel.get();
        if (!label) continue;
        // A time entry takes precedence over an amount for the same index. It is shown as given,
        // without the "x", and leaves the label's x alone; with neither entry the label is not
        // touched.
        if (const std::string* time = Value("reward_time_" + n)) {
            label->gameObject()->SetActive(true);
            label->SetText(*time);
        } else if (const std::string* amount = Value("reward_amount_" + n)) {
            label->gameObject()->SetActive(true);
            label->SetText("x" + *amount);
            // An amount of 5 reads "x5", centred under a ruby icon and shifted by 52 for others.
            // Here ruby depends on the icon's value, whereas SortItem looks at the key.
            SetX(label, ruby ? 0.0f : 52.0f);
        }
    }
}

void RewardPopup::PalyEffect() {
    const auto& load = PopupFrame::services().loadEffectObject;
    // One below the grid panel's sorting order, or -1 without a panel.
    const int order = (_effectPanel ? _effectPanel->sortingOrder : 0) - 1;
    for (ITEM& item : _lstItems) {
        engine::GameObject* cell = item._obj.get();
        // A cell that already has its effect is skipped, so calling this again does not stack a
        // second one.
        if (!cell || item._buyItemEffect || !load) continue;
        engine::GameObject* effect = load("buy_item", cell);
        if (!effect) continue;
        effect->SetLocalPosition(engine::Vector3::Zero());
        if (_itemCount != 1)
            effect->SetLocalScale(engine::Vector3(kManyCellsScale, kManyCellsScale, kManyCellsScale));
        RenderQueueModifier::SetSortingOrder(effect, order);
        item._buyItemEffect = engine::Ref<engine::GameObject>(effect);
    }
}

// Runs across frames: it starts the tween and the animator, waits a frame, adds the sparkles, then
// polls until the show animation is complete before reporting completion.
engine::Routine RewardPopup::ShowAnimation() {
    SetIsPlayAnimation(true);
    PlayTweenAnimation(static_cast<int>(UITweenGroup::SHOW), true);
    if (engine::anim::Animator* animator = popupAnimator.get()) animator->SetTrigger("start");
    // The queue fills the popup right after showing it: the sparkles wait for the cells.
    co_await engine::WaitFrame{};
    PalyEffect();
    while (!IsCompleteShowAnimation())
        co_await engine::WaitFrame{};
    OnCompleteShowAction();
    co_await engine::WaitFrame{};
}

void RewardPopup::LateUpdate() {
    eui::Anchor* title = _titleAnchor.get();
    eui::Anchor* desc = _descAnchor.get();
    if (!title || !desc) return;
    // Shifts the anchor's pixel offset by the distance to the target instead of moving the object.
    // A title at x 20 with target 8 has 12 taken off its offset, while one between 7.9 and 8.1 is
    // left alone.
    const auto correct = [](eui::Anchor* anchor, float target) {
        const float x = anchor->gameObject()->localPosition().x;
        if (x < 7.9f || x > 8.1f) anchor->pixelOffset.x -= x - target;
    };
    correct(title, 8.0f);
    correct(desc, 8.0f);
    if (eui::Anchor* package = _pakageAnchor.get()) correct(package, 6.0f);
}

// Clearing each reference lets PalyEffect create the effects anew on a later show. The cells
// themselves stay until CreateObjectList runs again.
void RewardPopup::Hide() {
    if (PopupFrame* f = popupFrame.get()) f->Hide();
    for (ITEM& item : _lstItems) {
        if (engine::GameObject* effect = item._buyItemEffect.get()) engine::Destroy(effect);
        item._buyItemEffect = {};
    }
    PopupView::Hide();
}

void RewardPopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close("");
}

// Takes the same path as the ok button, so both play the click sound and close alike.
void RewardPopup::OnClickClose() {
    OnClickOk();
}

engine::GameObject* RewardPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("RewardPopup", parent);
    root->AddComponent<RewardPopup>();
    popup_template::AddFrame(root, 560, 520)->AddComponent<PopupFrame>();
    eui::Label* title = AddLabel(root, "Title", engine::Vector3(8.0f, 200.0f, 0.0f), 440, 50, 34);
    title->gameObject()->AddComponent<eui::Anchor>()->side = eui::Anchor::Side::Center;
    engine::GameObject* anchorText = engine::GameObject::Create("AnchorText", root);
    anchorText->AddComponent<eui::Anchor>()->side = eui::Anchor::Side::Center;
    AddLabel(anchorText, "lblText", engine::Vector3::Zero(), 460, 80, 26);
    engine::GameObject* effectPanel = engine::GameObject::Create("GridEffectPanel", root);
    effectPanel->AddComponent<eui::Panel>()->depth = 2;
    engine::GameObject* gridObject = engine::GameObject::Create("ItemGrid", effectPanel);
    gridObject->SetLocalPosition(engine::Vector3(0.0f, DEFAULT_GRID_Y, 0.0f));
    auto* grid = gridObject->AddComponent<eui::Grid>();
    grid->cellWidth = 150.0f;
    grid->cellHeight = 150.0f;
    // Cells are spaced 150 apart, so a full row spans 450 of the 560 wide frame, and a fourth
    // reward starts a second row.
    grid->maxPerLine = 3;
    // The cell template: its icon and its amount label.
    engine::GameObject* item = engine::GameObject::Create("Item", root);
    // The template sits under the root and not in the grid, because CreateObjectList destroys
    // whatever the grid contains before copying it.
    item->AddComponent<eui::Panel>();
    AddSprite(item, "imgRewardIcon", engine::Vector3::Zero(), 110, 110, 6);
    // The x of 52 matches the one SetUIItem gives to amounts other than ruby, so time labels,
    // which are not moved, line up with them.
    AddLabel(item, "lblAmount", engine::Vector3(52.0f, -45.0f, 0.0f), 120, 40, 28)->depth = 7;
    item->SetActive(false);
    engine::GameObject* package = engine::GameObject::Create("decoPackage", root);
    package->AddComponent<eui::Anchor>()->side = eui::Anchor::Side::Center;
    engine::GameObject::Create("spinePos", package);
    package->SetActive(false);
    AddButton(root, "btnOk", engine::Vector3(0.0f, -200.0f, 0.0f), 220, 80, "Label");
    AddButton(root, "btnClose", engine::Vector3(250.0f, 230.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
