/*
 * Shows the stored mails as a wrapping list with an animation under it. Show clears the view and
 * asks for the mails; the RefreshMessageList broadcast then leads to SetMessageList, which copies
 * the store's list into _mailList and starts LoadMessageListEnumerator to rebuild the rows. The
 * wrap list calls OnMessageInitializeItem to tie a row to a mail. Rows keep pointers into
 * _mailList, so the vector must not be changed while a row still holds one. Handlers that can fire
 * later capture a Ref and test it rather than this.
 */
#include "popups/MailPopup.h"

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Texture.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "popups/MailProcessData.h"
#include "popups/UIMailItem.h"
#include "shop/ADManager.h"
#include "social/PhotoDownLoader.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

constexpr int kListWidth = 540;
constexpr int kListHeight = 760;

// Takes null, so a part that the template lacks is skipped.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The rows' rewarded video is the ad manager's (a test installs its own).
MailPopup::AdService DefaultAdService() {
    MailPopup::AdService service;
    service.rewardADLoad = [] { ADManager::RewardADLoad(); };
    service.isRewardADLoad = [] { return ADManager::IsRewardADLoad(); };
    service.rewardADShow = [](std::function<void(bool, const std::string&)> callback) {
        ADManager::RewardADShow(std::move(callback));
    };
    service.delayRewardLoad = [] { ADManager::DelayRewardLoad(); };
    return service;
}

}  // namespace

// The static is made on first use and returned by reference, so assigning to the result swaps the
// service for later callers too.
MailPopup::AdService& MailPopup::adService() {
    static AdService service = DefaultAdService();
    return service;
}

// Assigns into the same object, so references obtained earlier stay valid and see the defaults.
void MailPopup::ResetAdService() {
    adService() = DefaultAdService();
}

void MailPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    popupFrame = Part<PopupFrame>("frame");
    btnClose = Part<eui::Button>("btnClose");
    lblTitle = Part<eui::Label>("title/lblTitle");
    scrollView = Part<eui::ScrollView>("scrollView");
    wrapContent = Part<UIWrapContentEx>("scrollView/grid");
    itemTemplate = engine::Ref<engine::GameObject>(gameObject()->Find("itemTemplate"));
    lblEmpty = Part<eui::Label>("lblEmpty");
    lblDescription = Part<eui::Label>("lblDescription");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    const engine::Ref<MailPopup> self(this);
    if (eui::Button* close = btnClose.get())
        close->AddOnClick([self] {
            if (MailPopup* view = self.get()) view->OnClickClose();
        });
    if (eui::Label* title = lblTitle.get()) title->SetText(LocalizedString::GetString("601"));
    if (eui::Label* empty = lblEmpty.get()) empty->SetText(LocalizedString::GetString("611"));
    // The template is only a source for copies; LoadMessageListEnumerator activates each copy
    // itself.
    SetActive(itemTemplate.get(), false);
}

void MailPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    // Loading is started here so that a video has time to arrive before the player taps an ad row.
    if (const auto& load = adService().rewardADLoad) load();
    if (eui::Label* description = lblDescription.get())
        description->SetText(LocalizedString::GetString("604"));
    // Neither the list nor the empty text may show before the mails are known. The list returns at
    // the end of LoadMessageListEnumerator and the text in SetSpineAni.
    if (eui::ScrollView* scroll = scrollView.get()) scroll->gameObject()->SetActive(false);
    if (eui::Label* empty = lblEmpty.get()) empty->gameObject()->SetActive(false);
    // Each show starts with a clean set, so an expired mail that is still listed can be asked
    // about again.
    _expiredRequested.clear();
    // This variant only edits the store, so the LoadMail below is the one request made here.
    // DeleteMail would ask for the list again for each mail.
    if (LocalData::mailProcessData) LocalData::mailProcessData->DeleteTimeOutMailsAndNotSnedLoadMailList();
    NetworkConnector::GetInstance()->LoadMail(nullptr);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
}

void MailPopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void MailPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

// Listens only while enabled. A list that arrives while the mailbox is disabled is not drawn, and
// the next Show requests a fresh one.
void MailPopup::OnEnable() {
    _listListener =
        Messenger::AddListener<>(MessengerEvent::RefreshMessageList, [self = engine::Ref<MailPopup>(this)] {
            if (MailPopup* view = self.get()) view->SetMessageList();
        });
}

