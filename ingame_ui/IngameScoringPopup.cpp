#include "ingame_ui/IngameScoringPopup.h"

#include "board/IngameObjectFileName.h"
#include "board/StageManager.h"
#include "engine/anim/AnimationTable.h"
#include "ui/UIManager.h"

const char* IngameScoringPopup::BannerAsset() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return IngameObjectFileName::cCharacter_clear_normal;
    switch (manager->GetStageInfo().GetGameMode()) {
        case GameMode::GAMEMODE_KILLGUARDIAN:
            return IngameObjectFileName::cCharacter_clear_bose;
        case GameMode::GAMEMODE_BALANCE:
            return IngameObjectFileName::cCharacter_clear_balance;
        case GameMode::GAMEMODE_EARTHQUAKE:
            return IngameObjectFileName::cCharacter_clear_earthquake;
        case GameMode::GAMEMODE_NORMAL:
            break;
    }
    return IngameObjectFileName::cCharacter_clear_normal;
}

void IngameScoringPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (_timer != 0) return;
    _timer =
        Invoke(engine::anim::AnimationTable::Duration(BannerAsset(), kAnimation), [this] { FinishBanner(); });
}

void IngameScoringPopup::OnDisable() {
    // Hidden before its end (the scene left): the scoring is not started by a stale banner.
    if (_timer != 0) CancelInvoke(_timer);
    _timer = 0;
}

void IngameScoringPopup::FinishBanner() {
    _timer = 0;
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameScoringPopup);
    if (StageManager* manager = StageManager::PeekInstance()) manager->StartScoring();
}
