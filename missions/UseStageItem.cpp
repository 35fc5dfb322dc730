#include "missions/UseStageItem.h"

#include "board/StageManager.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ui/UIManager.h"

void UseStageItem::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    isStartAnimation = false;
}

void UseStageItem::Close() {
    StageManager* manager = StageManager::PeekInstance();
    if (manager) {
        if (IngameFrontNode* hud = manager->GetIngameFrontNode()) hud->FinishStageItemPopup();
        manager->SetShowStageItem(false);
    }
    isStartAnimation = false;
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::PopupUseStageItem);
}
