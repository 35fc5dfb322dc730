#pragma once

#include <array>
#include <string>
#include <vector>

#include "missions/MissionNode.h"

class EffectControl;
namespace engine::ui {
class Sprite;
class Label;
class Grid;
class TweenScale;
}  // namespace engine::ui

// The goal display of a block-count goal: up to six goal icons ("Grid/Sprite1" to "Sprite6"),
// each with the number still to remove ("lblMissionCount") and a done mark ("spFinish"). The
// numbers follow the stage's panel counts, which rise as the goal pieces' flying copies land;
// several redraw requests in one frame give one redraw. A slot whose number drops pulses (at
// most every 0.05 s) and flashes the panel (at most every 0.9 s); a number reaching 0 empties
// the label, plays "sound_ui_block_gain_ok" and shows the check when the pulse ends.
class RemoveMissionNode : public MissionNode {
public:
    static constexpr int kSlotCount = 6;
    static constexpr float kWaitingTweenScaleTime = 0.05f;
    static constexpr float kDelayTimeBoardEffectMax = 0.9f;
    static constexpr float kManyTargetScale = 0.7f;
    static constexpr float kManyTargetLabelScale = 1.3f;
    static constexpr const char* kCheckEffect = "in_ui_check";

    // Makes the node's children under object (the slots hidden) and binds them.
    static RemoveMissionNode* Build(engine::GameObject* object);

    void Init() override { SetMissionPopup(); }
    void SetMissionPopup() override;
    engine::GameObject* GetMissionIconPosition(int index) const override;
    engine::GameObject* GetMissionIconPositionCandyType(int key) const override;
    void RefreshMission() override { _refreshMission = true; }
    void AutoSetting() override;
    std::vector<engine::GameObject*> GetNoticePopupActiveObjs() const override;
    void HideUI() override;
    void ShowUI() override;

    void Update() override;

    // The value target i shows now, from the stage's counters.
    int GetMissionValue(int index) const;
    int targetCount() const { return static_cast<int>(_lstSavedMissionTargetTypeNum.size()); }
    int missionKey(int index) const;
    // The number shown for target i (-1 outside the list).
    int shownValue(int index) const;
    // How many redraws ran and how many pulses started (for the runner and tests).
    int redrawCount() const { return _redrawCount; }
    bool IsRefreshPending() const { return _refreshMission; }
    // The text of target i's label and whether its done mark shows.
    std::string labelText(int index) const;
    bool IsDone(int index) const;
    int pulseCount() const { return _pulseCount; }

private:
    void UITableReposition();
    void UpdateCall(int index, int value);
    void ShowMissionEffect(int index);
    void PlayCheckEffect(int index);
    void ReleaseCheckEffect(int index);
    void Redraw();

    std::array<engine::Ref<engine::ui::Sprite>, kSlotCount> _arrSpriteCandy;
    std::array<engine::Ref<engine::ui::Label>, kSlotCount> _arrLblCount;
    std::array<engine::Ref<engine::GameObject>, kSlotCount> _arrFinishPos;
    std::array<engine::Ref<engine::ui::TweenScale>, kSlotCount> _arrTweenScale;
    std::array<engine::Ref<EffectControl>, kSlotCount> _arrSpriteFinish;
    engine::Ref<engine::ui::Grid> _table;
    std::vector<int> _lstSavedMissionTargetTypeNum;
    std::vector<int> _lstSavedMissionGoal;
    std::vector<int> _lstLastMissionValueVec;
    std::vector<float> _lstNextPlayTweenScaleTime;
    float _delayTimeBoardEffect = -1000.0f;
    bool _refreshMission = false;
    int _redrawCount = 0;
    int _pulseCount = 0;
};
