#include "tests/road/WindowRunSupport.h"

// The game in its window on a virtual X display (Xvfb), as a person sees it: the main screens'
// pictures with the widget dump of the same frame, and the lobby's buttons driven by clicks and
// the Escape key posted into the window's own event queue.

namespace {

// Each main screen, reached as a player reaches it (the lobby's by clicks on its buttons), is a
// picture with colour in it, and the dump of the same frame names the screen's main widgets.
TEST_F(WindowScreensTest, EachMainScreenIsDrawnAndItsDumpNamesItsMainWidgets) {
    const std::string lobby = kLobbyOpened;
    struct Screen {
        std::string name;
        std::vector<std::string> args;
        std::vector<std::string> widgets;
    };
    const std::vector<Screen> screens = {
        {"title",
         {"--frames", "200"},
         {"ConnectScene/titleBg/textureBg", "ConnectScene/highPanel/LabelVersion"}},
        {"lobby",
         {"--scene", "Lobby", "--login", "--touches", lobby},
         {"WorldMapScroll/scrollObjects_00/stages/stage", "sideIcons/mail/btnMail",
          "sideIcons/ranking/btnRank", "sideIcons/setting/btnSetting", "heart/lblHeartAmount",
          "ruby/btnRubyPlus", "btnDecoration/icon/imgIcon", "eventIcons/btnGoEventMap"}},
        {"stagePopup",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnHeadStageOpen;wait 10"},
         {"StartPopup/front/start/btnPlay", "StartPopup/front/stageInfo/stageText/lblStageNum",
          "StartPopup/front/start/lbQuestionText", "StartPopup/btn/btnClose"}},
        // Stage 103 after twelve taps: a line and a butterfly piece on the board, moves left.
        {"stage",
         {"--test-stage", "103", "--tutorial", "skip", "--taps",
          "8,0;8,1;8,2;8,3;8,4;8,5;8,6;8,7;8,8;7,0;7,1;7,2"},
         {"LimitNode/Pos/Turn/TurnNum/lblTurnNum", "ScoreProgress/Pos/lblScore",
          "MissionPanelNode/Pos/RemoveMissionNode/Grid/Sprite1/lblMissionCount", "IngameFrontNode/btnStop",
          "IngameStageItemNode/Pos/Item1"}},
        // Stage 101 won in four taps, its bonus scoring skipped: the success popup.
        {"result",
         {"--test-stage", "101", "--tutorial", "skip", "--taps", "0,0;3,0;3,4;5,6", "--skip-scoring", "1"},
         {"StartPopup/front/success/btnNext", "StartPopup/front/success/score/lblScore",
          "StartPopup/front/stageInfo/stageText"}},
        // A list view asks for its rows as it opens and lays them out over a few frames after
        // the reply: the picture waits for the reply, then for the rows.
        {"shop",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnRubyPlus;wait 20;idle;wait 40"},
         {"RubyShopPopup/btnClose", "RubyShopPopup/Title", "RubyShopPopup/scrollView/Table/1/object/btnBuy"}},
        {"mailbox",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnMail;wait 20;idle;wait 40"},
         {"MailPopup/btnClose", "MailPopup/title/lblTitle", "MailPopup/scrollView/grid/0/btnAction"}},
        {"friendsRanking",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnRank;wait 20;idle;wait 40"},
         {"FriendAndGlobalRankPopup/btnClose", "FriendAndGlobalRankPopup/Tabs/btnAllFriends",
          "FriendAndGlobalRankPopup/scrollView/wrapContent/0/Label_NickName"}},
        {"decorationMap",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnDecoration;idle;wait 200;idle"},
         {"DecorationMapScene/TopInfo/coin/btnPlus", "DecorationMapScene/TopInfo/orange/btnQuestion"}},
        {"eventMap",
         {"--scene", "Lobby", "--login", "--touches",
          lobby + ";press btnGoEventMap;idle;press MediumNoticePopup/btnOk;idle;wait 10"},
         {"EventLobbyScene/goBack/btnGoback", "EventLobbyScene/howtoPlay/btnHowtoPlay",
          "EventLobbyScene/heartAndRuby/heart/btnHeartPlus"}},
    };
    for (const Screen& screen : screens)
        Add(screen.name, screen.args);
    RunAll();

    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const WindowRun& run = Find(screen.name);
        ASSERT_EQ(run.code, 0) << Story(run);
        const std::optional<PictureFacts> picture = ReadPicture(run.picture());
        ASSERT_TRUE(picture) << run.picture() << " is no picture" << Story(run);
        EXPECT_GE(picture->width, 200);
        EXPECT_GE(picture->height, 300);
        // Not blank: boxes, text and backdrop in many colours, no one colour covering it.
        EXPECT_GE(picture->colours, 24u);
        EXPECT_LT(picture->topShare, 0.9);
        const json widgets = run.Dump();
        for (const std::string& widget : screen.widgets)
            EXPECT_TRUE(Names(widgets, widget)) << widget << " is not in the dump" << Story(run);
    }
}

