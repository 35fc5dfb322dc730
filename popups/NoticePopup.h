#pragma once

#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "popups/NoticeServerData.h"
#include "ui/PopupView.h"
#include "ui/ScrollLists.h"

class UINoticeItem;

// The notice board (view NoticePopup), opened by the lobby's notice button or a queued
// "NOTICE_BOARD" record: each show asks the server for the board (ToS_NOTICE_BOARD) and, on its
// reply, lists the board's notices in at most UiMaxList reused rows (UINoticeItem). The list
// drags only with 5 or more notices.
class NoticePopup : public PopupView {
public:
    static constexpr int UiMaxList = 6;
    static constexpr int kRowHeight = 150;

    engine::Ref<engine::ui::Button> _btnClose;
    engine::Ref<engine::ui::Button> _btnOK;
    engine::Ref<engine::ui::ScrollView> _scrollView;
    engine::Ref<UIWrapContentEx> _wrapContent;
    engine::Ref<engine::ui::Label> _title;
    engine::Ref<engine::GameObject> _messageNoticePrefab;
    float _scrollViewPosY = 0.0f;
    // The board's own list; null until the first reply.
    std::vector<NoticeServerData>* _lstData = nullptr;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void ResuctNoticeList(const std::string& packetName);
    engine::Routine OnLoadList();
    // The list routine is still making and filling the rows.
    bool ListSettling() const { return _listRoutine.IsRunning(); }
    void OnNoticeInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex);
    void OnClickClose();
    std::vector<UINoticeItem*> Rows() const;

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::RoutineHandle _listRoutine;
};
