#include "devtools/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/render/TextMeasure.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiRect.h"
#include "ui/UIManager.h"
#include "ui/UI_VIEW.h"

namespace LayoutCheck {

namespace {

using engine::ui::Rect;

// UI units a rectangle may pass an edge or another rectangle by (anchors round to whole units).
constexpr float kLayoutSlack = 1.0f;
// Pixels a text's shadow layer may lie off its text, or this share of its size when more.
constexpr float kShadowPixels = 4.0f;
constexpr float kShadowShare = 0.15f;
// Pixels a text may pass its box by.
constexpr float kTextSlackPixels = 2.0f;
// A control's smaller side, in pixels of a screen of the reference width.
constexpr float kMinControlPixels = 64.0f;
constexpr float kReferenceWidthPixels = 720.0f;
constexpr std::string_view kCamera = "UI Root/Camera/";
// The wallet rows (hearts, rubies, oranges) of the lobby and the event lobby.
constexpr std::string_view kWalletRows[] = {"LobbyScene/menuIcons/heartAndRuby/",
                                            "EventLobbyScene/heartAndRuby/"};
// The view manager's own pieces under the camera, which are no view: the backdrop covers the
// screen on purpose.
constexpr std::string_view kNotViews[] = {"UIDimmedArea", "AnchorPoints"};
// Label overflow mode of a label that sizes itself by its text (engine::ui::Label::Overflow).
constexpr int kResizeFreely = 2;

// Pairs (or single widgets) that a screen places so on purpose, by the widgets' path endings
// under the camera.
struct Allowed {
    std::string_view rule;
    std::string_view first;
    std::string_view second;  // empty: a rule about one widget
};
constexpr Allowed kAllowed[] = {
    // The pause popup's resume area is one and a half screens large, so that a tap almost
    // anywhere outside the other buttons resumes: it lies under them and past the screen.
    // Its picture stays inside the screen like any other ("cut").
    {"overlap", "IngameOptionPopup/btnStop", ""},
    {"offscreen", "IngameOptionPopup/btnStop", ""},
    // The board's frame tiles reach past the sides of a phone narrower than the board with its
    // frame (nine 70-unit cells and a border on each side); the cells stay inside.
    {"cut", "/BackTileContainer/TileMap", ""},
    {"cut", "/BackTileContainer/TileMap_1", ""},
};

bool EndsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

bool IsAllowed(std::string_view rule, std::string_view a, std::string_view b = {}) {
    for (const Allowed& allowed : kAllowed) {
        if (allowed.rule != rule) continue;
        if (allowed.second.empty()) {
            if (EndsWith(a, allowed.first) || (!b.empty() && EndsWith(b, allowed.first))) return true;
        } else if ((EndsWith(a, allowed.first) && EndsWith(b, allowed.second)) ||
                   (EndsWith(b, allowed.first) && EndsWith(a, allowed.second))) {
            return true;
        }
    }
    return false;
}

struct Item {
    std::string local;  // the path under the camera
    std::string view;
    std::string type;
    size_t order = 0;
    Rect rect;
    std::optional<Rect> clip;
    std::optional<Rect> touch;
    bool label = false;
    std::string text;
    int fontSize = 0;
    int overflow = 0;
    float height = 0.0f;  // the widget's own height (its rect's is scaled)
};

std::optional<Rect> ReadRect(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 4) return std::nullopt;
    return Rect{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

std::vector<Item> ReadItems(const nlohmann::json& dump) {
    std::vector<Item> items;
    if (!dump.is_array()) return items;
    for (size_t i = 0; i < dump.size(); ++i) {
        const nlohmann::json& entry = dump[i];
        const std::string path = entry.value("path", std::string());
        const std::optional<Rect> rect = ReadRect(entry, "rect");
        if (!rect || !path.starts_with(kCamera)) continue;
        Item item;
        item.local = path.substr(kCamera.size());
        item.view = item.local.substr(0, item.local.find('/'));
        if (std::find(std::begin(kNotViews), std::end(kNotViews), item.view) != std::end(kNotViews)) continue;
        item.order = i;
        item.rect = *rect;
        item.clip = ReadRect(entry, "clip");
        item.touch = ReadRect(entry, "touch");
        item.type = entry.value("type", std::string());
        if (item.type == "Label") {
            item.label = true;
            item.text = entry.value("text", std::string());
            item.fontSize = entry.value("fontSize", 0);
            item.overflow = entry.value("overflow", 0);
            if (const auto size = entry.find("size");
                size != entry.end() && size->is_array() && size->size() == 2)
                item.height = (*size)[1].get<float>();
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string Describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f, %.0f .. %.0f, %.0f]", r.xMin, r.yMin, r.xMax, r.yMax);
    return text;
}

bool Meets(const Rect& a, const Rect& b) {
    const Rect overlap = a.Intersect(b);
    return overlap.width() > kLayoutSlack && overlap.height() > kLayoutSlack;
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.xMin >= outer.xMin - slack && inner.xMax <= outer.xMax + slack &&
           inner.yMin >= outer.yMin - slack && inner.yMax <= outer.yMax + slack;
}

// A control: its path and the part of its touch area that its clip region shows.
struct Control {
    const Item* item;
    Rect visible;
};

class Checker {
public:
    Checker(const nlohmann::json& dump, const Screen& screen) : items_(ReadItems(dump)), screen_(screen) {
        const float w = static_cast<float>(screen.width) * screen.unitsPerPixel;
        const float h = static_cast<float>(screen.height) * screen.unitsPerPixel;
        screenRect_ = Rect{-w * 0.5f, -h * 0.5f, w * 0.5f, h * 0.5f};
        for (const Item& item : items_) {
            if (!item.touch) continue;
            if (std::any_of(controls_.begin(), controls_.end(),
                            [&](const Control& c) { return c.item->local == item.local; }))
                continue;
            const Rect visible = item.clip ? item.touch->Intersect(*item.clip) : *item.touch;
            if (visible.empty()) continue;
            controls_.push_back({&item, visible});
        }
    }

    std::vector<Fault> Run() {
        Overlaps();
        Placement();
        Pictures();
        Texts();
        WalletRows();
        return std::move(faults_);
    }

    size_t controlCount() const { return controls_.size(); }
    size_t labelCount() const { return labels_; }

private:
    void Add(std::string rule, std::vector<std::string> widgets, std::string detail) {
        faults_.push_back({std::move(rule), std::move(widgets), std::move(detail)});
    }

    void Overlaps() {
        for (size_t i = 0; i < controls_.size(); ++i)
            for (size_t j = i + 1; j < controls_.size(); ++j) {
                const Control& a = controls_[i];
                const Control& b = controls_[j];
                if (a.item->view != b.item->view || !Meets(a.visible, b.visible)) continue;
                if (IsAllowed("overlap", a.item->local, b.item->local)) continue;
                const Rect overlap = a.visible.Intersect(b.visible);
                char detail[96];
                std::snprintf(detail, sizeof detail, "overlap by %.0f x %.0f units", overlap.width(),
                              overlap.height());
                Add("overlap", {a.item->local, b.item->local}, detail);
            }
    }

    void Placement() {
        const float referenceUnits = kMinControlPixels / kReferenceWidthPixels * screenRect_.width();
        for (const Control& c : controls_) {
            if (!Inside(c.visible, screenRect_, kLayoutSlack) && !IsAllowed("offscreen", c.item->local))
                Add("offscreen", {c.item->local},
                    Describe(c.visible) + " passes the screen " + Describe(screenRect_));
            const Rect& touch = *c.item->touch;
            const float side = std::min(touch.width(), touch.height());
            if (side + 0.01f < referenceUnits && !IsAllowed("small", c.item->local)) {
                char detail[128];
                std::snprintf(detail, sizeof detail,
                              "%.0f px on its smaller side on a screen %.0f px wide (%.0f needed)",
                              side / referenceUnits * kMinControlPixels, kReferenceWidthPixels,
                              kMinControlPixels);
                Add("small", {c.item->local}, detail);
            }
        }
    }

    // A picture that spans the screen across, or up and down: a background or a backdrop.
    bool Background(const Item& item) const {
        return item.rect.width() >= screenRect_.width() - kLayoutSlack ||
               item.rect.height() >= screenRect_.height() - kLayoutSlack;
    }

    // A picture (not a background that spans the screen across, or up and down) shows whole:
    // what its list's window shows of it lies inside the screen.
    void Pictures() {
        for (const Item& item : items_) {
            // A control's own picture is its touch area's concern, unless that may pass the screen.
            if ((item.type != "Sprite" && item.type != "Texture" && item.type != "Tile") ||
                (item.touch && !IsAllowed("offscreen", item.local)) || Background(item))
                continue;
            const Rect shown = item.clip ? item.rect.Intersect(*item.clip) : item.rect;
            if (shown.empty() || shown.Intersect(screenRect_).empty()) continue;
            if (!Inside(shown, screenRect_, kLayoutSlack) && !IsAllowed("cut", item.local))
                Add("cut", {item.local}, Describe(shown) + " is cut by the screen " + Describe(screenRect_));
        }
    }

    // The control a label sits on: the nearest one whose object holds the label's.
    const Control* ControlUnder(const Item& label) const {
        const Control* best = nullptr;
        for (const Control& c : controls_) {
            const std::string& path = c.item->local;
            if (label.local.size() > path.size() && label.local.starts_with(path) &&
                label.local[path.size()] == '/' && (!best || path.size() > best->item->local.size()))
                best = &c;
        }
        return best;
    }

    // A text shown in two layers (a shadow under it) is one text: the same size, a few pixels
    // apart. The same text at another size, or further off, over it is shown twice.
    void Twice(const std::vector<std::pair<const Item*, Rect>>& texts, const std::vector<int>& sizes) {
        const float upp = screen_.unitsPerPixel;
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const auto& [a, ra] = texts[i];
                const auto& [b, rb] = texts[j];
                if (a->view != b->view || a->text != b->text || !Meets(ra, rb)) continue;
                const engine::Vector2 d = ra.center() - rb.center();
                const float near = std::max(kShadowPixels, kShadowShare * static_cast<float>(sizes[i])) * upp;
                if (sizes[i] == sizes[j] && std::fabs(d.x) <= near && std::fabs(d.y) <= near) continue;
                if (IsAllowed("twice", a->local, b->local)) continue;
                Add("twice", {a->local, b->local},
                    "\"" + a->text + "\" is shown twice, " + std::to_string(sizes[i]) + " and " +
                        std::to_string(sizes[j]) + " px");
            }
    }

    void Texts() {
        std::vector<std::pair<const Item*, Rect>> texts;
        std::vector<int> sizes;
        const float upp = screen_.unitsPerPixel;
        for (const Item& item : items_) {
            if (!item.label || item.text.empty() || item.fontSize <= 0) continue;
            ++labels_;
            const float scale = item.height > 0.0f ? item.rect.height() / item.height : 1.0f;
            const int pixelSize =
                static_cast<int>(std::lround(static_cast<float>(item.fontSize) * scale / upp));
            const std::optional<engine::render::TextExtent> extent =
                engine::render::MeasureText(item.text, pixelSize);
            if (!extent) continue;
            const float textWidth = static_cast<float>(extent->width) * upp;
            const float textHeight = static_cast<float>(extent->height) * upp;
            const engine::Vector2 centre = item.rect.center();
            const Rect text = Rect::FromCenterSize(centre, {textWidth, textHeight});
            texts.emplace_back(&item, text);
            sizes.push_back(pixelSize);
            const float slack = kTextSlackPixels * upp;
            std::string quoted = "\"" + item.text + "\"";
            std::replace(quoted.begin(), quoted.end(), '\n', ' ');
            char size[128];
            if (item.overflow != kResizeFreely && textWidth > item.rect.width() + slack) {
                std::snprintf(size, sizeof size, " is %d px wide in a box %.0f px wide", extent->width,
                              item.rect.width() / upp);
                Add("text", {item.local}, quoted + size);
            } else if (item.overflow != kResizeFreely && extent->lines > 1 &&
                       textHeight > item.rect.height() + slack) {
                std::snprintf(size, sizeof size, " is %d lines, %d px high in a box %.0f px high",
                              extent->lines, extent->height, item.rect.height() / upp);
                Add("text", {item.local}, quoted + size);
            }
            if (const Control* control = ControlUnder(item);
                control && (text.xMin < control->item->touch->xMin - slack ||
                            text.xMax > control->item->touch->xMax + slack)) {
                std::snprintf(size, sizeof size, " is %d px wide on a control %.0f px wide", extent->width,
                              control->item->touch->width() / upp);
                Add("text", {item.local, control->item->local}, quoted + size);
            }
            for (const Item& cover : items_)
                if (cover.order > item.order && cover.view == item.view && !Background(cover) &&
                    (cover.type == "Sprite" || cover.type == "Texture" || cover.type == "Tile") &&
                    Meets(cover.rect, text) && !IsAllowed("covered", item.local, cover.local))
                    Add("covered", {item.local, cover.local}, quoted + " lies under " + Describe(cover.rect));
            // A label of a list that scrolls past its window is cut there, not at the screen; one
            // wholly off the screen (a part slid away) is not shown.
            const Rect shown = item.clip ? text.Intersect(*item.clip) : text;
            if (!shown.empty() && !shown.Intersect(screenRect_).empty() &&
                !Inside(Rect{shown.xMin, centre.y, shown.xMax, centre.y}, screenRect_, slack))
                Add("text", {item.local}, quoted + " runs off the screen " + Describe(text));
        }
        Twice(texts, sizes);
    }

    void WalletRows() {
        for (std::string_view row : kWalletRows)
            WalletRow(row);
    }

    void WalletRow(std::string_view row) {
        const std::string_view owner = row.substr(0, row.find('/'));
        std::optional<Rect> wallet;
        size_t firstOrder = 0;
        for (const Item& item : items_) {
            if (!item.local.starts_with(row)) continue;
            const Rect shown = item.rect.Intersect(screenRect_);
            if (shown.empty()) continue;
            if (!wallet) firstOrder = item.order;
            wallet = wallet ? wallet->Union(shown) : shown;
        }
        if (!wallet) return;
        for (const Item& item : items_) {
            if (item.local.starts_with(row)) continue;
            // The row's own view anywhere in its draw order; other views only when drawn first.
            if (item.view != owner && item.order > firstOrder) continue;
            if (!Meets(item.rect, *wallet) || IsAllowed("wallet", item.local)) continue;
            Add("wallet", {item.local},
                Describe(item.rect) + " lies under the wallet row " + Describe(*wallet));
        }
    }

    std::vector<Item> items_;
    Screen screen_;
    Rect screenRect_;
    std::vector<Control> controls_;
    size_t labels_ = 0;
    std::vector<Fault> faults_;
};

}  // namespace

std::vector<Fault> Check(const nlohmann::json& dump, const Screen& screen) {
    return Checker(dump, screen).Run();
}

bool Report(std::ostream& out, const std::string& screenName, const nlohmann::json& dump,
            const Screen& screen) {
    Checker checker(dump, screen);
    const std::vector<Fault> faults = checker.Run();
    const std::string head = "layout " + screenName + " " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ": ";
    for (const Fault& fault : faults) {
        out << head << fault.rule << ": ";
        for (size_t i = 0; i < fault.widgets.size(); ++i)
            out << (i ? ", " : "") << fault.widgets[i];
        out << ": " << fault.detail << "\n";
    }
    if (faults.empty())
        out << head << "ok (" << checker.controlCount() << " controls, " << checker.labelCount()
            << " labels)\n";
    return faults.empty();
}

bool Report(std::ostream& out, engine::World& world) {
    const Screen screen{engine::Screen::width(), engine::Screen::height(),
                        engine::ui::UIRoot::PixelSizeAdjustment()};
    const UIManager* views = UIManager::PeekInstance();
    const std::string name(views ? UiViewName(views->GetTopViewType()) : std::string_view("None"));
    return Report(out, name, engine::ui::UiDumpJson(world), screen);
}

}  // namespace LayoutCheck