// Whether `steps` holds `wanted` in order (other steps between them allowed).
bool InOrder(const std::vector<std::string>& steps, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& step : steps)
        if (next < wanted.size() && step == wanted[next]) ++next;
    return next == wanted.size();
}

// Every lobby button opens its screen; a click on the screen's own close button brings the lobby
// back, and, the screen opened once more, so does the Escape key. All of it is clicks and keys
// posted into the window's event queue, as a mouse and a keyboard would send them. The
// decoration map's first visit plays its tutorial (no back button, the Escape key held) first,
// walked through by clicks and holds where its hand points; the champions league's rank badge
// shows only to a player in a running league (every stage's content downloaded and every stage
// cleared). The day's attendance calendar, which has no lobby button but comes with a server
// day's first login, closes by a click on its close button and, on another device, by Escape.
TEST_F(WindowScreensTest, EveryLobbyButtonOpensItsScreenAndItClosesByClickAndByEscape) {
    // The login popups of the champion's later start of the day: the image notice and, past stage
    // 106, the review question.
    const std::string laterLogin = "idle;press ImagePopup/btn/btnClose;press ReviewPopup/btnClose;idle";
    // The decoration tutorial: pages a tap on its click area turns, the sample plate's layer 0
    // and then layer 1 held (each opens the shop) and equipped where the hand points.
    const auto layer = [](float x, float y) {
        const float k = 720.0f / 640.0f;  // UI units to screen pixels
        return std::to_string(static_cast<int>(360.0f + x * k)) + "," +
               std::to_string(static_cast<int>(640.0f + y * k));
    };
    const std::string page = "press DecorationTutorialPopup/btnClick";
    const std::string equip = "wait 60;press DecorationMapScene/Shop/btnEquip;" + page;
    const std::string decorationTutorial = page + ";wait 60;hold " + layer(-170.0f, -150.0f) + ",40;" +
                                           equip + ";wait 60;hold " + layer(120.0f, -170.0f) + ",40;" +
                                           equip + ";" + page + ";wait 30";
    struct Button {
        std::string button;
        std::string view;
        std::string close;
        // What the screen shows over itself on a first visit, cleared by clicks first.
        std::string firstVisit;
        // Frames the screen takes to come up behind its curtain, or to go.
        int curtain = 20;
        // On the event map the back key asks whether to quit (a second stroke closes that
        // question); the map's own back button leaves it.
        bool escapeAsksToQuit = false;
        // A player in a running champions league, prepared before the run.
        bool champion = false;
    };
    const std::vector<Button> buttons = {
        {"btnRubyPlus", "RubyShopPopup", "RubyShopPopup/btnClose", ""},
        {"btnMail", "MailPopup", "MailPopup/btnClose", ""},
        {"btnRank", "FriendAndGlobalRankPopup", "FriendAndGlobalRankPopup/btnClose", ""},
        {"btnInvite", "FriendContentsPopup", "FriendContentsPopup/btnClose", ""},
        {"btnStarLeague", "StarLeagueRankPopup", "StarLeagueRankPopup/btnClose", ""},
        {"btnSetting", "SettingPopup", "SettingPopup/btnClose", ""},
        {"btnNotice", "NoticePopup", "NoticePopup/btnClose", ""},
        {"btnGoEventMap", "EventLobbyScene", "EventLobbyScene/goBack/btnGoback",
         "press MediumNoticePopup/btnOk", 150, true},
        {"btnDecoration", "DecorationMapScene", "DecorationMapScene/btnGoToLobby", decorationTutorial, 150},
        {"ChampionsRankPos/ChampionsRank", "ChampionsLeagueRankPopup", "ChampionsLeagueRankPopup/btnClose",
         "", 20, false, true},
    };
    // The champion: a device that has downloaded every stage's content and whose player the
    // server holds with every stage cleared, while a champions season runs.
    const Button& champion = buttons.back();
    {
        const std::filesystem::path device = temp_ / champion.button / "data";
        const ToolRun content = RunTool(
            {"--headless", "--server", server_->baseUrl(), "--ca-file", server_->caFile(), "--data-dir",
             device.string(), "--log-level", "warning", "--login", "--content", "--all-stages"},
            temp_ / "championContent");
        ASSERT_EQ(content.code, 0) << content.err;
        const std::vector<json> users =
            testsupport::StoreReader(server_->dataFolder() / "game.db").Rows("SELECT user_id FROM users");
        ASSERT_EQ(users.size(), 1u);
        json stages = json::object();
        for (int chapter = 1; chapter <= 5; ++chapter)
            for (int n = 1; n <= 15; ++n)
                stages[std::to_string(chapter * 100 + n)] = 1;
        ASSERT_TRUE(server_->SetPlayer({{"user_id", users[0]["user_id"]}, {"stages", stages}}));
        ASSERT_TRUE(server_->SetSeason(
            {{"id", "C1"}, {"kind", "champions"}, {"starts_in", -600}, {"ends_in", 86400}}));
    }
    // The event and decoration maps come and go behind a curtain of some 100 frames, which drops
    // clicks (and the back key) until it has gone.
    for (const Button& b : buttons) {
        const std::string curtain = ";wait " + std::to_string(b.curtain);
        const std::string open = ";press " + b.button + curtain + ";idle" + curtain;
        const std::string first = b.firstVisit.empty() ? "" : ";" + b.firstVisit + ";idle;wait 20";
        const std::string close = ";press " + b.close + ";idle" + curtain;
        const std::string escape = b.escapeAsksToQuit
                                       ? ";back;idle;wait 30;back;idle;wait 30" + close
                                       : ";back;idle;wait " + std::to_string(std::max(30, b.curtain));
        Add(b.button,
            {"--window-scale", "0.3", "--scene", "Lobby", "--login", "--touches",
             (b.champion ? laterLogin : std::string(kLobbyOpened)) + open + first + close + open + escape});
    }
    // The calendar closed by the Escape key once its stamp and the day's reward are over.
    Add("attendanceByEscape", {"--window-scale", "0.3", "--scene", "Lobby", "--login", "--touches",
                               "idle;press ImagePopup/btn/btnClose;wait 250;back;idle;wait 30"});
    RunAll();

    for (const Button& b : buttons) {
        SCOPED_TRACE(b.button);
        const WindowRun& run = Find(b.button);
        ASSERT_EQ(run.code, 0) << Story(run);
        const std::vector<json> touches = run.Events("touch");
        int opened = 0;
        for (const json& touch : touches)
            if (touch.value("path", "") == b.button) opened = touch.value("f", 0);
        ASSERT_GT(opened, 0) << Story(run);
        std::vector<std::string> steps = {"+" + b.view};
        if (b.button == "btnDecoration")
            steps.insert(steps.end(), {"+DecorationTutorialPopup", "-DecorationTutorialPopup"});
        if (b.escapeAsksToQuit)
            steps.insert(steps.end(), {"-" + b.view, "+" + b.view, "+QuitPopup", "-QuitPopup", "-" + b.view});
        else
            steps.insert(steps.end(), {"-" + b.view, "+" + b.view, "-" + b.view});
        EXPECT_TRUE(InOrder(run.ViewSteps(0), steps)) << Story(run);
        // The clicks reached the widgets as clicks: the close button's and the lobby button's.
        std::vector<std::string> clicked;
        for (const json& click : run.Events("ui.click"))
            for (const std::string& widget : {b.button, b.close})
                if (Names(json::array({{{"path", click.value("path", "")}}}), widget))
                    clicked.push_back(widget);
        EXPECT_TRUE(InOrder(clicked, {b.button, b.close, b.button})) << Story(run);
        EXPECT_FALSE(run.Events("ui.backKey").empty()) << Story(run);
        const json widgets = run.Dump();
        EXPECT_TRUE(Names(widgets, "sideIcons/mail/btnMail")) << "the lobby is not back" << Story(run);
        for (const json& widget : widgets)
            EXPECT_EQ(widget.value("path", "").find("/" + b.view + "/"), std::string::npos)
                << widget.value("path", "") << Story(run);
    }

    // The calendar: closed by a click on its close button on a first login of the day (each run
    // above but the champion's, whose device had logged in before), by the back key here.
    for (const std::string& name : {std::string("btnMail"), std::string("attendanceByEscape")}) {
        SCOPED_TRACE(name);
        const WindowRun& run = Find(name);
        ASSERT_EQ(run.code, 0) << Story(run);
        EXPECT_TRUE(InOrder(run.ViewSteps(0), {"+AttandancePopup", "-AttandancePopup"})) << Story(run);
        bool byClick = false;
        for (const json& click : run.Events("ui.click"))
            byClick = byClick ||
                      Names(json::array({{{"path", click.value("path", "")}}}), "AttandancePopup/btnClose");
        bool byKey = false;
        for (const json& key : run.Events("ui.backKey"))
            byKey = byKey || key.value("view", "") == "AttandancePopup";
        EXPECT_EQ(byClick, name == "btnMail") << Story(run);
        EXPECT_EQ(byKey, name == "attendanceByEscape") << Story(run);
        EXPECT_TRUE(Names(run.Dump(), "sideIcons/mail/btnMail")) << "the lobby is not back" << Story(run);
    }
}

