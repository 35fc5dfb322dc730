#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "missions/FinishInfo.h"
#include "missions/MissionNode.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
}
}  // namespace engine

// The goal display of the goal kinds that count a value rather than pieces: the share of the
// board to clear (kind 0), the dice to turn (kind 2) and the score to reach (kind 4). It shows the
// goal's text ("Clear 50% of the board") and how far the stage is ("12%", "3 left",
// "1,200 / 5,000"), redrawn when the value changes.
class GoalValueMissionNode : public MissionNode {
public:
    // The node's tree under object ("Goal/lblGoal", "Goal/lblValue") for the kind, bound.
    static GoalValueMissionNode* Build(engine::GameObject* object, Clear1Tag kind);

    void Init() override;
    void SetMissionPopup() override;
    void RefreshMission() override;
    void AutoSetting() override;
    void HideUI() override;
    void ShowUI() override;
    void Update() override;

    // The goal's text and the value shown now (runner, tests).
    std::string goalText() const;
    std::string valueText() const;
    // The value text of the stage in play for the node's kind.
    std::string CurrentValueText() const;

private:
    Clear1Tag _kind = Clear1Tag::COMPLETE1_NONE;
    engine::Ref<engine::GameObject> _goal;
    engine::Ref<engine::ui::Label> _lblGoal;
    engine::Ref<engine::ui::Label> _lblValue;
};
