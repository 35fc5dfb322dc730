#include "devtools/AutoPlayControl.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "app/SceneManager.h"
#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/SumBlockRuleManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "deco/IngameDecoUnlockPopup.h"
#include "devtools/DebugManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/PressScript.h"
#include "engine/ui/UIRoot.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "ingame_ui/IngameScoringPopup.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "missions/FinishInfo.h"
#include "missions/LimitInfo.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "pieces/Candy.h"
#include "pieces/CatCandy.h"
#include "popups/HeartPopup.h"
#include "popups/StartPopup.h"
#include "ui/UIManager.h"
#include "ui/UIPnlView.h"
#include "worldmap/LobbyScene.h"

namespace {

using GameState = StageManager::GameState;

// The lobby's popups the bot hides, in the order it looks at them. The image notice (6) and the
// attendance calendar (22) are in the lobby's queue of a new player whenever the server runs
// notices and attendance, as the sample server does: without them the bot would wait in front
// of them for good. The heart popup (12) is hidden here only while there is a life to play with
// (a life came back since it was queued); without one the bot stops there.
constexpr int kLobbyPopups[] = {54, 57, 58, 52, 53, 49, 50, 42, 25, 26, 17, 18, 19, 43, 6, 22, 12};

constexpr float kTutorialPause = 2.0f;
constexpr float kStagePopupPause = 3.0f;
constexpr float kPauseMin = 0.1f;
constexpr float kPauseMax = 3.0f;
constexpr float kScoringDelayMax = 15.0f;

// With a mouse: frames a click takes to go through (the press lands in the next frame, the
// release in the one after), and what the bot waits after a press in the lobby, whose views may
// ask the server before they change.
constexpr int kClickFrames = 3;
constexpr int kLobbyPressFrames = 25;
constexpr int kHoldFrames = 5;
// Frames a lobby popup may stand with no close button to click before the bot strokes the back
// key, and between strokes.
constexpr int kBackKeyAfter = 100;
// The close buttons of the lobby's popups, in the order the bot looks for them.
constexpr const char* kCloseButtons[] = {"btnClose", "btnOk", "btnOK", "btnConfirm", "btnClick"};

bool IsKind(const Candy* candy, CandyType type) {
    return candy && candy->GetCandyType() == type;
}

bool IsPlain(const Candy* candy) {
    return IsKind(candy, CandyType::CandyType_Color);
}

// The specials the general rule taps: bomb, both line destroyers, butterfly and balloon.
bool IsTappableSpecial(const Candy* candy) {
    if (!candy) return false;
    switch (candy->GetCandyType()) {
        case CandyType::CandyType_Bomb:
        case CandyType::CandyType_WidthDestroyer:
        case CandyType::CandyType_HeightDestroyer:
        case CandyType::CandyType_Butterfly:
        case CandyType::CandyType_Balloon:
            return true;
        default:
            return false;
    }
}

bool IsEater(const Candy* candy) {
    return IsKind(candy, CandyType::CandyType_ColorMonster_Eater) ||
           IsKind(candy, CandyType::CandyType_Monster_Eater);
}

bool Found(const std::vector<int>& found, const Candy* candy, const PhaseState& phase) {
    const int index = candy->GetRow() + candy->GetColumn() * phase.GetCandyRowCount();
    return std::find(found.begin(), found.end(), index) != found.end();
}

void AddSeed(std::vector<std::pair<Candy*, int>>& seeds, Candy* candy, int count) {
    for (const auto& seed : seeds)
        if (seed.first == candy) return;
    seeds.emplace_back(candy, count);
}

// The goal text "key-count|key-count" as pairs; a goal of fewer than two parts is skipped.
std::vector<std::pair<int, int>> ParseGoals(const std::string& text) {
    std::vector<std::pair<int, int>> goals;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('|', begin);
        if (end == std::string::npos) end = text.size();
        const std::string goal = text.substr(begin, end - begin);
        begin = end + 1;
        const size_t dash = goal.find('-');
        if (dash == std::string::npos) continue;
        goals.emplace_back(Util::StringToInt(goal.substr(0, dash)), Util::StringToInt(goal.substr(dash + 1)));
    }
    return goals;
}

}  // namespace

AutoPlayControl::AutoPlayControl()
    : lstNotRemoveCandy{
          CandyType(20),  CandyType(28), CandyType(29), CandyType(30), CandyType(31),  CandyType(32),
          CandyType(33),  CandyType(60), CandyType(63), CandyType(64), CandyType(66),  CandyType(67),
          CandyType(68),  CandyType(69), CandyType(70), CandyType(71), CandyType(72),  CandyType(73),
          CandyType(74),  CandyType(75), CandyType(76), CandyType(77), CandyType(130), CandyType(190),
          CandyType(200), CandyType(78), CandyType(79), CandyType(80), CandyType(81),  CandyType(82),
          CandyType(83),  CandyType(84), CandyType(85), CandyType(86), CandyType(87),  CandyType(88)} {}

void AutoPlayControl::Start() {
    const StageManager* manager = StageManager::PeekInstance();
    _stageIndex = manager && manager->GetSavedSendSequenceNum() >= 0 ? manager->GetSavedSendSequenceNum() : 0;
}

// ---- The frame ----

