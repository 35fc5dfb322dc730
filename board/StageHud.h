#pragma once

#include <string>
#include <vector>

#include "core/ItemTypes.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "missions/FinishInfo.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"
#include "ui/UI_VIEW.h"

class IngameFrontNode;
class IngameMidNode;
class BossMissionNode;
class TutorialData;
class StageManager;
enum class EffectSound : int;

// What the stage controller asks of the in-game interface (the HUD over the board, its
// character, limit counter and popups) and of the flying piece copies, in one place. Every call
// takes the HUD that may be absent (headless runs and tests without a HUD) and then does nothing
// or answers as a board without interface: no character to wait for, no item placed, no boss.
namespace StageHud {

engine::Ref<IngameFrontNode> Link(IngameFrontNode* hud);
void InitIngameFront(IngameFrontNode* hud);
void ShowMissionIcon(IngameFrontNode* hud);
void StartEnterAnimation(IngameFrontNode* hud);
// Shows the character and starts its intro.
void StartCatIntro(IngameFrontNode* hud);
// True once the character's intro has finished; true when there is no character.
bool IsCatIntroFinished(IngameFrontNode* hud);
void StartLimitDirection(IngameFrontNode* hud);
void ResumeCompnents(IngameFrontNode* hud);
// Opens the tutorial popup with the stage's tutorial; false when no HUD took it.
bool OpenTutorialPopup(IngameFrontNode* hud, const TutorialData* tutorial);
// A tutorial step's tap: whether the tutorial popup (when shown) lets it end the step now.
bool IsTutorialClickActivate();
// The tutorial popup puts its lifted pieces back, then shows its next step (nothing without it).
void TutorialHighlightCandyRemove();
void TutorialStartDisplay();
// Asks the HUD to turn a plain piece into the start item's piece after index × 0.1 s; false
// when no piece qualifies (or there is no HUD).
bool StartItem(IngameFrontNode* hud, int index, StartItemType item, CandyType candyType);
// Opens what follows a reserved result; false when there is no HUD to open it.
bool OpenPopupReservedFinish(IngameFrontNode* hud, ReservedFinishType type);
// Hands a fail animation to the HUD; false when there is no HUD.
bool OpenMissionFailActing(IngameFrontNode* hud, ReservedFinishType type);
void StartCatHappy(IngameFrontNode* hud, bool isFinishStage);
BossMissionNode* GetBossMissionNode(IngameFrontNode* hud);
// Pieces still fly to the boss; its waiting basket holds pieces.
bool IsBossWaittingCandy(IngameFrontNode* hud);
bool IsBossBasketBusy(IngameFrontNode* hud);
// The boss node is in its attack or its shot.
bool IsBossAttacking(IngameFrontNode* hud);
void PlayEffectSound(EffectSound sound);
// A score label from the pool "CandyScoreLabel" on the phase's container; none when the pool
// gives none.
void ShowScoreLabel(IngameMidNode* container, int scoreType, const std::string& text, float scale,
                    float duration, const engine::Vector3& position);
// Hides a phase's container.
void HideMidNode(IngameMidNode* container);
// Hides a view when the view manager runs.
void HideView(UI_VIEW view);
void ShowView(UI_VIEW view);
// Hides the dimmed backdrop when the view manager runs.
void HideDimmedArea();
// The sorting order of the move counter's panel; 0 without the in-game depths.
int LimitNodeSortingOrder();
// Shows the view; false when it cannot be shown.
bool TryShowView(UI_VIEW view);
// The oranges-gained show (view 73) at the world origin; false when the view cannot be shown.
bool StartDirectingGetOrange();
// The stage popup in start mode for the stage (through the stage controller's result reporter).
void ShowStartPopup(int stageNumber);
// The stage a retry plays: that of the last sent start, or the one being played when none was
// sent.
int RetryStageNumber();
// The move counter's world position; `fallback` without a HUD.
engine::Vector3 LimitNodeWorldPos(IngameFrontNode* hud, engine::Vector3 fallback);
// The move counter's looping count effect of the bonus scoring.
void PlayLimitCountEffect(IngameFrontNode* hud, bool play);

}  // namespace StageHud
