/*
 * Holds the option names the game accepts, tests a parsed command line against them, reads a
 * screen size and prints the help text. Check puts the table from Flags together with the engine's
 * standard flags and returns nothing when the line is accepted, or the reason when it is refused.
 * ParseScreen works on the text of a single value and is not called by Check, so a line that
 * passes Check can still carry a size that ParseScreen turns down. The help text is written out by
 * hand and not built from the table, so an option added, renamed or removed has to be changed in
 * both places.
 */
#include "app/GameOptions.h"

#include <charconv>
#include <cstdio>

namespace GameOptions {

using engine::io::FlagKind;
using engine::io::FlagSpec;

// Hands out a view of the table, not a copy. The table lives as long as the program, so a caller
// may keep the span, and its elements are const, so nobody can alter an entry through it. Names
// are stored without the leading dashes, the same form in which Check asks for "edit".
std::span<const FlagSpec> Flags() {
    // The static matters for the return value: a plain local array would be gone once the function
    // returned and the span would point at dead memory. Being constexpr, the table is built at
    // compile time and needs no set-up on the first call. An entry gives only a name and whether a
    // value goes with it: "next" stands alone, "stage" needs a value, and "taps" is the one entry
    // whose value is optional. Ranges and formats are not recorded here, so limits such as stars 0
    // to 3 are left to the code that reads the value.
    static constexpr FlagSpec kFlags[] = {
        {"help", FlagKind::Switch},
        // The game run.
        {"window", FlagKind::Switch},
        {"window-scale", FlagKind::Value},
        {"unpaced", FlagKind::Switch},
        {"clock", FlagKind::Value},
        {"screen", FlagKind::Value},
        {"screenshot", FlagKind::Value},
        {"show-names", FlagKind::Switch},
        {"dump-ui", FlagKind::Switch},
        {"layout-check", FlagKind::Switch},
        {"text-check", FlagKind::Switch},
        {"dump-pools", FlagKind::Switch},
        {"press", FlagKind::Value},
        // Headless pause and resume of the app.
        {"pause-at", FlagKind::Value},
        {"resume-after", FlagKind::Value},
        // The developer switches' saved values.
        {"debug", FlagKind::Value},
        // The developer scene switch.
        {"scene", FlagKind::Value},
        {"stage", FlagKind::Value},
        {"effect", FlagKind::Value},
        {"stars", FlagKind::Value},
        {"layout", FlagKind::Value},
        {"finish", FlagKind::Value},
        {"next", FlagKind::Switch},
        {"touches", FlagKind::Value},
        // The layout preview scene.
        {"chapter", FlagKind::Value},
        {"edit", FlagKind::Value},
        // The popup tool.
        {"popup", FlagKind::Value},
        {"popup-data", FlagKind::Value},
        // The state and login tools.
        {"apply-replies", FlagKind::Value},
        {"dump-state", FlagKind::Switch},
        {"login", FlagKind::Switch},
        // The content tool.
        {"content", FlagKind::Switch},
        {"all-stages", FlagKind::Switch},
        {"load-asset", FlagKind::Value},
        // The single-stage runner.
        {"test-stage", FlagKind::Value},
        {"stage-file", FlagKind::Value},
        {"map", FlagKind::Value},
        {"source", FlagKind::Value},
        {"sub", FlagKind::Value},
        {"fail-count", FlagKind::Value},
        {"taps", FlagKind::OptionalValue},
        {"skip-scoring", FlagKind::Value},
        {"continue", FlagKind::Value},
        {"tutorial", FlagKind::Value},
        // The auto-play bot.
        {"autoplay", FlagKind::Switch},
        {"autoplay-stages", FlagKind::Value},
        {"autoplay-tries", FlagKind::Value},
        {"replay", FlagKind::Value},
        {"replay-seek", FlagKind::Value},
        {"replay-save", FlagKind::Switch},
        // The lady-bug crown of a single-stage run.
        {"crown", FlagKind::Value},
        // The developer overlays and the log console.
        {"console", FlagKind::Switch},
        {"overlays", FlagKind::Value},
    };
    // The span takes its length from the array's type, so a new row needs no count to be updated.
    return kFlags;
}

// An empty result means the line is accepted; a string is the reason to show the user. The
// stray-word test runs before the flag test and returns at once, so a line with both a stray word
// and an unknown option is refused for the stray word alone. When --edit is absent its value is
// taken as an empty string, which matches neither of the two words that allow an index.
std::optional<std::string> Check(const engine::io::CommandLine& commandLine) {
    // The layout preview's "--edit bg B" and "--edit stages T" take their index as a second word.
    const std::string edit = commandLine.Value("edit").value_or("");
    // The index arrives as a positional argument because an option holds one value: "--edit bg 3"
    // gives the value "bg" and the positional list {"3"}, which is let through. Exactly one such
    // word is allowed, so "--edit bg 3 4" is refused, and so is "--edit common 3", since "common"
    // takes no index. Only the number of words is tested here, not whether the word is a number.
    const bool editIndex = (edit == "bg" || edit == "stages") && commandLine.Positional().size() == 1;
    // Only the first stray word is named, even when there are several: "--edit bg 3 4" reports
    // '3'. The emptiness test also guards the front() call below, which must not be made on an
    // empty list. "--edit bg" with no index passes this point, because there is no positional word
    // to refuse.
    if (!commandLine.Positional().empty() && !editIndex)
        return "unexpected argument '" + commandLine.Positional().front() + "'";
    // Both tables are needed: options shown in the help text such as --headless, --frames and
    // --seed have no row in Flags and rest on the engine's standard set. The answer is passed on
    // unchanged, so an empty result here is also the final acceptance.
    return engine::io::CheckFlags(commandLine, {engine::io::StandardFlags(), Flags()});
}

// Reads "WIDTHxHEIGHT" in whole pixels and returns the pair in that order, or nothing if any part
// of the text is off. It is all or nothing: a good width with a bad height gives no result, and no
// default is put in, so the caller must deal with the empty case.
std::optional<std::pair<int, int>> ParseScreen(std::string_view text) {
    // Splits at the first lower-case x. For "720x1280" that is position 3, which leaves "720"
    // before it and "1280" after it. A capital X does not count as the separator.
    const size_t x = text.find('x');
    // This has to come before the substr calls: npos is the largest size_t, so npos + 1 would wrap
    // round to 0 and the whole text would be read as the height.
    if (x == std::string_view::npos) return std::nullopt;
    // Used for both sides, so width and height obey the same rules. It captures nothing and works
    // only on the part it is given.
    auto number = [](std::string_view part) -> std::optional<int> {
        int value = 0;
        // from_chars ignores the locale, skips no leading spaces and accepts no plus sign, so "
        // 720" and "+720" fail. It also needs no terminating zero, which matters because the width
        // is a slice from the middle of a longer text. It stops at the first character that is not
        // a digit, and the end pointer shows where that was.
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Every way to fail ends in the same empty result. The error code catches text without
        // digits and numbers too large for an int. The end test catches leftovers: in "720x1280x2"
        // the second part is "1280x2", where reading stops after 1280 with "x2" still unread. The
        // bounds are inclusive, so 64 and 8192 pass while 63 and 8193 do not, and a negative
        // number, which from_chars does parse, falls below the lower one.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 64 ||
            value > 8192)
            return std::nullopt;
        return value;
    };
    const std::optional<int> width = number(text.substr(0, x));
    // An x at the very end is harmless: for "720x" the start equals the length, which substr
    // allows, and the empty part is then refused by the lambda. A start beyond the length would
    // throw, but x + 1 can never be more than the length.
    const std::optional<int> height = number(text.substr(x + 1));
    // These tests ask whether a number is present, not whether it is non-zero.
    if (!width || !height) return std::nullopt;
    return std::pair<int, int>{*width, *height};
}