void MailPopup::OnDisable() {
    // Id 0 stands for no listener, so a second disable in a row does nothing.
    if (_listListener != 0) Messenger::RemoveListener(MessengerEvent::RefreshMessageList, _listListener);
    _listListener = 0;
}

// Runs on each list broadcast. The copy in _mailList lets the store change afterwards without
// touching what the rows point to.
void MailPopup::SetMessageList() {
    MailProcessData* store = LocalData::mailProcessData.get();
    if (!store) return;
    // The rows point into the list: they are rebuilt below before anything reads them again.
    for (UIMailItem* row : Rows())
        row->_mailData = nullptr;
    _mailList = store->GetMailDataList();
    if (gameObject()->activeInHierarchy()) {
        // A rebuild still waiting on a frame is stopped first, otherwise two routines would fill
        // the same list. Rows left by the stopped one are cleared when the new one starts.
        StopCoroutine(_listRoutine);
        _listRoutine = StartCoroutine(LoadMessageListEnumerator());
    }
    SetSpineAni();
    // The setter also broadcasts RefreshMessageCount, so whoever shows the count updates as well.
    store->newMailCount(0);
}

// Clears the old rows and scroll state, waits for the popup's animation to end, creates the row
// objects, and a frame later hands them to the wrap list. The loading progress is up for the whole
// run.
engine::Routine MailPopup::LoadMessageListEnumerator() {
    UIManager* views = UIManager::GetInstance();
    views->ShowLoadingProgress();
    UIWrapContentEx* list = wrapContent.get();
    eui::ScrollView* scroll = scrollView.get();
    if (!list || !scroll || !itemTemplate) {
        // This early exit skips the end of the routine, so it has to take the progress down
        // itself.
        views->HideLoadingProgress();
        co_return;
    }
    // The loop ends only because DestroyImmediate detaches the child at once; with a deferred
    // destroy childCount would not fall.
    while (list->gameObject()->childCount() > 0)
        engine::DestroyImmediate(list->gameObject()->GetChild(0));
    // Undoes earlier scrolling. Position and clip offset are reset together, and 33 is the height
    // that Build passes for the list.
    const engine::Vector3 at = scroll->gameObject()->localPosition();
    scroll->gameObject()->SetLocalPosition(engine::Vector3(0.0f, 33.0f, at.z));
    if (eui::Panel* panel = scroll->gameObject()->GetComponent<eui::Panel>())
        panel->clipOffset = {0.0f, 0.0f};
    // A spring still running would pull the list away from the position just set.
    scroll->DisableSpring();

    while (isPlayAnimation())
        co_await engine::WaitFrame{};

    const int count = static_cast<int>(_mailList.size());
    // Only as many rows as needed are made: 3 mails give 3 rows, 20 mails give 8 that are reused
    // while scrolling. Row i starts at -130 * i, so row 2 sits at -260.
    for (int i = 0; i < std::min(count, UiMaxList); ++i) {
        engine::GameObject* row = engine::Instantiate(*itemTemplate, list->gameObject());
        row->SetName(std::to_string(i));
        row->SetLocalPosition(engine::Vector3(0.0f, -static_cast<float>(i * kRowHeight), 0.0f));
        row->SetActive(true);
        auto* item = row->AddComponent<UIMailItem>();
        // The owner is set before AutoSetting so that it is already available there.
        item->owner = engine::Ref<MailPopup>(this);
        item->AutoSetting();
    }
    co_await engine::WaitFrame{};

    scroll->gameObject()->SetActive(true);
    // The callback and the index limits are put in place before the sort, so the list has them
    // when it arranges its rows.
    list->onInitializeItem = [self = engine::Ref<MailPopup>(this)](engine::GameObject* row, int wrapIndex,
                                                                   int realIndex) {
        if (MailPopup* view = self.get()) view->OnMessageInitializeItem(row, wrapIndex, realIndex);
    };
    // One mail gets 0 to 1: an equal pair would leave the list unbounded.
    list->minIndex = count == 1 ? 0 : 1 - count;
    // Real indices run down from 0: five mails give -4 to 0, and OnMessageInitializeItem negates
    // them into positions 4 to 0. With one mail the extra real index 1 becomes position -1, which
    // is out of range and gets hidden.
    list->maxIndex = count == 1 ? 1 : 0;
    list->SortBasedOnScrollMovement();
    scroll->ResetPosition();
    views->HideLoadingProgress();
}

