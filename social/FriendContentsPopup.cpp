/*
 * Runs the popup that asks friends for hearts, from widget lookup to the mail it sends. Opening it
 * resets the texts and the old rows, copies the sorted friends into three containers and starts a
 * routine that builds the rows later. Those containers are the shared state: the friend list gives
 * a row its index, the map keeps the mark of each user id, and the id vector holds the recipients.
 * Ticking a row or tapping select all changes the map and the vector together, and the send button
 * follows the vector.
 */
#include "social/FriendContentsPopup.h"

#include <algorithm>

#include "app/AndroidNative.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/scene/Trace.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/ViewParts.h"
#include "social/FriendsData.h"
#include "social/UIFriendItem.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

constexpr int kListWidth = 540;
// With rows 104 high, a height of 520 shows five at once, so the eight row objects leave three to
// spare for scrolling.
constexpr int kListHeight = 520;
// The list, the loading picture and the empty-list label are all placed at this height, so they
// share one centre.
constexpr float kListY = -10.0f;

}  // namespace

// Finds the widgets by the names and paths that Build gives them, so a rename has to be made in
// both places.
void FriendContentsPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::FriendContentsPopup;
    engine::GameObject* view = gameObject();
    popupFrame = Find<PopupFrame>(view, "frame");
    lblTitle = Find<TweLabel>(view, "Title");
    imgLoading = Find<engine::GameObject>(view, "imgLoading");
    scrollView = Find<eui::ScrollView>(view, "scrollView");
    wrapContent = Find<UIWrapContentEx>(view, "scrollView/grid");
    btnSelectAll = Find<eui::Button>(view, "btnSelectAll");
    lblSelectAll = Find<eui::Label>(view, "btnSelectAll/Label");
    imgSelectAllCheck = Find<engine::GameObject>(view, "btnSelectAll/imgCheck");
    btnSend = Find<eui::Button>(view, "btnSend");
    sprSend = Find<eui::Sprite>(view, "btnSend");
    lblSendEnable = Find<eui::Label>(view, "btnSend/lblEnable");
    lblSendDisable = Find<eui::Label>(view, "btnSend/lblDisable");
    btnInvite = Find<eui::Button>(view, "btnInvite");
    lblInvite = Find<eui::Label>(view, "btnInvite/Label");
    btnClose = Find<eui::Button>(view, "btnClose");
    m_rowTemplate = Find<engine::GameObject>(view, "itemTemplate");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    SetActive(m_rowTemplate, false);
    const engine::Ref<FriendContentsPopup> self(this);
    const auto bind = [&self](const engine::Ref<eui::Button>& button,
                              void (FriendContentsPopup::*handler)()) {
        if (eui::Button* b = button.get()) {
            // Clearing first keeps a repeated call from stacking handlers, which would run one tap
            // twice.
            b->onClick.clear();
            b->AddOnClick([self, handler] {
                // The popup is looked up again at each tap, and a null result drops the tap.
                if (FriendContentsPopup* popup = self.get()) (popup->*handler)();
            });
        }
    };
    bind(btnSelectAll, &FriendContentsPopup::OnClickSelectAll);
    bind(btnSend, &FriendContentsPopup::OnClickSend);
    bind(btnInvite, &FriendContentsPopup::OnclickFriendInvite);
    bind(btnClose, &FriendContentsPopup::OnClickClose);
}

void FriendContentsPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    const NetworkConnector* network = NetworkConnector::PeekInstance();
    // Without a connector instance the button is shown, since the condition fails only when a
    // connector reports the review server.
    SetActive(btnInvite, !(network && network->isConnectReviewServer()));
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // The order of these calls matters. SetHeartData empties the recipient list that
    // LoadFriendDatas fills without clearing, so swapping them would leave every friend ticked but
    // nobody to send to.
    SetData();
    SetHeartData();
    LoadFriendDatas();
}

