#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include "WorldMapTestSupport.h"

#include "app/BuildSetting.h"
#include "app/DeveloperSceneSwitch.h"
#include "content/PatchSystemManager.h"
#include "core/StageClearRewardData.h"
#include "core/StageProcessData.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/PreferenceStore.h"
#include "events/StarRewardData.h"
#include "fx/EffectTemplates.h"
#include "popups/RewardBoxEventPopup.h"
#include "social/ChampionsLeagueData.h"
#include "social/SocialSources.h"
#include "ui/CommonPopup.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIDimmedArea.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/StageBus.h"
#include "worldmap/StageNumber.h"

using worldmap_test::WheelTest;

namespace {

class ReturnTest : public WheelTest {
protected:
    // Finishes the stages as the developer switch does, then runs the lobby's wheel until the
    // return has ended; the trace lines of the run.
    std::vector<nlohmann::json> Return(int from, int to, int stars) {
        DeveloperSceneSwitch::FinishStages({from, to, stars}, false);
        map = MakeWheel();
        for (int frame = 0; frame < 1500 && (map->lockSuccessEvent() || map->isTweening()); ++frame) {
            world.RunFrames(1);
            // The chapter-clear popup closes by the back key, as a player would.
            if (UIManager::GetInstance()->GetTopViewType() == UI_VIEW::ChapterClearPopup) {
                engine::ui::Input::PressBackKey();
            }
        }
        return engine::Trace::TakeCaptured();
    }

    static std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& lines, const std::string& ev) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : lines)
            if (line.value("ev", "") == ev) out.push_back(line);
        return out;
    }
    static std::vector<std::string> Steps(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> out;
        for (const nlohmann::json& line : Of(lines, "map.seq"))
            out.push_back(line["step"]);
        return out;
    }
    static bool Sound(const std::vector<nlohmann::json>& lines, const std::string& name) {
        for (const nlohmann::json& line : Of(lines, "sound"))
            if (line.value("name", "") == name) return true;
        return false;
    }

    // Clears the last stage of the data (with a league announced when `leagueVersion` is set:
    // "" for no version limit) and runs the return until its sequence has ended or asked its
    // question; the trace lines of the run.
    std::vector<nlohmann::json> ClearTheLastStage(std::optional<std::string> leagueVersion,
                                                  bool allDownloaded) {
        const int last = StageDataManager::GetInstance()->GetMaxStageNum();
        LocalData::playerData->headStage(last);
        if (leagueVersion) {
            LocalData::championsData->m_league_key = "L7";
            LocalData::championsData->m_open_version = *leagueVersion;
        }
        engine::io::PreferenceStore::DeleteKey("AllStageDownload");
        if (allDownloaded) PatchSystemManager::GetInstance()->SaveAllStageDownload();
        DeveloperSceneSwitch::FinishStages({last, last, 3}, false);
        EXPECT_TRUE(LocalData::successStageEvent) << "the first clear of the data's last stage is pending";
        map = MakeWheel();
        std::vector<nlohmann::json> lines;
        for (int frame = 0; frame < 1500; ++frame) {
            world.RunFrames(1);
            if (UIManager::GetInstance()->GetTopViewType() == UI_VIEW::ChapterClearPopup)
                engine::ui::Input::PressBackKey();
            for (nlohmann::json& line : engine::Trace::TakeCaptured())
                lines.push_back(std::move(line));
            const std::vector<std::string> steps = Steps(lines);
            if (std::find(steps.begin(), steps.end(), "notice") != steps.end() || !map->lockSuccessEvent())
                break;
        }
        return lines;
    }
    // The one queued popup's text, answered.
    static std::string Answer(const std::string& answer) {
        const std::vector<PopupData> queue = PopupManager::GetInstance()->GetQueue();
        EXPECT_EQ(queue.size(), 1u);
        if (queue.empty()) return "<none>";
        const PopupData popup = queue.back();
        PopupManager::GetInstance()->ClearQueue();
        if (popup.onActionEvent) popup.onActionEvent(answer);
        return popup.message;
    }
    void TearDown() override {
        PopupManager::restartHooks() = {};
        engine::io::PreferenceStore::DeleteKey("AllStageDownload");
        WheelTest::TearDown();
    }
    int CountRestarts() {
        PopupManager::restartHooks().restartConnectInPlace = [this] { ++restarts; };
        return restarts;
    }

    WorldMapScroll* map = nullptr;
    int restarts = 0;
};

