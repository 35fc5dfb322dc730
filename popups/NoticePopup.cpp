/*
 * Shows the notice board as a scrolling list whose rows are reused. Show asks the server for the
 * notices, and the reply takes the list held by LocalData and starts a coroutine. That coroutine
 * clears the old rows, waits for the popup's animation, copies the row template up to a limit and
 * hands over to the wrapping list. From then on the list calls back with an index whenever a row
 * needs content. The popup reads the notices in place and keeps no copy.
 */
#include "popups/NoticePopup.h"

#include <algorithm>

#include "core/LocalData.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Texture.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/NoticeDataGroup.h"
#include "popups/UINoticeItem.h"
#include "social/PhotoDownLoader.h"
#include "ui/ButtonBinding.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

constexpr int kListWidth = 560;
constexpr int kListHeight = 720;

}  // namespace

void NoticePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::NoticePopup;
    _btnClose = BindButton(this, "btnClose", &NoticePopup::OnClickClose);
    _btnOK = BindButton(this, "btnYes", &NoticePopup::OnClickClose);
    _scrollView = Part<eui::ScrollView>("scrollView");
    _wrapContent = Part<UIWrapContentEx>("scrollView/wrapContent");
    _title = Part<eui::Label>("Title");
    _messageNoticePrefab = engine::Ref<engine::GameObject>(gameObject()->Find("noticeItem"));
    // The template only serves as the source of copies and must not appear as a row itself.
    if (engine::GameObject* row = _messageNoticePrefab.get()) row->SetActive(false);
    // Remembered before any scrolling, so OnLoadList can put the view back where it started.
    if (eui::ScrollView* scroll = _scrollView.get())
        _scrollViewPosY = scroll->gameObject()->localPosition().y;
}

void NoticePopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (eui::Label* title = _title.get()) title->SetText(LocalizedString::GetString("6210"));
    if (auto yes = Part<eui::Label>("btnYes/lblYes")) yes->SetText(LocalizedString::GetString("2303"));
    // Sent at every Show. The callback holds a reference and tests it, as the popup may be gone
    // when the reply arrives.
    NetworkConnector::GetInstance()->SendGetNoticeList(
        [self = engine::Ref<NoticePopup>(this)](const std::string& packetName, const std::string&) {
            if (NoticePopup* view = self.get()) view->ResuctNoticeList(packetName);
        });
}

void NoticePopup::ResuctNoticeList(const std::string& packetName) {
    // A refused or failed request leaves the rows as they were.
    if (packetName != ToC_NOTICE_BOARD::kName || !LocalData::_noticeDataGrop) return;
    // Points at the board's own vector, so a later rebuild of its contents does not change this
    // address.
    _lstData = &LocalData::_noticeDataGrop->GetListNotice();
    // If the popup was closed before the reply came, the list is remembered but no rows are built.
    if (!gameObject()->activeInHierarchy()) return;
    // A load still under way is stopped first; two of them at once would both add rows to the same
    // list.
    StopCoroutine(_listRoutine);
    _listRoutine = StartCoroutine(OnLoadList());
}