void MailPopup::OnMessageInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex) {
    (void)wrapIndex;
    UIMailItem* item = row ? row->GetComponent<UIMailItem>() : nullptr;
    if (!item) return;
    const int index = -realIndex;
    if (index < 0 || index >= static_cast<int>(_mailList.size())) {
        // A row past the list stays empty and out of sight; the mailbox stays open.
        item->_mailData = nullptr;
        row->SetActive(false);
        return;
    }
    // The row receives a pointer to the element, not a copy; it holds until SetMessageList
    // replaces _mailList.
    item->SetData(&_mailList[static_cast<size_t>(index)]);
}

// Loads the animation object on first use and keeps it in spine, then picks the pose and the empty
// text from whether _mailList has mails. If loading fails, the mailbox goes on without the
// animation.
void MailPopup::SetSpineAni() {
    if (!spine) {
        const auto& load = PopupFrame::services().loadSpineObject;
        engine::GameObject* object = load ? load("popup_mail", gameObject()) : nullptr;
        if (!object) {
            engine::Log::Warning("mailbox: no skeletal animation \"popup_mail\"");
            return;
        }
        spine = engine::Ref<engine::anim::SkeletonAnimation>(
            object->GetComponent<engine::anim::SkeletonAnimation>());
        if (!spine) return;
    }
    engine::anim::SkeletonAnimation* animation = spine.get();
    // Set on every call, not just after loading, because the popup's sorting order can differ from
    // one show to the next.
    RenderQueueModifier::SetSortingOrder(animation->gameObject(), GetHighSortingOrder());
    engine::anim::AnimationState& state = animation->state();
    if (!_mailList.empty()) {
        if (eui::Label* empty = lblEmpty.get()) empty->gameObject()->SetActive(false);
        animation->gameObject()->SetLocalPosition(kSpinePosWithMails);
        // A completion listener left from an earlier empty list may still be attached;
        // OnCompelteSpine checks the animation's name and ignores this loop.
        state.SetAnimation(0, "full_start", true);
        return;
    }
    if (eui::Label* empty = lblEmpty.get()) empty->gameObject()->SetActive(true);
    animation->gameObject()->SetLocalPosition(kSpinePosEmpty);
    // Clears whatever pose full_start left on the skeleton before the empty animation begins.
    animation->skeleton().SetToSetupPose();
    state.SetAnimation(0, "empty_start", false);
    // The old listener goes first, so repeated empty lists do not pile up handlers.
    if (_spineCompleteListener != 0) state.Complete.Remove(_spineCompleteListener);
    _spineCompleteListener =
        state.Complete.Add([self = engine::Ref<MailPopup>(this)](engine::anim::TrackEntry& entry) {
            if (MailPopup* view = self.get()) view->OnCompelteSpine(entry.animationName());
        });
}

// Follows the single run of empty_start with the looping idle. The listener then removes itself,
// as a looping animation would keep raising Complete.
void MailPopup::OnCompelteSpine(const std::string& animationName) {
    if (animationName != "empty_start" || !spine) return;
    engine::anim::AnimationState& state = spine->state();
    if (_spineCompleteListener != 0) state.Complete.Remove(_spineCompleteListener);
    _spineCompleteListener = 0;
    state.SetAnimation(0, "empty_idle", true);
}

void MailPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

void MailPopup::RequestExpiredDelete(const std::string& mailId) {
    // Asked once per mail: the row keeps showing its mail until the reloaded list replaces it.
    if (!_expiredRequested.insert(mailId).second) return;
    UIManager* views = UIManager::GetInstance();
    // If another view covers the mailbox, it is closed first: it can be the item popup, which
    // holds a MailData pointer and would go on offering an expired mail.
    if (!views->IsTopView(viewType) && views->IsContaineViewStack(viewType))
        views->HidePanel(views->GetTopViewType());
    // This removes the mail from the store only. The copy in _mailList stays, so row pointers
    // remain good until the reply rebuilds the list.
    if (LocalData::mailProcessData) LocalData::mailProcessData->DeleteMail(mailId);
}

