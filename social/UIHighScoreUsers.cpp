/*
 * Requests one stage's scores, builds a scrolling strip of ranked rows from the reply and slides
 * it in. Show sends a request or reuses the cached entries; a reply goes through TakeScores and
 * CheckOvertaken, then a coroutine makes the rows and starts the slide. When the last game moved
 * the player past friends, the rows first show the old ranking without the player, an animation is
 * triggered with the player's separate row, and NotLineObject brings back the full ranking.
 * _stageScoreList is what the rows are filled from, while _turnOvertakenListList keeps the whole
 * reply for that restore.
 */
#include "social/UIHighScoreUsers.h"

#include <algorithm>
#include <cmath>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Tweens.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/StartPopup.h"
#include "social/FacebookManager.h"
#include "social/OvertakenBehaviour.h"
#include "social/OvertakenMotion.h"
#include "social/UIHighScoreUserItem.h"
#include "ui/LanguageManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// Awake sets this reference and OnDestroy clears it. The static reply callback finds the strip
// through it, so it can be empty when a reply arrives.
engine::Ref<UIHighScoreUsers>& Instance() {
    static engine::Ref<UIHighScoreUsers> instance;
    return instance;
}

UIHighScoreUsers::LastGame StageManagerLastGame() {
    UIHighScoreUsers::LastGame last;
    if (const StageManager* manager = StageManager::PeekInstance()) {
        last.won = manager->savedSuccessGame();
        last.backupHeadStage = manager->savedBackupHeadStage();
        last.backupScore = manager->savedBackupScore();
    }
    return last;
}

const std::string& PlayerId() {
    static const std::string none;
    return LocalData::playerData ? LocalData::playerData->userId() : none;
}

bool IsPlayer(const StageScore& entry) {
    // The check for an empty id matters before the player data is loaded: without it an entry with
    // an empty id would count as the player.
    const std::string& me = PlayerId();
    return !me.empty() && entry.friend_id == me;
}

// Maps the player's place in the shortened list to the animation trigger: 0, 1 and 2 have one
// each. Any other index, including the -1 of a player who was not found, gives an empty string,
// which PlayOvertakenAnim takes as nothing to play.
const char* TriggerOf(int index) {
    switch (index) {
        case 0:
            return UIHighScoreUsers::_animName_OverOne;
        case 1:
            return UIHighScoreUsers::_animName_OverTwo;
        case 2:
            return UIHighScoreUsers::_animName_OverThree;
        default:
            return "";
    }
}

nlohmann::json EntriesJson(const std::vector<StageScore>& list) {
    nlohmann::json rows = nlohmann::json::array();
    for (const StageScore& entry : list)
        rows.push_back({{"id", entry.friend_id}, {"rank", entry.rank}, {"score", entry.score}});
    return rows;
}

}  // namespace

// The result of the last game is read through this replaceable function, so CheckOvertaken can run
// with given values instead of those of StageManager. ResetForTests puts the normal source back.
std::function<UIHighScoreUsers::LastGame()>& UIHighScoreUsers::lastGameSource() {
    static std::function<LastGame()> source = StageManagerLastGame;
    return source;
}

void UIHighScoreUsers::ResetForTests() {
    lastGameSource() = StageManagerLastGame;
}

UIHighScoreUsers* UIHighScoreUsers::instance() {
    return Instance().get();
}

// ---- Life cycle ----

void UIHighScoreUsers::Awake() {
    Instance() = engine::Ref<UIHighScoreUsers>(this);
}

void UIHighScoreUsers::OnDestroy() {
    // Compared first, because a newer strip may already have registered itself in Awake, and
    // destroying the old one must not clear that entry.
    if (Instance().get() == this) Instance() = {};
}

void UIHighScoreUsers::OnEnable() {
    // Enabling starts without a pending overtaken run; the next reply's CheckOvertaken decides
    // anew.
    _isOvertaken = false;
    const engine::Ref<UIHighScoreUsers> self(this);
    _loginListener = Messenger::AddListener<bool>(MessengerEvent::FacebookLoginSuccess, [self](bool first) {
        if (UIHighScoreUsers* strip = self.get()) strip->LoginSuccess(first);
    });
    _connectListener = Messenger::AddListener(MessengerEvent::ConnectComplete, [self] {
        if (UIHighScoreUsers* strip = self.get()) strip->ConnectComplete();
    });
}

void UIHighScoreUsers::OnDisable() {
    Messenger::RemoveListener(MessengerEvent::FacebookLoginSuccess, _loginListener);
    Messenger::RemoveListener(MessengerEvent::ConnectComplete, _connectListener);
    // The ids are zeroed together with the removal, so no stale id is kept until OnEnable
    // registers again.
    _loginListener = _connectListener = 0;
    // Everything that could still act on the rows ends here: the build, the overtaken run and the
    // scroll tween. The handles are emptied too, since Settling reads them to tell whether work is
    // under way.
    StopAllCoroutines();
    _buildRoutine = {};
    _overtakenRoutine = {};
    _scrollTween.Kill();
    DropMeRow();
    _scrollItemFriendPos.clear();
    _isLinkObject = false;
}