// Takes no arguments and always prints the whole text, whichever option was at fault, so the
// reason from Check has to be printed separately.
void PrintUsage() {
    // fputs writes the text as it stands, so braces, quotes or a percent sign in it need no format
    // escapes, and it adds no line end of its own. The compiler joins the neighbouring literals
    // into one string, so a piece without \n runs on into the next: "exit 1 on " and "any\n" print
    // as one line. Keep the \n at the end of each printed line when editing. The output goes to
    // stderr, which keeps it out of anything that reads the program's standard output. Defaults
    // quoted here, such as 720x1280, are plain text and do not follow the code that sets them.
    std::fputs(
        "usage: game [--headless | --window] [--frames N] [--settings FILE] [--assets DIR] [--data-dir DIR]\n"
        "            [--server URL] [--ca-file FILE] [--seed N] [--trace FILE] [--log-level L]\n"
        "            [--dump-ui]  prints the visible widget tree at the end of the run\n"
        "            [--show-names]  in the window and the pictures, a name without art is a box with\n"
        "                            the name on it (skeletons: the animation's name, board tiles:\n"
        "                            their mark); without it a plain box\n"
        "            [--layout-check]  at the end of the run (with --scene, --popup, --test-stage or the\n"
        "                              start-up, which then ends once the title waits for the start\n"
        "                              press) checks the screen: controls that overlap, leave the\n"
        "                              screen or are under 64 px at 720 wide, texts past their box,\n"
        "                              button or the screen in the window's font, texts under a\n"
        "                              picture or shown twice, pictures cut by the screen, parts under\n"
        "                              the wallet row of the lobby or the event lobby; one \"layout\n"
        "                              VIEW WxH: RULE: WIDGETS: DETAIL\" line each (or \"ok\"), exit 1\n"
        "                              on any\n"
        "            [--text-check]  at the end of the run (where --layout-check reads it) checks the\n"
        "                            screen's texts: text ids the run looked up without a text, raw\n"
        "                            keys, sprite names and unfilled \"{0}\" on labels, times without\n"
        "                            a unit, controls with neither a text nor a picture of their own\n"
        "                            (close, back and arrow buttons aside), popups without a text; one\n"
        "                            \"text VIEW: RULE: WIDGET: DETAIL\" line each (or \"ok\"), exit 1 on "
        "any\n"
        "            [--dump-pools]  prints the object pools {\"pools\": {key: {\"waiting\", \"inUse\"}}}\n"
        "                            at the end of the run (with --test-stage once the stage has loaded)\n"
        "            [--press \"path;path;...\"]  clicks each widget (its path or the ending of its path, "
        "as\n"
        "                            --dump-ui and \"ui.click\" print them) through the touch input once\n"
        "                            it is visible and touchable, in order; exits 1 when one never was\n"
        "            [--window-scale S]  window size as a share of the screen (default 0.6)\n"
        "            [--unpaced]  in the window the frames run as fast as the game steps them, shown\n"
        "                         50 times a second (paced to the clock only while a request is on\n"
        "                         its way): game time runs ahead of the clock\n"
        "            [--clock T]  a clocked run: the device clock starts at T (Unix seconds) and\n"
        "                         follows game time, and a frame waits until every reply is in, so\n"
        "                         each is taken in the next frame (in the window too, instead of\n"
        "                         pacing to the clock); with the same seed and a server of the same\n"
        "                         state and clock (devserver --clock) a headless run repeats to the\n"
        "                         byte\n"
        "            [--screen WxH]  the screen in pixels (default 720x1280), for every run\n"
        "            [--pause-at F --resume-after S]  headless: the app goes to the background at frame F\n"
        "                                             and comes back S device seconds later\n"
        "            [--screenshot FILE]  writes the picture as PNG after the frames (default 150);\n"
        "                                 exits 1 when it cannot be written; in the window a run with\n"
        "                                 --scene, --press or --taps and no --frames takes it where the\n"
        "                                 headless run would end, once nothing animates or waits\n"
        "            in the window --press, --touches and --taps are posted as its mouse events and\n"
        "            the Escape key\n"
        "       game [--headless | --window] [--press \"path;...\"] [--frames N] [--trace FILE] [--server "
        "URL] [--ca-file F]\n"
        "            runs the start-up (title, consent, connect and version check, terms, login, the start\n"
        "            button) into stage 101 or the lobby; headless without --frames it runs until it gets\n"
        "            there (exit 1 after 9000 frames); the trace has \"connect.step\" and \"connect.route\"\n"
        "            [--taps \"r,c;...\"]  plays the taps in the first stage the flow enters (on the run's\n"
        "            seed, as the stage runner does) and runs until that stage has ended; trace "
        "\"flow.tap\"\n"
        "       game [--headless] --scene Lobby|InGame|Connect [--stage N] [--effect 0-4] [--stars S]\n"
        "            [--trace FILE] [--dump-ui]  switches to the scene once the first scene is up, behind\n"
        "            loading screen 0 (none, the default) to 4; InGame plays stage N (101); --stars 0-3\n"
        "            sets the last stage's stars; without --frames it runs until the switch has ended\n"
        "            Lobby: [--layout F] world-map layout file, [--stage-file F], [--finish N[-M]:S "
        "[--next]]\n"
        "            stages N to M finished with S stars (0-3) before the lobby loads (event stages above\n"
        "            99999 open the event lobby; --next: the player\n"
        "            asked for the next stage), [--touches \"tap x,y;drag x1,y1,x2,y2,frames;hold "
        "x,y,frames;\n"
        "            press PATH;shown PATH;wait n;idle;back\"]  raw touches in screen pixels (origin "
        "bottom-left;\n"
        "            hold: held still for the frames; press: a tap on the widget PATH once it shows;\n"
        "            shown: until the widget PATH shows, without a tap; idle: until no request is in\n"
        "            flight); it runs until the\n"
        "            map rests;\n"
        "            [--login]  logs in first (as game --login) and plays the --finish stages on the server\n"
        "       game --headless --popup NAME [--popup-data FILE] [--apply-replies DIR | --login] "
        "[--dump-state]\n"
        "            [--frames N] [--trace FILE] [--dump-ui] [--screenshot FILE]  shows a view (a UI_VIEW "
        "name,\n"
        "            after its preparing call with the data) or queues a popup type with the data file's\n"
        "            record {\"type\", \"title\", \"message\", \"buttonType\", \"add_info\", \"url\", ...};\n"
        "            view data: BuyItemPopup {\"startItem\"|\"booster\"}, MailItemPopup {\"mailId\"},\n"
        "            RewardBoxEventPopup {\"box\", \"rewards\", \"hideFirstButton\"}, TarvoChestPopup "
        "{\"stageIndex\"},\n"
        "            UseConsentFormPopup {\"buttonType\"}, NoticeOrangePopup {\"type\"},\n"
        "            IngameDecoUnlockPopup {\"decoIds\"}, DecorationUpdatePopup {\"size\"}, "
        "DecorationPurchasePopup {\"decoId\"},\n"
        "            IngameFinishSuccessPopup {\"stage\", \"score\"}, IngameFinishFailedPopup {\"stage\", "
        "\"goal\", \"mission\"},\n"
        "            StartPopup {\"mode\", \"stage\", \"league\", \"goal\", \"score\", \"stars\", "
        "\"backupScore\",\n"
        "            \"backupHeadStage\"} (stars above 0: a won game for the friends' strip); IMG or "
        "ImagePopup\n"
        "            {\"url\", \"buttonType\"} (an https picture); ChampionsLeagueRankPopup {\"LEAGUE\", "
        "\"ranking\",\n"
        "            \"myRank\"}, ChampionsLeagueResultPopup {... \"ended\", \"reward\"};\n"
        "            [--press \"PATH;...;back\"]  each entry waits until nothing animates and no request is\n"
        "            in flight, then touches that widget (\"back\": the back key); exit 1 naming a missing "
        "one;\n"
        "            runs until nothing animates and no request is in flight, or until a popup quits the "
        "game;\n"
        "            [--window [--window-scale S]]  shows it in the window, clickable with the mouse, until\n"
        "            the window closes (or --frames); without a display it runs headless\n"
        "       game --apply-replies DIR --dump-state [standard flags]\n"
        "            applies the reply envelopes of DIR to a fresh client state and prints it as JSON\n"
        "       game --headless --login [--server URL] [--ca-file F] [--data-dir D] [--trace FILE]\n"
        "            logs in to the game server (guest) and exits 0 once the login chain is complete\n"
        "       game --headless [--login] --content [--all-stages] [--load-asset KIND:NAME]... [--dump-ui]\n"
        "            runs the start-up's content steps (setting file, patch list, start-up bundles) and the\n"
        "            loads, and prints one JSON line; exits 1 when a popup ends the road (\"349\", \"337\",\n"
        "            \"338\")\n"
        "       game --test-stage N [--stage-file F] [--seed S] [--sub K] [--fail-count C] [--taps "
        "\"r,c;...\"]\n"
        "            [--frames N] [--trace FILE] [--screenshot FILE] [--window [--window-scale S]] "
        "[--dump-pools]\n"
        "            [--map NAME --source cdn|tool]  the stage data file NAME from the content server\n"
        "            (setting devtools.contentBase) or the map tool (devtools.mapToolHost, port\n"
        "            devtools.mapToolPort, 8011), as the test panel's Checkbox1 and Checkbox2 load it\n"
        "            [--crown 1|2|3]  starts the stage with that lady-bug crown level\n"
        "            [--skip-scoring F]  holds a touch from the F-th frame of the bonus scoring\n"
        "            [--dump-ui]  prints {\"ui\": widgets, \"panels\": panels} after the result\n"
        "            [--tutorial play|skip]  plays the stage's tutorial (default) or skips it once its\n"
        "            first step shows\n"
        "            [--continue decline|buy|ad]  answers each continue offer (decline)\n"
        "            [--login [--server URL] [--ca-file F] [--data-dir D]]  logs in and starts the stage\n"
        "            on the server: continues and the finish report go to it\n"
        "            plays one stage without login or lobby, through the test panel (the flags go into\n"
        "            its controls; a fail count above 0 decides the sub-stage over --sub): one JSON line\n"
        "            per tap, then the result;\n"
        "            with --window the stage stays playable with the mouse until the window closes\n"
        "       game --test-stage N --autoplay [--seed S] [--autoplay-stages K] [--autoplay-tries R]\n"
        "            the auto-play bot plays N and the K - 1 stages after it (1) in place, R tries each\n"
        "            (3): one JSON line per bot tap (\"by\": \"bot\", \"rule\"), {\"finish\": ...} per try,\n"
        "            then {\"summary\": ...}; exit 1 when nothing happens for --frames frames\n"
        "       game [--headless | --window] --autoplay [--autoplay-stages K] [--press \"PATH;...\"]\n"
        "            the auto-play bot on the game's road: from the start-up's route it plays, answers,\n"
        "            returns to the lobby, opens the head stage and presses Play; one {\"finish\": ...} "
        "line\n"
        "            per end, {\"summary\": ...} after K ends (1), in the window too; exit 1 when it makes\n"
        "            no progress for --frames frames (3000), or when it runs out of lives (it closes the\n"
        "            heart popup; the line and the summary's \"outOfLives\" name the stage); with\n"
        "            --scene Lobby [--login] it starts from the lobby the switch opens; in the window\n"
        "            the bot plays with the mouse: each tap and each button it presses is a click\n"
        "            posted into the window (lobby popups without a close button it can click get the\n"
        "            Escape key)\n"
        "       game --replay FILE [--replay-seek \"T;next;back;play\"] [--frames N]\n"
        "            shows a replay file on the single-stage test scene (the packaged stage file): one\n"
        "            {\"replay\": {op, index, time, slider, board}} line on opening and per seek step\n"
        "       game --test-stage N ... --replay-save  records the board each time it turns idle, and\n"
        "            as pieces take off and land on flying copies, into a replay file under Replay in\n"
        "            the data folder (the result's \"replayFile\")\n"
        "       game [--headless | --window] --scene IngameSceneTest [--press \"PATH;...\"] [--frames N] "
        "[--dump-ui]\n"
        "            opens the single-stage test scene and its panel \"PanelOnlyOneScene\" instead of the\n"
        "            start-up (headless for --frames frames, 150 by default)\n"
        "       game [--headless | --window] --scene TestLobby [--press \"PATH;...\"] [--frames N]\n"
        "            opens the test lobby (the finish-report test buttons' lobby) instead of the start-up\n"
        "       game [--headless | --window] --scene MapPreview --layout SOURCE --chapter N\n"
        "            [--edit bg B|stages T|common] [--dump-ui] [--screenshot F]  the layout preview:\n"
        "            chapter N of SOURCE (a layout file or data/worldmap), then the named part for\n"
        "            editing; in the window objects drag and \"btnSave\" writes SOURCE's layout back\n"
        "       game ... --debug \"NAME=VALUE;...\"  gives the developer switches (DebugManager's field\n"
        "            names: 1/0 or true/false, numbers, x,y,z) before the run; an unknown name or a bad\n"
        "            value is refused with exit code 2\n"
        "       game ... --console  opens the on-screen log console (F1 opens and closes it) with the\n"
        "            developer commands ShowBulidInfo, ShowFPS, MapDownLoad and SliderPopupTest listed\n"
        "       game ... --overlays \"NAME;...\"  runs those commands at start-up (ShowBulidInfo: the\n"
        "            build information; ShowFPS: the frame rate and the time-scale keys; MapDownLoad:\n"
        "            in the lobby the map-name field and \"Down\", which loads that test stage data\n"
        "            file into the lobby); --press takes \"gui:TEXT\", \"key:NAME\" and \"type:TEXT\"\n"
        "            (with any --press, \"down:PATH\" puts a touch down on PATH and keeps it down and\n"
        "            \"up:PATH\" lifts it where it went down once PATH is touchable)\n"
        "       game --scene AppstoreBridgeDemo|Demo|UIPnlTestFacebook|SoundTestScene|SpineTestScene\n"
        "            opens a sample or test screen over the app shell's stand-ins\n"
        "On the build target real the developer commands (--test-stage, --autoplay, --debug, the test\n"
        "scenes, --console, --overlays) are refused with exit code 2.\n"
        "An unknown option, a missing value or a stray argument is refused with exit code 2.\n",
        stderr);
}

}  // namespace GameOptions
