/*
 * Checks one screen's UI dump for texts a player should not see and for controls that say nothing.
 * The dump's JSON is flattened once into a list of widgets under the UI camera, and a checker then
 * runs its rules over that list, together with the text ids that had no text. A finding passes
 * through the allow list before it is kept, so a rule need not know about exceptions. One entry
 * point returns the faults, another prints them, and a third gathers the dump, the ids and the
 * picture lookup from a live world.
 */
#include "devtools/TextCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string_view>

#include "engine/io/Folders.h"
#include "engine/scene/World.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiRect.h"
#include "ui/TextMisses.h"
#include "ui/UIManager.h"
#include "ui/UI_VIEW.h"

namespace TextCheck {

namespace {

using engine::ui::Rect;

// The trailing slash matters: the camera's own entry does not match, and cutting this prefix off
// leaves a path that starts with the view's name.
constexpr std::string_view kUiCamera = "UI Root/Camera/";
// The view manager's own pieces under the camera, which are no view.
constexpr std::string_view kNoViews[] = {"UIDimmedArea", "AnchorPoints"};

// Widgets that show such a text on purpose, by rule and the ending of their path under the
// camera.
struct Allowed {
    // Compared whole with the fault's rule, so an entry excuses a widget from this one rule and no
    // other.
    std::string_view rule;
    // Compared with the end of the path. "IngameTextPopup" therefore covers the popup's own
    // widget, while a control below it, such as "IngameTextPopup/btnOk", is still checked.
    std::string_view widget;
};
constexpr Allowed kAllowed[] = {
    // The pause popup's resume area covers the screen behind its buttons: a tap anywhere else
    // resumes, and its "Resume" button says so.
    {"unlabelled", "IngameOptionPopup/btnStop"},
    // A booster's aim covers the board: the booster panel says what a tap does.
    {"unlabelled", "PopupUseStageItem/Touch"},
    // The ranking's knob slides between its two tabs, which carry the words.
    {"unlabelled", "FriendAndGlobalRankPopup/Tabs/dragTab"},
    // The in-game text popup closes on a tap anywhere; its text is the popup.
    {"unlabelled", "IngameTextPopup"},
};

// Words in a control's name that make it an icon button everyone reads without a text.
constexpr std::string_view kIconWords[] = {"close", "back", "exit", "arrow", "prev", "next", "left", "right"};

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

bool IsAllowed(std::string_view rule, std::string_view widget) {
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& allowed) {
        return allowed.rule == rule && EndsWith(widget, allowed.widget);
    });
}

// Works byte by byte, with the cast to unsigned char because tolower is undefined for negative
// values, which bytes of non-ASCII text can be.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Returns a view into the caller's string, which must outlive it. "A/B/btnOk" gives "btnOk"; a
// path without a slash is returned whole.
std::string_view LastPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The counterpart of LastPart, with the same lifetime rule: "A/B/btnOk" gives "A/B", and a path
// without a slash has an empty parent.
std::string_view Parent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// A text of nothing but blanks becomes empty, which the rules treat as no text at all. For "  Go "
// the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2 characters remain.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// One dump entry, reduced to what the rules need. The strings are copies, so the widget does not
// depend on the JSON it was read from.
struct Widget {
    std::string local;  // the path under the camera
    // The first part of the local path; it keeps a label of one view from naming a control of
    // another.
    std::string view;
    std::string type;
    std::string text;    // a label's, trimmed
    std::string atlas;   // a sprite's
    std::string sprite;  // a sprite's
    Rect rect;
    // Set only when the dump gives a touch area; without one, or with an empty one, the widget
    // does not count as a control.
    std::optional<Rect> touch;
};

