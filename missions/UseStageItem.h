#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/ItemTypes.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"
#include "pieces/ColorType.h"
#include "ui/UIPnlView.h"

class Candy;
class EffectControl;
class StageItemBase;
namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

// The booster use panel (view 28): the booster placed on a valid cell near the middle of the
// board, taps on the board move the aim, "btnActivate" asks the game server to spend one
// booster (ToS_USE_ITEM) and, once it accepts, plays the booster (the board objects
// "HammerStageItem" .. "ShuffleStageItem"), refreshes the booster bar and closes once the board
// is still. "btnCancel" and the back key close it. In a tutorial, and in the developer
// single-scene mode of a build that is not real, the use applies without a request.
class UseStageItem : public UIPnlView {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kUseReply = "ToC_USE_ITEM";

    void AutoSetting() override;
    // The common show; the shades above and below the board grow by half the screen's height
    // past the design's (1136) each, so they reach the screen's edges, and the buttons take
    // their texts.
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    // The shades' heights as set up (the design screen's).
    static constexpr int kShadeHeight = 200;
    bool CallAndoirdBackKey() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Opens the aim of the booster (the cell comes from the board); false without a phase.
    bool ShowBoosterUI(StageItemType type, int targetRow, int targetColumn, Callback callback,
                       ColorType color);
    bool SetTutorialItemType(StageItemType type, int row, int column, Callback callback, ColorType color);
    // A tap on a cell of the board (the touch catcher's click goes through here).
    void OnClickPos(int row, int column);
    void SelectCandy(int row, int column);
    void OnClickActivate();
    void OnClickCloseCandyRePosition();
    // The server's answer to the use (a parsed use_flag 1 goes on, anything else refuses).
    void ResultUseStageItem(const std::string& packetName, const std::string& result);
    void OnFaileUseItem(const std::string& result);
    void OnFinishStateItem();
    // Ends the panel: the booster bar comes back and the view hides.
    void Close();
    void OnExit();

    bool isStartAnimation = false;
    int savedRow() const { return _savedRow; }
    int savedColumn() const { return _savedColumn; }
    StageItemType savedItemType() const { return _savedItemType; }
    int tutorialTargetRow() const { return _tutorialTargetRow; }
    int tutorialTargetColumn() const { return _tutorialTargetColumn; }
    // The sorting order of the activate button's panel (the root panel's without one): the
    // tutorial draws its pointer above it.
    int GetButtonSortingOrder() const;
    // The tutorial finger over the target cell and the description hand (null until first shown).
    engine::anim::SkeletonAnimation* spineHand() const;
    engine::anim::SkeletonAnimation* spineDescHand() const;
    // The line aim effect of the line boosters and the board highlights now shown.
    EffectControl* lineAimEffect() const;
    int shineEffectCount() const { return static_cast<int>(_lstShineEffect.size()); }
    // The board object of a booster.
    StageItemBase* StageItem(StageItemType type) const;
    // What the last use came to: "", "applied", "refused" (for the runner).
    const std::string& lastOutcome() const { return _lastOutcome; }

private:
    engine::Ref<engine::ui::Sprite> _spBackGround1;
    engine::Ref<engine::ui::Sprite> _spBackGround2;
    int _nBG1Height = 0;
    int _nBG2Height = 0;
    void OnClickCandy();
    engine::Routine WaitStillThenClose();
    void ShowEffectAreaStageItem(int row, int column, StageItemType type);
    void ClearEffect();
    void SetButtons(bool enabled);
    // The root panel's sorting order (0 without one).
    int RootSortingOrder() const;
    // The tutorial finger, loaded under the view and hidden the first time.
    void LoadSpineHand();
    // The pointing hand beside the description: shown after startDelay, blinking every loopDelay.
    engine::Routine DescHandRoutine(float startDelay, float loopDelay);
    // "use_item_button_03" on the activate button, once.
    void PlayActivateTutorialEffect();
    void SetActivateTint(float shade);
    void ReturnLineAimEffect();
    void PlaceLineAimEffect();
    EffectControl* PlayShine(const std::string& name, Candy* candy, int order, bool autoDelete);
    // A highlight under parent at a world position, cleared with the others.
    EffectControl* PlayShineAt(const std::string& name, engine::GameObject* parent, engine::Vector3 worldPos,
                               int order, bool autoDelete = false);

    std::array<engine::Ref<StageItemBase>, 6> _stageItem;
    engine::Ref<StageItemBase> _currStageItem;
    engine::Ref<engine::ui::Button> _btnActivate;
    engine::Ref<engine::ui::Button> _btnCancel;
    engine::Ref<engine::ui::Button> _btnTouch;
    engine::Ref<engine::ui::Label> _tweLblDescription;
    StageItemType _savedItemType = StageItemType::StageItemType_None;
    int _savedRow = -1;
    int _savedColumn = -1;
    ColorType _printType = ColorType::ColorType_None;
    int _tutorialTargetRow = -1;
    int _tutorialTargetColumn = -1;
    bool _isTutorialTarget = false;
    Callback _ccTutorialFinish;
    Callback _callFuncItemCountUpdate;
    std::string _lastOutcome;
    float _posBtnActivate = 0.0f;
    engine::Ref<engine::anim::SkeletonAnimation> _spineHand;
    engine::Ref<engine::anim::SkeletonAnimation> _spineDescHand;
    engine::RoutineHandle _descHandRoutine;
    engine::Ref<EffectControl> _effectLineDestroyWidth;
    engine::Ref<EffectControl> _effectActivate1;
    engine::Ref<EffectControl> _effectActivateTutorial;
    std::vector<engine::Ref<EffectControl>> _lstShineEffect;
};