void UIHighScoreUsers::Update() {
    // The anchors are set up on the first update instead of in Awake. LoadListEnumerator waits for
    // the same flag before it makes rows.
    if (!_initedAnchor) UpdateAnchors();
    LintObjectUpdate();
}

void UIHighScoreUsers::AutoSetting() {
    engine::GameObject* strip = gameObject();
    const auto child = [strip](const char* path) {
        return engine::Ref<engine::GameObject>(strip->Find(path));
    };
    tweenPosition = engine::Ref<eui::TweenPosition>(GetComponent<eui::TweenPosition>());
    engine::GameObject* scroll = strip->Find("scrollView");
    scrollView = engine::Ref<eui::ScrollView>(scroll ? scroll->GetComponent<eui::ScrollView>() : nullptr);
    engine::GameObject* wrap = strip->Find("scrollView/wrapContent");
    wrapContent = engine::Ref<UIWrapContentEx>(wrap ? wrap->GetComponent<UIWrapContentEx>() : nullptr);
    engine::GameObject* water = strip->Find("imgWater");
    imgWater = engine::Ref<eui::Sprite>(water ? water->GetComponent<eui::Sprite>() : nullptr);
    highScoreUserPrefab = child("highScoreUserPrefab");
    engine::GameObject* overtaken = strip->Find("Overtaken");
    _animOvertaken = engine::Ref<engine::anim::Animator>(
        overtaken ? overtaken->GetComponent<engine::anim::Animator>() : nullptr);
    _mePos = child("Overtaken/MyObj");
    // The order counts: LintObjectUpdate pairs place i with the i-th row from the left.
    _aniFriendPos = {child("Overtaken/child1"), child("Overtaken/child2"), child("Overtaken/child3")};
    if (UIWrapContentEx* list = wrapContent.get()) {
        _rowWidth = list->itemSize;
        _listStartX = list->gameObject()->localPosition().x;
    }
    if (engine::GameObject* prefab = highScoreUserPrefab.get()) prefab->SetActive(false);
}

void UIHighScoreUsers::AnchorToBottom() {
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    views->UpdateAnchorPosition(eui::Anchor::Side::Bottom, gameObject());
    if (eui::TweenPosition* tween = tweenPosition.get()) {
        // Both ends of the slide are converted along with the strip itself, because Show puts the
        // strip at from and the tween then drives it to to. Left unconverted, they would pull it
        // off the bottom anchor.
        tween->from = views->ConvertAnchorUIPos(eui::Anchor::Side::Bottom, tween->from);
        tween->to = views->ConvertAnchorUIPos(eui::Anchor::Side::Bottom, tween->to);
    }
}

void UIHighScoreUsers::UpdateAnchors() {
    // Set before the early returns, so the setup is tried once whatever the scene. The values
    // below are multiplied in place, and a second pass would scale them twice.
    _initedAnchor = true;
    const SceneManager* scenes = SceneManager::PeekInstance();
    const auto scene = scenes ? scenes->currentScene() : SceneManager::SceneName::Connect;
    if (scene != SceneManager::SceneName::Lobby && scene != SceneManager::SceneName::InGame) return;
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    const float s = static_cast<float>(views->GetFullWidth()) / 640.0f;
    UIWrapContentEx* list = wrapContent.get();
    if (list) {
        // Rounded to whole units: with a full width of 720 the factor is 1.125, and an item size
        // of 100 becomes 113 (112.5 rounded). _rowWidth must follow itemSize, since row positions
        // and scroll targets are multiples of it.
        list->itemSize = static_cast<int>(std::lround(s * static_cast<float>(list->itemSize)));
        _rowWidth = list->itemSize;
        engine::Vector3 at = list->gameObject()->localPosition();
        at.x *= s;
        list->gameObject()->SetLocalPosition(at);
        _listStartX = at.x;
    }
    if (eui::ScrollView* scroll = scrollView.get())
        if (eui::Panel* panel = scroll->panel()) panel->clipSize.x *= s;
    if (eui::Sprite* water = imgWater.get()) {
        engine::Vector3 at = water->gameObject()->localPosition();
        at.x *= s;
        water->gameObject()->SetLocalPosition(at);
    }
}

// ---- Show and hide ----

void UIHighScoreUsers::Show(int stageNum, bool isEvent, int subType) {
    isEventMode = isEvent;
    _subType = subType;
    _shown = true;
    gameObject()->SetActive(true);
    if (eui::TweenPosition* tween = tweenPosition.get()) {
        // The strip waits at the start of its slide with the tween off. ShowAnimation starts the
        // tween once the rows are built, so the strip does not come in half filled.
        gameObject()->SetLocalPosition(tween->from);
        tween->SetEnabled(false);
    }
    // Dragging stays off until the slide has ended, or until OnRestore has finished rebuilding
    // when there is an overtaken run.
    SetDraggable(false);
    if (eui::ScrollView* scroll = scrollView.get())
        if (const eui::Panel* panel = scroll->panel()) _sortOrder = panel->sortingOrder;
    if (DebugManager::IsOnlyOneSceneIngame()) return;
    // Entries already held for this stage are reused without a request; an empty list or another
    // stage number asks again.
    const bool ask = _stageScoreList.empty() || stageNum != _stageNum;
    engine::Trace::Event("highscore.show", {{"stage", stageNum}, {"mode", subType}, {"request", ask}});
    if (ask) {
        _stageNum = stageNum;
        // The rows of the stage shown before are hidden while the reply is awaited.
        SetListVisible(false);
        SendRequest();
        return;
    }
    StartBuild();
}