void FriendContentsPopup::SetData() {
    // Matches the marks LoadFriendDatas sets to true, so the first tap on select all clears them.
    isSelectAll = true;
    SetText(lblInvite, LocalizedString::GetString("5802"));
    SetText(lblSelectAll, LocalizedString::GetString("1704"));
    SetText(lblSendEnable, LocalizedString::GetString("1705"));
    SetText(lblSendDisable, LocalizedString::GetString("1705"));
    if (TweLabel* title = lblTitle.get()) title->SetLocalizedString(410);
    SetActive(lblSendEnable, true);
    SetActive(lblSendDisable, false);
}

void FriendContentsPopup::SetHeartData() {
    SetActive(imgLoading, true);
    _sendInviteUserId.clear();
    if (eui::ScrollView* scroll = scrollView.get()) scroll->gameObject()->SetActive(false);
    // Taking child 0 until none is left relies on the immediate destroy: a deferred one would
    // leave the count unchanged and the loop would not end.
    if (UIWrapContentEx* list = wrapContent.get())
        while (list->gameObject()->childCount() > 0)
            engine::DestroyImmediate(list->gameObject()->GetChild(0));
    SetCheckSprite(true);
    // The ranking animation under the list is not played by this view.
    if (engine::anim::SkeletonAnimation* spine = _spine.get()) spine->gameObject()->SetActive(false);
}

// Fills the data at once and leaves the rows to the routine, so the recipients and the send button
// are ready before a row exists.
void FriendContentsPopup::LoadFriendDatas() {
    _checkSpriteList.clear();
    _allFriendList.clear();
    FriendsData* friends = LocalData::friendsData.get();
    const PlayerData* player = LocalData::playerData.get();
    const std::string me = player ? player->userId() : std::string();
    if (friends)
        for (const std::shared_ptr<FriendInfo>& info :
             friends->GetAllFriendSortedList(FriendSortType::Name)) {
            // Null records and the player's own are left out, so nobody asks themselves for a
            // heart. Without player data the compared id is empty.
            if (!info || info->userId == me) continue;
            // A friend enters all three containers together; OnSendCheck and OnClickSelectAll
            // depend on them describing the same people.
            _checkSpriteList[info->userId] = true;
            _allFriendList.push_back(info);
            _sendInviteUserId.push_back(info->userId);
        }
    SetSendButtonState();
    // Without friends the list says so, and there is nothing to select.
    const bool none = _allFriendList.empty();
    if (engine::GameObject* empty = gameObject()->Find("lblNoFriends")) {
        empty->SetActive(none);
        if (auto* label = empty->GetComponent<eui::Label>())
            label->SetText(LocalizedString::GetString("7044"));
    }
    SetActive(btnSelectAll, !none);
    engine::Trace::Event("friends.heartList", {{"friends", static_cast<int>(_allFriendList.size())}});
    // A routine left from an earlier load is stopped first, so that two of them don't build rows
    // in the same list.
    StopCoroutine(_listRoutine);
    _listRoutine = StartCoroutine(LoadListEnumerator());
}

void FriendContentsPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void FriendContentsPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

engine::Routine FriendContentsPopup::LoadListEnumerator() {
    co_await engine::WaitSeconds(0.5f);
    UIWrapContentEx* list = wrapContent.get();
    eui::ScrollView* scroll = scrollView.get();
    if (!list || !scroll || !m_rowTemplate) co_return;
    view_parts::ResetList(*list, *scroll, kListY);
    // Checks once a frame until the view's animation has ended, so the rows are not created while
    // it plays.
    while (isPlayAnimation())
        co_await engine::WaitFrame{};
    // Counted after the waits, so it reflects the friend list as it is when the rows are made.
    // Twenty friends give 8 rows, three friends give 3.
    const int count = static_cast<int>(_allFriendList.size());
    view_parts::MakeRows<UIFriendItem>(*list, *m_rowTemplate, std::min(count, UiMaxList), kRowHeight);
    co_await engine::WaitFrame{};
    scroll->gameObject()->SetActive(true);
    list->onInitializeItem = [self = engine::Ref<FriendContentsPopup>(this)](engine::GameObject* row,
                                                                             int wrapIndex, int realIndex) {
        if (FriendContentsPopup* view = self.get()) view->OnFriendInitializeItem(row, wrapIndex, realIndex);
    };
    // List positions run downwards from 0, so five friends give the range -4 to 0, and position -3
    // is friend 3 in OnFriendInitializeItem.
    list->minIndex = count <= 1 ? 0 : 1 - count;
    list->maxIndex = count == 1 ? 1 : 0;
    SetActive(imgLoading, false);
    list->SortBasedOnScrollMovement();
    scroll->ResetPosition();
}