// A missing key, a value that is no array and an array of another length than four all give no
// rectangle, so callers need a single test.
std::optional<Rect> RectOf(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 4) return std::nullopt;
    return Rect{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

// Keeps the dump's order. A dump that is no array gives an empty list, and then only the missing
// text ids can yield faults.
std::vector<Widget> ReadWidgets(const nlohmann::json& dump) {
    std::vector<Widget> widgets;
    if (!dump.is_array()) return widgets;
    for (const nlohmann::json& entry : dump) {
        const std::string path = entry.value("path", std::string());
        const std::optional<Rect> rect = RectOf(entry, "rect");
        // An entry without a usable rectangle is dropped entirely, since the rules compare
        // positions.
        if (!rect || !path.starts_with(kUiCamera)) continue;
        Widget widget;
        widget.local = path.substr(kUiCamera.size());
        // For "ShopPopup/btnBuy" this is "ShopPopup". For a view's root there is no slash, find
        // returns npos, and substr takes the whole path, so the root belongs to its own view.
        widget.view = widget.local.substr(0, widget.local.find('/'));
        if (std::find(std::begin(kNoViews), std::end(kNoViews), widget.view) != std::end(kNoViews)) continue;
        widget.type = entry.value("type", std::string());
        if (entry.contains("text") && entry["text"].is_string()) widget.text = Trimmed(entry["text"]);
        widget.atlas = entry.value("atlas", std::string());
        widget.sprite = entry.value("sprite", std::string());
        widget.rect = *rect;
        widget.touch = RectOf(entry, "touch");
        widgets.push_back(std::move(widget));
    }
    return widgets;
}

// A word in the form of a code name: "ServerConnect", "btnGer", "txt_cl_eng", "Stage2".
bool LooksLikeKey(const std::string& text) {
    // The patterns must match the whole text. "Resume" and "OK" fit none of them, while "Lv2" fits
    // the word-and-number form; "x2" does not, as that form asks for at least two letters.
    static const std::regex kUpperCamel("[A-Z][a-z]+[A-Z][A-Za-z0-9]*");
    static const std::regex kLowerCamel("[a-z]+[A-Z][A-Za-z0-9]*");
    static const std::regex kSnake("[A-Za-z0-9]+(_[A-Za-z0-9]+)+");
    static const std::regex kWordNumber("[A-Za-z]{2,}[0-9]+");
    // Anything with a blank in it is taken as a sentence, which settles most real texts before a
    // regex runs.
    if (text.find_first_of(" \t\n") != std::string::npos) return false;
    // The snake form also fits digits alone, so "10_000" needs the extra letter test to pass as a
    // number. That test runs only after the match, so isalpha sees ASCII characters only.
    return std::regex_match(text, kUpperCamel) || std::regex_match(text, kLowerCamel) ||
           (std::regex_match(text, kSnake) && std::any_of(text.begin(), text.end(), ::isalpha)) ||
           std::regex_match(text, kWordNumber);
}

// True for "3655" and "3,655". A unit letter or a colon breaks the match, so "3655d" and "1:00:55"
// count as having a unit.
bool IsBareNumber(const std::string& text) {
    static const std::regex kNumber("[0-9][0-9,.]*");
    return std::regex_match(text, kNumber);
}

// A label that shows a time: its name says so.
bool ShowsTime(std::string_view name) {
    // The words are searched anywhere in the lowered name: "lblRemainDay" is a time through
    // "remain".
    const std::string lower = Lower(name);
    for (const char* word : {"time", "timer", "remain", "period", "countdown"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// Holds the state of one check and is meant for one Run: the counts only grow, and Run hands its
// fault list away.
class Checker {
public:
    Checker(const nlohmann::json& dump, const std::vector<std::string>& missingIds,
            const std::function<bool(const std::string&, const std::string&)>& hasPicture)
        : widgets_(ReadWidgets(dump)), missing_(missingIds), hasPicture_(hasPicture) {}

    // Missing ids come first, then labels, controls and views; this is also the order of the
    // printed lines.
    std::vector<Fault> Run() {
        for (const std::string& id : missing_)
            Add("missing", id,
                "text id " + id + " has no text in the text table: it shows as \"" + id + "\"");
        Labels();
        Controls();
        Views();
        // Moves the list out, so the checker's own is no longer usable afterwards. The two counts
        // stay valid, and Report reads them after this call.
        return std::move(faults_);
    }

    size_t labelCount() const { return labels_; }
    size_t controlCount() const { return controls_; }

private:
    void Add(std::string rule, std::string widget, std::string detail) {
        // For a missing text the id stands in the widget's place, so it goes through the same
        // allow list.
        if (IsAllowed(rule, widget)) return;
        faults_.push_back({std::move(rule), std::move(widget), std::move(detail)});
    }

    // The tests form one chain, so a label yields at most one fault. "Stage {0}" stops at the
    // placeholder test, which searches inside the text, unlike the key test.
    void Labels() {
        static const std::regex kPlaceholder("\\{[0-9]+\\}");
        for (const Widget& w : widgets_) {
            if (w.type != "Label" || w.text.empty()) continue;
            // Counted before the tests, so the total covers faulty labels too; labels without text
            // are left out.
            ++labels_;
            if (std::regex_search(w.text, kPlaceholder))
                Add("placeholder", w.local, "\"" + w.text + "\" has a placeholder left unfilled");
            else if (LooksLikeKey(w.text))
                Add("key", w.local, "\"" + w.text + "\" is a key, not a text");
            else if (ShowsTime(LastPart(w.local)) && IsBareNumber(w.text))
                Add("unit", w.local, "the time \"" + w.text + "\" has no unit");
        }
    }

    // Board pieces and tiles are drawn from their marks, as pictures.
    bool HasPicture(const Widget& w) const {
        if (w.type == "Tile") return true;
        // The test of hasPicture_ must precede the call, as calling an empty std::function throws.
        // Without a query, no sprite has a picture.
        return !w.sprite.empty() && hasPicture_ && hasPicture_(w.atlas, w.sprite);
    }

    // Looks for a reason to accept each control and reports it only if there is none.
    void Controls() {
        std::vector<std::string> seen;
        for (const Widget& control : widgets_) {
            if (!control.touch || control.touch->empty()) continue;
            // A path that occurs twice in the dump is judged and counted once, by its first entry
            // with a touch area.
            if (std::find(seen.begin(), seen.end(), control.local) != seen.end()) continue;
            seen.push_back(control.local);
            ++controls_;
            const std::string name = Lower(LastPart(control.local));
            if (std::any_of(std::begin(kIconWords), std::end(kIconWords),
                            [&](std::string_view word) { return name.find(word) != std::string::npos; }))
                continue;
            // The slash keeps siblings apart: "Tabs/btn/" is a prefix of "Tabs/btn/icon" but not
            // of "Tabs/btn2/icon".
            const std::string inside = control.local + "/";
            const std::string_view parent = Parent(control.local);
            const Rect& area = *control.touch;
            // Accepts a picture on the control or below it, or a label of the same view placed
            // over or beside it. A label's place in the tree does not matter when its centre lies
            // within the touch area.
            const bool labelled = std::any_of(widgets_.begin(), widgets_.end(), [&](const Widget& w) {
                if (w.view != control.view) return false;
                if (w.local == control.local || w.local.starts_with(inside)) {
                    if (HasPicture(w)) return true;
                }
                if (w.type != "Label" || w.text.empty()) return false;
                // The centre decides, so a label that merely overlaps an edge does not name the
                // control. With yMin 100 and yMax 160, a sibling label centred at y 130 counts at
                // any x; one centred at 170 does not.
                const auto centre = w.rect.center();
                if (centre.x >= area.xMin && centre.x <= area.xMax && centre.y >= area.yMin &&
                    centre.y <= area.yMax)
                    return true;
                // A check box is named by the text beside it, in the same group and row.
                return Parent(w.local) == parent && centre.y >= area.yMin && centre.y <= area.yMax;
            });
            if (!labelled)
                Add("unlabelled", control.local, "a control with neither a text nor a picture of its own");
        }
    }

    void Views() {
        // Adding 0 still creates the entry, which is how a view without any text appears here with
        // count 0.
        std::map<std::string, int> texts;
        for (const Widget& w : widgets_)
            texts[w.view] += w.type == "Label" && !w.text.empty() ? 1 : 0;
        for (const auto& [view, count] : texts)
            if (count == 0 && EndsWith(view, "Popup")) Add("empty", view, "a popup without a text");
    }

    // Not changed after construction; Controls keeps string views into these paths while it loops.
    std::vector<Widget> widgets_;
    std::vector<std::string> missing_;
    std::function<bool(const std::string&, const std::string&)> hasPicture_;
    size_t labels_ = 0;
    size_t controls_ = 0;
    std::vector<Fault> faults_;
};

}  // namespace

std::vector<Fault> Check(const nlohmann::json& dump, const std::vector<std::string>& missingIds,
                         const PictureQuery& hasPicture) {
    return Checker(dump, missingIds, hasPicture).Run();
}

bool Report(std::ostream& out, const std::string& screenName, const nlohmann::json& dump,
            const std::vector<std::string>& missingIds, const PictureQuery& hasPicture) {
    // Built by hand instead of through Check, because the "ok" line needs the counts.
    Checker checker(dump, missingIds, hasPicture);
    const std::vector<Fault> faults = checker.Run();
    const std::string head = "text " + screenName + ": ";
    for (const Fault& fault : faults)
        out << head << fault.rule << ": " << fault.widget << ": " << fault.detail << "\n";
    if (faults.empty())
        out << head << "ok (" << checker.labelCount() << " labels, " << checker.controlCount()
            << " controls)\n";
    return faults.empty();
}

bool Report(std::ostream& out, engine::World& world) {
    const UIManager* views = UIManager::PeekInstance();
    // Copied into a string of its own; without a view manager the screen is called "None".
    const std::string name(views ? UiViewName(views->GetTopViewType()) : std::string_view("None"));
    // The window draws "<atlas>_<sprite>.png", else "<sprite>.png", of the packaged art folder.
    const std::filesystem::path art = engine::io::Folders::PackagedPath() / "art";
    // The lambda holds art by reference, which is sound because the query is used only during this
    // call.
    return Report(out, name, engine::ui::UiDumpJson(world), TextMisses::Ids(),
                  [&art](const std::string& atlas, const std::string& sprite) {
                      // The error_code overload makes a path that cannot be read count as no file
                      // instead of throwing.
                      std::error_code ec;
                      return engine::ui::RuntimePictures::Find(sprite) != nullptr ||
                             (!atlas.empty() &&
                              std::filesystem::is_regular_file(art / (atlas + "_" + sprite + ".png"), ec)) ||
                             std::filesystem::is_regular_file(art / (sprite + ".png"), ec);
                  });
}

}  // namespace TextCheck
