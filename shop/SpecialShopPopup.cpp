/*
 * Runs the package shop popup: an opening animation, a title and close button that come forward in
 * steps, and a list filled by a coroutine. Show starts the animation first, because the list waits
 * for a share of the length measured there, and then calls RefreshUI. RefreshUI is also the target
 * of a message, so the list can be rebuilt while the popup is open. At most one list coroutine and
 * one title coroutine are kept running, and starting a new one stops the one before.
 */
#include "shop/SpecialShopPopup.h"

#include "app/MessengerEvent.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "fx/SoundManager.h"
#include "shop/ADManager.h"
#include "shop/PackagePriceData.h"
#include "shop/RowWidgets.h"
#include "shop/UIRubyItem.h"
#include "shop/UISpecialShopItem.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using shop_widgets::PartOf;

namespace {

// The list's window: below the description (whose bottom is at y 355) down to the frame's
// bottom edge, a little wider than the 600-unit rows. The rows start at its top.
constexpr float kListY = -95.0f;
constexpr float kListWidth = 620.0f;
// Around the centre at -95 the window reaches from 340 down to -530, so its top lies 15 units
// under the description.
constexpr float kListHeight = 870.0f;
constexpr float kRowWidth = 600.0f;
// Room between two rows (half of it above and below each).
constexpr float kRowGap = 10.0f;

}  // namespace

// The paths looked up here must match the object names given in Build; a part renamed in only one
// of the two places is no longer found.
void SpecialShopPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::SpecialShopPopup;
    engine::GameObject* root = gameObject();
    _popupFrame = PartOf<PopupFrame>(root, "frame");
    _topPanel = PartOf<eui::Panel>(root, "topPanel");
    _btnClose = PartOf<eui::Button>(root, "topPanel/btnClose");
    _scrollView = PartOf<eui::ScrollView>(root, "scrollView");
    _panelScrollView = PartOf<eui::Panel>(root, "scrollView");
    _wrapContent = PartOf<eui::Table>(root, "scrollView/wrapContent");
    lblDesc = PartOf<eui::Label>(root, "lblDesc");
    lblTitle = PartOf<eui::Label>(root, "Title");
    panTitle = PartOf<eui::Panel>(root, "Title");
    if (PopupFrame* frame = _popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    BindButton(this, "topPanel/btnClose", &SpecialShopPopup::OnClickClose);
}

void SpecialShopPopup::OnEnable() {
    UIPnlView::OnEnable();
    const auto add = [this](std::string_view name, void (SpecialShopPopup::*method)()) {
        // Each name is kept with its listener id so that OnDisable can remove exactly these
        // listeners. The list holds string_views, so the text of a name must outlive its entry.
        _listeners.emplace_back(name, Messenger::AddListener(name, this, method));
    };
    add(MessengerEvent::RefreshSpecialShopPopup, &SpecialShopPopup::RefreshUI);
    add(MessengerEvent::SpecialShopEffectSoundOn, &SpecialShopPopup::EffectSoundOn);
    add(MessengerEvent::SpecialShopEffectSoundOff, &SpecialShopPopup::EffectSoundOff);
}

void SpecialShopPopup::OnDisable() {
    for (const auto& [name, id] : _listeners)
        Messenger::RemoveListener(name, id);
    // Emptying the list lets the next OnEnable start afresh, without ids that are already removed.
    _listeners.clear();
    UIPnlView::OnDisable();
}

// ---- Show and hide ----

void SpecialShopPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    ADManager::RewardADLoad();
    shop_widgets::SetText(lblDesc, LocalizedString::GetString("521"));
    shop_widgets::SetText(lblTitle, LocalizedString::GetString("1106"));
    // The title has its text but stays hidden until waitStartAni brings it forward over the
    // animation.
    shop_widgets::SetWidgetActive(lblTitle.get(), false);
    _specialShopListInit = false;
    if (PopupFrame* frame = _popupFrame.get()) frame->SetEffect();
    // This must come before RefreshUI: it sets _listOpenTime, from which the list coroutine works
    // out its first wait.
    SetSpineAnimation();
    RefreshUI();
}

void SpecialShopPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = _popupFrame.get()) frame->SetUpsidePerEffect();
    // The store of this build never holds a promoted purchase, so none is started here.
}

