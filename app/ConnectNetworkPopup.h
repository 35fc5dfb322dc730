#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/UIPnlView.h"

struct PopupData;

// The network popup (view 4): the connection failed. Its button restarts the start-up flow
// (needRestart), retries the failed request (needRetry; the request layer opens it so, through
// the popup queue with "mode" "retry"), or, with neither, does nothing (the back key closes it).
// The restart wins when both are set, and needRetry then stays set.
class ConnectNetworkPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "ConnectNetworkPopup";
    static constexpr const char* kNoticeSpine = "popup_notice";

    engine::Ref<engine::ui::Label> lblText;
    // What failed, when the request layer knows more than the popup's text: a refused address, a
    // certificate that does not verify, no answer in time. Empty and hidden otherwise.
    engine::Ref<engine::ui::Label> lblDetail;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblBtnOk;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<engine::ui::Button> btnClose;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // The "popup_notice" skeleton over a popup at a sorting order, kept until the popup hides.
    static engine::anim::SkeletonAnimation* MakeNoticeSpine(engine::GameObject* popup, int sortingOrder);

    bool needRestart() const { return _needRestart; }
    void needRestart(bool value) { _needRestart = value; }
    bool needRetry() const { return _needRetry; }
    void needRetry(bool value) { _needRetry = value; }
    void SetRetryCallback(std::function<void()> callback) { reTryCallback = std::move(callback); }
    // The detail line of the next showing (a retry record of the popup queue brings its own).
    void SetDetail(std::string detail);
    const std::string& detail() const { return _detail; }

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    // While shown, a retry record of the popup queue that comes for this view takes effect too:
    // the view manager does not show a view again that is already on top.
    void Update() override;
    void Hide() override;
    // The back key does what the button does when the button restarts or retries (the popup is
    // then closed by it); with neither the popup just closes.
    bool CallAndoirdBackKey() override;
    void OnClickClose();

private:
    // Takes the popup queue's current record when it is a new one for this view.
    void TakeQueueRecord();

    bool _needRestart = false;
    bool _needRetry = false;
    std::function<void()> reTryCallback;
    void ShowDetail();

    std::weak_ptr<const PopupData> _takenRecord;
    std::string _detail;
    engine::Ref<engine::GameObject> _spine;
};