void UIHighScoreUsers::SendRequest() {
    // A new request empties the cache: a reply that never comes must not leave the entries of the
    // stage shown before under this stage's number.
    _stageScoreList.clear();
    NetworkConnector* network = NetworkConnector::GetInstance();
    // Without a game-server login there is no one to ask (a stage played on its own): the strip
    // stays out of sight, as when a reply never comes.
    if (network->sessionToken().empty()) return;
    // The callback is a static function that looks the strip up when the reply arrives, so the
    // request holds no pointer to a strip that may be gone by then.
    network->SendStageScore(isEventMode ? "E" : "N", _stageNum, &StageScoreCallback);
}

void UIHighScoreUsers::Hide() {
    _shown = false;
    if (!gameObject()->activeInHierarchy()) return;
    if (eui::TweenPosition* tween = tweenPosition.get()) {
        tween->SetEnabled(true);
        // The tween runs backwards from its end, so the factor is set to 1 first. The finish
        // callback is cleared because callOnFinished belongs to the slide in: it would scroll to
        // the player and switch dragging on for a strip that is leaving.
        tween->SetTweenFactor(1.0f);
        tween->ClearOnFinished();
        tween->Play(false);
    }
}

void UIHighScoreUsers::HideAction() {
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(OnHideAction());
}

engine::Routine UIHighScoreUsers::OnHideAction() {
    Hide();
    // The wait matches the slide's length, so the strip is out of view before it is switched off.
    // Deactivating has to be the last step, since OnDisable stops every coroutine of the strip,
    // this one included.
    co_await engine::WaitSeconds(SlideDuration());
    gameObject()->SetActive(false);
}

// ---- Refresh after a login or a reconnect ----

void UIHighScoreUsers::LoginSuccess(bool /*firstFAcebookAccount*/) {
    if (!gameObject()->activeInHierarchy() || !isActiveAndEnabled()) return;
    // Another account: the view the login started from asks to restart with it, and a second
    // login from here would race that restart.
    const FacebookManager* facebook = FacebookManager::PeekInstance();
    if (!facebook || PlayerId() != facebook->player().id) return;
    Refresh();
}

void UIHighScoreUsers::ConnectComplete() {
    if (!gameObject()->activeInHierarchy() || !isActiveAndEnabled()) return;
    LocalData::ClearPlayData();
    Refresh();
}

void UIHighScoreUsers::Refresh() {
    // After a login or reconnect the player's progress may be lower than the stage on show: with
    // stage 25 shown and a head stage of 20 the strip hides instead of asking. Missing player data
    // counts as head stage 0.
    const int headStage = LocalData::playerData ? LocalData::playerData->headStage() : 0;
    engine::Trace::Event("highscore.refresh", {{"stage", _stageNum}, {"hide", headStage < _stageNum}});
    if (headStage < _stageNum) {
        HideAction();
        return;
    }
    SendRequest();
}

bool UIHighScoreUsers::Settling() const {
    // A strip that is hidden or was never shown counts as settled. Otherwise a build, an overtaken
    // run, a scroll tween or the slide itself keeps it unsettled.
    if (!_shown || !gameObject()->activeInHierarchy()) return false;
    if (_buildRoutine || _overtakenRoutine || _isOvertaken || _scrollTween.IsActive()) return true;
    // A Once tween plays while it is enabled.
    const eui::TweenPosition* slide = tweenPosition.get();
    return slide && slide->enabled();
}

float UIHighScoreUsers::SlideDuration() const {
    const eui::TweenPosition* tween = tweenPosition.get();
    return tween ? tween->duration : 0.0f;
}

void UIHighScoreUsers::ShowAnimation() {
    if (eui::TweenPosition* tween = tweenPosition.get()) {
        // Order matters: the tween is enabled and rewound to from, and the finish callback is in
        // place before Play starts it.
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->SetOnFinished([self = engine::Ref<UIHighScoreUsers>(this)] {
            if (UIHighScoreUsers* strip = self.get()) strip->callOnFinished();
        });
        tween->Play(true);
    }
    // The overtaken run starts together with the slide and is given the slide's length as its
    // delay, so its first visible step comes when the strip has arrived.
    if (_isOvertaken && _hasMeData) {
        if (_overtakenRoutine) StopCoroutine(_overtakenRoutine);
        _overtakenRoutine = StartCoroutine(ShowOvertaken(SlideDuration()));
    }
    engine::Trace::Event("highscore.slide",
                         {{"stage", _stageNum}, {"rows", static_cast<int>(_uiHighScoreUserItemList.size())}});
}

void UIHighScoreUsers::callOnFinished() {
    // Only the success view scrolls to the player after the slide; in other modes
    // LoadListEnumerator has already jumped there. During an overtaken run the player's entry is
    // out of the list, so MoveMePicture finds nothing and leaves the scroll to ShowOvertaken.
    if (IsSuccessMode()) MoveMePicture(true);
    if (!_isOvertaken) SetDraggable(true);
}