engine::Routine NoticePopup::OnLoadList() {
    UIWrapContentEx* list = _wrapContent.get();
    eui::ScrollView* scroll = _scrollView.get();
    if (!list || !scroll || !_messageNoticePrefab || !_lstData) co_return;
    scroll->SetEnabled(true);
    // Needs immediate destruction: the loop ends only when childCount drops to zero.
    while (list->gameObject()->childCount() > 0)
        engine::DestroyImmediate(list->gameObject()->GetChild(0));
    list->SortBasedOnScrollMovement();
    // The emptied list stays inactive during the short wait and is switched on again before it is
    // filled.
    list->gameObject()->SetActive(false);
    co_await engine::WaitSeconds(0.1f);

    list->gameObject()->SetActive(true);
    const engine::Vector3 at = scroll->gameObject()->localPosition();
    // Undoes earlier scrolling together with the clip offset below; both must be reset, or the
    // rows and the visible window would no longer agree.
    scroll->gameObject()->SetLocalPosition(engine::Vector3(0.0f, _scrollViewPosY, at.z));
    if (eui::Panel* panel = scroll->gameObject()->GetComponent<eui::Panel>())
        panel->clipOffset = {0.0f, 0.0f};
    scroll->DisableSpring();
    // Rows are created only after the popup's animation has ended.
    while (isPlayAnimation())
        co_await engine::WaitFrame{};

    // Tested again because other code can run during the waits above.
    if (!_lstData) co_return;
    const int count = static_cast<int>(_lstData->size());
    // Caps the row objects, not the notices: further notices are reached by reusing rows as the
    // list scrolls.
    const int rows = std::min(count, UiMaxList);
    for (int i = 0; i < rows; ++i) {
        engine::GameObject* row = engine::Instantiate(*_messageNoticePrefab, list->gameObject());
        row->SetName(std::to_string(i));
        // Rows run downward, so the heights are 0, then minus one row height, then minus two.
        row->SetLocalPosition(engine::Vector3(0.0f, -static_cast<float>(i * kRowHeight), 0.0f));
        // A copy takes over the template's inactive state and has to be switched on.
        row->SetActive(true);
        row->AddComponent<UINoticeItem>()->AutoSetting();
        LanguageManager::SetListItemLocallize(row);
    }
    co_await engine::WaitFrame{};

    scroll->gameObject()->SetActive(true);
    // Set before the sort below, so the callback is in place when the list starts assigning
    // indices.
    list->onInitializeItem = [self = engine::Ref<NoticePopup>(this)](engine::GameObject* row, int wrapIndex,
                                                                     int realIndex) {
        if (NoticePopup* view = self.get()) view->OnNoticeInitializeItem(row, wrapIndex, realIndex);
    };
    // One notice gets 0 to 1: an equal pair would leave the list unbounded.
    list->minIndex = count == 1 ? 0 : 1 - count;
    // Indices run downward from 0: five notices give -4 to 0. The extra index 1 of a single notice
    // matches no entry and is turned away by OnNoticeInitializeItem.
    list->maxIndex = count == 1 ? 1 : 0;
    list->SortBasedOnScrollMovement();
    scroll->ResetPosition();
    co_await engine::WaitFrame{};
    // Up to four rows leave dragging off; the fifth turns it on.
    scroll->SetEnabled(rows > 4);
    engine::Trace::Event("notice.list", {{"notices", count}, {"rows", rows}, {"drag", rows > 4}});
}

void NoticePopup::OnNoticeInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex) {
    (void)wrapIndex;
    UINoticeItem* item = row ? row->GetComponent<UINoticeItem>() : nullptr;
    if (!item || !_lstData) return;
    // The list counts downward with negative indices, so -3 means notice 3. Index 1 becomes -1 and
    // fails the range check, which leaves the row untouched.
    const int index = -realIndex;
    if (index < 0 || index >= static_cast<int>(_lstData->size())) return;
    // Hands over the address of the board's entry, not a copy.
    item->SetData(&(*_lstData)[static_cast<size_t>(index)]);
}

void NoticePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

// Collects the rows in child order, which need not be the notice order once rows have been reused.
// Children without the component are passed over.
std::vector<UINoticeItem*> NoticePopup::Rows() const {
    std::vector<UINoticeItem*> rows;
    if (UIWrapContentEx* list = _wrapContent.get())
        for (size_t i = 0; i < list->gameObject()->childCount(); ++i)
            if (auto* row = list->gameObject()->GetChild(i)->GetComponent<UINoticeItem>())
                rows.push_back(row);
    return rows;
}

engine::GameObject* NoticePopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("NoticePopup", parent);
    root->AddComponent<NoticePopup>();
    popup_template::AddFrame(root, 620, 1000);
    popup_template::AddLabel(root, "Title", engine::Vector3(0.0f, 450.0f, 0.0f), 400, 60, 36);

    // Takes the same row height that OnLoadList uses to place the rows; the two must stay equal.
    popup_template::AddScrollList(root, "wrapContent", 20.0f, kListWidth, kListHeight, kRowHeight);

    // The row template: the banner with its loading and "new" markers, the row itself a button.
    eui::Sprite* row = AddSprite(root, "noticeItem", engine::Vector3::Zero(), 540, 140, 2);
    // The collider and the button sit on the row itself, so its whole area takes the click.
    row->gameObject()->AddComponent<eui::BoxCollider>();
    row->gameObject()->AddComponent<eui::Button>();
    engine::GameObject* object = engine::GameObject::Create("object", row->gameObject());
    engine::GameObject* banner = engine::GameObject::Create("photoDownLoader", object);
    auto* picture = banner->AddComponent<eui::Texture>();
    picture->SetDimensions(520, 120);
    picture->depth = 3;
    picture->SetEnabled(false);
    banner->AddComponent<PhotoDownLoader>();
    AddSprite(object, "textureLoading", engine::Vector3::Zero(), 60, 60, 4);
    AddSprite(object, "new", engine::Vector3(230.0f, 45.0f, 0.0f), 70, 36, 5)->gameObject()->SetActive(false);
    // Keeps the template hidden from the start; AutoSetting does the same for the child it finds.
    row->gameObject()->SetActive(false);

    AddButton(root, "btnYes", engine::Vector3(0.0f, -420.0f, 0.0f), 240, 80, "lblYes");
    AddButton(root, "btnClose", engine::Vector3(270.0f, 460.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
