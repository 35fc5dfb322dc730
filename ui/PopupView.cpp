/*
 * Carries a popup's result from the pressed button to the record it shows. Close stores the result
 * and asks the manager to hide the panel; Hide then copies it to the record, if that still lives,
 * and falls back to CLOSE for the next round. The view holds the record weakly, so it never keeps
 * one alive.
 */
#include "ui/PopupView.h"

#include "ui/PopupManager.h"
#include "ui/UIManager.h"

void PopupView::SetData(const std::shared_ptr<PopupData>& record) {
    _record = record;
}

bool PopupView::Displays(const PopupData* record) const {
    const std::shared_ptr<PopupData> shown = _record.lock();
    return shown && shown.get() == record;
}

void PopupView::Close(std::string_view result) {
    _result = result;
    UIManager* manager = uiManager.get();
    if (!manager) manager = UIManager::GetInstance();
    manager->HidePanel(viewType);
}

void PopupView::CloseOnClick(engine::ui::Button* button, std::string_view result) {
    if (!button) return;
    const engine::Ref<PopupView> self(this);
    // Captures the result as a view, so its text must outlive the listener; the PopupButtonResult
    // constants do.
    button->AddOnClick([self, result] {
        if (PopupView* view = self.get()) view->Close(result);
    });
}

void PopupView::Show(const VIEW_OPTIONS& showOptions) {
    _result = PopupButtonResult::CLOSE;
    UIPnlView::Show(showOptions);
}

void PopupView::Hide() {
    if (const std::shared_ptr<PopupData> shown = _record.lock()) shown->buttonResult = _result;
    _result = PopupButtonResult::CLOSE;
    UIPnlView::Hide();
}
