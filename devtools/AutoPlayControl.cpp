#include "devtools/AutoPlayControl.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "app/SceneManager.h"
#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/SumBlockRuleManager.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "deco/IngameDecoUnlockPopup.h"
#include "devtools/DebugManager.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "ingame_ui/IngameScoringPopup.h"
#include "missions/FinishInfo.h"
#include "missions/LimitInfo.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "pieces/Candy.h"
#include "pieces/CatCandy.h"
#include "popups/StartPopup.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

namespace {

using GameState = StageManager::GameState;

// The lobby's popups the bot hides, in the order it looks at them. The last two, the image notice
// (6) and the attendance calendar (22), are in the lobby's queue of a new player whenever the
// server runs notices and attendance, as the sample server does: without them the bot would
// wait in front of them for good.
constexpr int kLobbyPopups[] = {54, 57, 58, 52, 53, 49, 50, 42, 25, 26, 17, 18, 19, 43, 6, 22};

constexpr float kTutorialPause = 2.0f;
constexpr float kStagePopupPause = 3.0f;
constexpr float kPauseMin = 0.1f;
constexpr float kPauseMax = 3.0f;
constexpr float kScoringDelayMax = 15.0f;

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
    const SceneManager* scenes = SceneManager::PeekInstance();
    const auto step = scenes ? scenes->GetLoadingStep() : SceneManager::LoadingStep::None;
    const bool switchEnded = step == SceneManager::LoadingStep::End;
    if (scenes && scenes->currentScene() == SceneManager::SceneName::Lobby && switchEnded) {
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
            AnswerViews();
        } else {
            PressedActionable();
            _setInterval = false;
        }
        return;
    }
    if (_networkSend) return;
    if (scenes && scenes->currentScene() == SceneManager::SceneName::Lobby) {
        StartStageFromLobby();
    } else if (auto* scoring = engine::World::Current().FindObjectOfType<IngameScoringPopup>()) {
        scoring->OnEndedAnimation();
    }
}