bool UIHighScoreUsers::IsSuccessMode() const {
    return _subType == static_cast<int>(StartPopup::SubType::Success);
}

// ---- Reply ----

void UIHighScoreUsers::StageScoreCallback(const std::string& packetName, const std::string& result) {
    // The strip may have been destroyed since the request was sent, so it is looked up and checked
    // before the reply is parsed.
    UIHighScoreUsers* strip = instance();
    if (!strip || packetName != ToC_STAGE_SCORE::kName) return;
    ToC_STAGE_SCORE reply;
    if (!ParseReply(result, reply)) {
        engine::Log::Warning(
            "friends' scores: the stage score reply does not parse; the strip keeps what it had");
        return;
    }
    std::vector<StageScore> scores;
    scores.reserve(reply.score_list.size());
    for (const P_StageScore& row : reply.score_list) {
        StageScore entry;
        entry.score = row.score;
        entry.friend_id = row.friend_id;
        scores.push_back(std::move(entry));
    }
    strip->TakeScores(scores);
    engine::Trace::Event("highscore.entries",
                         {{"stage", reply.stage_num}, {"entries", EntriesJson(strip->_stageScoreList)}});
    // The entries are stored even when the strip is inactive, but rows are built only on an active
    // one, because the build runs as a coroutine.
    if (strip->gameObject()->activeInHierarchy() && strip->isActiveAndEnabled()) strip->StartBuild();
}

void UIHighScoreUsers::TakeScores(const std::vector<StageScore>& scores) {
    _stageScoreList = scores;
    for (size_t i = 0; i < _stageScoreList.size(); ++i) {
        // The rank is simply the place in the reply, so the order of the entries is what defines
        // the ranking: the first gets 1, the fifth gets 5.
        _stageScoreList[i].rank = static_cast<int32_t>(i + 1);
        _stageScoreList[i]._newRank = false;
    }
    // The full copy must be taken before CheckOvertaken, which may drop entries, remove the player
    // and lower ranks in _stageScoreList. In the copy the player's entry is marked as new, since
    // it is shown only after an overtaken run.
    _turnOvertakenListList = _stageScoreList;
    for (StageScore& entry : _turnOvertakenListList)
        entry._newRank = IsPlayer(entry);
    CheckOvertaken();
}

// ---- Overtaken check ----

void UIHighScoreUsers::CheckOvertaken() {
    // All results of the previous check are cleared first, so every early return below leaves a
    // consistent "no overtaking" state.
    _isLinkObject = false;
    _isOvertaken = false;
    _hasMeData = false;
    _afterMyIndex = -1;
    _beforeMyIndex = -1;
    const LastGame last = lastGameSource() ? lastGameSource()() : LastGame{};
    if (!last.won) return;
    // The player's separate row is raised one above the top panel depth, so that it passes in
    // front of the friends' rows.
    if (engine::GameObject* me = _mePos.get())
        if (auto* panel = me->GetComponent<eui::Panel>()) {
            if (const UIManager* views = UIManager::PeekInstance()) panel->depth = views->topPanelDepth + 1;
            panel->sortingOrder = _sortOrder;
        }
    std::vector<StageScore>& list = _stageScoreList;
    const int n = static_cast<int>(list.size());
    // When the saved head stage is this stage and the player stands last, no friend was passed.
    // The entry only gets the new-rank marker; n > 0 protects the call to back().
    if (last.backupHeadStage == _stageNum && n > 0 && IsPlayer(list.back())) {
        list.back()._newRank = true;
        return;
    }
    _beforeMyIndex = n - 1;
    const int old = last.backupScore;
    int newScore = -1;
    for (int i = 0; i < n; ++i)
        if (IsPlayer(list[static_cast<size_t>(i)])) {
            _afterMyIndex = i;
            // The entry above the player in the full list, kept for OnRestore: a player at index 4
            // gives 3, which puts that player in the second slot. At index 0 it stays 0.
            _startIndex = std::max(0, i - 1);
            newScore = list[static_cast<size_t>(i)].score;
            break;
        }
    // Finds where the old score would stand: the first entry below it. With scores 900, 800
    // (player), 700, 600, 500 and an old score of 550 that is index 4, while the player is now at
    // index 1. If the first lower entry directly follows the player, the player's own index is
    // taken, which means nobody was passed.
    for (int j = 0; j < n; ++j)
        if (list[static_cast<size_t>(j)].score < old) {
            _beforeMyIndex = j > 0 && IsPlayer(list[static_cast<size_t>(j - 1)]) ? j - 1 : j;
            break;
        }
    // The score improved but the place among the friends did not: with 900, 800 (player), 700 and
    // an old score of 750 both indexes are 1. The entry is marked as new and no animation runs.
    if (old < newScore && _afterMyIndex == _beforeMyIndex) {
        list[static_cast<size_t>(_afterMyIndex)]._newRank = true;
        return;
    }
    // Without the player's own entry nothing was passed that the strip could show: the list is
    // shown as it came.
    if (_afterMyIndex < 0 || _afterMyIndex >= _beforeMyIndex) return;
    _isOvertaken = true;

    // The old ranking around the player: down to the last friend passed, from the entry above.
    while (_beforeMyIndex < static_cast<int>(list.size()) && !IsPlayer(list.back()) &&
           !(list.size() >= 2 && IsPlayer(list[list.size() - 2])))
        list.pop_back();
    // Drops entries above the one just over the player, but keeps at least three. For ranks 1 to 7
    // with the player at index 5 (rank 6), ranks 1 to 4 go and 5, 6 and 7 stay.
    while (list.size() > 3 && _afterMyIndex > 1 && list.front().rank < _afterMyIndex)
        list.erase(list.begin());
    // The erasures moved the player, and TriggerOf needs the index in the shortened list, so it is
    // searched again.
    for (size_t i = 0; i < list.size(); ++i)
        if (IsPlayer(list[i])) {
            _afterMyIndex = static_cast<int>(i);
            break;
        }
    if (list.size() > 10) list.resize(10);
    // Takes the player out and lowers the ranks behind, which gives the ranking from before the
    // game. From 900, 800 (player), 700, 600 the friends stay with ranks 1, 2 and 3 instead of 1,
    // 3 and 4, and _meData keeps rank 2 for the separate row.
    for (size_t i = 0; i < list.size(); ++i)
        if (IsPlayer(list[i])) {
            _meData = list[i];
            _hasMeData = true;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            for (size_t k = i; k < list.size(); ++k)
                --list[k].rank;
            break;
        }
    engine::Trace::Event("strip.overtaken", {{"shown", EntriesJson(list)},
                                             {"me", _hasMeData ? _meData.rank : 0},
                                             {"trigger", TriggerOf(_afterMyIndex)}});
}

