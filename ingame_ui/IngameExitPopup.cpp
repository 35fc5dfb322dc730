#include "ingame_ui/IngameExitPopup.h"

#include "board/StageManager.h"
#include "ui/UIManager.h"

void IngameExitPopup::Leave() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameExitPopup);
    if (StageManager* manager = StageManager::PeekInstance()) manager->FinishStageWithResult(false);
}
