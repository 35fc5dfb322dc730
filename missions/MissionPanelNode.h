#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "missions/FinishInfo.h"

class MissionNode;
class BossMissionNode;
class MissionNoticePopup;

// The in-game display of the stage goal: one goal node per goal kind under "Pos" (the
// remove-pieces node "Pos/RemoveMissionNode", the boss node "Pos/BossMissionNode", the goal value
// nodes "Pos/MissionNode0", "2" and "4" of the percent, dice and score goals, a plain node that
// shows nothing for kinds 6 and 7) and the start-of-stage notice
// "Pos/MissionNoticePopup". The HUD builds it, sets it up with InitMissionList while the stage
// is built and forwards the board's requests to the node shown.
class MissionPanelNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "MissionPanelNode";
    static constexpr int kKindCount = 8;

    // Makes the panel's tree under parent, bound.
    static MissionPanelNode* Build(engine::GameObject* parent);
    // The panel in use: the one set up last, else the first in the loaded scenes.
    static MissionPanelNode* GetInstance();

    void AutoSetting();
    void OnDestroy() override;
    // Shows the node of the stage's goal kind (none for no goal) and hands the kind to the
    // notice.
    void InitMissionList();
    void OpenStartMissionPopup();
    void SetBossInfo(int num);
    void ShowMissionIcon();
    void StartEnterAnimation();
    void AutoRotation();
    void NextTurnInitData() {}
    void RemoveCandyGoingBoss(int /*row*/, int /*column*/) {}

    MissionNode* currMissionNode() const { return _currMissionNode.get(); }
    BossMissionNode* bossNode() const { return _bossNode.get(); }
    MissionNoticePopup* missionNoticePopup() const { return _missionNoticePopup.get(); }
    // The child path of each kind's node.
    static const char* NodePath(Clear1Tag kind);

private:
    engine::Ref<MissionNode> _currMissionNode;
    engine::Ref<BossMissionNode> _bossNode;
    std::array<engine::Ref<MissionNode>, kKindCount> _arrMissionNode;
    engine::Ref<MissionNoticePopup> _missionNoticePopup;
};