// The road of scripts/play with the mouse: a fresh device's start-up clicked through its consent,
// terms and start buttons enters stage 101, and from the lobby the head stage's button and the
// stage popup's Play enter the stage.
TEST_F(WindowScreensTest, ClicksTakeTheStartUpIntoTheFirstStageAndTheLobbyIntoAStage) {
    Add("startUp", {"--window-scale", "0.3", "--press", "btnAccept;btnAgree;btnPlay"});
    Add("lobbyToStage",
        {"--window-scale", "0.3", "--scene", "Lobby", "--login", "--touches",
         std::string(kLobbyOpened) +
             ";press btnHeadStageOpen;wait 20;idle;press StartPopup/front/start/btnPlay;idle;wait 50"});
    RunAll();

    const WindowRun& startUp = Find("startUp");
    ASSERT_EQ(startUp.code, 0) << Story(startUp);
    std::vector<std::string> clicked;
    for (const json& click : startUp.Events("ui.click"))
        clicked.push_back(click.value("path", ""));
    EXPECT_TRUE(InOrder(clicked, {"UI Root/Camera/UseConsentFormPopup/btnAccept"})) << Story(startUp);
    const std::vector<json> routes = startUp.Events("connect.route");
    ASSERT_EQ(routes.size(), 1u) << Story(startUp);
    EXPECT_EQ(routes[0]["to"], "InGame");
    EXPECT_EQ(routes[0]["stage"], 101);
    EXPECT_TRUE(Names(startUp.Dump(), "LimitNode/Pos/Turn/TurnNum/lblTurnNum")) << Story(startUp);

    const WindowRun& lobby = Find("lobbyToStage");
    ASSERT_EQ(lobby.code, 0) << Story(lobby);
    std::vector<std::string> scenes;
    for (const json& loaded : lobby.Events("scene_loaded"))
        scenes.push_back(loaded.value("scene", ""));
    EXPECT_TRUE(InOrder(scenes, {"LobbyScene", "IngameScene"})) << Story(lobby);
    EXPECT_FALSE(lobby.Events("startPopup.show").empty()) << Story(lobby);
    EXPECT_TRUE(Names(lobby.Dump(), "LimitNode/Pos/Turn/TurnNum/lblTurnNum")) << Story(lobby);
}