// Fills a row for the friend at its list position. Rows are reused, so everything that belongs to
// one friend has to be set again here.
void FriendContentsPopup::OnFriendInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex) {
    (void)wrapIndex;
    auto* item = row ? row->GetComponent<UIFriendItem>() : nullptr;
    const int index = -realIndex;
    // A list position without a friend (one friend gives the range 0 to 1) leaves the row as it is.
    if (!item || index < 0 || index >= static_cast<int>(_allFriendList.size())) return;
    const std::shared_ptr<FriendInfo>& info = _allFriendList[static_cast<size_t>(index)];
    // The mark is read from the map and not from the row, which may have shown another friend
    // before. An id missing from the map counts as unticked.
    const auto checked = _checkSpriteList.find(info->userId);
    item->SetData(info, index, checked != _checkSpriteList.end() && checked->second);
    item->OnSendCheck = [self = engine::Ref<FriendContentsPopup>(this)](int position, bool selected) {
        if (FriendContentsPopup* view = self.get()) view->OnSendCheck(position, selected);
    };
}

// Brings the map, the recipients and the select-all mark in line with one row. With A, B and C
// ticked, unticking B leaves A and C as recipients and clears isSelectAll; ticking B again appends
// it, giving A, C, B, and sets isSelectAll once more.
void FriendContentsPopup::OnSendCheck(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(_allFriendList.size())) return;
    const std::string& userId = _allFriendList[static_cast<size_t>(index)]->userId;
    if (auto it = _checkSpriteList.find(userId); it != _checkSpriteList.end()) it->second = selected;
    if (selected) {
        _sendInviteUserId.push_back(userId);
    } else if (const auto at = std::find(_sendInviteUserId.begin(), _sendInviteUserId.end(), userId);
               at != _sendInviteUserId.end()) {
        _sendInviteUserId.erase(at);
    }
    isSelectAll = IsCheckAll();
    SetCheckSprite(isSelectAll);
    SetSendButtonState();
}

// An empty map counts as all checked, because all_of is true for an empty range.
bool FriendContentsPopup::IsCheckAll() const {
    return std::all_of(_checkSpriteList.begin(), _checkSpriteList.end(),
                       [](const auto& entry) { return entry.second; });
}

void FriendContentsPopup::SetCheckSprite(bool value) {
    SetActive(imgSelectAllCheck, value);
}

void FriendContentsPopup::OnClickSelectAll() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // Emptied before the flip, so selecting all after a partial selection doesn't add the same id
    // twice.
    _sendInviteUserId.clear();
    // If one of three friends was unticked, the flag is already false, so this tap selects all
    // three and the next one clears them.
    isSelectAll = !isSelectAll;
    for (auto& [userId, selected] : _checkSpriteList)
        selected = isSelectAll;
    if (isSelectAll)
        for (const std::shared_ptr<FriendInfo>& info : _allFriendList)
            _sendInviteUserId.push_back(info->userId);
    // Rows are not touched here: the new state goes out as a message, while the map serves rows
    // filled later.
    Messenger::Broadcast<bool>(MessengerEvent::FacebookHeartRequest, bool{isSelectAll});
    SetCheckSprite(isSelectAll);
    SetSendButtonState();
}

// Must run after each change to the recipients, as the button, its sprite and the two labels are
// derived from whether that vector is empty.
void FriendContentsPopup::SetSendButtonState() {
    const bool any = !_sendInviteUserId.empty();
    SetActive(lblSendEnable, any);
    SetActive(lblSendDisable, !any);
    if (eui::Button* button = btnSend.get()) {
        button->SetIsEnabled(any);
        // The button and sprSend are found on the same object, and both are given the sprite name
        // so that they agree.
        button->normalSprite = any ? "popup_btn_green_M" : "popup_btn_disable_M";
    }
    if (eui::Sprite* sprite = sprSend.get())
        sprite->SetSpriteName(any ? "popup_btn_green_M" : "popup_btn_disable_M");
}