// ---- Building the rows ----

void UIHighScoreUsers::StartBuild() {
    // A running build is stopped first, since two of them would add rows to the same list in
    // turns.
    if (_buildRoutine) StopCoroutine(_buildRoutine);
    _buildRoutine = StartCoroutine(LoadListEnumerator());
}

void UIHighScoreUsers::SetListVisible(bool visible) {
    if (eui::ScrollView* scroll = scrollView.get()) scroll->gameObject()->SetActive(visible);
}

void UIHighScoreUsers::SetDraggable(bool draggable) {
    if (eui::ScrollView* scroll = scrollView.get()) scroll->SetEnabled(draggable);
}

void UIHighScoreUsers::DestroyRows() {
    // The old rows are destroyed at once, so none is still a child of the list when new ones are
    // made. Clearing the vector matters as well, because MakeRows counts on from its size.
    for (const auto& row : _uiHighScoreUserItemList)
        if (engine::GameObject* live = row.get()) engine::DestroyImmediate(live);
    _uiHighScoreUserItemList.clear();
}

void UIHighScoreUsers::MakeRows(int count) {
    UIWrapContentEx* list = wrapContent.get();
    engine::GameObject* prefab = highScoreUserPrefab.get();
    if (!list || !prefab) return;
    // count is a total, not a number to add: with 3 rows present, MakeRows(4) makes just row 3, at
    // x = 3 * _rowWidth.
    for (int i = _uiHighScoreUserItemList.size(); i < count; ++i) {
        engine::GameObject* row = engine::Instantiate(*prefab, list->gameObject());
        row->SetName(std::to_string(i));
        row->SetLocalPosition(engine::Vector3(static_cast<float>(i * _rowWidth), 0.0f, 0.0f));
        // The template is inactive, so each copy has to be switched on. The row's data comes later
        // through OnInitializeItem.
        row->SetActive(true);
        row->AddComponent<UIHighScoreUserItem>()->AutoSetting();
        LanguageManager::SetListItemLocallize(row);
        _uiHighScoreUserItemList.emplace_back(row);
    }
}

void UIHighScoreUsers::PlaceList() {
    UIWrapContentEx* list = wrapContent.get();
    eui::ScrollView* scroll = scrollView.get();
    if (!list || !scroll) return;
    list->SortBasedOnScrollMovement();
    SetListVisible(true);
    engine::Vector3 at = scroll->gameObject()->localPosition();
    // The scroll object and its clip offset are reset together, so that an earlier scroll position
    // does not leave the window away from the first row.
    at.x = 0.0f;
    scroll->gameObject()->SetLocalPosition(at);
    if (eui::Panel* panel = scroll->panel()) panel->clipOffset.x = 0.0f;
    list->onInitializeItem = [self = engine::Ref<UIHighScoreUsers>(this)](engine::GameObject* row,
                                                                          int wrapIndex, int realIndex) {
        if (UIHighScoreUsers* strip = self.get()) strip->OnInitializeItem(row, wrapIndex, realIndex);
    };
    // The list pulls rows toward the window's middle within the range: a single entry gets -1 to
    // 0, which keeps it in the first slot (the filler leaves a row without an entry as it is).
    const int count = static_cast<int>(_stageScoreList.size());
    list->minIndex = count == 1 ? -1 : 0;
    // Two entries give the range 0 to 1, five give 0 to 4.
    list->maxIndex = std::max(count == 1 ? 0 : 1, count - 1);
    scroll->InvalidateBounds();
}