// Out of lives at the window: the bot clicks the lobby's head stage and Play, the heart popup
// comes up instead of the stage, and the bot closes it with a click on its close button, as it
// closes the lobby's other popups, then ends the run as one that could not finish (exit 1) with
// the stage it could not play.
TEST_F(WindowScreensTest, OutOfLivesTheBotClosesTheHeartPopupWithAClickAndStops) {
    const std::filesystem::path device = temp_ / "noLives" / "data";
    const ToolRun login =
        RunTool({"--headless", "--server", server_->baseUrl(), "--ca-file", server_->caFile(), "--data-dir",
                 device.string(), "--log-level", "off", "--login"},
                temp_ / "noLivesLogin");
    ASSERT_EQ(login.code, 0) << login.err;
    ASSERT_TRUE(server_->SetPlayer({{"life", 0}}));
    Add("noLives", {"--window-scale", "0.3", "--unpaced", "--scene", "Lobby", "--login", "--autoplay"});
    RunAll(std::chrono::seconds(60));
    const WindowRun& run = Find("noLives");
    ASSERT_EQ(run.code, 1) << run.out() << Story(run);
    EXPECT_NE(run.err().find("game: the auto-play ran out of lives on stage 101 "), std::string::npos)
        << run.err();
    const std::vector<json> summaries = run.Printed("summary");
    ASSERT_EQ(summaries.size(), 1u) << run.out();
    EXPECT_EQ(summaries[0].value("outOfLives", 0), 101);
    // The close was a click on the popup's button, and the popup took it.
    bool answered = false;
    for (const json& answer : run.Events("autoplay.answer"))
        if (answer.value("view", 0) == 12) {
            answered = true;
            EXPECT_EQ(answer.value("click", ""), "UI Root/Camera/HeartPopup/btnClose") << answer.dump();
        }
    EXPECT_TRUE(answered) << Story(run);
    bool clicked = false;
    for (const json& click : run.Events("ui.click"))
        clicked = clicked || click.value("path", "") == "UI Root/Camera/HeartPopup/btnClose";
    EXPECT_TRUE(clicked) << Story(run);
    const std::vector<std::string> steps = run.ViewSteps(0);
    EXPECT_TRUE(InOrder(steps, {"+HeartPopup", "-HeartPopup"})) << Story(run);
}

