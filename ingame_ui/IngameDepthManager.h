#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Panel.h"

// The in-game scene's fixed sorting orders: from back to front the HUD root 23 (its own),
// "MissionPanelNode" 24, "ScoreProgress" 25, "LimitNode" 26 (its number and unlimited panels
// 28), the star panel 27 (the score gauge's own), "FakeCandys" 50 with "FlyCandy" and
// "DestroyerCandy" 80, "GainScorePool" 110. The panels are found by name in the scene when the
// manager is made; an object found without a panel gets one. The HUD's panels and the ordered
// ones all draw on the UI layer, the board containers' layer, so that the orders stack them over
// the board.
class IngameDepthManager : public engine::Component {
public:
    static constexpr const char* kObjectName = "IngameDepthManager";
    static constexpr int kMissionPanelOrder = 24;
    static constexpr int kScoreProgressOrder = 25;
    static constexpr int kLimitNodeOrder = 26;
    static constexpr int kFakeCandyOrder = 50;
    static constexpr int kFlyCandyOrder = 80;
    static constexpr int kGainScorePoolOrder = 110;

    // The scene's depth manager (cached; searched in the scene on first use); null when none.
    static IngameDepthManager* GetInstance();
    // Makes the manager on a new object under parent; it orders the panels at once.
    static IngameDepthManager* Create(engine::GameObject* parent);

    void Awake() override { PanelSrotOrder(); }
    // Looks up the panels not yet found and sets their orders.
    void PanelSrotOrder();

    engine::ui::Panel* ingame() const { return _ingame.get(); }
    engine::ui::Panel* fakeCandy() const { return _fakeCandy.get(); }
    engine::ui::Panel* flyCandy() const { return _flyCandy.get(); }
    engine::ui::Panel* destroyerCandy() const { return _destroyerCandy.get(); }
    engine::ui::Panel* missionPanelNode() const { return _missionPanelNode.get(); }
    engine::ui::Panel* gainScorePool() const { return _gainScorePool.get(); }
    engine::ui::Panel* limitNode() const { return _limitNode.get(); }
    engine::ui::Panel* scoreProgress() const { return _scoreProgress.get(); }

private:
    static inline engine::Ref<IngameDepthManager> instance;

    engine::Ref<engine::ui::Panel> _ingame;
    engine::Ref<engine::ui::Panel> _fakeCandy;
    engine::Ref<engine::ui::Panel> _flyCandy;
    engine::Ref<engine::ui::Panel> _destroyerCandy;
    engine::Ref<engine::ui::Panel> _missionPanelNode;
    engine::Ref<engine::ui::Panel> _gainScorePool;
    engine::Ref<engine::ui::Panel> _limitNode;
    engine::Ref<engine::ui::Panel> _scoreProgress;
};
