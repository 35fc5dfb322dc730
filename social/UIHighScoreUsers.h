#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenHandle.h"
#include "engine/ui/TweenPosition.h"
#include "social/StageScore.h"
#include "ui/ScrollLists.h"

class UIHighScoreUserItem;

// The strip of friends' best scores on a stage, below the stage popup: one request a stage
// (ToS_STAGE_SCORE, cached while the view lives), at most UiMaxList rows made 0.3 s apart in a
// horizontal wrapping list, the player's entry brought to the second slot, and after a won game
// the overtaken sequence: the old ranking around the player scrolls in, the overtaken animation
// ("Overtaken": triggers "One" to "Three") carries the player's picture into place while the
// leftmost friends follow it, then the full new ranking is restored and the player's row
// celebrates. The slide tween runs from the hidden place (from) to the shown place (to); both
// are anchored to the screen's bottom the first time.
class UIHighScoreUsers : public engine::Component {
public:
    static constexpr int UiMaxList = 15;
    static constexpr float kRowDelay = 0.3f;
    static constexpr int kRowWidth = 124;
    static constexpr const char* _animName_OverOne = "One";
    static constexpr const char* _animName_OverTwo = "Two";
    static constexpr const char* _animName_OverThree = "Three";

    // What the board engine kept of the last game: whether it was won, and the player's head
    // stage and best score on the stage before it. By default read from StageManager.
    struct LastGame {
        bool won = false;
        int backupHeadStage = 0;
        int backupScore = 0;
    };
    static std::function<LastGame()>& lastGameSource();
    static void ResetForTests();

    engine::Ref<engine::ui::TweenPosition> tweenPosition;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<UIWrapContentEx> wrapContent;
    engine::Ref<engine::GameObject> highScoreUserPrefab;
    engine::Ref<engine::ui::Sprite> imgWater;
    engine::Ref<engine::anim::Animator> _animOvertaken;
    engine::Ref<engine::GameObject> _mePos;
    std::array<engine::Ref<engine::GameObject>, 3> _aniFriendPos;

    bool isEventMode = false;

    void AutoSetting();
    // Anchors the strip and both ends of its slide to the bottom of the screen.
    void AnchorToBottom();
    // Shows the strip for a stage of the stage popup in a mode (StartPopup::SubType).
    void Show(int stageNum, bool isEvent, int subType);
    // Slides out; the strip stays active.
    void Hide();
    float SlideDuration() const;
    bool shown() const { return _shown; }
    // Whether the shown strip is still changing what it shows: building its rows, sliding in,
    // scrolling, or playing the overtaken sequence (up to the restored list).
    bool Settling() const;

    // After a Facebook login ("FacebookLoginSuccess") and a completed reconnect
    // ("ConnectComplete"), while the strip is shown: a stage beyond the player's head stage slides
    // the strip out (HideAction), any other asks for its scores again. After a reconnect the last
    // game's values are cleared first. A login into another account changes nothing here: the
    // view the login started from restarts the client with that account.
    void LoginSuccess(bool firstFAcebookAccount);
    void ConnectComplete();
    // Slides out, then deactivates the strip once the slide is over.
    void HideAction();

    // The reply of ToS_STAGE_SCORE, handled on the strip made last.
    static void StageScoreCallback(const std::string& packetName, const std::string& result);
    static UIHighScoreUsers* instance();

    // The overtaken check run on every reply (after the ranks are set).
    void CheckOvertaken();
    // Scroll positions: the player's entry to the second slot, an index to the first slot.
    void MoveMePicture(bool ani);
    void MoveIndexPicture(int moveIndex, bool ani, std::function<void()> onComplete = {});
    void MoveScrollView(float value);
    void OnInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex);

    // The overtaken animation's hooks: the trigger after the friends scrolled in, the link of the
    // leftmost rows while its linked state plays, and the restore when it leaves that state.
    void PlayOvertakenAnim();
    void LineObject();
    void NotLineObject();
    void LintObjectUpdate();
    static int SortFriendPosX(const engine::GameObject* a1, const engine::GameObject* a2);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // For views and tests.
    const std::vector<StageScore>& stageScoreList() const { return _stageScoreList; }
    const std::vector<StageScore>& turnOvertakenList() const { return _turnOvertakenListList; }
    bool hasMeData() const { return _hasMeData; }
    const StageScore& meData() const { return _meData; }
    bool isOvertaken() const { return _isOvertaken; }
    bool isLinkObject() const { return _isLinkObject; }
    int afterMyIndex() const { return _afterMyIndex; }
    int startIndex() const { return _startIndex; }
    int stageNum() const { return _stageNum; }
    int rowWidth() const;
    // The list's horizontal offset (0 with entry 0 in the first slot).
    float ScrollOffset() const;
    std::vector<UIHighScoreUserItem*> Rows() const;
    UIHighScoreUserItem* meRow() const;
    // The trigger PlayOvertakenAnim set last (empty before).
    const std::string& lastTrigger() const { return _lastTrigger; }

    // Fills the list as a reply would (ranks from the order, the copy, the overtaken check).
    void TakeScores(const std::vector<StageScore>& scores);

    // The strip's template under parent: background "imgWater", the scroll list, the row
    // template, the overtaken animation object; inactive.
    static engine::GameObject* Build(engine::GameObject* parent, engine::Vector3 from, engine::Vector3 to,
                                     float slideSeconds);

private:
    engine::Routine LoadListEnumerator();
    engine::Routine ShowOvertaken(float delayTime);
    engine::Routine OnRestore();
    engine::Routine OnHideAction();
    void Refresh();
    void ShowAnimation();
    void callOnFinished();
    void SendRequest();
    void UpdateAnchors();
    void DestroyRows();
    void MakeRows(int count);
    void PlaceList();
    void SetDraggable(bool draggable);
    void SetListVisible(bool visible);
    bool IsSuccessMode() const;
    void StartBuild();
    void DropMeRow();

    std::vector<StageScore> _stageScoreList;
    std::vector<StageScore> _turnOvertakenListList;
    std::vector<engine::Ref<engine::GameObject>> _uiHighScoreUserItemList;
    std::vector<engine::Ref<engine::GameObject>> _scrollItemFriendPos;
    StageScore _meData;
    bool _hasMeData = false;
    engine::Ref<UIHighScoreUserItem> _meUI;
    int _stageNum = -1;
    int _subType = 0;
    int _sortOrder = 0;
    bool _initedAnchor = false;
    bool _shown = false;
    bool _isOvertaken = false;
    bool _isLinkObject = false;
    int _startIndex = -1;
    int _afterMyIndex = -1;
    int _beforeMyIndex = -1;
    int _rowWidth = kRowWidth;
    float _listStartX = 0.0f;
    std::string _lastTrigger;
    engine::RoutineHandle _buildRoutine;
    engine::RoutineHandle _overtakenRoutine;
    engine::ui::TweenHandle _scrollTween;
    uint64_t _loginListener = 0;
    uint64_t _connectListener = 0;
};