void AutoPlayControl::Update() {
    if (!DebugManager::IsAutoPlay()) return;
    if (_mouseWait > 0) {
        --_mouseWait;
        return;
    }
    if (_held) {
        _mouse.release(*_held);
        _held.reset();
        _mouseWait = kClickFrames;
        return;
    }
    if (_outOfLives) return;
    const SceneManager* scenes = SceneManager::PeekInstance();
    const auto step = scenes ? scenes->GetLoadingStep() : SceneManager::LoadingStep::None;
    const bool switchEnded = step == SceneManager::LoadingStep::End;
    if (scenes && scenes->currentScene() == SceneManager::SceneName::Lobby && switchEnded) {
        _leaving = false;
        UpdateLobby();
    } else {
        _startPopupOnClickPlay = false;
    }
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    if (ScoringConvert()) return;
    const GameState state = manager->GetGameState();
    if (state == GameState::None || state == GameState::Nope || state == GameState::WaitForMissionItem ||
        state == GameState::StartDirection)
        return;
    if (step != SceneManager::LoadingStep::None && !switchEnded) return;
    if (_leaving) {
        LeaveByMouse();
        return;
    }
    if (_turnCount > kTurnCap) {
        OldPlayNextStage();
        return;
    }
    if (NoMovesLeft()) return;

    const float delta = engine::World::Current().deltaTime();
    _interval += delta;
    if (!_setInterval) {
        _intervalMax = _random.Range(kPauseMin, kPauseMax);
        _setInterval = true;
    }
    float pause = _intervalMax;
    if (state == GameState::TutorialStarted) pause = kTutorialPause;
    const UIManager* views = UIManager::PeekInstance();
    if (views && views->IsContaineViewStack(UI_VIEW::StartPopup)) pause = kStagePopupPause;
    if (_interval <= pause) return;

    const bool inStage = (scenes && scenes->currentScene() == SceneManager::SceneName::InGame) ||
                         DebugManager::IsOnlyOneSceneIngame();
    if (inStage) {
        _interval = 0.0f;
        if (IsBoardBusy()) {
            // A button still coming up is looked for again in the next frame.
            if (AnswerViews()) _interval = pause;
        } else {
            PressedActionable();
            _setInterval = false;
        }
        return;
    }
    // With a mouse a stage starts only from the lobby's stage popup, and the scoring popup ends
    // on its own.
    if (_networkSend || usesMouse()) return;
    if (scenes && scenes->currentScene() == SceneManager::SceneName::Lobby) {
        StartStageFromLobby();
    } else if (auto* scoring = engine::World::Current().FindObjectOfType<IngameScoringPopup>()) {
        scoring->OnEndedAnimation();
    }
}

void AutoPlayControl::UpdateLobby() {
    // Play without a life opens the heart popup, and so does a Retry after the last one was lost
    // (the lobby shows it on the return): the bot cannot go on.
    if (CloseHeartPopupOutOfLives()) return;
    if (_startPopupOnClickPlay) return;
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    if (views->IsTopView(UI_VIEW::StartPopup)) {
        auto* popup = views->GetpnlView<StartPopup>(UI_VIEW::StartPopup);
        if (Press(static_cast<int>(UI_VIEW::StartPopup), "OnClickPlay", popup ? popup->gameObject() : nullptr,
                  "front/start/btnPlay", [popup] {
                      if (popup) popup->OnClickPlay();
                  })) {
            if (popup && popup->_stageData) _wantedStage = popup->_stageData->stageNum;
            _startPopupOnClickPlay = true;
            if (usesMouse()) _mouseWait = kLobbyPressFrames;
        }
        return;
    }
    if (views->IsTopView(UI_VIEW::LobbyScene)) {
        // The head-stage button answers only while the lobby takes input (no stage-clear sequence
        // pending, no scene loading): pressed then, it opens the stage popup at once.
        if (LocalData::InputLockLobbyEvent()) return;
        if (auto* lobby = views->GetpnlView<LobbyScene>(UI_VIEW::LobbyScene);
            lobby &&
            Press(10, "OnClickHeadStageOpen", lobby->gameObject(), "btnHeadStageOpen",
                  [lobby] { lobby->OnClickHeadStageOpen(); }) &&
            usesMouse())
            _mouseWait = kLobbyPressFrames;
        return;
    }
    // With a mouse whatever else stands on top is closed, as a player would close it (a
    // notice of a start item that opened comes up over the stage popup, for one).
    if (usesMouse()) {
        if (const UI_VIEW top = views->GetTopViewType(); top != UI_VIEW::None)
            CloseLobbyPopup(static_cast<int>(top));
        return;
    }
    for (int view : kLobbyPopups)
        if (views->IsTopView(static_cast<UI_VIEW>(view))) views->HidePanel(static_cast<UI_VIEW>(view));
}

bool AutoPlayControl::ScoringConvert() {
    StageManager* manager = StageManager::PeekInstance();
    const GameState state = manager->GetGameState();
    if (state != GameState::ScoringConvert && state != GameState::ScoringActivate) {
        scoringTime = 0.0f;
        scoringIntervalMax = 0.0f;
        return false;
    }
    if (state != backGameState && scoringIntervalMax == 0.0f)
        scoringIntervalMax = _random.Range(0.0f, kScoringDelayMax);
    scoringTime += engine::World::Current().deltaTime();
    if (scoringIntervalMax > 0.0f && scoringTime > scoringIntervalMax) {
        // A held touch anywhere skips it: with a mouse the button held down on the middle of the
        // screen for a few frames.
        if (usesMouse()) {
            const engine::Vector2 middle{static_cast<float>(engine::Screen::width()) / 2.0f,
                                         static_cast<float>(engine::Screen::height()) / 2.0f};
            engine::Trace::Event(
                "autoplay.answer",
                {{"view", 27}, {"press", "skipScoring"}, {"click", {{"x", middle.x}, {"y", middle.y}}}});
            _pressCandidate = {};
            _mouse.press(middle);
            _held = middle;
            _mouseWait = kHoldFrames;
        } else {
            manager->CheckScoreingSkip();
        }
        return true;
    }
    backGameState = state;
    return false;
}