void FriendContentsPopup::OnClickSend() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (_allFriendList.empty() || _sendInviteUserId.empty()) return;
    engine::Trace::Event("friends.heartRequest", {{"to", _sendInviteUserId}});
    const engine::Ref<FriendContentsPopup> self(this);
    // One mail carries all recipients. The callback holds a Ref and checks it, because the reply
    // comes later.
    NetworkConnector::GetInstance()->SendMail(
        _sendInviteUserId, "REQ_LIFE", [self](const std::string& packetName, const std::string& result) {
            if (FriendContentsPopup* view = self.get()) view->HeartSendCallback(packetName, result);
        });
}

void FriendContentsPopup::HeartSendCallback(const std::string& packetName, const std::string& result) {
    (void)result;
    // Closing depends on the packet name alone; replies with another name leave the popup open.
    if (packetName != ToC_SEND_MAIL::kName) return;
    UIManager::GetInstance()->HidePanel(UI_VIEW::FriendContentsPopup);
}

void FriendContentsPopup::OnclickFriendInvite() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    const std::string text = LocalizedString::GetString("1707");
    engine::Trace::Event("friends.invite", {{"text", text}});
    AndroidNative::GetInstance().SetShareGameInfo(text);
}

void FriendContentsPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::FriendContentsPopup);
}

std::vector<UIFriendItem*> FriendContentsPopup::Rows() const {
    return view_parts::ListRows<UIFriendItem>(wrapContent.get());
}

// Creates the object tree that AutoSetting searches. The names are the link between the two.
engine::GameObject* FriendContentsPopup::Build(engine::GameObject* parent) {
    using engine::Vector3;
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot("FriendContentsPopup", parent);
    root->AddComponent<FriendContentsPopup>();
    popup_template::AddFrame(root, 620, 960)->AddComponent<PopupFrame>();
    popup_template::AddTweLabel(root, "Title", Vector3(0.0f, 420.0f, 0.0f), 420, 60, 36);
    popup_template::AddSprite(root, "imgLoading", Vector3(0.0f, kListY, 0.0f), 80, 80, 6)->spriteName =
        "popup_loading";
    eui::Button* all = AddButton(root, "btnSelectAll", Vector3(-170.0f, 320.0f, 0.0f), 220, 64, nullptr);
    AddLabel(all->gameObject(), "Label", Vector3(20.0f, 0.0f, 0.0f), 160, 44, 24);
    popup_template::AddSprite(all->gameObject(), "imgCheck", Vector3(-80.0f, 0.0f, 0.0f), 40, 40, 5)
        ->spriteName = "popup_check";
    UIWrapContentEx* list =
        popup_template::AddScrollList(root, "grid", kListY, kListWidth, kListHeight, kRowHeight);
    // The grid's parent starts inactive, and LoadListEnumerator turns it on once the rows are
    // made.
    list->gameObject()->parent()->SetActive(false);
    UIFriendItem::BuildTemplate(root)->SetName("itemTemplate");
    // No field holds this label; LoadFriendDatas finds it by name at each load and shows it when
    // the list is empty.
    AddLabel(root, "lblNoFriends", Vector3(0.0f, kListY, 0.0f), 480, 120, 28)->gameObject()->SetActive(false);
    eui::Button* send = AddButton(root, "btnSend", Vector3(130.0f, -380.0f, 0.0f), 240, 84, nullptr);
    // Both labels lie on the same spot, and SetSendButtonState shows one of them at a time.
    AddLabel(send->gameObject(), "lblEnable", Vector3::Zero(), 220, 60, 30);
    AddLabel(send->gameObject(), "lblDisable", Vector3::Zero(), 220, 60, 30)->gameObject()->SetActive(false);
    eui::Button* invite = AddButton(root, "btnInvite", Vector3(-150.0f, -380.0f, 0.0f), 220, 84, nullptr);
    AddLabel(invite->gameObject(), "Label", Vector3::Zero(), 200, 60, 30);
    AddButton(root, "btnClose", Vector3(275.0f, 445.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
