#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/Messenger.h"
#include "core/Util.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "popups/ViewParts.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"
#include "ui/ScrollLists.h"
#include "ui/UIPnlView.h"

// What the league ranking popups share: the big frame ("frame"), the close button ("btnClose"),
// the scroll list ("scrollView/wrapContent") that makes at most maxRows reused rows of kind Row
// from the view's row template ("itemTemplate") and fills the row at list index r with entry -r
// at place 1 - r, the countdown text, and the ranking's notification heard while the view is
// enabled (SetMessageList).
template <class Entry, class Row>
class LeagueRankListPopup : public UIPnlView {
public:
    static constexpr int dayOuntId = 2504;
    static constexpr int kRowHeight = 110;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<UIWrapContentEx> wrapContent;
    engine::Ref<engine::GameObject> m_rowTemplate;

    void OnCompleteShowAction() override {
        UIPnlView::OnCompleteShowAction();
        if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
    }
    void Hide() override {
        if (PopupFrame* frame = popupFrame.get()) frame->Hide();
        UIPnlView::Hide();
    }
    void OnEnable() override {
        _listListener = Messenger::AddListener<>(_listEvent, [self = engine::Ref<LeagueRankListPopup>(this)] {
            if (LeagueRankListPopup* view = self.get()) view->SetMessageList();
        });
    }
    void OnDisable() override {
        if (_listListener != 0) Messenger::RemoveListener(_listEvent, _listListener);
        _listListener = 0;
    }

    // Draws the ranking the last reply left in the records.
    virtual void SetMessageList() = 0;
    virtual void OnClickClose() = 0;

    void OnMessageInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex) {
        (void)wrapIndex;
        auto* item = row ? row->GetComponent<Row>() : nullptr;
        const int entry = -realIndex;
        // A single entry gives the range 0 to 1: a row without an entry keeps what it showed.
        if (!item || !m_rankList || entry < 0 || entry >= static_cast<int>(m_rankList->size())) return;
        item->SetRankData((*m_rankList)[static_cast<size_t>(entry)], 1 - realIndex);
    }

    std::vector<Row*> Rows() const { return view_parts::ListRows<Row>(wrapContent.get()); }

    // Both countdown labels' text: days with the day text from a day up, else the clock.
    static std::string CountdownText(int64_t leftTime) {
        const int days = Util::GetDayFromTime(leftTime);
        if (days == 0) return Util::GetTimeString(leftTime);
        return std::to_string(days) + LocalizedString::GetString(std::to_string(dayOuntId));
    }

protected:
    LeagueRankListPopup(std::string_view listEvent, float listY, int maxRows)
        : _listEvent(listEvent), _listY(listY), _maxRows(maxRows) {}

    // Finds the shared parts, sets the frame up in the big size, hides the row template and makes
    // the close button (and the others named) run OnClickClose.
    void AutoSettingList(std::initializer_list<const char*> alsoClosing = {}) {
        engine::GameObject* view = gameObject();
        popupFrame = view_parts::Find<PopupFrame>(view, "frame");
        btnClose = view_parts::Find<engine::ui::Button>(view, "btnClose");
        scrollView = view_parts::Find<engine::ui::ScrollView>(view, "scrollView");
        wrapContent = view_parts::Find<UIWrapContentEx>(view, "scrollView/wrapContent");
        m_rowTemplate = view_parts::Find<engine::GameObject>(view, "itemTemplate");
        if (PopupFrame* frame = popupFrame.get())
            frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
        view_parts::SetActive(m_rowTemplate, false);
        std::vector<engine::Ref<engine::ui::Button>> closing{btnClose};
        for (const char* path : alsoClosing)
            closing.push_back(view_parts::Find<engine::ui::Button>(view, path));
        for (const auto& button : closing)
            if (engine::ui::Button* live = button.get()) {
                live->onClick.clear();
                live->AddOnClick([self = engine::Ref<LeagueRankListPopup>(this)] {
                    if (LeagueRankListPopup* popup = self.get()) popup->OnClickClose();
                });
            }
    }

    // Rebuilds the list from m_rankList in the list routine.
    void StartRankList() {
        this->StopCoroutine(_listRoutine);
        _listRoutine = this->StartCoroutine(LoadRankListEnumerator());
    }

    // The list routine's steps around the rows: before it empties the list, and once the rows are
    // made, just before the list shows.
    virtual void OnListLoading() {}
    virtual void OnListReady() {}

    int RankCount() const { return m_rankList ? static_cast<int>(m_rankList->size()) : 0; }

    // The ranking drawn: the records' list, or none.
    const std::vector<Entry>* m_rankList = nullptr;

private:
    engine::Routine LoadRankListEnumerator() {
        UIWrapContentEx* list = wrapContent.get();
        engine::ui::ScrollView* scroll = scrollView.get();
        if (!list || !scroll || !m_rowTemplate) co_return;
        OnListLoading();
        view_parts::ResetList(*list, *scroll, _listY);
        while (isPlayAnimation())
            co_await engine::WaitFrame{};
        const int count = RankCount();
        view_parts::MakeRows<Row>(*list, *m_rowTemplate, std::min(count, _maxRows), kRowHeight);
        co_await engine::WaitFrame{};
        OnListReady();
        scroll->gameObject()->SetActive(true);
        list->onInitializeItem = [self = engine::Ref<LeagueRankListPopup>(this)](
                                     engine::GameObject* row, int wrapIndex, int realIndex) {
            if (LeagueRankListPopup* view = self.get())
                view->OnMessageInitializeItem(row, wrapIndex, realIndex);
        };
        list->minIndex = count == 1 ? 0 : 1 - count;
        list->maxIndex = count == 1 ? 1 : 0;
        list->SortBasedOnScrollMovement();
        scroll->ResetPosition();
    }

    std::string_view _listEvent;
    float _listY = 0.0f;
    int _maxRows = 0;
    Messenger::ListenerId _listListener = 0;
    engine::RoutineHandle _listRoutine;
};
