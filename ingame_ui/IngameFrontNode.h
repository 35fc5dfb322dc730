#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ItemTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "ingame_ui/CatNode.h"
#include "missions/FinishInfo.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

class BossMissionNode;
class Candy;
class IngameFrontLimitNode;
class IngameFrontScoreNode;
class IngameSideTooltipNode;
class IngameWarningLimitNode;
class MissionNoticePopup;
class MissionNode;
class MissionPanelNode;
class IngameStageItemNode;
class TutorialData;
class UseStageItem;
namespace engine::ui {
class Button;
}

// The HUD over the board (the in-game scene view's child): the score gauge, the move counter
// with its low-moves tooltip, the character, the goal panel with the boss node on boss stages,
// the booster bar and the pause button. It holds no game rule: the board calls it at fixed
// points (set-up, start, start items, goal and boss events, tutorials, the reserved finish),
// and it drives its sub-nodes and opens what follows a result: the clear banner (view 30), the
// continue offer (view 29) or the fail acting; the pause button opens the pause popup (view 33).
//
// Children (BuildTemplate): "ScoreProgress" (IngameFrontScoreNode), "LimitNode"
// (IngameFrontLimitNode), "IngameWarningLimitNode", "IngameSideTooltipNode", "CatNode", "MissionPanelNode",
// "IngameStageItemNode" (the booster bar), "MissionFailActionNode", "btnStop".
class IngameFrontNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "IngameFrontNode";
    // Sorting order of the HUD root's own panel.
    static constexpr int kSortingOrder = 23;
    // The continue offer opens this long after a failure is reserved (on boss stages the
    // shorter time).
    static constexpr float kContinueOfferDelay = 1.5f;
    static constexpr float kContinueOfferDelayBoss = 0.5f;
    // The dimmed backdrop fades in to this alpha over kClearDimTime when the stage is cleared.
    static constexpr float kClearDimAlpha = 0.745f;
    static constexpr float kClearDimTime = 0.3f;
    // A start item's piece grows by this much a second up to kStartItemMaxScale, then settles
    // to 1 in kStartItemSettleTime.
    static constexpr float kStartItemGrowth = 10.0f;
    static constexpr float kStartItemMaxScale = 1.7f;
    static constexpr float kStartItemSettleTime = 0.2f;
    static constexpr float kStartItemInterval = 0.1f;
    static constexpr int kStartItemEffectSortingOrder = 90;

    // One start item placed in this stage.
    struct StartItemData {
        int _startItemRow = 0;
        int _startItemColumn = 0;
        StartItemType _startItemType = StartItemType::StartItemType_LadyBug;
        CandyType _startItemCandyType = CandyType::CandyType_Empty;
        ColorType _startItemColorType = ColorType::ColorType_None;
    };

    // Makes the HUD's tree under parent, bound.
    static IngameFrontNode* BuildTemplate(engine::GameObject* parent);
    // A champions-league stage is in play (the league's in-game mode, or the stage's own flag).
    static bool IsChampionsIngameMode();

    void Awake() override { AutoSetting(); }
    void OnDestroy() override;
    // Binds the low-moves tooltip, the fail-acting anchor and the pause button; the root panel
    // gets sorting order 23.
    void AutoSetting();

    // ---- Set-up ----
    void LoadingIngameFront() {}
    // The per-stage set-up (see the .cpp for its steps).
    void InitIngameFront();
    // Once: the HUD's parts keep to the screen edges they belong to (IngameFrontAnchors.cpp).
    void UpdateAnchors();
    void InitGameModeInfo();
    void InitGenerateInfo();
    void RefreshGenerateInfo();
    void StartEarthQuakeAnimation() {}
    // Opens the stage-start goal presentation (its end starts the game).
    void OpenStartMissionPopup();
    void ShowMissionIcon();
    void StartEnterAnimation();
    // Hand-over from an earlier HUD root (nothing rebuilds the HUD today).
    void AutoRotation(IngameFrontNode* previous);

    // ---- Tutorials ----
    // Takes the tutorial's steps; false when the tutorial is empty or nothing here runs it.
    bool OpenTutorialPopup(const TutorialData* tutorial);
    // The booster popup in tutorial mode for a tutorial step; null for no booster or when the
    // popup is not there.
    UseStageItem* OpenTutorialStageItemPopup(StageItemType itemType, int targetRow, int targetColumn,
                                             std::function<void()> callBack, ColorType candyColor);
    // True while the tutorial popup (view 35) is open and shows its text bubble.
    bool IsTutorialShowTextPopup() const;

    // ---- Character ----
    void ShowBigCat(bool show);
    // Starts the emotion unless a tutorial runs, the stage is a boss stage or there is no
    // character.
    void BigCatState(CatNode::CatEmotionType emotion);
    void StartCatHappy(bool isFinishStage);
    // True once the character's intro has finished; true without a character to wait for (none
    // loaded, or switched off).
    bool IsCatIntroFinished() const;
    void StartCatIntro();

    // ---- Results ----
    // Success: hides an open pause popup, shows the clear banner and fades the backdrop in.
    // Failure: a champions-league stage past its end finishes at once; otherwise the continue
    // offer opens after kContinueOfferDelay (kContinueOfferDelayBoss on boss stages) and the
    // character is disappointed at once.
    void OpenPopupReservedFinish(ReservedFinishType type);
    // Starts the fail acting of the result kind (see the .cpp for each kind).
    void OpenMissionFailActing(ReservedFinishType type);

    // ---- Pause ----
    // The pause button: only in Started and with no tutorial check pending it opens the pause
    // popup (view 33) with a click sound; otherwise nothing, not even a sound.
    void OnClickStop();

    // ---- Goals, boss, moves and boosters ----
    void RefreshMission();
    // The goal display of the stage's goal kind; null for none.
    MissionNode* currMissionNode() const;
    MissionPanelNode* missionPanel() const { return _missionPanelNode.get(); }
    IngameStageItemNode* stageItemNode() const { return _stageItemNode.get(); }
    void RefreshGameModeInfo();
    void ResumeCompnents();
    BossMissionNode* GetBossMissionNode() const;
    engine::GameObject* GetBossMouthWorldPos() const;
    engine::GameObject* GetBossDefWorldPos() const;
    engine::GameObject* GetBossBasketWorldPos() const;
    void StartBossDamagedAnimation(bool dies, CandyType candyType);
    void StartBossAttackAnimation(CandyType candyType);
    void StartBossDefenseAnimation(CandyType candyType);
    engine::Vector3 GetLimitNodeWorldPos() const { return _limitNodeWorldPos; }
    // The goal icon of the slot; null when missing.
    engine::GameObject* GetMissionIconPosition(int slot) const;
    // The goal icon of that piece kind; null when it is no goal.
    engine::GameObject* GetMissionIconPositionCandyType(CandyType candyType) const;
    // A continue's extra moves come in on the move counter; the booster bar hides meanwhile.
    void AddExtraLimitInfo(int value);
    void HideStageItemNode();
    // The booster bar comes back.
    void FinishStageItemPopup();
    void PlayEffectTouchRemoveCandy(int /*count*/, engine::Vector3 /*pos*/, Candy* /*target*/) {}

    // ---- Start items ----
    // Picks at random a plain candy of the enabled columns (not locked, not animating, not
    // taken before) and turns it into the kind after index x 0.1 s: it grows past 1.7, settles
    // to 1 and pushes its plain neighbours. False (nothing changed) when none qualifies.
    bool StartItem(int index, StartItemType item, CandyType candyType);
    const std::vector<StartItemData>& startItems() const { return _lstStartItem; }

    IngameFrontScoreNode* scoreNode() const { return _scoreNode.get(); }
    IngameFrontLimitNode* limitNode() const { return _limitNode.get(); }
    IngameWarningLimitNode* warningLimitNode() const { return _warningLimitNode.get(); }
    IngameSideTooltipNode* sideTooltipNode() const { return _sideTooltipNode.get(); }
    CatNode* catNode() const { return _catNode.get(); }
    MissionNoticePopup* missionNotice() const;
    engine::ui::Button* pauseButton() const { return _btnStop.get(); }

private:
    engine::Routine OpenMissionItemPopup(ReservedFinishType finishType, float delay);
    engine::Routine OnCreateStartItem(float delay, StartItemData data);
    void OnFinishStartItem(Candy* candy);
    bool IsBossStage() const;

    engine::Ref<IngameFrontScoreNode> _scoreNode;
    engine::Ref<IngameFrontLimitNode> _limitNode;
    engine::Ref<IngameStageItemNode> _stageItemNode;
    engine::Ref<IngameSideTooltipNode> _sideTooltipNode;
    engine::Ref<IngameWarningLimitNode> _warningLimitNode;
    engine::Ref<CatNode> _catNode;
    engine::Ref<MissionPanelNode> _missionPanelNode;
    engine::Ref<engine::ui::Button> _btnStop;
    engine::Ref<engine::GameObject> _trmMissionFailAction;
    engine::Ref<engine::GameObject> _missionFailActionJackNode;
    std::vector<StartItemData> _lstStartItem;
    engine::Vector3 _limitNodeWorldPos;
    bool _initedAnchor = false;
};