void AutoPlayControl::OldPlayNextStage() {
    _turnCount = 0;
    ++_retryCount;
    if (_nextStage && _retryCount >= _retryCountMax) {
        ++_stageIndex;
        _retryCount = 0;
    }
    EndTry(false, "turnCap");
    LeaveStage();
}

bool AutoPlayControl::EndTry(bool success, const char* how) {
    const Finish finish{success, _catDeclared && success ? "cat" : how};
    engine::Trace::Event("autoplay.finish", {{"success", success}, {"how", finish.how}});
    _catDeclared = false;
    _turnCount = 0;
    return onFinish && onFinish(finish);
}

void AutoPlayControl::LeaveStage() {
    if (usesMouse()) {
        _leaving = true;
        return;
    }
    if (auto* scene = engine::World::Current().FindObjectOfType<IngameScene>()) scene->ChangeLobbySacene();
}

bool AutoPlayControl::AnswerViews() {
    UIManager* views = UIManager::PeekInstance();
    if (!views) return false;
    auto* popup = views->GetpnlView<StartPopup>(UI_VIEW::StartPopup);
    const bool popupShown = popup && views->IsTopView(UI_VIEW::StartPopup) &&
                            popup->gameObject()->activeInHierarchy() && !popup->isPlayAnimation();
    const auto press = [popup](void (StartPopup::*handler)()) {
        return [popup, handler] { (popup->*handler)(); };
    };
    if (popupShown && popup->subType() == StartPopup::SubType::Fail) {
        // With a mouse the try ends once the retry button can take the click.
        if (usesMouse() && !Pressable(popup->gameObject(), "front/fail/btnRetry")) return true;
        if (const StageManager* manager = StageManager::PeekInstance())
            _wantedStage = manager->GetSavedSendStageNum();
        ++_retryCount;
        if (EndTry(false, "popup")) {
            // Left as the turn cap leaves: on to the following stage.
            _retryCount = 0;
            ++_stageIndex;
            LeaveStage();
            return false;
        }
        Press(5, "OnClickRetry", popup->gameObject(), "front/fail/btnRetry",
              press(&StartPopup::OnClickRetry));
        return false;
    }
    // Retry reopened the popup in start mode over the lost stage (a league play's too): Play,
    // once, as in the lobby (with a mouse, clicked once it can be touched).
    if (popupShown && popup->subType() == StartPopup::SubType::Start) {
        if (popup->_readyPlay) return false;
        return !Press(5, "OnClickPlay", popup->gameObject(), "front/start/btnPlay",
                      press(&StartPopup::OnClickPlay));
    }
    // Once Next is taken the popup may stay up a while (an advertisement shows first): the try
    // has ended once.
    if (popupShown && popup->subType() == StartPopup::SubType::Success && !popup->isClickNext) {
        if (usesMouse() && !Pressable(popup->gameObject(), "front/success/btnNext")) return true;
        ++_retryCount;
        if (_nextStage && _retryCount >= _retryCountMax) {
            _retryCount = 0;
            ++_stageIndex;
        }
        EndTry(true, "popup");
        Press(5, "OnClickNext", popup->gameObject(), "front/success/btnNext",
              press(&StartPopup::OnClickNext));
        _networkSend = false;
        return false;
    }
    // The decorations a clear opened are confirmed, which leads on to the lobby.
    if (views->IsTopView(UI_VIEW::IngameDecoUnlockPopup)) {
        auto* unlock = views->GetpnlView<IngameDecoUnlockPopup>(UI_VIEW::IngameDecoUnlockPopup);
        if (unlock && unlock->gameObject()->activeInHierarchy() && !unlock->isPlayAnimation())
            return !Press(69, "OnClickConfirm", unlock->gameObject(), "btnConfirm",
                          [unlock] { unlock->OnClickConfirm(); });
        return false;
    }
    // A declined offer on the lady-bug stage asks whether to give the crown up: yes, the stage
    // is lost as on any other.
    if (views->IsTopView(UI_VIEW::IngameLadybugExitPopup)) {
        auto* warning = views->GetpnlView<IngameLadybugExitPopup>(UI_VIEW::IngameLadybugExitPopup);
        if (warning && warning->nextUI() == UI_VIEW::PopupIngameMissionItem &&
            warning->gameObject()->activeInHierarchy() && !warning->isPlayAnimation())
            return !Press(55, "OnClickOK", warning->gameObject(), "btnYes",
                          [warning] { warning->OnClickOK(); });
        return false;
    }
    if (!views->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem)) return false;
    // Short of rubies the purchase opens the ruby shop over the offer: the bot closes it and
    // declines the offer rather than pressing again for ever.
    auto* offer = views->GetpnlView<IngameMissionItemPopup>(UI_VIEW::PopupIngameMissionItem);
    if (!offer) return false;
    if (views->IsTopView(UI_VIEW::RubyShopPopup)) {
        if (usesMouse()) {
            // The shop's close button first; the offer's close follows once it is on top again.
            _declineOffer = true;
            UIPnlView* shop = views->GetTopViewPanel();
            return !Press(14, "OnClickClose", shop ? shop->gameObject() : nullptr, "btnClose", [] {});
        }
        views->HidePanel(UI_VIEW::RubyShopPopup);
        engine::Trace::Event("autoplay.answer", {{"view", 29}, {"press", "OnClickClose"}});
        offer->OnClickClose();
        return false;
    }
    if (!views->IsTopView(UI_VIEW::PopupIngameMissionItem) || !offer->gameObject()->activeInHierarchy() ||
        offer->isPlayAnimation())
        return false;
    // With a mouse the offer that the shop was opened over is declined now.
    if (_declineOffer) {
        if (!Press(29, "OnClickClose", offer->gameObject(), "ItemBuyPopup/btnClose", [] {})) return true;
        _declineOffer = false;
        return false;
    }
    if (offer->purchaseEnabled() && !Press(29, "OnClickPurchase", offer->gameObject(),
                                           "ItemBuyPopup/btnPurchase", [offer] { offer->OnClickPurchase(); }))
        return true;
    // Else the offer would get "OnClickActivate", which it has no handler for.
    return false;
}