TEST_F(ReturnTest, AClearInsideAChapterOpensTheNextNode) {
    LocalData::playerData->headStage(101);
    const auto lines = Return(101, 105, 3);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "move", "marker", "open", "end"}));
    for (const nlohmann::json& line : Of(lines, "map.seq"))
        if (line["step"] == "move" || line["step"] == "marker") {
            EXPECT_EQ(line["durations"][0], 0.6);
        }
    EXPECT_TRUE(Sound(lines, "sound_ui_stageopen"));
    EXPECT_TRUE(Sound(lines, "sound_ui_lobby_star_stamp3"));
    EXPECT_FALSE(LocalData::InputLockLobbyEvent()) << "every branch ends with input unlocked";
    ASSERT_NE(map->GetClosetStage(), nullptr);
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 106);
    EXPECT_TRUE(map->GetStage(106)->hasOpenEffectOne()) << "the new head node plays both open effects";
}

TEST_F(ReturnTest, AChapterClearShowsItsPopupFirstThenMovesLonger) {
    LocalData::playerData->headStage(101);
    const auto lines = Return(101, 115, 3);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "chapterClear", "move", "marker",
                                                      "open", "background", "end"}));
    for (const nlohmann::json& line : Of(lines, "map.seq"))
        if (line["step"] == "move" || line["step"] == "marker") {
            EXPECT_EQ(line["durations"][0], 0.9);
        }
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 201);
    // The background change held back while the event was pending runs at the end: the sky, ground
    // and front cross-fade from chapter 1 to chapter 2 and the old background closes.
    const auto fades = Of(lines, "map.fade");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]["hide"], 0);
    EXPECT_EQ(fades[0]["show"], 1);
    EXPECT_FALSE(Of(lines, "map.bg").empty()) << "the background plays ran";
}

TEST_F(ReturnTest, AFailedStageSlidesBackOntoItWithTheBusFailing) {
    LocalData::playerData->headStage(103);
    const auto lines = Return(101, 101, 0);
    EXPECT_TRUE(Steps(lines).empty()) << "no sequence";
    const auto moves = Of(lines, "map.move");
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back()["to"].get<double>() - moves.back()["from"].get<double>(), 8.0, 1e-3);
    EXPECT_EQ(moves.back()["duration"], 0.7);
    EXPECT_EQ(map->stageBus->busState(), StageBus::BusState::Fail);
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 101);
}

TEST_F(ReturnTest, WithNoStagePlayedTheWheelSlidesOntoTheHeadStage) {
    map = MakeWheel();
    const auto lines = engine::Trace::TakeCaptured();
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 105);
    EXPECT_TRUE(Sound(lines, "sound_ui_friends_clear"));
    bool intro = false;
    for (const nlohmann::json& line : Of(lines, "bus.state"))
        intro = intro || line["state"] == "Intro";
    EXPECT_TRUE(intro);
}

TEST_F(ReturnTest, AHeadStageWithoutANodeEndsTheSequenceInsteadOfWaitingForEver) {
    LocalData::playerData->headStage(101);
    setting->_stagesDataList[0].stagePositions.resize(5);  // nodes for n = 1 to 5 only
    const auto lines = Return(101, 105, 2);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"end"}));
    EXPECT_FALSE(map->lockSuccessEvent());
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
}

// The last stage cleared while a league is announced and the build is too old for it: "6114"
// ends the sequence; its close opens the store page and leaves the lobby unlocked.
TEST_F(ReturnTest, ALeagueTooNewForTheBuildAsksForTheUpdateAndUnlocksTheLobby) {
    CountRestarts();
    const auto lines = ClearTheLastStage("99.0.0", false);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "notice"}));
    EXPECT_TRUE(map->lockSuccessEvent()) << "the sequence waits on the notice";
    EXPECT_EQ(Answer("OK"), LocalizedString::GetString("6114"));
    EXPECT_FALSE(map->lockSuccessEvent());
    EXPECT_FALSE(LocalData::successStageEvent);
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
    EXPECT_EQ(restarts, 0);
}

