#pragma once

#include <array>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

// The lady-bug crown's note (view 54, big frame): the crown level on a three-mark gauge (thumb
// under "Pos1".."Pos3", gauge 0.07 / 0.5 / 1.0, nothing at level 0), the level's item background
// and lady-bug ("NN_idle_popup" for the level's slot, "NN_stop" for the others, two glows behind
// it), and the time the event has left (the day count, then the clock, each second). Opened by
// the crown icon and by the popup queue ("LADY_BUG_CROWN"); OK and close both close it.
class LadyBugCrownPopup : public PopupView {
public:
    static constexpr const char* kTemplateName = "LadyBugCrownPopup";
    static constexpr const char* animName_idle_popup = "{0:D2}_idle_popup";
    static constexpr const char* animName_idle_stop = "{0:D2}_stop";

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblDescripton;
    engine::Ref<engine::ui::Label> lblTime;
    engine::Ref<engine::GameObject> timePos;
    engine::Ref<engine::ui::ProgressBar> slider;
    std::array<engine::Ref<engine::GameObject>, 3> pos;
    engine::Ref<engine::GameObject> thumb;
    engine::Ref<engine::ui::Label> lblOk;
    std::array<engine::Ref<engine::GameObject>, 3> itemBacks;
    std::array<engine::Ref<engine::GameObject>, 3> itemIcons;
    engine::Ref<engine::anim::SkeletonAnimation> timer;
    std::array<engine::Ref<engine::anim::SkeletonAnimation>, 3> ladyBugs;
    engine::Ref<engine::GameObject> glow;
    engine::Ref<engine::GameObject> glowBack;
    int dayOuntId = 2504;

    static engine::GameObject* Build(engine::GameObject* parent);
    // The gauge's value for a crown level (0 outside 1..3).
    static float GaugeValue(int level);
    // The animation of lady-bug slot 1..3 for a crown level.
    static std::string SlotAnimation(int slot, int level);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnClickClose();

private:
    engine::Routine TimeRoutine();
    engine::Routine ResourceRoutine();
    void DestroyGlows();
    int SortingOrder() const;

    engine::RoutineHandle _timeRoutine;
    engine::RoutineHandle _resourceRoutine;
};