bool AutoPlayControl::CloseHeartPopupOutOfLives() {
    UIManager* views = UIManager::PeekInstance();
    PlayerData* player = LocalData::playerData.get();
    if (!views || !views->IsTopView(UI_VIEW::HeartPopup) || (player && player->CanPlayGame())) return false;
    auto* heart = views->GetpnlView<HeartPopup>(UI_VIEW::HeartPopup);
    if (!heart || !heart->gameObject()->activeInHierarchy()) return true;
    // Closed as a player closes it, by its close button (with a mouse a click on it once it can
    // take one).
    if (!Press(static_cast<int>(UI_VIEW::HeartPopup), "OnClickClose", heart->gameObject(), "btnClose",
               [heart] { heart->OnClickClose(); }))
        return true;
    if (usesMouse()) _mouseWait = kLobbyPressFrames;
    _outOfLives = true;
    const int stage = _wantedStage > 0 ? _wantedStage : player ? player->headStage() : 0;
    engine::Trace::Event("autoplay.outOfLives", {{"stage", stage}});
    if (onOutOfLives) onOutOfLives(stage);
    return true;
}

void AutoPlayControl::StartStageFromLobby() {
    const StageData* data = StageDataManager::GetInstance()->GetStageData(_stageIndex);
    NetworkConnector* network = NetworkConnector::GetInstance();
    if (!data || !network) return;
    _networkSend = true;
    const engine::Ref<AutoPlayControl> self(this);
    const int stageNum = data->stageNum;
    const int sequence = _stageIndex;
    network->PlayGame(StartPopup::PlayMode(stageNum, false), data, nullptr,
                      [self, stageNum, sequence](const std::string& name, const std::string&) {
                          AutoPlayControl* bot = self.get();
                          if (!bot) return;
                          bot->_networkSend = false;
                          // Only a started stage is entered; any other reply leaves the bot in the lobby.
                          if (name != ToC_PLAY_GAME::kName) return;
                          StageManager* manager = StageManager::GetInstance();
                          manager->SaveStageNum(stageNum, sequence);
                          manager->AfterSendStartGame(true, {}, 0, 0);
                          SceneManager::GetInstance()->LoadScene(SceneManager::SceneName::InGame,
                                                                 SceneManager::SceneChangeEffect::None);
                      });
}

bool AutoPlayControl::IsBoardBusy() const {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->IsTouchWaiting() || _networkSend || manager->MoveingMidNode()) return true;
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    if (rules && (rules->IsFusion() || rules->IsPlayingButterfly())) return true;
    if (manager->IsActivateChain() || manager->IsDropingCandys() ||
        !manager->IsPossibleUsingStageItemTiming())
        return true;
    // A view over the board (the stage popup, the continue offer) takes the bot's answer first.
    const UIManager* views = UIManager::PeekInstance();
    return views && (views->IsContaineViewStack(UI_VIEW::StartPopup) ||
                     views->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
}

bool AutoPlayControl::NoMovesLeft() const {
    const StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetGameState() == GameState::Started &&
           manager->GetStageInfo().GetLimitType() == Clear2Tag::COMPLETE2_TURN &&
           manager->GetStageInfo().GetRemainLimitCount() <= 0;
}

// ---- The mouse ----

engine::GameObject* AutoPlayControl::Pressable(engine::GameObject* root, std::string_view path) {
    // A path below the root, or a bare name found anywhere below it.
    engine::GameObject* object = !root                                      ? nullptr
                                 : path.find('/') == std::string_view::npos ? root->FindDeep(path)
                                                                            : root->Find(path);
    if (!object || !engine::ui::PressScript::IsTouchable(object)) {
        _pressCandidate = {};
        return nullptr;
    }
    const engine::Vector2 point = engine::ui::Input::ScreenPositionOf(object);
    if (_pressCandidate.get() != object || _pressPoint.x != point.x || _pressPoint.y != point.y) {
        _pressCandidate = engine::Ref<engine::GameObject>(object);
        _pressPoint = point;
        return nullptr;
    }
    return object;
}