// A league announced with every stage downloaded: "6115", whose close restarts the app.
TEST_F(ReturnTest, ALeagueWithEveryStageDownloadedRestartsForIt) {
    CountRestarts();
    const auto lines = ClearTheLastStage("", true);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "notice"}));
    EXPECT_EQ(Answer("OK"), LocalizedString::GetString("6115"));
    EXPECT_EQ(restarts, 1);
}

// A league announced with stages still to download: the download question; declining it drops
// the pending clear and unlocks the lobby, accepting it marks the download and restarts.
TEST_F(ReturnTest, DecliningTheDownloadQuestionUnlocksTheLobby) {
    CountRestarts();
    const auto lines = ClearTheLastStage("", false);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "notice"}));
    EXPECT_EQ(Answer("CANCEL"), LocalizedString::GetString("1021"));
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(map->lockSuccessEvent());
    EXPECT_FALSE(LocalData::successStageEvent);
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("AllStageDownload", 0), 0);
}

TEST_F(ReturnTest, AcceptingTheDownloadQuestionMarksTheDownloadAndRestarts) {
    CountRestarts();
    const auto lines = ClearTheLastStage("", false);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "notice"}));
    EXPECT_EQ(Answer("OK"), LocalizedString::GetString("1021"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("AllStageDownload", 0), 1);
}

// The last stage cleared without a league: the chapter-clear popup even inside the chapter, no
// move, and the download question at the end; on the review server nothing is asked.
TEST_F(ReturnTest, TheLastStageClearedAsksForTheDownloadAtTheEnd) {
    const auto lines = ClearTheLastStage(std::nullopt, false);
    EXPECT_EQ(Steps(lines),
              (std::vector<std::string>{"start", "star", "chapterClear", "open", "end", "notice"}));
    EXPECT_FALSE(map->lockSuccessEvent());
    EXPECT_EQ(Answer("CANCEL"), LocalizedString::GetString("1021"));
}

// The star box fills its slider after the stars: 0.6 s when not full; a full box plays its
// effect 0.2 s in and fills 0.2 s later.
TEST_F(ReturnTest, TheStarBoxFillsAfterTheStars) {
    for (const int stars : {3, 9}) {
        SCOPED_TRACE(stars);
        P_EventInfo info;
        ASSERT_TRUE(engine::codec::ParseRecord(
            R"({"event_code":"STAR_REWARDS","add_info":{"PREIOD":"2026-01-01 00:00:00~2036-12-31 23:59:59",
                "START_STAGE":"1","REQ_STAR":"9","PROB_ON_0":"5","REWARD_ON_0":"RUBY:5"}})",
            info));
        LocalData::starRewardData->LoadData(info);
        LocalData::starRewardData->currentStarCount(stars);
        LocalData::playerData->headStage(101);
        const auto lines = Return(101, 105, 3);
        const std::vector<std::string> steps = Steps(lines);
        EXPECT_EQ(steps,
                  (std::vector<std::string>{"start", "star", "starBox", "move", "marker", "open", "end"}));
        int star = -1;
        int move = -1;
        for (const nlohmann::json& line : Of(lines, "map.seq")) {
            if (line["step"] == "star") star = line["f"];
            if (line["step"] == "move") move = line["f"];
            if (line["step"] == "starBox") {
                EXPECT_EQ(line["full"], stars == 9);
            }
        }
        EXPECT_EQ(move - star, stars == 9 ? 30 : 40) << "0.6 s or 0.8 s between the stars and the move";
        if (map) engine::Destroy(map->gameObject());
        world.RunFrames(1);
        LocalData::Init();
    }
}

}  // namespace