engine::Routine UIHighScoreUsers::LoadListEnumerator() {
    SetListVisible(false);
    // Until UpdateAnchors has run, _rowWidth may still be the unscaled width, and the rows would
    // be set too close together on a wide screen.
    while (!_initedAnchor)
        co_await engine::WaitFrame{};
    DestroyRows();
    const int count = std::min(static_cast<int>(_stageScoreList.size()), UiMaxList);
    for (int i = 0; i < count; ++i) {
        // One row is added per step, with kRowDelay between them, which spreads the cost of
        // instantiating over time. The list is hidden meanwhile.
        MakeRows(i + 1);
        co_await engine::WaitSeconds(kRowDelay);
    }
    // With no entries the strip still slides in, but the scroll view stays hidden.
    if (_stageScoreList.empty()) {
        ShowAnimation();
        co_return;
    }
    co_await engine::WaitFrame{};
    PlaceList();
    if (UIWrapContentEx* list = wrapContent.get()) list->SortBasedOnScrollMovement();
    co_await engine::WaitFrame{};
    if (UIWrapContentEx* list = wrapContent.get()) list->WrapRows();
    co_await engine::WaitFrame{};
    // Outside the success view the list jumps to the player before the slide begins, so the
    // movement is not seen. In the success view callOnFinished scrolls there visibly.
    if (!IsSuccessMode()) MoveMePicture(false);
    ShowAnimation();
}

void UIHighScoreUsers::OnInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex) {
    (void)wrapIndex;
    // A row without an entry (one entry gives the range 0 to 1) keeps what it showed.
    if (!row || realIndex < 0 || realIndex >= static_cast<int>(_stageScoreList.size())) return;
    if (auto* item = row->GetComponent<UIHighScoreUserItem>())
        item->SetData(_stageScoreList[static_cast<size_t>(realIndex)], _sortOrder);
}

std::vector<UIHighScoreUserItem*> UIHighScoreUsers::Rows() const {
    std::vector<UIHighScoreUserItem*> rows;
    for (const auto& row : _uiHighScoreUserItemList)
        if (engine::GameObject* live = row.get())
            if (auto* item = live->GetComponent<UIHighScoreUserItem>()) rows.push_back(item);
    return rows;
}

UIHighScoreUserItem* UIHighScoreUsers::meRow() const {
    return _meUI.get();
}

int UIHighScoreUsers::rowWidth() const {
    return _rowWidth;
}

// ---- Scroll positions ----

float UIHighScoreUsers::ScrollOffset() const {
    const eui::ScrollView* scroll = scrollView.get();
    return scroll ? scroll->gameObject()->localPosition().x : 0.0f;
}

void UIHighScoreUsers::MoveScrollView(float value) {
    // value is the wanted offset while MoveRelative takes a difference: going from -100 to -300
    // passes -200.
    if (eui::ScrollView* scroll = scrollView.get())
        scroll->MoveRelative(engine::Vector3(value - ScrollOffset(), 0.0f, 0.0f));
}

void UIHighScoreUsers::MoveMePicture(bool ani) {
    int a = -1;
    for (size_t i = 0; i < _stageScoreList.size(); ++i)
        if (IsPlayer(_stageScoreList[i])) a = static_cast<int>(i);
    // Index 0 needs no scrolling, as the first row already stands in the first slot; -1 means the
    // player is not in the list.
    if (a <= 0) return;
    // The player goes to the second slot with the entry above in the first. For index 4 and a row
    // width of 100 the target is (1 - 4) * 100 = -300.
    const float target = static_cast<float>((1 - a) * _rowWidth);
    if (!ani) {
        MoveScrollView(target);
        if (UIWrapContentEx* list = wrapContent.get()) list->WrapRows();
        return;
    }
    // The earlier tween is killed so that two tweens never write the scroll offset at the same
    // time.
    _scrollTween.Kill();
    _scrollTween = eui::Tweens::To(ScrollOffset(), target, 0.5f,
                                   [self = engine::Ref<UIHighScoreUsers>(this)](float value) {
                                       if (UIHighScoreUsers* strip = self.get()) strip->MoveScrollView(value);
                                   })
                       .SetEase(eui::Ease::InOutCubic)
                       .SetTarget(gameObject());
}

void UIHighScoreUsers::MoveIndexPicture(int moveIndex, bool ani, std::function<void()> onComplete) {
    if (moveIndex < 0) return;
    // Here the given entry goes to the first slot: index 3 with a row width of 100 gives -300.
    const float target = static_cast<float>(-moveIndex * _rowWidth);
    // A jump returns without calling onComplete; the callback belongs to the animated move.
    if (!ani) {
        MoveScrollView(target);
        if (UIWrapContentEx* list = wrapContent.get()) list->WrapRows();
        return;
    }
    _scrollTween.Kill();
    _scrollTween = eui::Tweens::To(ScrollOffset(), target, 1.0f,
                                   [self = engine::Ref<UIHighScoreUsers>(this)](float value) {
                                       if (UIHighScoreUsers* strip = self.get()) strip->MoveScrollView(value);
                                   })
                       .SetEase(eui::Ease::OutQuart)
                       .SetTarget(gameObject());
    if (onComplete) _scrollTween.OnComplete(std::move(onComplete));
}

