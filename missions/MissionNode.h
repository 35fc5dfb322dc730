#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Panel;
}

// The base of the goal displays of the mission panel. Every operation does nothing here and
// those that answer something answer null; the goal kinds without a display of their own (6 and
// 7, which no stage record makes) get this plain node, which shows nothing.
class MissionNode : public engine::Component {
public:
    // Notes the panel of the node's grandparent.
    virtual void Init();
    // Fills the node from the stage goal.
    virtual void SetMissionPopup() {}
    // The icon of the goal slot; null when there is none.
    virtual engine::GameObject* GetMissionIconPosition(int /*index*/) const { return nullptr; }
    // The icon of the first target with the mission key; null when none.
    virtual engine::GameObject* GetMissionIconPositionCandyType(int /*key*/) const { return nullptr; }
    // Asks for the counts to be redrawn (served once on the next frame).
    virtual void RefreshMission() {}
    virtual void AutoSetting() {}
    virtual std::vector<engine::GameObject*> GetNoticePopupActiveObjs() const { return {}; }
    virtual void AutoRotation() {}
    virtual void HideUI() {}
    virtual void ShowUI() {}
    virtual void StartEnterAnimation() {}

protected:
    engine::Ref<engine::ui::Panel> _panel;
};
