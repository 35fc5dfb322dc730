#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "core/ItemTypes.h"
#include "core/StageProcess.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "missions/FinishInfo.h"
#include "ui/UIPnlView.h"

class EffectControl;
class StageData;
class StartPopupBgFrame;
class UIHighScoreUsers;

// The stage popup (view StartPopup): every way into a stage and back out of one passes through
// it. A caller prepares it with SetDatas (mode, stage number, league flag) and shows view 5.
//
// Start mode shows the stage, its best stars, the four start items and Play, which sends
// ToS_PLAY_GAME and on the reply hands the stage to the board engine and loads the InGame scene.
// Success mode stamps the earned stars and leads through the clear ad and the decoration-unlock
// popup to the lobby; fail mode shows the unmet goal and offers Retry, which reopens the popup in
// start mode while the player has a life. The single-stage test scene leaves through its own exit.
class StartPopup : public UIPnlView {
public:
    enum class SubType : int { Start = 0, Success = 1, Fail = 2, End = 3 };

    static constexpr const char* CHAMPION_MAP = "L";
    static constexpr const char* NORMAT_MAP = "N";
    static constexpr const char* EVENT_MAP = "E";
    // The play request's mode: "L" for a champions-league play, "E" for a stage of the event run
    // (above 99999), "N" for a stage of the map.
    static const char* PlayMode(int stageNum, bool league);
    static constexpr int MaxUIStartItem = 4;
    // Space between the word for stage and the stage number, in UI units.
    static constexpr float kStageLabelGap = 4.0f;
    // The slots' item codes in index order.
    static const std::array<const char*, MaxUIStartItem>& StartItemCodes();
    // The code of a slot index; the empty text for any other index.
    static std::string GetStartItemServerTag(int index);
    // The slot of a code; 0 for a code that is none of the four.
    static int GetStartItemIndexBySeverTag(const std::string& code);

    // ---- One start-item slot ("front/start/startItem/startItem_NN") ----
    struct StartItemSlot {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::anim::Animator> animator;
        engine::Ref<engine::GameObject> disable;
        engine::Ref<engine::GameObject> enable;
        engine::Ref<engine::ui::Toggle> toggle;
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::ui::Sprite> imgIcon;
        engine::Ref<engine::GameObject> effectPos;
        engine::Ref<engine::GameObject> imgCheck;
        engine::Ref<engine::GameObject> amount;
        engine::Ref<engine::ui::Label> lblAmount;
        engine::Ref<engine::GameObject> selectionEffect;
    };

    // ---- Parts ----
    engine::Ref<StartPopupBgFrame> bgFrame;
    engine::Ref<engine::ui::Panel> frontPanel;
    engine::Ref<engine::GameObject> stageInfo;
    engine::Ref<engine::ui::Label> lblStageText;
    engine::Ref<engine::ui::Label> lblStageNum;
    engine::Ref<engine::ui::Sprite> imgTrophy;
    engine::Ref<engine::GameObject> starInfo;
    engine::Ref<engine::anim::SkeletonAnimation> starSkeleton;
    std::vector<engine::Ref<engine::GameObject>> starPositions;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> startSection;
    std::array<StartItemSlot, MaxUIStartItem> slots;
    engine::Ref<engine::ui::Button> btnPlay;
    engine::Ref<engine::ui::Label> lblPlay;
    engine::Ref<engine::GameObject> ladybugPos;
    engine::Ref<engine::ui::Button> btnQuestion;
    engine::Ref<engine::ui::Label> lbQuestionText;
    engine::Ref<engine::GameObject> successSection;
    engine::Ref<engine::ui::Button> btnNext;
    engine::Ref<engine::ui::Label> lblNext;
    engine::Ref<engine::ui::Panel> scorePanel;
    engine::Ref<engine::ui::Label> lblScore;
    engine::Ref<engine::ui::Label> lblScoreDot;
    engine::Ref<engine::ui::Label> lblScoreDotOutLine;
    engine::Ref<engine::GameObject> charPos;
    engine::Ref<engine::GameObject> failSection;
    engine::Ref<engine::ui::Label> lblMissionFail;
    engine::Ref<engine::ui::Label> lblFailStageText;
    engine::Ref<engine::ui::Label> lblFailStageNum;
    engine::Ref<engine::ui::Sprite> imgFailTrophy;
    engine::Ref<engine::ui::Button> btnRetry;
    engine::Ref<engine::ui::Label> lblRetry;
    engine::Ref<engine::ui::Button> btnFailClose;
    engine::Ref<engine::ui::Label> lblFailClose;
    engine::Ref<engine::GameObject> posJuiceFail;
    engine::Ref<engine::GameObject> posBreak;
    // The goal panels of the fail section, indexed by Clear1Tag (none for 5 and 7).
    std::array<engine::Ref<engine::GameObject>, 8> missionPanels;
    engine::Ref<engine::ui::Grid> missionGrid;
    engine::Ref<UIHighScoreUsers> highScoreUsers;