// ---- Overtaken sequence ----

engine::Routine UIHighScoreUsers::ShowOvertaken(float delayTime) {
    // The player's row is made once per run under the animated "MyObj" place and is dropped again
    // by DropMeRow. It uses the same template as the strip's rows.
    if (!_meUI)
        if (engine::GameObject* prefab = highScoreUserPrefab.get())
            if (engine::GameObject* holder = _mePos.get()) {
                engine::GameObject* row = engine::Instantiate(*prefab, holder);
                row->SetName("Me");
                row->SetLocalPosition(engine::Vector3::Zero());
                row->SetActive(true);
                auto* item = row->AddComponent<UIHighScoreUserItem>();
                item->AutoSetting();
                LanguageManager::SetListItemLocallize(row);
                _meUI = engine::Ref<UIHighScoreUserItem>(item);
            }
    if (UIHighScoreUserItem* me = _meUI.get()) {
        me->SetData(_meData, _sortOrder);
        // The old rank is no longer true and the new one is not yet reached, so the row travels
        // without a rank. SetData has to come first because it shows the rank parts.
        me->HideRank();
    }
    const int shown = static_cast<int>(_stageScoreList.size());
    // The list starts scrolled past its last entry: with 4 friends shown it stands at index 4.
    // After the slide it runs back to the start, and the end of that tween starts the animation.
    MoveIndexPicture(std::max(3, shown), false);
    co_await engine::WaitSeconds(delayTime);
    MoveIndexPicture(shown == 1 ? 1 : 0, true, [self = engine::Ref<UIHighScoreUsers>(this)] {
        if (UIHighScoreUsers* strip = self.get()) strip->PlayOvertakenAnim();
    });
}

void UIHighScoreUsers::PlayOvertakenAnim() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_boast_1, 0.3f);
    const std::string trigger = TriggerOf(_afterMyIndex);
    if (trigger.empty()) return;
    _lastTrigger = trigger;
    if (engine::anim::Animator* animator = _animOvertaken.get()) animator->SetTrigger(trigger);
    engine::Trace::Event("strip.trigger", {{"trigger", trigger}});
}

// Compares three ways like a classic sort callback: negative, zero or positive. LineObject turns
// it into the "less than" that stable_sort expects.
int UIHighScoreUsers::SortFriendPosX(const engine::GameObject* a1, const engine::GameObject* a2) {
    const float x1 = a1->localPosition().x;
    const float x2 = a2->localPosition().x;
    return x1 > x2 ? 1 : (x1 < x2 ? -1 : 0);
}

void UIHighScoreUsers::LineObject() {
    _isLinkObject = true;
    // The wrapping list may hold its rows in an order other than the one on screen, so they are
    // sorted by x before they are paired with the animated places.
    _scrollItemFriendPos.clear();
    for (const auto& row : _uiHighScoreUserItemList)
        if (row) _scrollItemFriendPos.push_back(row);
    std::stable_sort(_scrollItemFriendPos.begin(), _scrollItemFriendPos.end(),
                     [](const auto& a, const auto& b) { return SortFriendPosX(a.get(), b.get()) < 0; });
    if (engine::anim::Animator* animator = _animOvertaken.get()) {
        // The places were laid out for a width of 640. Scaling their parent along x, by 1.125 at a
        // width of 720, keeps them in line with the widened rows.
        const float width = Util::GetLocalScreenSize().x;
        animator->gameObject()->SetLocalScale(engine::Vector3(width / 640.0f, 1.0f, 1.0f));
    }
}

void UIHighScoreUsers::LintObjectUpdate() {
    if (!_isLinkObject) return;
    // Only as many rows as there are places are led by the animation, so at most three; further
    // rows stay where the list put them.
    const size_t count = std::min<size_t>(_scrollItemFriendPos.size(), _aniFriendPos.size());
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* row = _scrollItemFriendPos[i].get();
        const engine::GameObject* place = _aniFriendPos[i].get();
        // World positions are used because the rows and the places hang under different parents.
        if (row && place) row->SetPosition(place->position());
    }
}

void UIHighScoreUsers::NotLineObject() {
    // The link is cut first, so that Update stops moving rows that are about to be replaced. Then
    // the full ranking with the player replaces the shortened one before OnRestore rebuilds from
    // it.
    _isLinkObject = false;
    _stageScoreList = _turnOvertakenListList;
    if (_overtakenRoutine) StopCoroutine(_overtakenRoutine);
    _overtakenRoutine = StartCoroutine(OnRestore());
}

void UIHighScoreUsers::DropMeRow() {
    if (UIHighScoreUserItem* me = _meUI.get()) engine::DestroyImmediate(me->gameObject());
    // The reference is emptied so that the next ShowOvertaken makes a new row.
    _meUI = {};
}