namespace {

// Runs frames until the sequence has traced the step (true) or the frames ran out.
bool RunUntilStep(engine::World& world, std::vector<nlohmann::json>& lines, const std::string& step,
                  int limit = 1500) {
    for (int frame = 0; frame < limit; ++frame) {
        world.RunFrames(1);
        for (nlohmann::json& line : engine::Trace::TakeCaptured()) {
            const bool hit = line.value("ev", "") == "map.seq" && line.value("step", "") == step;
            lines.push_back(std::move(line));
            if (hit) return true;
        }
    }
    return false;
}

// A new head stage with a chest: the reward box (view 42) opens over a 0.72 backdrop with the next
// chest's rewards and look, and the sequence goes on only once the box has been received.
TEST_F(ReturnTest, AChestOnTheNewHeadStageOpensTheRewardBoxAndTheSequenceWaitsForIt) {
    LocalData::playerData->headStage(101);
    // Chests at indexes 2, 5 and 9: 106 (index 5) opens next.
    const StageClearRewardData::RewardTable chests = {
        {2, {{"RUBY", 3}}}, {5, {{"RUBY", 7}, {"B_01_HAMMER", 1}}}, {9, {{"RUBY", 9}}}};
    LocalData::stageClearRewardData->LoadData(chests, chests);
    DeveloperSceneSwitch::FinishStages({101, 105, 3}, false);
    map = MakeWheel();
    std::vector<nlohmann::json> lines;
    ASSERT_TRUE(RunUntilStep(world, lines, "chest"));
    const nlohmann::json chest = Of(lines, "map.seq").back();
    EXPECT_EQ(chest["chest"], 5) << "the chest that opens next";
    const int look = LocalData::stageClearRewardData->GetBoxNumber(5);
    EXPECT_EQ(chest["box"], look);
    UIManager* views = UIManager::GetInstance();
    EXPECT_EQ(views->GetTopViewType(), UI_VIEW::RewardBoxEventPopup);
    auto* popup = views->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_boxNumber, look);
    ASSERT_EQ(popup->_rewardDataList.size(), 2u);
    EXPECT_EQ(popup->_rewardDataList[0].itemCode, "RUBY");
    EXPECT_EQ(popup->_rewardDataList[0].amount, 7);
    EXPECT_TRUE(map->isPaused()) << "the map's animations stand still under the box";
    EXPECT_FALSE(LobbyScene::Find()->isShowUI());
    world.RunFrames(15);
    EXPECT_GE(views->GetDimmedArea()->alpha(), 0.72f - 1e-4) << "the backdrop is up";

    // The sequence waits on the box.
    world.RunFrames(100);
    for (nlohmann::json& line : engine::Trace::TakeCaptured())
        lines.push_back(std::move(line));
    EXPECT_EQ(Steps(lines).back(), "chest");
    EXPECT_TRUE(map->lockSuccessEvent());
    EXPECT_TRUE(LocalData::stageClearRewardData->isOpenRewardBoxEvent);

    // Received: the flag clears, the node takes its reward and opens without the open sound.
    popup->OnClickReceiveStep2();
    for (int frame = 0; frame < 300 && map->lockSuccessEvent(); ++frame)
        world.RunFrames(1);
    for (nlohmann::json& line : engine::Trace::TakeCaptured())
        lines.push_back(std::move(line));
    EXPECT_EQ(Steps(lines),
              (std::vector<std::string>{"start", "star", "move", "marker", "chest", "open", "end"}));
    EXPECT_FALSE(Sound(lines, "sound_ui_stageopen")) << "the chest replaces the open sound";
    EXPECT_FALSE(map->isPaused());
    EXPECT_TRUE(LobbyScene::Find()->isShowUI());
    EXPECT_FALSE(map->GetStage(106)->IsRewardBox()) << "the chest is taken";
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
}