// A person at the window plays chapter 1 to its clear with the mouse alone. A fresh device is
// clicked through the start-up's consent, terms and start buttons, and the auto-play bot is the
// player from there: every piece it taps and every button it presses is a click posted into the
// window's event queue at the cell's or widget's screen point (lobby popups without a close
// button get the Escape key), never a call into the game; tutorials are followed by clicks where
// the hand points. The bot is no strong player and a fresh player's lives run out on the
// chapter's last stages, so after the first stages the server gives the player rubies, and the
// device is started again from the title: the bot then buys the continues it needs (by clicks).
// The frames are unpaced (stepped as fast as the machine goes, shown 50 times a second, paced to
// the clock only while a request is on its way), so the chapter's some 15 minutes of game time
// take seconds. At the end the server's store holds every stage of the chapter cleared with
// stars, and the device's own state agrees.
TEST_F(WindowScreensTest, AFreshPlayerClearsChapterOneWithTheMouseAlone) {
    std::vector<int> chapter;
    const json stages = json::parse(ReadFile(GAME_CHAPTER1_FILE));
    for (const json& stage : stages["stages"])
        chapter.push_back(stage["stageNum"].get<int>());
    ASSERT_GT(chapter.size(), 5u);
    const std::vector<std::string> window = {"--window-scale", "0.3", "--unpaced", "--autoplay"};
    const auto args = [&window](std::vector<std::string> more) {
        more.insert(more.begin(), window.begin(), window.end());
        return more;
    };
    constexpr size_t kFirstStages = 5;
    Add("firstStart",
        args({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay-stages", std::to_string(kFirstStages)}));
    RunAll(std::chrono::seconds(60));
    std::vector<int> won;
    {
        const WindowRun& first = Find("firstStart");
        ASSERT_EQ(first.code, 0) << first.out() << Story(first);
        for (const json& finish : first.Printed("finish"))
            if (finish["success"] == true) won.push_back(finish["stage"].get<int>());
    }

    const testsupport::StoreReader store(server_->dataFolder() / "game.db");
    std::vector<json> users = store.Rows("SELECT * FROM users");
    ASSERT_EQ(users.size(), 1u);
    ASSERT_TRUE(server_->SetPlayer({{"user_id", users[0]["user_id"]}, {"free_ruby", 3000}}));
    // The rest of the chapter from the title of the same device; each end of a try counts, won
    // or lost.
    Add("restart",
        args({"--press", "btnPlay", "--autoplay-stages", std::to_string(chapter.size() - won.size())}),
        "firstStart");
    RunAll(std::chrono::seconds(100));
    const WindowRun& first = Find("firstStart");
    const WindowRun& restart = Find("restart");
    ASSERT_EQ(restart.code, 0) << restart.out() << Story(restart);
    for (const json& finish : restart.Printed("finish"))
        if (finish["success"] == true) won.push_back(finish["stage"].get<int>());
    EXPECT_EQ(won, chapter) << first.out() << restart.out();

    for (const WindowRun* run : {&first, &restart}) {
        SCOPED_TRACE(run->name);
        // Every move of the bot was a click (or the Escape key): its answers name the widget
        // clicked, its taps the screen point, and each widget it clicked took the click.
        const std::vector<json> answers = run->Events("autoplay.answer");
        const std::vector<json> decisions = run->Events("autoplay.decision");
        ASSERT_FALSE(answers.empty());
        ASSERT_FALSE(decisions.empty());
        for (const json& answer : answers)
            EXPECT_TRUE(answer.contains("click")) << answer.dump();
        for (const json& decision : decisions)
            EXPECT_TRUE(decision["click"].is_object()) << decision.dump();
        std::vector<std::string> pressed;
        for (const json& answer : answers) {
            const json& click = answer["click"];
            if (click.is_string() && click.get<std::string>().find('/') != std::string::npos)
                pressed.push_back(click.get<std::string>());
        }
        std::vector<std::string> clicked;
        for (const json& click : run->Events("ui.click"))
            clicked.push_back(click.value("path", ""));
        size_t taken = 0;
        for (const std::string& path : clicked)
            if (taken < pressed.size() && path == pressed[taken]) ++taken;
        EXPECT_EQ(taken, pressed.size()) << "the click on " << (taken < pressed.size() ? pressed[taken] : "")
                                         << " was not taken" << Story(*run);
        // The board took no tap but at a cell the bot had clicked: each accepted tap follows a
        // tap decision of its own on the same cell.
        size_t decision = 0;
        for (const json& tap : run->Events("stage.tap")) {
            if (tap.value("accepted", false) == false) continue;
            const auto same = [&tap](const json& made) {
                return made.value("f", 0) <= tap.value("f", 0) && made["row"] == tap["row"] &&
                       made["column"] == tap["column"];
            };
            while (decision < decisions.size() && !same(decisions[decision]))
                ++decision;
            ASSERT_LT(decision, decisions.size()) << "a tap the bot never clicked: " << tap.dump();
            ++decision;
        }
    }

    // The server's store: every stage of the chapter cleared with stars, and the client agrees:
    // the device's own record counts a clear of each, and the state a later login of the device
    // holds (the view tool's, headless) has the store's stars and head stage.
    users = store.Rows("SELECT * FROM users");
    ASSERT_EQ(users.size(), 1u) << "the restart logged in as the same player";
    std::map<int, int> stored;
    for (const json& row : store.Rows("SELECT * FROM stages WHERE user_id = ?", users[0]["user_id"]))
        stored[std::stoi(row["stage_key"].get<std::string>().substr(1))] = row["star"].get<int>();
    const std::filesystem::path device = temp_ / "firstStart" / "data";
    const json cleared =
        json::parse(ReadFile(device / "datafiles" / users[0]["user_id"].get<std::string>() / "stageProcess"),
                    nullptr, false);
    ASSERT_TRUE(cleared.is_object());
    const ToolRun state =
        RunTool({"--headless", "--server", server_->baseUrl(), "--ca-file", server_->caFile(), "--data-dir",
                 device.string(), "--log-level", "off", "--login", "--popup", "MailPopup", "--dump-state"},
                temp_ / "state");
    ASSERT_EQ(state.code, 0) << state.err;
    const size_t dump = state.out.find("\n{");
    const json client =
        json::parse(dump == std::string::npos ? state.out : state.out.substr(dump), nullptr, false);
    ASSERT_TRUE(client.is_object()) << state.out;
    const json& progress = client["StageProcessData"]["_stageProcessDic"];
    for (const int stage : chapter) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(stored.contains(stage)) << "stage not in the store";
        EXPECT_GE(stored[stage], 1) << "cleared with stars";
        EXPECT_GE(cleared["items"][std::to_string(stage)].value("successCount", 0), 1);
        EXPECT_EQ(progress.value(std::to_string(stage), json::object()).value("star", 0), stored[stage]);
    }
    EXPECT_EQ(client["PlayerData"]["headStage"], users[0]["head_stage"]);
    EXPECT_EQ(client["StageProcessData"]["GetMyStarSum"], users[0]["star_sum"]);
}

}  // namespace
