#include "engine/ui/KeptDrawList.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/scene/SceneEdits.h"
#include "engine/scene/World.h"
#include "engine/ui/DrawListCollect.h"

namespace engine::ui {

namespace {

using namespace collect;

constexpr uint32_t kNoRecord = UINT32_MAX;

// One object of the walk as the last collect met it.
struct WalkRecord {
    GameObject* object = nullptr;
    Panel* above = nullptr;  // the panel the walk brought to it
    Panel* panel = nullptr;  // its own or that one
    int64_t index = 0;
    NodeTransform transform;
    uint32_t parent = kNoRecord;  // the parent's record (none for the walk's roots)
    uint32_t end = 0;             // past the last record of its subtree
    uint32_t firstFound = 0;      // its drawn widgets: the n-th to the (n + count)-th in walk order
    uint32_t foundCount = 0;
    uint32_t firstCopy = 0;  // its widgets' copies
    uint32_t copyCount = 0;
    uint32_t panelCopy = kNoRecord;
};

// Which engine widget a copy is of; Unknown: another type, looked at again every update.
enum class CopiedKind : uint8_t { Widget, Sprite, Label, Texture, Tile, Unknown };

// The fields of a widget that can change without the engine being told (see KeptDrawList), its
// names kept in the state's text store.
struct WidgetCopy {
    const Widget* widget = nullptr;
    uint32_t record = 0;
    CopiedKind kind = CopiedKind::Widget;
    bool flag = false;  // a sprite's invert, a label's outline
    Pivot pivot = Pivot::Center;
    Color color;
    int width = 0;
    int height = 0;
    int depth = 0;
    int spriteType = 0;
    int fillDirection = 0;
    float fill = 0.0f;
    Color outlineColor;
    uint32_t textAt[2] = {0, 0};
    uint32_t textLength[2] = {0, 0};
};

struct PanelCopy {
    const Panel* panel = nullptr;
    uint32_t record = 0;
    int depth = 0;
    int sortingOrder = 0;
    Clipping clipping = Clipping::None;
    Vector2 clipCenter;
    Vector2 clipSize;
    Vector2 clipOffset;
    float alpha = 1.0f;
    std::string sortingLayerName;
};

CopiedKind CopiedKindOf(const Widget* w) {
    const std::type_info& type = typeid(*w);
    if (type == typeid(Sprite)) return CopiedKind::Sprite;
    if (type == typeid(Label)) return CopiedKind::Label;
    if (type == typeid(Texture)) return CopiedKind::Texture;
    if (type == typeid(Tile)) return CopiedKind::Tile;
    if (type == typeid(Widget)) return CopiedKind::Widget;
    return CopiedKind::Unknown;
}

// Puts each copied field of a widget: written into the copy, or compared with it. The engine's
// own widget types read colour and alpha from the widget's own fields (none of them overrides
// them), so the fields are read as such.
template <class Put>
void PutCopy(WidgetCopy& c, const Widget* w, Put& put) {
    put(c.pivot, w->pivot);
    put(c.color, w->Widget::color());
    put(c.width, w->width());
    put(c.height, w->height());
    put(c.depth, w->depth);
    switch (c.kind) {
        case CopiedKind::Sprite: {
            const auto* s = static_cast<const Sprite*>(w);
            put(c.spriteType, static_cast<int>(s->type));
            put(c.fillDirection, static_cast<int>(s->fillDirection));
            put(c.fill, s->fillAmount());
            put(c.flag, s->invert);
            put.Text(c, 0, s->atlas);
            put.Text(c, 1, s->spriteName);
            break;
        }
        case CopiedKind::Label: {
            const auto* l = static_cast<const Label*>(w);
            put(c.flag, l->outline);
            put(c.outlineColor, l->outlineColor);
            put.Text(c, 0, l->font);
            break;
        }
        case CopiedKind::Texture:
            put.Text(c, 0, static_cast<const Texture*>(w)->textureName);
            break;
        case CopiedKind::Tile: {
            const auto* t = static_cast<const Tile*>(w);
            put.Text(c, 0, t->mark);
            put.Text(c, 1, t->artName);
            break;
        }
        case CopiedKind::Widget:
        case CopiedKind::Unknown:
            break;
    }
}

template <class Put>
void PutPanelCopy(PanelCopy& c, const Panel* p, Put& put) {
    put(c.depth, p->depth);
    put(c.sortingOrder, p->sortingOrder);
    put(c.clipping, p->clipping);
    put(c.clipCenter, p->clipCenter);
    put(c.clipSize, p->clipSize);
    put(c.clipOffset, p->clipOffset);
    put(c.alpha, p->alpha());
    put.Text(c, p->sortingLayerName);
}

struct WriteCopy {
    std::string& texts;
    template <class T>
    void operator()(T& field, const T& value) const {
        field = value;
    }
    void Text(WidgetCopy& c, int slot, const std::string& s) const {
        if (s.size() != c.textLength[slot]) {
            c.textAt[slot] = static_cast<uint32_t>(texts.size());
            c.textLength[slot] = static_cast<uint32_t>(s.size());
            texts += s;
        } else {
            texts.replace(c.textAt[slot], s.size(), s);
        }
    }
    void Text(PanelCopy& c, const std::string& s) const { c.sortingLayerName = s; }
};

struct CompareCopy {
    const std::string& texts;
    bool differs = false;
    template <class T>
    void operator()(const T& field, const T& value) {
        differs |= !SameBits(field, value);
    }
    void Text(const WidgetCopy& c, int slot, const std::string& s) {
        differs |=
            s.size() != c.textLength[slot] || !SameChars(texts.data() + c.textAt[slot], s.data(), s.size());
    }
    void Text(const PanelCopy& c, const std::string& s) { differs |= c.sortingLayerName != s; }
};

// A range of walk records to look at again: a subtree [first, end), or one object alone.
struct DirtyRange {
    uint32_t first = 0;
    uint32_t end = 0;
    bool subtree = false;
};

}  // namespace

struct KeptDrawList::State {
    bool valid = false;
    const void* source = nullptr;  // the world or object collected under
    const Scene* scenes[2] = {nullptr, nullptr};
    Panel* startAbove = nullptr;
    uint64_t structure = 0;
    uint64_t looks = 0;
    std::vector<WalkRecord> records;
    std::unordered_map<const GameObject*, uint32_t> recordOf;  // the start's ancestors too, as 0
    std::vector<WidgetCopy> copies;
    std::vector<PanelCopy> panelCopies;
    std::string texts;
    size_t textsAtCollect = 0;
    std::vector<uint32_t> placeOf;  // for the n-th drawn widget in walk order, its place in items
    std::vector<DirtyRange> dirty;
};

namespace {

// Collects afresh, learning the walk, the places and the copies.
template <class WalkAll>
void CollectKept(KeptDrawList::State& st, std::vector<DrawItem>& items, const DrawList::Visitor* alsoVisit,
                 WalkAll&& walkAll) {
    BuffersInUse use;
    CollectBuffers& b = *use;
    Collector collector(b, alsoVisit);
    st.records.clear();
    st.recordOf.clear();
    st.copies.clear();
    st.panelCopies.clear();
    st.texts.clear();
    WriteCopy write{st.texts};
    auto learn = [&](GameObject* object, Panel* panel, int64_t index, const NodeTransform& transform) {
        const auto r = static_cast<uint32_t>(st.records.size());
        WalkRecord& rec = st.records.emplace_back();
        rec.object = object;
        rec.panel = panel;
        rec.index = index;
        rec.transform = transform;
        rec.end = r + 1;
        if (object->parent())
            if (auto it = st.recordOf.find(object->parent()); it != st.recordOf.end())
                rec.parent = it->second;
        rec.above = rec.parent == kNoRecord ? st.startAbove : st.records[rec.parent].panel;
        st.recordOf.emplace(object, r);
        rec.firstCopy = static_cast<uint32_t>(st.copies.size());
        for (const auto& c : object->components()) {
            if (auto* own = ComponentCast<Panel>(c.get());
                own && rec.panelCopy == kNoRecord && own == panel) {
                rec.panelCopy = static_cast<uint32_t>(st.panelCopies.size());
                PanelCopy& copy = st.panelCopies.emplace_back();
                copy.panel = own;
                copy.record = r;
                PutPanelCopy(copy, own, write);
            }
            if (Widget* w = WidgetOf(c.get()).widget) {
                WidgetCopy& copy = st.copies.emplace_back();
                copy.widget = w;
                copy.record = r;
                copy.kind = CopiedKindOf(w);
                PutCopy(copy, w, write);
            }
        }
        rec.copyCount = static_cast<uint32_t>(st.copies.size()) - rec.firstCopy;
        // The items are worked out after the copies are taken (as when looking again).
        rec.firstFound = static_cast<uint32_t>(b.found.size());
        collector(object, panel, index, transform);
        rec.foundCount = static_cast<uint32_t>(b.found.size()) - rec.firstFound;
    };
    walkAll(learn);
    for (size_t r = st.records.size(); r-- > 0;)
        if (const uint32_t p = st.records[r].parent; p != kNoRecord)
            st.records[p].end = std::max(st.records[p].end, st.records[r].end);
    FillInDrawOrder(b, items, false, &st.placeOf);
    // Worked-out world frames, so that the next transform edit of any of these objects is told.
    for (const WalkRecord& rec : st.records)
        rec.object->TransformPoint(Vector3{});
    st.textsAtCollect = st.texts.size();
    st.valid = true;
}

// Looks again at the dirty ranges: the same widgets must come out with the same draw keys (then
// the items that differ are written over, into `rewritten`); false otherwise.
bool LookAgain(KeptDrawList::State& st, std::vector<DrawItem>& items, std::vector<uint32_t>& rewritten) {
    BuffersInUse use;
    CollectBuffers& b = *use;
    Collector collector(b, nullptr);
    WriteCopy write{st.texts};
    bool same = true;
    // One object: its widgets worked out at this transform and compared with their items.
    auto visitOne = [&](uint32_t r, const NodeTransform& transform) {
        WalkRecord& rec = st.records[r];
        rec.transform = transform;
        // Copied before the items are worked out: working a label's text out can resize it,
        // which the next update must then see.
        for (uint32_t c = rec.firstCopy; c < rec.firstCopy + rec.copyCount; ++c)
            PutCopy(st.copies[c], st.copies[c].widget, write);
        if (rec.panelCopy != kNoRecord) {
            PanelCopy& copy = st.panelCopies[rec.panelCopy];
            PutPanelCopy(copy, copy.panel, write);
        }
        const size_t before = b.found.size();
        collector(rec.object, rec.panel, rec.index, transform);
        const size_t count = b.found.size() - before;
        if (count != rec.foundCount) {
            same = false;
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            const Found& f = b.found[before + i];
            const PanelInfo& info = b.panels[f.panel];
            const uint32_t place = st.placeOf[rec.firstFound + i];
            DrawItem& item = items[place];
            const DrawKey key = KeyOf(f, info);
            if (item.widget.get() != f.widget || !SameBits(key, item.key)) {
                same = false;
                return;
            }
            if (!ItemMatches(item, f, info)) {
                FillItem(item, f, info, false);
                rewritten.push_back(place);
            }
        }
    };
    for (const DirtyRange& range : st.dirty) {
        if (!range.subtree) {
            visitOne(range.first, st.records[range.first].transform);
            if (!same) return false;
            continue;
        }
        const WalkRecord& top = st.records[range.first];
        const NodeTransform transform = top.parent == kNoRecord
                                            ? NodeTransform::Of(top.object)
                                            : PlaceUnturned{}(st.records[top.parent].transform, top.object);
        uint32_t next = range.first;
        auto revisit = [&](GameObject* object, Panel* panel, int64_t index, const NodeTransform& t) {
            if (!same) return;
            if (next >= range.end || st.records[next].object != object || st.records[next].panel != panel ||
                st.records[next].index != index) {
                same = false;
                return;
            }
            visitOne(next++, t);
        };
        int64_t index = top.index;
        WalkUiTree(top.object, top.above, transform, index, revisit, PlaceUnturned{});
        if (!same || next != range.end) return false;
        for (uint32_t r = range.first; r < range.end; ++r)
            st.records[r].object->TransformPoint(Vector3{});
    }
    return true;
}

// What differs since the last update, as dirty ranges in walk order (nested ones left out).
void FindDirty(KeptDrawList::State& st, uint64_t looksNow) {
    st.dirty.clear();
    auto subtree = [&st](uint32_t r) { st.dirty.push_back({r, st.records[r].end, true}); };
    for (uint64_t n = st.looks; n < looksNow; ++n)
        if (auto it = st.recordOf.find(SceneEdits::LooksAt(n)); it != st.recordOf.end()) subtree(it->second);
    WriteCopy write{st.texts};
    for (PanelCopy& copy : st.panelCopies) {
        CompareCopy compare{st.texts};
        PutPanelCopy(copy, copy.panel, compare);
        if (!compare.differs) continue;
        // Taken anew now: a panel above a list kept under one object is not walked again.
        PutPanelCopy(copy, copy.panel, write);
        subtree(copy.record);
    }
    // The widgets lie apart in memory: each is asked for a few copies ahead of its compare.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < st.copies.size(); ++i) {
        if (i + kAhead < st.copies.size()) {
            const char* ahead = reinterpret_cast<const char*>(st.copies[i + kAhead].widget);
            for (size_t line = 1; line < 5; ++line)
                __builtin_prefetch(ahead + 64 * line);
        }
        WidgetCopy& copy = st.copies[i];
        CompareCopy compare{st.texts};
        if (copy.kind != CopiedKind::Unknown) PutCopy(copy, copy.widget, compare);
        if (compare.differs || copy.kind == CopiedKind::Unknown) {
            const uint32_t r = copy.record;
            if (st.dirty.empty() || st.dirty.back().first != r) st.dirty.push_back({r, r + 1, false});
        }
    }
    if (st.dirty.size() < 2) return;
    std::sort(st.dirty.begin(), st.dirty.end(), [](const DirtyRange& a, const DirtyRange& b) {
        return a.first != b.first ? a.first < b.first : a.subtree > b.subtree;
    });
    // Subtrees are nested or apart: keep the outermost, and single objects outside them.
    size_t kept = 0;
    uint32_t coveredTo = 0;
    for (const DirtyRange& range : st.dirty) {
        if (kept > 0 && range.first < coveredTo) continue;
        st.dirty[kept++] = range;
        coveredTo = range.subtree ? range.end : range.first + 1;
    }
    st.dirty.resize(kept);
}

template <class WalkAll>
KeptDrawList::Outcome UpdateKept(KeptDrawList::State& st, std::vector<DrawItem>& items,
                                 std::vector<uint32_t>& rewritten, const DrawList::Visitor* alsoVisit,
                                 WalkAll&& walkAll) {
    rewritten.clear();
    const uint64_t structureNow = SceneEdits::structure();
    const uint64_t looksNow = SceneEdits::looks();
    const bool textsGrown = st.texts.size() > 2 * st.textsAtCollect + 65536;
    if (st.valid && st.structure == structureNow && looksNow - st.looks <= SceneEdits::kLooksKept &&
        !textsGrown) {
        FindDirty(st, looksNow);
        st.looks = looksNow;
        if (st.dirty.empty()) return KeptDrawList::Outcome::Unchanged;
        if (LookAgain(st, items, rewritten))
            return rewritten.empty() ? KeptDrawList::Outcome::Unchanged : KeptDrawList::Outcome::Rewritten;
        rewritten.clear();
    }
    st.structure = structureNow;
    st.looks = looksNow;
    CollectKept(st, items, alsoVisit, walkAll);
    return KeptDrawList::Outcome::Collected;
}

}  // namespace

