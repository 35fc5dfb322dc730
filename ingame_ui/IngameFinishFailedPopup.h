#pragma once

#include <array>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "missions/FinishInfo.h"
#include "ui/UIPnlView.h"

// The compact fail popup (view 32), opened by id and filled with OpenFinishFailedPopup for the
// stage's goal kind: the share reached beside the share required, the goal pieces removed of
// their targets (up to six), the dice of a face, the boss's health left, or the score reached
// beside the score required; retry (the stage popup in start mode) and exit.
class IngameFinishFailedPopup : public UIPnlView {
public:
    static constexpr int kGoalSlots = 6;
    // The group of each goal kind, by Clear1Tag; kinds 5 and 7 have none.
    static constexpr std::array<const char*, 8> _arrFinishObjName = {
        "objBlockPercent", "objBlockCount", "objDice", "objKillGuardian", "objScore", "", "objMonster", ""};

    void AutoSetting() override;

    // Fills the popup for the goal kind from the stage's goal text and live state.
    void OpenFinishFailedPopup(Clear1Tag type);
    // The same for a goal text given by the caller. A kind outside 0..7 shows no group; of a
    // goal of more than six pieces the first six show.
    void OpenFinishFailedPopup(Clear1Tag type, const std::string& mission);
    void OnClickRetry();
    void OnClickExit();

    // The boss's health left as shown: "1%" for a share between 0 and 1 %, else the whole
    // percent, cut.
    static std::string BossHpText(float share);

private:
    void HideGroups();

    std::array<engine::Ref<engine::GameObject>, 8> _arrFinishObj;
    std::array<engine::Ref<engine::ui::Label>, 2> _arrLblPercent;
    engine::Ref<engine::GameObject> _tabBlock;
    std::array<engine::Ref<engine::ui::Sprite>, kGoalSlots> _arrSpBlock;
    std::array<engine::Ref<engine::ui::Label>, kGoalSlots> _arrLblBlockCount;
    engine::Ref<engine::ui::Sprite> _spDice;
    engine::Ref<engine::ui::Label> _lblDiceCount;
    engine::Ref<engine::ui::Label> _lblBossHP;
    std::array<engine::Ref<engine::ui::Label>, 2> _lblScore;
    engine::Ref<engine::ui::Label> _lblMonsterCount;
};
