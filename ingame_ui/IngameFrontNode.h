#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/ItemTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "ingame_ui/CatNode.h"
#include "missions/FinishInfo.h"
#include "pieces/CandyType.h"

class BossMissionNode;
class IngameFrontLimitNode;
class MissionNoticePopup;
class MissionNode;
class MissionPanelNode;
class IngameStageItemNode;
class TutorialData;
namespace engine::ui {
class Button;
}

// The HUD over the board: score with the three grade scores, the move counter, the goal icons,
// the character, the pause button, the boss node on boss stages, and the stage-start notice. It
// opens what follows a reserved result (the clear banner, or the continue offer after a
// failure) and starts the fail acting. BuildTemplate makes its tree; AutoSetting binds it.
//
// Children: "LimitNode" (IngameFrontLimitNode), "CatNode" (CatNode), "MissionPanelNode" (the
// goal display of each goal kind, the boss node and the stage-start notice), "IngameStageItemNode"
// (the booster bar),
// "MissionFailActionNode", "BtnPause", "SideTooltip", "Warning".
class IngameFrontNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "IngameFrontNode";
    // The continue offer opens this long after a failure is reserved (on boss stages the
    // shorter time).
    static constexpr float kContinueOfferDelay = 1.5f;
    static constexpr float kContinueOfferDelayBoss = 0.5f;
    // The board is dimmed to this alpha over kDimTime when the stage is cleared.
    static constexpr float kClearDimAlpha = 0.745f;
    static constexpr float kClearDimTime = 0.3f;
    static constexpr int kMissionSlotCount = 4;

    // Makes the HUD's tree under parent, bound.
    static IngameFrontNode* BuildTemplate(engine::GameObject* parent);

    void Awake() override { AutoSetting(); }
    void OnDestroy() override;
    // Binds the children (side tooltip, warning, fail-action node, pause button, limit counter,
    // character, notice).
    void AutoSetting();

    // ---- Set-up ----
    // Sets the HUD up for the stage of the stage controller: grade scores, the character
    // (unless a boss stage), the limit counter and its world position, the goal icons, the boss
    // node on boss stages.
    void InitIngameFront();
    // Opens the stage-start goal presentation (its end starts the game).
    void OpenStartMissionPopup();
    void ShowMissionIcon();
    void StartEnterAnimation();
    // Takes the tutorial's steps; false when this HUD has no tutorial display to run them.
    bool OpenTutorialPopup(const TutorialData* tutorial);

    // ---- Character ----
    void ShowBigCat(bool show);
    // Plays the emotion unless a tutorial runs, the stage is a boss stage or there is no
    // character.
    void BigCatState(CatNode::CatEmotionType emotion);
    void StartCatHappy(bool isFinishStage);
    // True once the character's intro has finished; true without a character.
    bool IsCatIntroFinished() const;
    void StartCatIntro();

    // ---- Results ----
    // Success: hides an open option popup, opens the clear banner and dims the board. Failure:
    // a champions-league stage out of time finishes at once; otherwise, when the current phase
    // has a definition, the continue offer opens after kContinueOfferDelay and the character
    // shows its disappointment.
    void OpenPopupReservedFinish(ReservedFinishType type);
    // Starts the fail acting of the result kind (see the .cpp for each kind).
    void OpenMissionFailActing(ReservedFinishType type);

    // ---- Pause ----
    // The pause button: only in Started and with no tutorial pending it opens the option popup.
    void OnClickStop();

    // ---- Goals, boss and moves ----
    // The goal display asks for its counts to be redrawn (once, on the next frame).
    void RefreshMission();
    // The goal display of the stage's goal kind; null for none.
    MissionNode* currMissionNode() const;
    MissionPanelNode* missionPanel() const { return _missionPanel.get(); }
    IngameStageItemNode* stageItemNode() const { return _stageItemNode.get(); }
    void RefreshGameModeInfo();
    void ResumeCompnents();
    BossMissionNode* GetBossMissionNode() const { return _bossMissionNode.get(); }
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
    // The booster bar comes back.
    void FinishStageItemPopup() { _isShowStageItemBar = true; }

    // ---- Start items ----
    // Picks at random a plain piece of the window (not locked, not animating, not chosen
    // before) and turns it into the kind after index × 0.1 s; false when none qualifies.
    bool StartItem(int index, StartItemType item, CandyType candyType);

    IngameFrontLimitNode* limitNode() const { return _limitNode.get(); }
    CatNode* catNode() const { return _catNode.get(); }
    MissionNoticePopup* missionNotice() const { return _missionNotice.get(); }
    // The grade scores shown on the score bar, highest first.
    const std::array<int, 3>& gradeScores() const { return _gradeScores; }
    float boardDimAlpha() const { return _boardDimAlpha; }

    engine::Ref<IngameFrontLimitNode> _limitNode;
    engine::Ref<CatNode> _catNode;

private:
    void OpenContinueOffer();
    bool IsBossStage() const;

    engine::Ref<MissionNoticePopup> _missionNotice;
    engine::Ref<BossMissionNode> _bossMissionNode;
    engine::Ref<MissionPanelNode> _missionPanel;
    engine::Ref<IngameStageItemNode> _stageItemNode;
    engine::Ref<engine::GameObject> _failActionNode;
    engine::Ref<engine::GameObject> _sideTooltip;
    engine::Ref<engine::GameObject> _warning;
    engine::Ref<engine::ui::Button> _btnPause;
    engine::Ref<engine::GameObject> _jackActing;
    engine::Vector3 _limitNodeWorldPos;
    std::array<int, 3> _gradeScores{};
    float _boardDimAlpha = 0.0f;
    bool _isShowStageItemBar = true;
    std::vector<int> _startItemChosen;
};