KeptDrawList::KeptDrawList() : state_(std::make_unique<State>()) {}
KeptDrawList::~KeptDrawList() = default;

KeptDrawList::Outcome KeptDrawList::Update(World& world, const DrawList::Visitor* alsoVisit) {
    State& st = *state_;
    const Scene* scenes[2] = {&world.persistentScene(), &world.activeScene()};
    if (st.source != &world || st.scenes[0] != scenes[0] || st.scenes[1] != scenes[1]) {
        st.valid = false;
        st.source = &world;
        st.scenes[0] = scenes[0];
        st.scenes[1] = scenes[1];
    }
    st.startAbove = nullptr;
    return UpdateKept(st, items_, rewritten_, alsoVisit, WalkWorld(world));
}

KeptDrawList::Outcome KeptDrawList::Update(const GameObject* root, const DrawList::Visitor* alsoVisit) {
    State& st = *state_;
    if (!root) {
        const bool had = !st.valid || st.source != nullptr || !items_.empty();
        Clear();
        items_.clear();
        st.valid = true;
        st.source = nullptr;
        st.structure = SceneEdits::structure();
        st.looks = SceneEdits::looks();
        return had ? Outcome::Collected : Outcome::Unchanged;
    }
    if (st.source != root) {
        st.valid = false;
        st.source = root;
        st.scenes[0] = st.scenes[1] = nullptr;
    }
    st.startAbove = root->parent() ? Panel::Find(root->parent()) : nullptr;
    const Outcome outcome = UpdateKept(st, items_, rewritten_, alsoVisit, WalkUnder(root));
    if (outcome == Outcome::Collected) {
        // What lies above counts too: the ancestors' transforms and the panels among them.
        WriteCopy write{st.texts};
        for (const GameObject* o = root->parent(); o; o = o->parent()) {
            st.recordOf.emplace(o, 0);
            for (const auto& c : o->components())
                if (auto* p = ComponentCast<Panel>(c.get())) {
                    PanelCopy& copy = st.panelCopies.emplace_back();
                    copy.panel = p;
                    copy.record = 0;
                    PutPanelCopy(copy, p, write);
                }
        }
    }
    return outcome;
}

void KeptDrawList::Clear() {
    state_->valid = false;
    rewritten_.clear();
}

}  // namespace engine::ui