bool AutoPlayControl::Press(int view, const char* press, engine::GameObject* root, std::string_view path,
                            const std::function<void()>& handler) {
    if (!usesMouse()) {
        engine::Trace::Event("autoplay.answer", {{"view", view}, {"press", press}});
        handler();
        return true;
    }
    engine::GameObject* object = Pressable(root, path);
    if (!object) return false;
    engine::Trace::Event("autoplay.answer", {{"view", view}, {"press", press}, {"click", object->Path()}});
    Click(engine::ui::Input::ScreenPositionOf(object), kClickFrames);
    return true;
}

void AutoPlayControl::Click(engine::Vector2 screenPoint, int frames) {
    _pressCandidate = {};
    _mouse.click(screenPoint);
    _mouseWait = frames;
}

void AutoPlayControl::BackKey(int frames) {
    _pressCandidate = {};
    if (_mouse.back) _mouse.back();
    _mouseWait = frames;
}

void AutoPlayControl::CloseLobbyPopup(int view) {
    UIManager* views = UIManager::PeekInstance();
    UIPnlView* panel = views ? views->GetTopViewPanel() : nullptr;
    engine::GameObject* root = panel ? panel->gameObject() : nullptr;
    if (!root) return;
    // The first close button the popup shows now (the same one from frame to frame, so that the
    // same-place rule can pass).
    for (const char* name : kCloseButtons) {
        engine::GameObject* button = root->FindDeep(name);
        if (!button || !engine::ui::PressScript::IsTouchable(button)) continue;
        if (Press(view, "close", button->parent(), name, [] {})) {
            _popupFrames = 0;
            _mouseWait = kLobbyPressFrames;
        }
        return;
    }
    if (++_popupFrames < kBackKeyAfter) return;
    _popupFrames = 0;
    engine::Trace::Event("autoplay.answer", {{"view", view}, {"press", "back"}, {"click", "Escape"}});
    BackKey(kLobbyPressFrames);
}

bool AutoPlayControl::FollowTutorial() {
    IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing();
    if (!tutorial) return false;
    // The click area the step shows (the whole screen or the spot the hand points at).
    if (engine::GameObject* area = tutorial->clickArea();
        area && Press(static_cast<int>(UI_VIEW::PopupIngameTutorial), "OnClickActivate", area->parent(),
                      area->name(), [] {})) {
        if (onTap) onTap({});
        return true;
    }
    // Or a piece the step lets through: the one under the hand.
    for (Candy* candy : WindowPieces(false))
        if (candy->TutorialTouch()) {
            Tap(candy, "tutorial");
            return true;
        }
    return false;
}

void AutoPlayControl::LeaveByMouse() {
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    UIPnlView* top = views->GetTopViewPanel();
    engine::GameObject* root = top ? top->gameObject() : nullptr;
    if (views->IsTopView(UI_VIEW::IngameExitPopup)) {
        Press(37, "OnClickOK", root, "btnYes", [] {});
    } else if (views->IsTopView(UI_VIEW::IngameOptionPopup)) {
        Press(33, "OnClickExit", root, "btnExit", [] {});
    } else if (StageManager* manager = StageManager::PeekInstance()) {
        IngameFrontNode* hud = manager->GetIngameFrontNode();
        Press(27, "pause", hud ? hud->gameObject() : nullptr, "btnStop", [] {});
    }
}

// ---- Decisions ----

void AutoPlayControl::Tap(Candy* candy, const char* rule) {
    if (!candy) return;
    StageManager* manager = StageManager::GetInstance();
    const StageState& state = manager->GetStageState();
    BotTap tap{
        candy->GetRow(), candy->GetColumn(), rule,
        state.GetTurn(), state.GetScore(),   state.GetRemovedCandyCount() + state.GetRemovedCandyUnCount()};
    _lastRule = rule;
    if (usesMouse()) {
        // A click at the cell's screen point, as a player's finger or mouse would tap it.
        const PhaseState* phase = manager->GetCurPhaseState();
        const engine::Vector3 at =
            phase ? phase->CandyWorldPosition(tap.row, tap.column) : candy->gameObject()->position();
        const engine::Vector2 point = engine::ui::UIRoot::UiToScreen({at.x, at.y});
        engine::Trace::Event("autoplay.decision", {{"rule", tap.rule},
                                                   {"row", tap.row},
                                                   {"column", tap.column},
                                                   {"click", {{"x", point.x}, {"y", point.y}}}});
        Click(point, kClickFrames);
    } else {
        engine::Trace::Event("autoplay.decision",
                             {{"rule", tap.rule}, {"row", tap.row}, {"column", tap.column}});
        candy->OnClick();
    }
    if (onTap) onTap(tap);
}

void AutoPlayControl::PressedActionable() {
    if (!DebugManager::IsAutoPlay() || NoMovesLeft()) return;
    StageManager* manager = StageManager::GetInstance();
    _turnCount = manager->GetStageState().GetTurn();
    if (!manager->GetCurPhaseState()) return;
    // With a mouse a tutorial takes the clicks its hand asks for, or waits.
    if (usesMouse() && manager->GetGameState() == GameState::TutorialStarted) {
        FollowTutorial();
        return;
    }
    CheckJackCandy();
    switch (manager->GetStageInfo().GetFinishType()) {
        case Clear1Tag::COMPLETE1_BLOCKCOUNT:
            FinishTypeBlockCount();
            break;
        case Clear1Tag::COMPLETE1_KILLGUARDIAN:
            FinishTypeKillGuardian();
            break;
        default:
            NormalAi(false, false);
            break;
    }
}