void AutoPlayControl::UpdateLobby() {
    if (_startPopupOnClickPlay) return;
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    if (views->IsTopView(UI_VIEW::StartPopup)) {
        _startPopupOnClickPlay = true;
        engine::Trace::Event("autoplay.answer",
                             {{"view", static_cast<int>(UI_VIEW::StartPopup)}, {"press", "OnClickPlay"}});
        if (auto* popup = views->GetpnlView<StartPopup>(UI_VIEW::StartPopup)) popup->OnClickPlay();
        return;
    }
    if (views->IsTopView(UI_VIEW::LobbyScene)) {
        if (auto* lobby = views->GetpnlView<LobbyScene>(UI_VIEW::LobbyScene)) {
            engine::Trace::Event("autoplay.answer", {{"view", 10}, {"press", "OnClickHeadStageOpen"}});
            lobby->OnClickHeadStageOpen();
        }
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
        manager->CheckScoreingSkip();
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
    if (auto* scene = engine::World::Current().FindObjectOfType<IngameScene>()) scene->ChangeLobbySacene();
}

void AutoPlayControl::AnswerViews() {
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    auto* popup = views->GetpnlView<StartPopup>(UI_VIEW::StartPopup);
    const bool popupShown = popup && views->IsTopView(UI_VIEW::StartPopup) &&
                            popup->gameObject()->activeInHierarchy() && !popup->isPlayAnimation();
    if (popupShown && popup->subType() == StartPopup::SubType::Fail) {
        ++_retryCount;
        if (EndTry(false, "popup")) {
            // Left as the turn cap leaves: on to the following stage.
            _retryCount = 0;
            ++_stageIndex;
            LeaveStage();
            return;
        }
        engine::Trace::Event("autoplay.answer", {{"view", 5}, {"press", "OnClickRetry"}});
        popup->OnClickRetry();
        return;
    }
    if (popupShown && popup->subType() == StartPopup::SubType::Success) {
        ++_retryCount;
        if (_nextStage && _retryCount >= _retryCountMax) {
            _retryCount = 0;
            ++_stageIndex;
        }
        EndTry(true, "popup");
        engine::Trace::Event("autoplay.answer", {{"view", 5}, {"press", "OnClickNext"}});
        popup->OnClickNext();
        _networkSend = false;
        return;
    }
    // The decorations a clear opened are confirmed, which leads on to the lobby.
    if (views->IsTopView(UI_VIEW::IngameDecoUnlockPopup)) {
        auto* unlock = views->GetpnlView<IngameDecoUnlockPopup>(UI_VIEW::IngameDecoUnlockPopup);
        if (unlock && unlock->gameObject()->activeInHierarchy() && !unlock->isPlayAnimation()) {
            engine::Trace::Event("autoplay.answer", {{"view", 69}, {"press", "OnClickConfirm"}});
            unlock->OnClickConfirm();
        }
        return;
    }
    // A declined offer on the lady-bug stage asks whether to give the crown up: yes, the stage
    // is lost as on any other.
    if (views->IsTopView(UI_VIEW::IngameLadybugExitPopup)) {
        auto* warning = views->GetpnlView<IngameLadybugExitPopup>(UI_VIEW::IngameLadybugExitPopup);
        if (warning && warning->nextUI() == UI_VIEW::PopupIngameMissionItem &&
            warning->gameObject()->activeInHierarchy() && !warning->isPlayAnimation()) {
            engine::Trace::Event("autoplay.answer", {{"view", 55}, {"press", "OnClickOK"}});
            warning->OnClickOK();
        }
        return;
    }
    if (!views->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem)) return;
    // Short of rubies the purchase opens the ruby shop over the offer: the bot closes it and
    // declines the offer rather than pressing again for ever.
    auto* offer = views->GetpnlView<IngameMissionItemPopup>(UI_VIEW::PopupIngameMissionItem);
    if (!offer) return;
    if (views->IsTopView(UI_VIEW::RubyShopPopup)) {
        views->HidePanel(UI_VIEW::RubyShopPopup);
        engine::Trace::Event("autoplay.answer", {{"view", 29}, {"press", "OnClickClose"}});
        offer->OnClickClose();
        return;
    }
    if (!views->IsTopView(UI_VIEW::PopupIngameMissionItem) || !offer->gameObject()->activeInHierarchy() ||
        offer->isPlayAnimation())
        return;
    if (offer->purchaseEnabled()) {
        engine::Trace::Event("autoplay.answer", {{"view", 29}, {"press", "OnClickPurchase"}});
        offer->OnClickPurchase();
    }
    // Else the offer would get "OnClickActivate", which it has no handler for.
}

void AutoPlayControl::StartStageFromLobby() {
    const StageData* data = StageDataManager::GetInstance()->GetStageData(_stageIndex);
    NetworkConnector* network = NetworkConnector::GetInstance();
    if (!data || !network) return;
    _networkSend = true;
    const engine::Ref<AutoPlayControl> self(this);
    const int stageNum = data->stageNum;
    const int sequence = _stageIndex;
    network->PlayGame("", data, nullptr,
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

// ---- Decisions ----

void AutoPlayControl::Tap(Candy* candy, const char* rule) {
    if (!candy) return;
    StageManager* manager = StageManager::GetInstance();
    const StageState& state = manager->GetStageState();
    BotTap tap{
        candy->GetRow(), candy->GetColumn(), rule,
        state.GetTurn(), state.GetScore(),   state.GetRemovedCandyCount() + state.GetRemovedCandyUnCount()};
    _lastRule = rule;
    engine::Trace::Event("autoplay.decision", {{"rule", tap.rule}, {"row", tap.row}, {"column", tap.column}});
    candy->OnClick();
    if (onTap) onTap(tap);
}

void AutoPlayControl::PressedActionable() {
    if (!DebugManager::IsAutoPlay() || NoMovesLeft()) return;
    StageManager* manager = StageManager::GetInstance();
    _turnCount = manager->GetStageState().GetTurn();
    if (!manager->GetCurPhaseState()) return;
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