// The league variant while the league is open: the last stage of the data cleared makes the
// league's node the new head; the wheel turns onto it, the marker travels 1.5 s into the new
// chapter, no download question is asked and the league's first showing opens its rank view.
class LeagueReturnTest : public ReturnTest {
protected:
    void SetUp() override {
        ReturnTest::SetUp();
        ForgetLeaguePrefs();
        P_EventInfo info;
        ASSERT_TRUE(engine::codec::ParseRecord(
            R"({"event_code":"LEAGUE","add_info":{"PREIOD":"2026-01-01 00:00:00~2036-12-31 23:59:59",
                "stage_start":"1","stage_end":"15","open_chapter":"12","league_key":"L7"}})",
            info));
        LocalData::championsData->LoadData(info);
        SocialSources::SetWorldMapChapterCountSource([] { return std::optional<int>(kChapters + 1); });
        SocialSources::SetPlayerSource([] {
            SocialSources::PlayerProfile player;
            player.isAllClear = true;
            return player;
        });
        LocalData::maxChapter = kChapters;
        PatchSystemManager::GetInstance()->SaveAllStageDownload();
        auto league = std::make_shared<ChapterData>();
        league->eventKey = "Normal";
        league->stageIconId = 1;
        setting->_ChampionsLeagueDataList = {league};
        ASSERT_TRUE(LocalData::championsData->IsOpenChampionsLeague());
    }
    void TearDown() override {
        SocialSources::ResetForTests();
        ForgetLeaguePrefs();
        ReturnTest::TearDown();
    }
    static void ForgetLeaguePrefs() {
        engine::io::PreferenceStore::DeleteKey(ChampionsLeagueData::kLeagueKeyPref);
        engine::io::PreferenceStore::DeleteKey(ChampionsLeagueData::kPreOpenChapterPref);
    }
    WorldMapScroll* MakeLeagueWheel() {
        setting->SetCurrentChapterList(kChapters, true);
        engine::GameObject* object = WorldMapScroll::BuildTemplate(nullptr);
        map = object->GetComponent<WorldMapScroll>();
        map->SetWorldMapSetting(setting);
        RunUntilRest(map);
        return map;
    }
};

// The league node of a player taking part shows the league's own head stage in the league's
// digit shape and the league title of the player's language, its light's parts on the league
// light's layer; its tap plays the league's sound and dims to 0.72. Not taking part, it shows the
// lock and a tap does nothing.
TEST_F(LeagueReturnTest, TheLeagueNodeShowsTheLeaguesHeadStageAndOpensTheLeaguePlay) {
    LanguageManager::GetInstance();
    // A light of two nested parts.
    EffectTemplates::Register("fx_champions_league_light",
                              [](const std::string& name, engine::GameObject* parent) {
                                  engine::GameObject* root = engine::GameObject::Create(name, parent);
                                  engine::GameObject::Create("ray", engine::GameObject::Create("glow", root));
                                  return root;
                              });
    struct EffectsBack {
        ~EffectsBack() { EffectTemplates::Reset(); }
    } effectsBack;
    LocalData::playerData->headStage(StageDataManager::GetInstance()->GetMaxStageNum());
    LocalData::championsData->ChampionsLeagueHeadStage(37);
    ASSERT_TRUE(LocalData::championsData->IsAttendChampionsLeague());
    MakeLeagueWheel();
    Stage* node = nullptr;
    for (int frame = 0; frame < 200 && !node; ++frame) {
        for (Stage* stage : map->gameObject()->GetComponentsInChildren<Stage>())
            if (stage->isLeague()) node = stage;
        if (!node) world.RunFrames(1);
    }
    ASSERT_NE(node, nullptr);
    engine::GameObject* root = node->gameObject();
    EXPECT_FALSE(root->Find("league/league_lock")->activeSelf());
    engine::GameObject* digits = root->Find("league/stageNumber");
    ASSERT_TRUE(digits && digits->activeSelf());
    StageNumber* number = digits->GetComponent<StageNumber>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->num1->spriteName, setting->GetSpriteNumber(map->GetChapterCount() - 1, true, 3, false));
    EXPECT_EQ(number->num2->spriteName, setting->GetSpriteNumber(map->GetChapterCount() - 1, true, 7, false));
    EXPECT_EQ(number->num1->gameObject()->localPosition().y, StageNumber::kLeagueY) << "the league's shape";
    const auto* title = root->Find("league_name")->GetComponent<engine::ui::Sprite>();
    EXPECT_TRUE(title->gameObject()->activeSelf());
    EXPECT_FALSE(LanguageManager::GetInstance()->GetChampionsLeagueName().empty());
    EXPECT_EQ(title->spriteName, LanguageManager::GetInstance()->GetChampionsLeagueName());
    EXPECT_EQ(title->atlas, WorldMapSetting::stageSpriteAssetName);
    engine::GameObject* light = node->openEffectOne();
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->layer(), Stage::kLeagueLightLayer) << "the light's own object keeps its layer";
    engine::GameObject* glow = light->Find("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->layer(), Stage::kLeagueLightLayer);
    EXPECT_EQ(glow->Find("ray")->layer(), Stage::kLeagueLightLayer);

    engine::Trace::TakeCaptured();
    node->OnClickStage();
    EXPECT_EQ(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::StartPopup);
    const std::vector<nlohmann::json> lines = engine::Trace::TakeCaptured();
    EXPECT_TRUE(Sound(lines, "sound_ui_chamstab"));
    EXPECT_FALSE(Sound(lines, "sound_ui_stagetab"));
    world.RunFrames(20);
    EXPECT_NEAR(UIManager::GetInstance()->GetDimmedArea()->imgSprite->color().a, 0.72f, 1e-3);
    UIManager::GetInstance()->HidePanel(UI_VIEW::StartPopup);
    world.RunFrames(20);

    // Not taking part: the lock, and a tap opens nothing.
    SocialSources::SetPlayerSource([] { return SocialSources::PlayerProfile{}; });
    node->SetData(-1, false, true);
    EXPECT_TRUE(root->Find("league/league_lock")->activeSelf());
    EXPECT_FALSE(digits->activeSelf());
    node->OnClickStage();
    EXPECT_NE(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::StartPopup);
}