std::vector<Candy*> AutoPlayControl::WindowPieces(bool columnsOuter) const {
    std::vector<Candy*> pieces;
    const PhaseState* phase = StageManager::GetInstance()->GetCurPhaseState();
    if (!phase) return pieces;
    const int rows = phase->GetCandyRowCount();
    const int first = std::max(0, phase->GetEnableColumnCount());
    const int end = std::min(phase->GetCandyColumnCount(), phase->GetEnableColumnMaxCount());
    if (columnsOuter) {
        for (int column = first; column < end; ++column)
            for (int row = 0; row < rows; ++row)
                if (Candy* candy = phase->GetCandy(row, column)) pieces.push_back(candy);
    } else {
        for (int row = 0; row < rows; ++row)
            for (int column = first; column < end; ++column)
                if (Candy* candy = phase->GetCandy(row, column)) pieces.push_back(candy);
    }
    return pieces;
}

int AutoPlayControl::GroupSize(Candy* candy, std::vector<int>& found) const {
    if (!IsPlain(candy)) return 0;
    return StageManager::GetInstance()->GetLinkedColorCandyCount(candy, found);
}

bool AutoPlayControl::CheckJackCandy() {
    const PhaseState* phase = StageManager::GetInstance()->GetCurPhaseState();
    std::vector<std::pair<Candy*, int>> seeds;
    std::vector<int> found;
    for (Candy* jack : WindowPieces(false)) {
        if (!IsKind(jack, CandyType::CandyType_ColorMonster_Jack)) continue;
        if (jack->GetColumn() < phase->GetEnableColumnCount() + 3) continue;
        const int row = jack->GetRow();
        const int column = jack->GetColumn();
        const int around[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
        for (const auto& cell : around) {
            Candy* next = phase->GetCandy(cell[0], cell[1]);
            if (!next) continue;
            if (!next->IsPassable() && !next->IsFixed() && !Found(found, next, *phase)) {
                const int size = GroupSize(next, found);
                if (size > 1) AddSeed(seeds, next, size);
            } else if (next->IsActivateChain()) {
                AddSeed(seeds, next, 1);
            }
        }
    }
    return FirstColorCandyClick(seeds, false, false, "jack");
}

bool AutoPlayControl::FirstColorCandyClick(const std::vector<std::pair<Candy*, int>>& seeds, bool lowColumn,
                                           bool highCount, const char* rule) {
    if (seeds.empty()) return false;
    std::optional<size_t> choice;
    for (size_t i = 0; i < seeds.size() && !choice; ++i)
        if (IsPlain(seeds[i].first)) choice = i;
    if (!choice) choice = static_cast<size_t>(_random.Range(0, static_cast<int>(seeds.size())));
    if (lowColumn)
        for (size_t i = 0; i < seeds.size(); ++i)
            if (seeds[i].first->GetColumn() < seeds[*choice].first->GetColumn()) choice = i;
    if (highCount) {
        size_t best = 0;
        for (size_t i = 1; i < seeds.size(); ++i)
            if (seeds[i].second > seeds[best].second) best = i;
        choice = best;
    }
    Tap(seeds[*choice].first, rule);
    return true;
}

std::vector<std::pair<int, int>> AutoPlayControl::GetMissionValue() {
    StageManager* manager = StageManager::GetInstance();
    const std::map<int, int> live = manager->GetLiveMissionState(Clear1Tag::COMPLETE1_BLOCKCOUNT);
    std::vector<std::pair<int, int>> goals;
    for (const auto& [key, count] : ParseGoals(manager->GetStageInfo().GetMissionData())) {
        const auto it = live.find(key);
        const int remaining = it == live.end() ? 0 : it->second;
        if (remaining > 0) goals.emplace_back(key, remaining);
        (void)count;
    }
    return goals;
}

bool AutoPlayControl::GetNotRemoveCandyCheck(CandyType type) const {
    return std::find(lstNotRemoveCandy.begin(), lstNotRemoveCandy.end(), type) != lstNotRemoveCandy.end();
}

void AutoPlayControl::FinishTypeBlockCount() {
    if (DebugManager::_AutoPlayAllRandom) {
        AllRandomClick();
        return;
    }
    const std::vector<std::pair<int, int>> goals = GetMissionValue();
    int choice = 1;
    if (!goals.empty()) {
        const auto& pick = goals[static_cast<size_t>(_random.Range(0, static_cast<int>(goals.size())))];
        choice = static_cast<int>(Candy::ConvertCandyType(pick.first));
        for (const auto& goal : goals)
            if (GetNotRemoveCandyCheck(Candy::ConvertCandyType(goal.first))) choice = 314;
    }
    switch (choice) {
        case 20:
        case 21:  // caged rescue pieces: the rule taps the key in a cage's row below it
        case 81:
            AIBottomClickCandy(static_cast<CandyType>(choice));
            return;
        case 23: {
            // A cat goal. Cats walk to their goal when tapped: a cat of the window that can walk
            // now is tapped and plays the goal out; otherwise the stage is declared won at once.
            for (Candy* candy : WindowPieces(false)) {
                auto* cat = dynamic_cast<CatCandy*>(candy);
                CatCandy::CatWalk walk;
                if (cat && cat->FindWalk(&walk)) {
                    Tap(cat, "cat");
                    return;
                }
            }
            // A player cannot declare a win: with a mouse the general rule taps on.
            if (usesMouse()) {
                NormalAi(false, false);
                return;
            }
            StageManager* manager = StageManager::GetInstance();
            manager->setSavedSuccessGame(true);
            _catDeclared = true;
            _lastRule = "cat";
            engine::Trace::Event("autoplay.decision", {{"rule", "cat"}});
            if (UIManager* views = UIManager::PeekInstance()) {
                if (auto* popup = views->GetpnlView<StartPopup>(UI_VIEW::StartPopup)) {
                    popup->SetDatas(StartPopup::SubType::Success, manager->GetStageInfo().GetStageNum(),
                                    false);
                    views->ShowPanel(UI_VIEW::StartPopup);
                }
            }
            return;
        }
        case 110:
            AIColorCandyBlockCountOnClick(goals);
            return;
        case 1020:
        case 2001:
            AIEaterMission();
            return;
        default:
            NormalAi(false, false);
            return;
    }
}

void AutoPlayControl::NormalAi(bool, bool) {
    const PhaseState* phase = StageManager::GetInstance()->GetCurPhaseState();
    std::vector<Candy*> recorded;
    std::vector<int> found;
    for (Candy* candy : WindowPieces(true)) {
        if (!candy->IsDestroyable() || candy->IsLockState() || Found(found, candy, *phase)) continue;
        if ((IsPlain(candy) && GroupSize(candy, found) > 1) || IsTappableSpecial(candy))
            recorded.push_back(candy);
    }
    if (recorded.empty()) {
        ++_retryCount;
        return;
    }
    Tap(recorded[static_cast<size_t>(_random.Range(0, static_cast<int>(recorded.size())))], "general");
}

void AutoPlayControl::AllRandomClick() {
    const std::vector<Candy*> pieces = WindowPieces(true);
    if (pieces.empty()) return;
    Tap(pieces[static_cast<size_t>(_random.Range(0, static_cast<int>(pieces.size())))], "random");
}

void AutoPlayControl::FinishTypeKillGuardian() {
    if (DebugManager::_AutoPlayAllRandom) {
        AllRandomClick();
        return;
    }
    StageManager* manager = StageManager::GetInstance();
    const PhaseState* phase = manager->GetCurPhaseState();
    const int shield = manager->GetStageInfo().GetBossShieldNum();
    std::vector<Candy*> recorded;
    std::vector<int> found;
    for (Candy* candy : WindowPieces(true)) {
        if (!IsPlain(candy) || !candy->IsDestroyable() || candy->IsLockState() || Found(found, candy, *phase))
            continue;
        if (GroupSize(candy, found) >= shield) recorded.push_back(candy);
    }
    if (recorded.empty()) {
        NormalAi(false, false);
        return;
    }
    // The shuffle of the candy lists (each piece in turn taken out and put back at a drawn
    // place), on a generator seeded with the current millisecond of the world clock.
    engine::Random shuffle(
        static_cast<uint64_t>(static_cast<int64_t>(engine::World::Current().time() * 1000.0) % 1000));
    const int count = static_cast<int>(recorded.size());
    for (int p = 0; p < count; ++p) {
        Candy* item = recorded[static_cast<size_t>(p)];
        recorded.erase(recorded.begin() + p);
        recorded.insert(recorded.begin() + shuffle.Range(0, count - 1), item);
    }
    Tap(recorded.front(), "boss");
}

void AutoPlayControl::AIColorCandyBlockCountOnClick(const std::vector<std::pair<int, int>>& goals) {
    const PhaseState* phase = StageManager::GetInstance()->GetCurPhaseState();
    std::vector<Candy*> candidates;
    std::vector<int> found;
    const std::vector<Candy*> pieces = WindowPieces(true);
    for (const auto& [key, needed] : goals) {
        int best = 0;
        for (Candy* candy : pieces) {
            if (candy->GetMissionKey() != key || !candy->IsDestroyable() || Found(found, candy, *phase))
                continue;
            const int size = GroupSize(candy, found);
            if (size > best && size > 1 && IsPlain(candy) && needed > 0) {
                if (best > 0 && !candidates.empty()) candidates.pop_back();
                candidates.push_back(candy);
                best = size;
            } else if (candy->IsActivateChain()) {
                candidates.push_back(candy);
            }
        }
    }
    if (candidates.empty()) {
        NormalAi(false, false);
        return;
    }
    int target = 0;
    int most = 0;
    for (const auto& [key, needed] : goals)
        if (needed > most) {
            most = needed;
            target = key;
        }
    Candy* choice = candidates.front();
    for (Candy* candy : candidates)
        if (candy->GetMissionKey() == target) {
            choice = candy;
            break;
        }
    if (!IsPlain(choice)) return;
    const std::vector<Candy*> group = StageManager::GetInstance()->GetLinkedColorCandy(choice);
    Tap(group.empty() ? choice : group.front(), "colour");
}

void AutoPlayControl::AIEaterMission() {
    const PhaseState* phase = StageManager::GetInstance()->GetCurPhaseState();
    std::vector<Candy*> eaters;
    for (Candy* candy : WindowPieces(false))
        if (IsEater(candy)) eaters.push_back(candy);
    std::vector<std::pair<Candy*, int>> seeds;
    for (Candy* eater : eaters) {
        const int row = eater->GetRow();
        const int column = eater->GetColumn();
        const int around[4][2] = {{row, column - 1}, {row - 1, column}, {row + 1, column}, {row, column + 1}};
        for (const auto& cell : around) {
            Candy* next = phase->GetCandy(cell[0], cell[1]);
            if (!next) continue;
            std::vector<int> found;
            if (!next->IsPassable() && !next->IsFixed()) {
                const int size = GroupSize(next, found);
                if (size > 1) AddSeed(seeds, next, size);
            } else if (next->IsActivateChain()) {
                AddSeed(seeds, next, 1);
            }
        }
    }
    if (seeds.empty()) {
        for (Candy* eater : eaters) {
            for (int row = 0; row < phase->GetCandyRowCount(); ++row) {
                Candy* line = phase->GetCandy(row, eater->GetColumn());
                if (IsKind(line, CandyType::CandyType_WidthDestroyer) && line->IsActivateChain() &&
                    !line->IsPassable()) {
                    Tap(line, "eater");
                    return;
                }
            }
            for (int column = phase->GetEnableColumnCount(); column < phase->GetEnableColumnMaxCount();
                 ++column) {
                Candy* line = phase->GetCandy(eater->GetRow(), column);
                if (IsKind(line, CandyType::CandyType_HeightDestroyer) && line->IsActivateChain() &&
                    line->IsPassable()) {
                    Tap(line, "eater");
                    return;
                }
            }
        }
    }
    if (!FirstColorCandyClick(seeds, false, true, "eater")) NormalAi(false, false);
}

bool AutoPlayControl::DestroyShieldCandy(const std::vector<Candy*>& targets) {
    const PhaseState* phase = StageManager::GetInstance()->GetCurPhaseState();
    for (Candy* target : targets) {
        if (!target->IsLockState()) continue;
        const int row = target->GetRow();
        const int column = target->GetColumn();
        const int around[4][2] = {{row, column - 1}, {row - 1, column}, {row + 1, column}, {row, column + 1}};
        std::vector<int> found;
        for (const auto& cell : around) {
            Candy* next = phase->GetCandy(cell[0], cell[1]);
            if (next && GroupSize(next, found) > 1) {
                Tap(next, "bottom");
                return true;
            }
        }
    }
    return false;
}

void AutoPlayControl::AIBottomClickCandy(CandyType type) {
    const PhaseState* phase = StageManager::GetInstance()->GetCurPhaseState();
    std::vector<Candy*> targets;
    for (Candy* candy : WindowPieces(false))
        if (IsKind(candy, type)) targets.push_back(candy);
    if (DestroyShieldCandy(targets)) return;

    std::vector<std::pair<Candy*, int>> below;
    for (Candy* target : targets) {
        for (int column = 0; column < target->GetColumn(); ++column) {
            Candy* candy = phase->GetCandy(target->GetRow(), column);
            if (!candy) continue;
            std::vector<int> found;
            const int size = GroupSize(candy, found);
            if (IsPlain(candy) && size > 1)
                AddSeed(below, candy, size);
            else if (!IsPlain(candy) && candy->IsActivateChain())
                AddSeed(below, candy, 1);
        }
    }
    if (!below.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < below.size(); ++i)
            if (below[i].second > below[best].second) best = i;
        if (IsPlain(below[best].first)) {
            const std::vector<Candy*> group =
                StageManager::GetInstance()->GetLinkedColorCandy(below[best].first);
            Tap(group.empty() ? below[best].first : group.front(), "bottom");
            return;
        }
    }
    for (Candy* special : WindowPieces(false)) {
        if (!special->IsActivateChain() || IsPlain(special) || special->IsPassable() || special->IsFixed())
            continue;
        for (Candy* target : targets) {
            if (target->GetColumn() <= special->GetColumn()) continue;
            if (IsTappableSpecial(phase->GetCandy(target->GetRow(), special->GetColumn()))) {
                Tap(special, "bottom");
                return;
            }
        }
    }
    for (Candy* target : targets)
        for (int column = target->GetColumn(); column >= 0; --column) {
            Candy* candy = phase->GetCandy(target->GetRow(), column);
            if (IsKind(candy, CandyType::CandyType_RescueKey) && !candy->IsPassable() && !candy->IsFixed()) {
                Tap(candy, "bottom");
                return;
            }
        }
    for (Candy* target : targets)
        for (int column = target->GetColumn(); column >= 0; --column) {
            Candy* candy = phase->GetCandy(target->GetRow(), column);
            if (IsKind(candy, CandyType::CandyType_Empty) && !candy->IsPassable() && !candy->IsFixed()) {
                AIEaterMission();
                return;
            }
        }
    const std::vector<Candy*> pieces = WindowPieces(false);
    if (std::any_of(pieces.begin(), pieces.end(), IsEater)) AIEaterMission();
    NormalAi(false, false);
}

int AutoPlayControl::GetCandyTypeCount(CandyType type) const {
    const StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase || phase->GetEnableColumnMaxCount() <= phase->GetEnableColumnCount()) return -1;
    const std::vector<Candy*> pieces = WindowPieces(false);
    return static_cast<int>(
        std::count_if(pieces.begin(), pieces.end(), [type](const Candy* c) { return IsKind(c, type); }));
}
