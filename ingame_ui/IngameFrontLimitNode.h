#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

class EffectControl;
namespace engine::ui {
class Label;
class Panel;
class TweenScale;
}  // namespace engine::ui

// The HUD's move counter. On move-limited stages it shows the moves left (white; red and
// pulsing with the warning sound and an impatient character while 1 to 5 are left); a time
// limit or no limit shows the unlimited sign, whose effect replays every d seconds (d drawn once
// per stage in [5, 6]). It follows the turns by itself ("RefreshTurn" and the stage counters'
// extra-move observer) and brings a continue's extra moves in one every 0.4 s, then returns the
// stage to Started. The warning going on and off traces "hud.warning" {on, moves}.
//
// Children (BuildTemplate), under "Pos": "Turn/TurnNum" (panel, start pulse) with
// "lblTurnNum" and "lblTurnNumRed" (warning pulse), "UnLimit" (panel) with "Sprite", and
// "EffectPos".
class IngameFrontLimitNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "LimitNode";
    // Seconds between two extra moves coming in.
    static constexpr float kExtraMoveInterval = 0.4f;
    // The last extra move's effect goes this long after it.
    static constexpr float kFinishEffectDelay = 1.3f;
    // The warning holds while at most this many moves are left (and at least one).
    static constexpr int kWarningMoves = 5;
    static constexpr float kUnLimitMinTime = 5.0f;
    static constexpr float kUnLimitMaxTime = 6.0f;
    // Sorting order of the extra-move effects.
    static constexpr int kExtraEffectSortingOrder = 100;

    // Makes the node's tree under parent.
    static IngameFrontLimitNode* BuildTemplate(engine::GameObject* parent);

    void Awake() override { AutoSetting(); }
    void OnDisable() override;
    void OnDestroy() override;
    // Binds the children.
    void AutoSetting();

    // Per-stage set-up: bTrun true exactly on move-limited stages (the number), false for the
    // unlimited sign.
    void Init(bool bTrun);
    // Shows the current count and manages the warning (see the .cpp).
    void CheckTrun();
    // The world position of "Pos".
    engine::Vector3 GetWorldPos() const;
    // Replays the start pulse from its beginning.
    void StartDirection();
    // Grants extra moves, one at once and then one every kExtraMoveInterval; after the last the
    // stage is back in Started. Nothing on a stage without a limit.
    void AddExtraLimitInfo(int nValue);
    void AddExtraMoves(int count) { AddExtraLimitInfo(count); }
    // Removes the effect shown after a grant's last move.
    void OnFinishStartItem();
    // With false removes the looping count effect of the bonus scoring; true does nothing.
    void PlayEffectScoreCountLool(bool bPlay);
    void PlayUnLimitEffect();
    void StopUnLimitEffect();
    // The counter's number and unlimited panels take the own panel's sorting order + 2.
    void SetPanelSrotOrder();
    void AutoRotation() {}

    bool IsAddingMoves() const { return _extraAddLimitCount > 0 && _extraLimitCount < _extraAddLimitCount; }
    bool isWarningLimit() const { return _isWarningLimit; }
    // The red number shows (the warning, or a grant that goes on from one).
    bool IsRedShown() const;
    bool IsUnLimitShown() const;
    // The count last shown (-1 before the first).
    int shownRemain() const { return _backupTrun; }
    // The number's text as it shows ("" when the unlimited sign shows).
    std::string shownText() const;
    int directionCount() const { return _directionCount; }
    // The restart period of the unlimited effect (0 until drawn).
    float unLimitPeriod() const { return _unLimitPeriod; }
    int unLimitReplays() const { return _unLimitReplays; }

private:
    void OnTimerAddExtraLimitInfo();
    engine::Routine OnExtraMoves();
    engine::Routine OnUnLimiteEffect(float delayTime);
    void RemoveEffect(engine::Ref<EffectControl>& effect);
    void SetWarning(bool red);

    engine::Ref<engine::ui::Label> _lblLimitetrun;
    engine::Ref<engine::ui::Label> _lblLimitetrunRed;
    engine::Ref<engine::GameObject> _trmUnLimit;
    engine::Ref<engine::GameObject> _trmUnLimitEffectPos;
    engine::Ref<engine::GameObject> _trmLimit;
    engine::Ref<engine::GameObject> _trmEffectPos;
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::ui::Panel> _numPanel;
    engine::Ref<engine::ui::Panel> _rootPanel;
    engine::Ref<engine::ui::Panel> _unLimitPanel;
    engine::Ref<engine::ui::TweenScale> _tweenScaleWarning;
    engine::Ref<engine::ui::TweenScale> _tweenScaleStartDirection;
    engine::Ref<EffectControl> _effectScoreCountLoop;
    engine::Ref<EffectControl> _effectStartItemLoop;
    engine::Ref<EffectControl> _effectUnLimit;
    int _backupTrun = -1;
    bool _isWarningLimit = false;
    int _extraLimitCount = 0;
    int _extraAddLimitCount = 0;
    int _directionCount = 0;
    float _unLimitPeriod = 0.0f;
    int _unLimitReplays = 0;
    engine::RoutineHandle _unlimtEffectCheck;
    engine::RoutineHandle _extraMoves;
    uint64_t _finishEffectCall = 0;
    uint64_t _refreshTurnListener = 0;
};