// The result is a snapshot of raw pointers, good only until the next rebuild destroys the rows.
// Children without a UIMailItem are left out.
std::vector<UIMailItem*> MailPopup::Rows() const {
    std::vector<UIMailItem*> rows;
    if (UIWrapContentEx* list = wrapContent.get())
        for (size_t i = 0; i < list->gameObject()->childCount(); ++i)
            if (auto* row = list->gameObject()->GetChild(i)->GetComponent<UIMailItem>()) rows.push_back(row);
    return rows;
}

namespace {

// The row template: photo or ad frame, text, expiry and the two buttons.
engine::GameObject* BuildRow(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    // AutoSetting finds the template by this name. The ad frame, picture, reward icon and button
    // share positions with their mail counterparts, so one template serves both kinds of row.
    engine::GameObject* row = engine::GameObject::Create("itemTemplate", parent);
    AddSprite(row, "imgFrame", engine::Vector3::Zero(), 520, 120, 2);
    AddSprite(row, "imgAdFrame", engine::Vector3::Zero(), 520, 120, 2);
    engine::GameObject* photo = engine::GameObject::Create("photo", row);
    photo->SetLocalPosition(engine::Vector3(-200.0f, 0.0f, 0.0f));
    engine::GameObject* friendPhoto = engine::GameObject::Create("texPhoto", photo);
    auto* picture = friendPhoto->AddComponent<eui::Texture>();
    picture->SetDimensions(90, 90);
    picture->depth = 3;
    friendPhoto->AddComponent<PhotoDownLoader>();
    AddSprite(photo, "imgDefault", engine::Vector3::Zero(), 90, 90, 3);
    engine::GameObject* adPicture = engine::GameObject::Create("adPicture", row);
    adPicture->SetLocalPosition(engine::Vector3(-200.0f, 0.0f, 0.0f));
    AddSprite(adPicture, "imgAdPicture", engine::Vector3::Zero(), 90, 90, 3);
    AddSprite(row, "imgIcon", engine::Vector3(-140.0f, -30.0f, 0.0f), 40, 40, 4);
    AddSprite(row, "imgAdReward", engine::Vector3(-140.0f, -30.0f, 0.0f), 40, 40, 4);
    eui::Label* text = AddLabel(row, "lblText", engine::Vector3(-20.0f, 10.0f, 0.0f), 230, 80, 22);
    text->alignment = eui::Label::Alignment::Left;
    AddButton(row, "btnAction", UIMailItem::btnOffset, 150, 70, "lblAction");
    AddButton(row, "btnAd", UIMailItem::btnOffset, 150, 70, "lblAd");
    engine::GameObject* expire = engine::GameObject::Create("expire", row);
    expire->SetLocalPosition(engine::Vector3(150.0f, -42.0f, 0.0f));
    AddLabel(expire, "lblTime", engine::Vector3::Zero(), 150, 26, 18);
    return row;
}

}  // namespace

// AutoSetting looks the parts up by the names and paths made here, such as "title/lblTitle", so a
// rename has to be made in both places.
engine::GameObject* MailPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot("MailPopup", parent);
    root->AddComponent<MailPopup>();
    popup_template::AddFrame(root, 620, 1000)->AddComponent<PopupFrame>();
    engine::GameObject* title = engine::GameObject::Create("title", root);
    title->SetLocalPosition(engine::Vector3(0.0f, 450.0f, 0.0f));
    AddLabel(title, "lblTitle", engine::Vector3::Zero(), 400, 60, 36);
    AddLabel(root, "lblDescription", engine::Vector3(0.0f, -440.0f, 0.0f), 540, 40, 20);
    AddLabel(root, "lblEmpty", engine::Vector3(0.0f, 60.0f, 0.0f), 480, 60, 26)
        ->gameObject()
        ->SetActive(false);

    // The call returns the grid, whose parent is the scroll view, so the whole list starts hidden.
    popup_template::AddScrollList(root, "grid", 33.0f, kListWidth, kListHeight, kRowHeight)
        ->gameObject()
        ->parent()
        ->SetActive(false);

    BuildRow(root)->SetActive(false);
    AddButton(root, "btnClose", engine::Vector3(270.0f, 460.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