engine::Routine UIHighScoreUsers::OnRestore() {
    // The rows are exchanged at the end of the frame, after this frame's updates are done with
    // them.
    co_await engine::WaitEndOfFrame{};
    DropMeRow();
    SetListVisible(false);
    DestroyRows();
    _scrollItemFriendPos.clear();
    MakeRows(std::min(static_cast<int>(_stageScoreList.size()), UiMaxList));
    PlaceList();
    if (UIWrapContentEx* list = wrapContent.get()) list->SortBasedOnScrollMovement();
    // PlaceList resets the scroll to 0, so the jump to the player's neighbourhood has to follow
    // it.
    MoveIndexPicture(_startIndex, false);
    co_await engine::WaitFrame{};
    // Each row refuses unless it holds the player's entry, so the loop ends at the one that
    // celebrates. If the player has no row in the window, nothing plays.
    for (UIHighScoreUserItem* row : Rows())
        if (row->PlayMySlotTweenRank()) break;
    SetDraggable(true);
    co_await engine::WaitSeconds(0.2f);
    // Cleared last, which keeps Settling true through the whole restore.
    _isOvertaken = false;
}

// ---- Template ----

namespace {

// The overtaken animation: from "Idle" a trigger plays its state once (its length and the paths
// of "MyObj" and "child1" to "child3" come from the timing table under "Overtaken"), then back.
std::shared_ptr<engine::anim::AnimatorController> OvertakenController() {
    auto controller = std::make_shared<engine::anim::AnimatorController>("Overtaken");
    controller->AddState(0, "Idle", true, 1.0f);
    for (const char* trigger : {UIHighScoreUsers::_animName_OverOne, UIHighScoreUsers::_animName_OverTwo,
                                UIHighScoreUsers::_animName_OverThree}) {
        controller->AddState(0, trigger, false);
        // State and trigger share one name, so the string from TriggerOf selects the state
        // directly.
        controller->AddTransition(0, "Idle", trigger, trigger);
        controller->AddTransition(0, trigger, "Idle").exitTime = 1.0f;
    }
    return controller;
}

}  // namespace

engine::GameObject* UIHighScoreUsers::Build(engine::GameObject* parent, engine::Vector3 from,
                                            engine::Vector3 to, float slideSeconds) {
    using engine::GameObject;
    using engine::Vector3;
    constexpr int kVisibleRows = 5;
    // Centres five slots on the strip: the first lies two row widths left of the middle, at -200
    // for a row width of 100. The wrapped rows and the "Overtaken" places both start here, so
    // place i lies over slot i.
    const float firstSlot = -static_cast<float>((kVisibleRows - 1) * kRowWidth) / 2.0f;
    GameObject* strip = GameObject::Create("UIHighScoresUsers", parent);
    strip->SetLocalPosition(to);
    popup_template::AddSprite(strip, "imgWater", Vector3::Zero(), 700, 170, 1);

    GameObject* scrollObject = GameObject::Create("scrollView", strip);
    auto* panel = scrollObject->AddComponent<eui::Panel>();
    panel->clipping = eui::Clipping::SoftClip;
    panel->SetClipRegion({0.0f, 0.0f}, {static_cast<float>(kVisibleRows * kRowWidth), 170.0f});
    panel->depth = 2;
    auto* scroll = scrollObject->AddComponent<eui::ScrollView>();
    scroll->movement = eui::ScrollView::Movement::Horizontal;
    // The player's entry stands in the second slot even where fewer entries follow than the
    // window holds.
    scroll->restrictWithinPanel = false;
    GameObject* rows = GameObject::Create("wrapContent", scrollObject);
    rows->SetLocalPosition(Vector3(firstSlot, 0.0f, 0.0f));
    auto* wrap = rows->AddComponent<UIWrapContentEx>();
    wrap->itemSize = kRowWidth;
    wrap->cullContent = true;
    // Stays off until PlaceList has positioned the rows and shows it.
    scrollObject->SetActive(false);

    UIHighScoreUserItem::BuildTemplate(strip);

    GameObject* overtaken = GameObject::Create("Overtaken", strip);
    overtaken->SetLocalPosition(Vector3(firstSlot, 0.0f, 0.0f));
    overtaken->AddComponent<engine::anim::Animator>()->SetController(OvertakenController());
    overtaken->AddComponent<OvertakenMotion>();
    overtaken->AddComponent<OvertakenBehaviour>()->states = {_animName_OverOne, _animName_OverTwo,
                                                             _animName_OverThree};
    GameObject* me = GameObject::Create("MyObj", overtaken);
    auto* mePanel = me->AddComponent<eui::Panel>();
    mePanel->depth = 3;
    // Names and count must agree with the three paths AutoSetting reads into _aniFriendPos.
    for (int i = 1; i <= 3; ++i)
        GameObject::Create(("child" + std::to_string(i)).c_str(), overtaken)
            ->SetLocalPosition(Vector3(static_cast<float>((i - 1) * kRowWidth), 0.0f, 0.0f));

    auto* slide = strip->AddComponent<eui::TweenPosition>();
    slide->from = from;
    slide->to = to;
    slide->duration = slideSeconds;
    // ShowAnimation enables the slide; left on, it would run as soon as the strip is activated.
    slide->SetEnabled(false);
    // Added after the children exist. AutoSetting is not called here, and it has to run before
    // Show, which works through the references it finds.
    strip->AddComponent<UIHighScoreUsers>();
    strip->SetActive(false);
    return strip;
}