void SpecialShopPopup::Hide() {
    if (PopupFrame* frame = _popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

// ---- The opening animation ----

void SpecialShopPopup::SetSpineAnimation() {
    engine::GameObject* anchor = gameObject()->Find("spinePos");
    if (!anchor) return;
    // The skeleton is loaded on the first show and kept; later shows only restart its animations.
    if (!_spine) {
        _spine = engine::Ref<engine::GameObject>(shop_widgets::LoadSpine(kSpineName, anchor));
        if (engine::GameObject* made = _spine.get()) made->SetLocalPosition(engine::Vector3::Zero());
        // EffectSoundOn finds the skeleton through _spine, so it can be called only after the Ref
        // is set. It runs here only on loading, so a sound switched off by message stays off on
        // later shows.
        EffectSoundOn();
    }
    engine::GameObject* spine = _spine.get();
    auto* skeleton = spine ? spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    if (!skeleton) return;
    const int order = rootPanel ? rootPanel->sortingOrder : 0;
    // The opening order is panel, then animation one above it, so the animation covers the close
    // button at first; waitStartAni later lifts the button to +2 and the title to +3.
    RenderQueueModifier::SetSortingOrder(spine, order + 1);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_starterpack_open1);
    const auto start = skeleton->state().SetAnimation(0, "start", false);
    // "idle" is queued behind "start" on the same track, so it takes over when "start" ends.
    skeleton->state().AddAnimation(0, "idle", true, 0.0f);
    _listOpenTime = start ? start->duration() : 0.0f;
    // An earlier show left this panel at +2, so it is put back beneath the animation before each
    // replay.
    if (eui::Panel* top = _topPanel.get()) top->sortingOrder = order;
    // A title routine left from a quick earlier show would otherwise bring the title forward too
    // early in the new animation.
    if (_titleRoutine) StopCoroutine(_titleRoutine);
    _titleRoutine = StartCoroutine(waitStartAni());
}

// With steps of 0.7 seconds the close button's panel rises after 0.7 seconds and the title appears
// after 1.4.
engine::Routine SpecialShopPopup::waitStartAni() {
    const int order = rootPanel ? rootPanel->sortingOrder : 0;
    co_await engine::WaitSeconds(kTitleStepSeconds);
    if (eui::Panel* top = _topPanel.get()) top->sortingOrder = order + 2;
    co_await engine::WaitSeconds(kTitleStepSeconds);
    // The order is raised before the title is made active, so it never shows behind the animation.
    if (eui::Panel* title = panTitle.get()) title->sortingOrder = order + 3;
    shop_widgets::SetWidgetActive(lblTitle.get(), true);
}

void SpecialShopPopup::OnCompelteSpine() {
    Invoke(0.2f, [] { SoundManager::PlayEffectSound(EffectSound::sound_ui_starterpack_open2); });
}

// Called both on loading and by message; _soundOn keeps it to one listener, since a second would
// play the sound twice for each completion.
void SpecialShopPopup::EffectSoundOn() {
    engine::GameObject* spine = _spine.get();
    auto* skeleton = spine ? spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    if (!skeleton || _soundOn) return;
    _soundOn = true;
    const engine::Ref<SpecialShopPopup> self(this);
    // The listener belongs to the animation state and holds a Ref to the popup, which it checks
    // before each use. The returned id is what EffectSoundOff needs to remove it.
    _completeListener = skeleton->state().Complete.Add([self](engine::anim::TrackEntry&) {
        if (SpecialShopPopup* popup = self.get()) popup->OnCompelteSpine();
    });
}

void SpecialShopPopup::EffectSoundOff() {
    engine::GameObject* spine = _spine.get();
    auto* skeleton = spine ? spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    // Without a skeleton or an active listener there is nothing to remove, so repeated calls
    // change nothing.
    if (!skeleton || !_soundOn) return;
    _soundOn = false;
    skeleton->state().Complete.Remove(_completeListener);
}

// ---- The list ----

void SpecialShopPopup::RefreshUI() {
    // An inactive popup ignores the refresh message; its next Show builds the list anyway.
    if (!gameObject()->activeInHierarchy()) return;
    // Stopping the running build first keeps two coroutines from adding their rows to the same
    // table.
    if (_listRoutine) StopCoroutine(_listRoutine);
    _listRoutine = StartCoroutine(OnLoadSpecialShopList());
}

void SpecialShopPopup::RemoveRows() {
    eui::Table* table = _wrapContent.get();
    if (!table) return;
    // The row pointers are copied first, so that destroying rows can't disturb a walk over the
    // table's own child list.
    std::vector<engine::GameObject*> rows;
    for (const auto& child : table->gameObject()->children())
        rows.push_back(child.get());
    for (engine::GameObject* row : rows)
        engine::Destroy(row);
}

// Clears and hides the table at once, waits for the opening animation and the popup's show
// animation, then adds packages followed by ruby packs. _specialShopListInit turns true only at
// the very end, so a stopped build leaves it false.
engine::Routine SpecialShopPopup::OnLoadSpecialShopList() {
    _specialShopListInit = false;
    PackagePriceData* packages = LocalData::packagePriceData.get();
    if (packages) packages->PackageSort();
    RemoveRows();
    shop_widgets::SetWidgetActive(_wrapContent.get(), false);
    // The list appears before "start" has ended: a 2-second animation gives a wait of 1.4 seconds.
    // A refresh by message waits just as long.
    co_await engine::WaitSeconds(_listOpenTime * 0.7f);
    eui::Table* table = _wrapContent.get();
    if (!table) co_return;
    table->gameObject()->SetActive(true);
    while (!IsCompleteShowAnimation())
        co_await engine::WaitFrame();
    // Holds the package keys in row order. Ruby rows add nothing, so entry i belongs to row i only
    // for the packages at the top.
    _lstEventInfo.clear();
    const int sortingOrder = _panelScrollView ? _panelScrollView->sortingOrder : 0;
    // One index runs through both loops and names the rows: with three packages, the first ruby
    // row is "3".
    int index = 0;
    if (packages)
        for (const auto& [key, package] : packages->GetPackageInfo()) {
            _lstEventInfo.push_back(key);
            UISpecialShopItem* row =
                UISpecialShopItem::BuildRow(table->gameObject(), std::to_string(index++));
            row->SetSpecialData(key, package, sortingOrder);
            table->repositionNow = true;
        }
    for (int i = 0; i < LocalData::GetRubyPriceCount(); ++i) {
        UIRubyItem* row = UIRubyItem::BuildRow(table->gameObject(), std::to_string(index++));
        // The ruby pack's own index i starts at 0 again and picks the product, while index gives
        // only the row's name.
        row->SetData(LocalData::GetRubyPriceData(UIRubyItem::ProductCode(i)), i);
        table->repositionNow = true;
    }
    // The rows were only marked for repositioning, so a frame passes before the scroll view is
    // reset to the laid-out content.
    co_await engine::WaitFrame();
    if (eui::ScrollView* scroll = _scrollView.get()) scroll->ResetPosition();
    _specialShopListInit = true;
}

void SpecialShopPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::SpecialShopPopup);
}

