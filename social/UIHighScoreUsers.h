#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/TweenPosition.h"

// The strip of friends' scores that slides in below the stage popup. This build has no friend
// rows yet: the strip slides in and out empty. Its tween "slide" runs from the hidden place (from)
// to the shown place (to); both are anchored to the screen's bottom the first time.
class UIHighScoreUsers : public engine::Component {
public:
    engine::Ref<engine::ui::TweenPosition> slide;
    int stageNum = 0;
    bool isEventStage = false;
    int mode = 0;

    void AutoSetting();
    // Anchors the strip and both ends of its slide to the bottom of the screen.
    void AnchorToBottom();
    // Slides in for a stage of the stage popup in a mode (StartPopup::SubType).
    void Show(int stage, bool isEvent, int popupMode);
    // Slides out.
    void Hide();
    float SlideDuration() const;
    bool shown() const { return _shown; }

private:
    bool _shown = false;
};
