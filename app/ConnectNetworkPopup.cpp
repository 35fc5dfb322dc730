/*
 * Shows the network failure popup and carries out what its button stands for: a restart, a retry
 * or nothing. The mode comes either from a caller that sets the flags before showing it, or from
 * the popup queue's current record, which TakeQueueRecord reads on Show and, while the view is on
 * top, on each Update. OnClickClose serves both buttons and also the back key, and uses a flag up
 * before it acts on it.
 */
#include "app/ConnectNetworkPopup.h"

#include "engine/anim/Renderer.h"
#include "net/LoadingProgress.h"
#include "ui/LocalizedString.h"
#include "ui/PopupData.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace {

// A missing object or component gives an empty Ref, so the callers test the label before they
// write to it.
engine::Ref<engine::ui::Label> LabelAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<engine::ui::Label>(object ? object->GetComponent<engine::ui::Label>() : nullptr);
}

}  // namespace

engine::GameObject* ConnectNetworkPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<ConnectNetworkPopup>();
    popup_template::AddFrame(root, 520, 380);
    popup_template::AddLabel(root, "title", engine::Vector3(0.0f, 140.0f, 0.0f), 420, 50, 34);
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 25.0f, 0.0f), 440, 130, 26);
    popup_template::AddLabel(root, "lblDetail", engine::Vector3(0.0f, -62.0f, 0.0f), 440, 36, 20);
    popup_template::AddButton(root, "btnOk", engine::Vector3(0.0f, -120.0f, 0.0f), 200, 80, "btnOk");
    popup_template::AddButton(root, "btnClose", engine::Vector3(230.0f, 160.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

engine::anim::SkeletonAnimation* ConnectNetworkPopup::MakeNoticeSpine(engine::GameObject* popup,
                                                                      int sortingOrder) {
    engine::GameObject* object = engine::GameObject::Create(kNoticeSpine, popup);
    auto* skeleton = object->AddComponent<engine::anim::SkeletonAnimation>(kNoticeSpine);
    if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>())
        renderer->sortingOrder = sortingOrder;
    return skeleton;
}

void ConnectNetworkPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    lblText = LabelAt(gameObject(), "lblText");
    lblTitle = LabelAt(gameObject(), "title");
    lblDetail = LabelAt(gameObject(), "lblDetail");
    // These paths repeat the names given in BuildTemplate; a name changed in one place has to
    // change in the other.
    lblBtnOk = LabelAt(gameObject(), "btnOk/btnOk");
    engine::GameObject* ok = gameObject()->Find("btnOk");
    engine::GameObject* close = gameObject()->Find("btnClose");
    btnOk = engine::Ref<engine::ui::Button>(ok ? ok->GetComponent<engine::ui::Button>() : nullptr);
    btnClose = engine::Ref<engine::ui::Button>(close ? close->GetComponent<engine::ui::Button>() : nullptr);
    engine::Ref<ConnectNetworkPopup> self(this);
    for (engine::ui::Button* button : {btnOk.get(), btnClose.get()})
        if (button)
            button->AddOnClick([self] {
                if (self) self->OnClickClose();
            });
}

void ConnectNetworkPopup::TakeQueueRecord() {
    // Opened by the request layer through the popup queue: retry mode, whose retry is the
    // record's answer.
    const PopupManager* popups = PopupManager::PeekInstance();
    const std::shared_ptr<const PopupData> record = popups ? popups->nowPopupRecord() : nullptr;
    // A record is taken once: the same one seen again on the next Update is passed over, so it
    // cannot set _needRetry again after the button has cleared it. The weak pointer remembers the
    // record without keeping it alive; once it is gone, lock() gives null and a new record counts
    // as new.
    if (!record || record == _takenRecord.lock() || record->viewType != UI_VIEW::ConnectNetworkPopup) return;
    _takenRecord = record;
    const auto detail = record->add_info.find("detail");
    _detail = detail != record->add_info.end() ? detail->second : std::string();
    ShowDetail();
    const auto mode = record->add_info.find("mode");
    if (mode != record->add_info.end() && mode->second == "retry") {
        _needRetry = true;
        // The record's answer is copied into the callback, so the retry still works when the queue
        // has let go of the record.
        reTryCallback = [answer = record->onActionEvent] {
            if (answer) answer("OK");
        };
    }
}

void ConnectNetworkPopup::Update() {
    if (const UIManager* views = UIManager::PeekInstance();
        views && views->IsTopView(UI_VIEW::ConnectNetworkPopup))
        TakeQueueRecord();
}

void ConnectNetworkPopup::Show(const VIEW_OPTIONS& showOptions) {
    // The record is read before the view is shown, so its mode and detail are already in place
    // when the texts are written below.
    TakeQueueRecord();
    UIPnlView::Show(showOptions);
    LoadingProgress::HideLoadingProgress();
    if (lblTitle) lblTitle->SetText(LocalizedString::GetString("337"));
    if (lblBtnOk) lblBtnOk->SetText(LocalizedString::GetString("208"));
    if (lblText) lblText->SetText(LocalizedString::GetString("323"));
    ShowDetail();
    // Made once per showing: a repeated Show finds the skeleton in place, and Hide destroys it and
    // empties the Ref so that the next Show makes a new one. One above the view's highest order
    // puts it in front.
    if (!_spine) {
        engine::anim::SkeletonAnimation* spine = MakeNoticeSpine(gameObject(), GetHighSortingOrder() + 1);
        _spine = engine::Ref<engine::GameObject>(spine->gameObject());
        if (spine->HasAnimation("connect")) spine->state().SetAnimation(0, "connect", true);
    }
}

void ConnectNetworkPopup::SetDetail(std::string detail) {
    _detail = std::move(detail);
    ShowDetail();
}

void ConnectNetworkPopup::ShowDetail() {
    if (!lblDetail) return;
    lblDetail->SetText(_detail);
    lblDetail->gameObject()->SetActive(!_detail.empty());
}

void ConnectNetworkPopup::Hide() {
    UIPnlView::Hide();
    if (engine::GameObject* spine = _spine.get()) engine::Destroy(spine);
    _spine = {};
}

bool ConnectNetworkPopup::CallAndoirdBackKey() {
    if (!_needRestart && !_needRetry) return true;
    OnClickClose();
    return false;
}

void ConnectNetworkPopup::OnClickClose() {
    UIManager* views = UIManager::GetInstance();
    if (_needRestart) {
        // The flag is cleared and the panel hidden before the restart runs, so a popup opened by
        // the restart is not closed again by this click.
        _needRestart = false;
        views->HidePanel(UI_VIEW::ConnectNetworkPopup);
        PopupManager::GetInstance()->OnRestart();
        return;
    }
    if (_needRetry) {
        _needRetry = false;
        views->HidePanel(UI_VIEW::ConnectNetworkPopup);
        // The callback is moved out before it is called. If the retried request fails at once and
        // a new callback is set during the call, that one survives; clearing the member afterwards
        // would wipe it.
        if (std::function<void()> retry = std::exchange(reTryCallback, nullptr)) retry();
    }
}
