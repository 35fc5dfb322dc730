#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/TutorialData.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/ui/TweenAlpha.h"
#include "ui/UIPnlView.h"

class Candy;
class EffectControl;
namespace engine::anim {
class Renderer;
class SkeletonAnimation;
}  // namespace engine::anim
namespace engine::ui {
class BoxCollider;
class Button;
class Label;
class Panel;
}  // namespace engine::ui

// The tutorial player (view 35): plays a stage's tutorial, one step after another, over the live
// board. A step dims the screen (whole, or with one circular or rectangular hole), shows the
// character with a line of speech, lifts chosen pieces above the dimming, points a hand and an
// arrow, and lets only chosen pieces or a click area take taps. Each step ends its own way (a tap,
// a settle, a timer, the booster panel or the colour picker); after the last one the board goes
// back to normal play. The skip button (and the back key) end it from any step, except on the
// player's head stage outside the developer single-stage scene.
class IngameTutorialPopup : public UIPnlView {
public:
    static constexpr float cTutorialDelay = 1.0f;
    static constexpr float kOpenDelay = 0.3f;
    static constexpr float kSpeechFadeSeconds = 0.3f;  // the speech's fade-in
    static constexpr const char* kCharacter = "popup_sidetooltip";
    static constexpr const char* kArrow = "icon_arrow_green";
    static constexpr const char* kHand = "Icon_finger";

    // The character's animation of a mood ("idle_1" to "idle_3", "start" once); null for none.
    static const char* EmotionAnimation(TutoEmotion emotion);
    // The player while view 35 is shown; null otherwise.
    static IngameTutorialPopup* GetShowing();
    // A placeholder-drawn skeletal object under parent (a tile named after it), hidden.
    static engine::anim::SkeletonAnimation* LoadPlaceholderSpine(const char* asset,
                                                                 engine::GameObject* parent, int depth);

    void AutoSetting() override;
    bool CallAndoirdBackKey() override;
    void OnDisable() override;

    // Starts playing the tutorial (null does nothing): the first step shows 0.3 s later.
    void Open(const TutorialData* data);
    // Shows the next step (bNextIndex) or the current one again; past the last step, or with no
    // tutorial, the tutorial ends.
    void StartDisplay(bool bNextIndex = true);
    // Whether a tap on a tutorial-touch piece may end the step now (plays the click sound).
    bool IsTutorialClickActivate();
    // Puts the lifted pieces back under their parents, keeping their place.
    void TutorialHighlightCandyRemove();
    // Starts the pointing hand at a world position, with no delay.
    void EmphasisUseItem(engine::Vector3 worldPos);
    bool IsShowTextPopup() const;
    // Whether the skip button is shown.
    bool IsPossibilitySkip() const;
    void OnClickActivate();
    void OnClickSkip();

    int tutorialIndex() const { return _tutorialIndex; }
    bool canNextable() const { return _canNextable; }
    // The step now shown (null before the first and after the end).
    const TutoSequence* CurrentSequence() const;
    // Whether the step now shown ends only on a tap (of a piece it allows or of its click area).
    bool IsWaitingForTap() const;
    TutoMatrix activateMatrix() const { return _activateMatrix; }
    int highlightCount() const { return static_cast<int>(_lstHighlightCandy.size()); }
    // The covers' shader values ("_Fade", "_PosX", "_PosY"; "_Clip" as x, y, width, height).
    float CircleValue(const char* name) const;
    engine::Color ClipRect() const;
    bool IsCircleCoverShown() const;
    bool IsRectCoverShown() const;
    engine::GameObject* clickArea() const;
    engine::GameObject* hand() const { return _objHand.get(); }
    engine::GameObject* arrow() const { return _objArrow.get(); }
    engine::anim::SkeletonAnimation* arrowSpine() const;
    engine::anim::SkeletonAnimation* characterSpine() const;
    // Whether a step timer is pending.
    bool IsTimerPending() const { return _timerId != 0; }

private:
    void ClearDisplay();
    // The root panel takes the order (on the board's layer); the speech, hand and arrow above it.
    void SetTutorialOrder(int order);
    // The speech at the step's height, its band, character and skip button with it.
    void PlaceSpeech(const TutoSequence& step);
    // The lifted pieces back under their parents; toCells also puts them on their cells' places
    // and clears their tutorial-touch flag.
    void PutBackLiftedCandy(bool toCells);
    void ReturnCandy();
    void EndTutorial(const char* reason);
    void ShowStep(const TutoSequence& step);
    void ShowFullCover();
    void ShowClippingCover(const TutoSequence& step, const std::vector<engine::Vector2>& positions);
    void ShowSpeech(const TutoSequence& step, bool showAll);
    void PlayEmotion(TutoEmotion emotion);
    void ShowEmphasis(const TutoSequence& step);
    void ShowHighlightCandy(const TutoSequence& step);
    void ShowArrow(const TutoSequence& step);
    void ShowStageItemStep(const TutoSequence& step);
    void ShowPaintStep(const TutoSequence& step);
    void ShowCharacterStep(const TutoSequence& step);
    void SetClickArea(bool visible, engine::Vector3 worldPos, float width, float height);
    void ApplySkipRule();
    void StartTimer(float seconds);
    void OnTimerDelayAuto();
    void OnNotifyTutorial();
    // The UI camera's local-to-world point transform.
    engine::Vector3 UiToWorld(engine::Vector3 local) const;
    engine::Vector3 StageItemBasePosition(const TutoSequence& step) const;
    void ShowHandAt(engine::Vector3 worldPos, bool ring);
    engine::Routine PositionRoutine(engine::Vector3 worldPos, float delay);
    engine::Routine CellRoutine(int row, int column, float delay, bool ring);
    engine::Routine EndOfFrameRoutine(TutoSequence step);

    engine::Ref<engine::ui::Panel> _pnlTextPopup;
    engine::Ref<engine::ui::TweenAlpha> _tweenAlphaText;  // fades the speech in
    engine::Ref<engine::ui::Label> _lblText;
    engine::Ref<engine::GameObject> _spPopupBackground;
    engine::Ref<engine::GameObject> _posChar;
    engine::Ref<engine::anim::SkeletonAnimation> _spineCat;
    engine::Ref<engine::ui::Label> _lblSkip;
    engine::Ref<engine::ui::Button> _btnSkip;
    engine::Ref<engine::GameObject> _objArrow;
    engine::Ref<engine::anim::SkeletonAnimation> _spineArrow;
    engine::Ref<engine::ui::Button> _btnClick;
    engine::Ref<engine::ui::BoxCollider> _boxClick;
    engine::Ref<engine::GameObject> _objHand;
    engine::Ref<engine::anim::SkeletonAnimation> _spineHand;
    engine::Ref<EffectControl> _effectCirecle;
    engine::Ref<engine::GameObject> _txtClipCircles;
    engine::Ref<engine::GameObject> _txtClipRect;
    engine::Ref<engine::anim::Renderer> _rendererCircles;
    engine::Ref<engine::anim::Renderer> _rendererRect;

    TutoMatrix _activateMatrix;
    // A copy of the tutorial being played (its steps outlive any caller's table).
    std::optional<TutorialData> _pSavedTutorialData;
    int _tutorialIndex = -1;
    bool _canNextable = false;
    engine::Vector3 _clippingPos;
    std::vector<engine::Ref<Candy>> _lstHighlightCandy;
    std::vector<engine::Ref<engine::GameObject>> _lstHighlightCandyParent;
    TutoObject _backHighlightObjec = TutoObject::TutoObject_None;
    uint64_t _timerId = 0;
    uint64_t _openId = 0;
    bool _isEnding = false;
};