    // ---- State ----
    SubType _subType = SubType::Start;
    const StageData* _stageData = nullptr;
    std::optional<StageProcess> _stageProcess;
    bool _isChampionsLeague = false;
    bool _readyPlay = false;
    bool isClickNext = false;
    bool isClickClose = false;
    std::vector<std::string> _startItem;
    bool _isLadyShow = false;
    bool _isLadyAnimPlay = false;
    bool _initedAnchored = false;
    float delayStarSound3 = 1.0f;
    float _timeDelayFail = 0.3f;
    float _timeShowDelayCloseButton = 1.4f;

    SubType subType() const { return _subType; }
    const std::vector<std::string>& startItems() const { return _startItem; }
    // The crown skeleton once placed (tests read its animations).
    engine::anim::SkeletonAnimation* crownSkeleton() const { return _ladyBug.get(); }
    bool adStarted() const { return _adStarted; }
    // Whether the friends' scores strip is still to come (its delayed show) or still settling.
    bool HighScoreSettling() const;

    // ---- Callers ----
    void SetDatas(SubType subType, int stageNum, bool isChampionsLeague);
    // Shows a finished game's result: success or fail mode for the stage, then, on a failure,
    // the unmet goal. The board engine's result step calls it.
    static void ShowStageResult(bool success, int stageNum, bool championsMode, Clear1Tag failedGoal);
    void OnReturnWorldMap();
    void HideHighScoreUsers();
    void SetIngameDepth() {}
    void SetFinishFailedPopup(Clear1Tag type);
    // The same for a goal's mission text (the stage's own, read by the form above).
    void SetFinishFailedPopup(Clear1Tag type, const std::string& mission);
    // The boss goal's damage as shown: the share of HP taken in percent, 1 while below one
    // whole percent, otherwise cut off ("1%" for 99.5 % left, "0%" for full HP).
    static std::string BossDamageText(float remainingShare);

    // ---- View steps ----
    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    engine::Routine ShowAnimation() override;
    void OnCompleteShowAction() override;
    void Hide() override;
    engine::Routine HideAnimation() override;
    void OnCompleteHideAction() override;
    bool CallAndoirdBackKey() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- Buttons ----
    void OnClickClose();
    void OnClickPlay();
    void OnClickNext();
    void OnClickRetry();
    void OnClickFailClose();
    void OnClickQuestion();
    void OnChangeStartItem(int slot);
    void OnClickStartItem(int slot);
    void CallbackSendBuyItem(const std::string& itemCode);

    // ---- Play ----
    void LoadInGame(const std::string& packetName, const std::string& result);

    // ---- Stars, crown and ads ----
    void SetStarCount(int stars, bool isClearEvent);
    void PlayLadyBugAnim();
    void PlayEffectLadybugFly();
    // The clear-ad check: true when it started an ad.
    bool ADCheck();
    void StartADEvent(bool ok);
    void EndADEvent(bool ok);

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void SetStartData();
    void SetStartItem();
    void SetSuccessData();
    void SetFailData();
    void StageLabelLayout(engine::ui::Label* number, engine::ui::Label* word);
    void ScoreLayout();
    void LoadHighScore();
    engine::Routine HighScoreDelay(float seconds);
    engine::Routine StarEffect(int stars);
    engine::Routine Shake(bool strong, float delay);
    engine::Routine FailActing();
    engine::Routine GoToLobbyScene();
    void SuccessOpenAnimation(int stars);
    void StampStar(int k, bool effects);
    void AfterClearExit();
    void ToLobby();
    void TestSceneExit();
    void StopStarAnim();
    bool InIngameScene() const;
    bool IsLeagueStage() const { return _isChampionsLeague; }
    int ResultStars() const;
    void ReturnCrownEffects(bool all);
    void SetSlotSelected(int slot, bool selected, int count);
    void EnsureSelectionEffect(int slot);

    engine::RoutineHandle _onStarAnim;
    engine::RoutineHandle _onShake;
    engine::RoutineHandle _highScoreRoutine;
    engine::Ref<engine::anim::SkeletonAnimation> _ladyBug;
    std::array<engine::Ref<EffectControl>, 4> _ladyBugEffects;  // flight 1, 2, 3, idle
    uint64_t _ladyFlyCall = 0;
    engine::Ref<EffectControl> _trophyEffect;
    engine::Ref<EffectControl> _shineEffect;
    engine::Ref<engine::GameObject> _paperEffect;
    engine::Ref<engine::GameObject> _successCharacter;
    engine::Ref<engine::GameObject> _failBreak;
    engine::Ref<engine::GameObject> _failJuice;
    engine::Ref<engine::GameObject> _failCharacter;
    std::vector<engine::Ref<engine::GameObject>> _starGlows;
    bool _adStarted = false;
    bool _updatingToggles = false;
    Messenger::ListenerId _buyListener = 0;
    Messenger::ListenerId _startAdListener = 0;
    Messenger::ListenerId _endAdListener = 0;
};
