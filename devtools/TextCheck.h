#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// The text check of a settled screen, read from what --dump-ui prints and from the text ids the
// run looked up that the text table lacks. Within every view under the UI camera:
//  - every text id looked up has its text ("missing": it shows as its id);
//  - no label shows a raw key ("key": a word in the form of a code name, such as "ServerConnect",
//    "btn_close" or "Stage2", or the name of a picture or of a widget of the screen) or a
//    placeholder left unfilled ("placeholder": "{0}");
//  - a label of a time shows its unit ("unit": "3655" where "3655d" or "1:00:55" was meant);
//  - every control (a widget that takes taps) says what it does ("unlabelled"): a text on it, or
//    a picture of its own (an icon), unless it is a close, back or arrow button;
//  - every popup shows a text ("empty").
// A few widgets that show such texts on purpose are allowed, each by a rule of its own
// (TextCheck.cpp, kAllowed).
namespace TextCheck {

struct Fault {
    std::string rule;  // "missing", "key", "placeholder", "unit", "unlabelled", "empty"
    std::string widget;
    std::string detail;
};

// Whether a sprite (atlas, sprite name) is drawn from a picture of its own in the window.
using PictureQuery = std::function<bool(const std::string& atlas, const std::string& sprite)>;

// The faults of a dump; `missingIds` are the text ids the run looked up without a text;
// without `hasPicture` no sprite has a picture.
std::vector<Fault> Check(const nlohmann::json& dump, const std::vector<std::string>& missingIds,
                         const PictureQuery& hasPicture = {});

// Prints one line per fault, "text SCREEN: RULE: WIDGET: DETAIL", or one
// "text SCREEN: ok (N labels, M controls)" line; whether there was no fault.
bool Report(std::ostream& out, const std::string& screenName, const nlohmann::json& dump,
            const std::vector<std::string>& missingIds, const PictureQuery& hasPicture = {});
// The same over the world as it stands now, named after the view on top, with the text ids the
// run looked up without a text and the pictures of the packaged art folder (`game --text-check`).
bool Report(std::ostream& out, engine::World& world);

}  // namespace TextCheck