TEST_F(LeagueReturnTest, TheLastStageClearedLeadsOntoTheLeagueNode) {
    const int last = StageDataManager::GetInstance()->GetMaxStageNum();
    LocalData::playerData->headStage(last);
    LocalData::championsData->IsFirstInfoPopupOpen(false);
    DeveloperSceneSwitch::FinishStages({last, last, 3}, false);
    ASSERT_TRUE(LocalData::successStageEvent) << "the first clear of the data's last stage";
    MakeLeagueWheel();
    std::vector<nlohmann::json> lines;
    for (int frame = 0; frame < 1500 && (map->lockSuccessEvent() || map->isTweening()); ++frame) {
        world.RunFrames(1);
        if (UIManager::GetInstance()->GetTopViewType() == UI_VIEW::ChapterClearPopup)
            engine::ui::Input::PressBackKey();
    }
    for (nlohmann::json& line : engine::Trace::TakeCaptured())
        lines.push_back(std::move(line));
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "chapterClear", "move", "marker",
                                                      "open", "background", "leagueInfo", "end"}));
    for (const nlohmann::json& line : Of(lines, "map.seq")) {
        if (line["step"] == "start") {
            EXPECT_EQ(line["league"], true);
            EXPECT_EQ(line["stages"][1], -1) << "the league's node is the new head";
        }
        if (line["step"] == "move") {
            EXPECT_EQ(line["durations"][0], 0.9);
        }
        if (line["step"] == "marker") {
            EXPECT_EQ(line["durations"][0], 1.5) << "the league's marker travels 1.5 s into the new chapter";
        }
    }
    ASSERT_NE(map->GetClosetStage(), nullptr);
    EXPECT_TRUE(map->GetClosetStage()->isLeague()) << "the wheel rests on the league's node";
    EXPECT_EQ(map->currChapterIndex(), map->GetChapterCount() - 1);
    EXPECT_TRUE(LocalData::championsData->IsFirstInfoPopupOpen());
    EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::ChampionsLeagueRankPopup));
    EXPECT_TRUE(PopupManager::GetInstance()->GetQueue().empty()) << "no download question in the league";
    EXPECT_FALSE(map->lockSuccessEvent());
    EXPECT_FALSE(LocalData::successStageEvent);
}

// A league newer than the one last seen, its chapter not yet open: "6115" ends the sequence, and
// its close restarts the app.
TEST_F(LeagueReturnTest, ANewLeagueWhoseChapterIsNotOpenYetRestartsForIt) {
    engine::io::PreferenceStore::SetString(ChampionsLeagueData::kLeagueKeyPref, "L6");
    engine::io::PreferenceStore::DeleteKey(ChampionsLeagueData::kPreOpenChapterPref);
    CountRestarts();
    const int last = StageDataManager::GetInstance()->GetMaxStageNum();
    LocalData::playerData->headStage(last);
    DeveloperSceneSwitch::FinishStages({last, last, 3}, false);
    MakeLeagueWheel();
    std::vector<nlohmann::json> lines;
    ASSERT_TRUE(RunUntilStep(world, lines, "notice"));
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "notice"}));
    EXPECT_EQ(Answer("OK"), LocalizedString::GetString("6115"));
    EXPECT_EQ(restarts, 1);
}