// ---- Template ----

engine::GameObject* SpecialShopPopup::Build(engine::GameObject* parent) {
    using engine::Vector3;
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<SpecialShopPopup>();
    popup_template::AddFrame(root, 680, 1100)->AddComponent<PopupFrame>();
    engine::GameObject::Create("spinePos", root)->SetLocalPosition(Vector3(0.0f, 420.0f, 0.0f));
    engine::GameObject* title =
        AddLabel(root, "Title", Vector3(0.0f, 470.0f, 0.0f), 480, 60, 40)->gameObject();
    // The title has a panel of its own so that its sorting order can be raised apart from the rest
    // of the popup.
    title->AddComponent<eui::Panel>()->depth = 4;
    AddLabel(root, "lblDesc", Vector3(0.0f, 380.0f, 0.0f), 560, 50, 24);
    engine::GameObject* top = engine::GameObject::Create("topPanel", root);
    // The close button sits under a separate panel for the same reason; waitStartAni lifts it one
    // step before the title.
    top->AddComponent<eui::Panel>()->depth = 3;
    AddButton(top, "btnClose", Vector3(280.0f, 520.0f, 0.0f), 64, 64, nullptr);
    // The rows scroll in a clipped window under the description, down to the frame's bottom edge.
    engine::GameObject* list = engine::GameObject::Create("scrollView", root);
    list->SetLocalPosition(Vector3(0.0f, kListY, 0.0f));
    auto* panel = list->AddComponent<eui::Panel>();
    panel->depth = 1;
    panel->clipping = eui::Clipping::SoftClip;
    panel->SetClipRegion({0.0f, 0.0f}, {kListWidth, kListHeight});
    list->AddComponent<eui::ScrollView>()->movement = eui::ScrollView::Movement::Vertical;
    engine::GameObject* table = engine::GameObject::Create("wrapContent", list);
    // The table starts at the window's top, 435 above its centre, and 300 left of it, so a
    // 600-unit row leaves 10 units free on each side of the 620-unit window.
    table->SetLocalPosition(Vector3(-kRowWidth / 2.0f, kListHeight / 2.0f, 0.0f));
    auto* rows = table->AddComponent<eui::Table>();
    rows->columns = 1;
    // Padding applies above and below each row, so half the gap is given: 5 under one row and 5
    // over the next make 10.
    rows->padding = {0.0f, kRowGap / 2.0f};
    popup_template::AddShowHideTweens(root);
    return root;
}