// A new league arriving while the league sequence runs, its chapter the one open already, on a
// build too old for it: "6114" asks for the update (its close clears the league's stored data and
// opens the store page) and the sequence goes on to its end.
TEST_F(LeagueReturnTest, AnUpdateAskedWithTheLeaguesChapterOpenLetsTheSequenceGoOn) {
    CountRestarts();
    const int last = StageDataManager::GetInstance()->GetMaxStageNum();
    LocalData::playerData->headStage(last);
    DeveloperSceneSwitch::FinishStages({last, last, 3}, false);
    ASSERT_EQ(engine::io::PreferenceStore::GetString(ChampionsLeagueData::kPreOpenChapterPref), "12");
    MakeLeagueWheel();
    std::vector<nlohmann::json> lines;
    ASSERT_TRUE(RunUntilStep(world, lines, "start"));
    P_EventInfo next;
    ASSERT_TRUE(engine::codec::ParseRecord(
        R"({"event_code":"LEAGUE","add_info":{"PREIOD":"2026-01-01 00:00:00~2036-12-31 23:59:59",
            "stage_start":"1","stage_end":"15","open_chapter":"12","league_key":"L8",
            "open_version":"99.0.0"}})",
        next));
    LocalData::championsData->LoadData(next);
    ASSERT_TRUE(LocalData::championsData->UpdateCheck());
    ASSERT_TRUE(LocalData::championsData->IsOpenChapterCheck()) << "the new league's chapter is open already";
    ASSERT_TRUE(RunUntilStep(world, lines, "notice"));
    EXPECT_TRUE(map->lockSuccessEvent()) << "the sequence goes on past the notice";
    const std::vector<PopupData> queue = PopupManager::GetInstance()->GetQueue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.back().message, LocalizedString::GetString("6114"));
    // The player confirms the shown popup.
    UIManager* views = UIManager::GetInstance();
    for (int frame = 0; frame < 100 && views->GetTopViewType() != UI_VIEW::CommonPopup; ++frame)
        world.RunFrames(1);
    auto* common = views->GetpnlView<CommonPopup>(UI_VIEW::CommonPopup);
    ASSERT_NE(common, nullptr);
    ASSERT_EQ(views->GetTopViewType(), UI_VIEW::CommonPopup);
    common->OnClickOk();
    world.RunFrames(1);
    for (int frame = 0; frame < 1500 && (map->lockSuccessEvent() || map->isTweening()); ++frame) {
        world.RunFrames(1);
        if (UIManager::GetInstance()->GetTopViewType() == UI_VIEW::ChapterClearPopup)
            engine::ui::Input::PressBackKey();
        for (nlohmann::json& line : engine::Trace::TakeCaptured())
            lines.push_back(std::move(line));
    }
    const std::vector<std::string> steps = Steps(lines);
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(steps.begin(), steps.begin() + 4)),
              (std::vector<std::string>{"start", "star", "notice", "chapterClear"}));
    EXPECT_EQ(steps.back(), "end");
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(engine::io::PreferenceStore::GetString(ChampionsLeagueData::kLeagueKeyPref), "")
        << "the close clears the league's stored data";
    EXPECT_FALSE(map->lockSuccessEvent());
    EXPECT_FALSE(LocalData::successStageEvent);
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
}

// A clear inside a chapter while the league is open runs the league variant as the normal one.
TEST_F(LeagueReturnTest, AClearInsideAChapterRunsLikeTheNormalSequence) {
    LocalData::playerData->headStage(101);
    DeveloperSceneSwitch::FinishStages({101, 105, 3}, false);
    MakeLeagueWheel();
    for (int frame = 0; frame < 1500 && (map->lockSuccessEvent() || map->isTweening()); ++frame)
        world.RunFrames(1);
    const auto lines = engine::Trace::TakeCaptured();
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "move", "marker", "open", "end"}));
    for (const nlohmann::json& line : Of(lines, "map.seq")) {
        if (line["step"] == "start") {
            EXPECT_EQ(line["league"], true);
        }
        if (line["step"] == "marker") {
            EXPECT_EQ(line["durations"][0], 0.6);
        }
    }
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 106);
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
}

}  // namespace
