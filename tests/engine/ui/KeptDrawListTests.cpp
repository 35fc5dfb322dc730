/*
 * Checks that a draw list kept from frame to frame stays equal to one collected afresh. The
 * fixture builds a small scene; a test changes something in it, calls Update, and compares the
 * outcome and the item text with DrawList::Collect. Unchanged means nothing differed, Rewritten
 * that items were replaced in their places, Collected that the list was built anew. The first
 * Update on a new list has nothing to compare with, so it is made before the change under test.
 */
#include <functional>
#include <string>
#include <vector>

#include "DrawItemText.h"
#include "UiTestFixture.h"

#include "engine/ui/DrawList.h"
#include "engine/ui/KeptDrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tile.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A small screen of every widget kind under two panels, one of them clipping.
class KeptDrawListTest : public UiTest {
protected:
    // The base SetUp runs first, since the objects here are created under its root. The table test
    // calls this again for each case, so each pointer member is assigned anew here.
    void SetUp() override {
        UiTest::SetUp();
        group = GameObject::Create("Group", root);
        groupPanel = group->AddComponent<Panel>();
        groupPanel->depth = 1;
        clipped = GameObject::Create("Clipped", root);
        clipPanel = clipped->AddComponent<Panel>();
        clipPanel->depth = 2;
        clipPanel->clipping = Clipping::SoftClip;
        // Centre and size: the window reaches 100 units each way from the origin, so the texture
        // (x -25 to -15) and the tile (y -35 to -25) start well inside.
        clipPanel->SetClipRegion({0, 0}, {200, 200});
        sprite = AddWidget<Sprite>(group, "Sprite", {10, 0}, 20, 10, 1);
        sprite->atlas = "atlas";
        sprite->spriteName = "sprite";
        label = AddWidget<Label>(group, "Label", {0, 30}, 80, 20, 2);
        label->SetText("text");
        label->font = "font";
        texture = AddWidget<Texture>(clipped, "Texture", {-20, 0}, 10, 10, 0);
        texture->SetTexture("picture");
        tile = AddWidget<Tile>(clipped, "Tile", {0, -30}, 10, 10, 3);
        tile->mark = "M";
        tile->artName = "art";
        // At alpha 0 this widget has no item in the list, so showing it adds one, and its panel
        // has two places to rewrite, not three.
        hidden = AddWidget<Sprite>(group, "Hidden", {0, 0}, 10, 10, 4);
        hidden->SetAlpha(0.0f);
    }

    GameObject* group = nullptr;
    Panel* groupPanel = nullptr;
    GameObject* clipped = nullptr;
    Panel* clipPanel = nullptr;
    Sprite* sprite = nullptr;
    Label* label = nullptr;
    Texture* texture = nullptr;
    Tile* tile = nullptr;
    Sprite* hidden = nullptr;
};

struct InputChange {
    const char* what;
    std::function<void()> change;
    // An empty function tests false and is skipped. The tween rows use it to have a tween already
    // running when the list is first filled.
    std::function<void()> before = {};  // run before the list is first kept
};

}  // namespace

// Every kind of draw input, changed through a setter or straight through a public field, makes
// the kept list differ from the frame before and end exactly as a fresh collect; the update after
// it finds nothing changed. A kept list that missed one of them would draw a stale frame.
TEST_F(KeptDrawListTest, EveryKindOfDrawInputIsSeen) {
    // The lambdas capture this and read the members when called, so they reach the widgets of the
    // latest SetUp. Pointers copied while the table is built would refer to the scene torn down
    // before the first case.
    const std::vector<InputChange> changes = {
        {"position",
         [this] {
             sprite->gameObject()->SetLocalPosition({12, 3, 0});
         }},
        {"a parent's position",
         [this] {
             group->SetLocalPosition({0, 5, 0});
         }},
        {"size", [this] { sprite->SetWidth(30); }},
        {"scale",
         [this] {
             label->gameObject()->SetLocalScale({2, 2, 1});
         }},
        {"rotation", [this] { tile->gameObject()->SetLocalEulerZ(15.0f); }},
        {"pivot", [this] { sprite->pivot = Pivot::TopLeft; }},
        {"colour",
         [this] {
             sprite->SetColor({1, 0, 0, 1});
         }},
        {"alpha", [this] { label->SetAlpha(0.5f); }},
        {"a panel's alpha", [this] { groupPanel->SetAlpha(0.5f); }},
        {"the root panel's alpha", [this] { rootPanel->SetAlpha(0.25f); }},
        {"depth", [this] { sprite->depth = 7; }},
        {"panel depth", [this] { groupPanel->depth = 5; }},
        {"sorting order", [this] { clipPanel->sortingOrder = -1; }},
        {"sorting layer", [this] { groupPanel->sortingLayerName = "Default"; }},
        {"sprite name", [this] { sprite->spriteName = "other"; }},
        {"sprite name through its setter", [this] { sprite->SetSpriteName("third"); }},
        {"a sprite name changed in place", [this] { sprite->spriteName[0] = 'S'; }},
        {"atlas", [this] { sprite->atlas = "atlas2"; }},
        {"fill",
         [this] {
             sprite->type = Sprite::Type::Filled;
             sprite->SetFillAmount(0.25f);
         }},
        {"fill direction",
         [this] {
             sprite->type = Sprite::Type::Filled;
             sprite->fillDirection = Sprite::FillDirection::Radial360;
         }},
        {"invert", [this] { sprite->invert = true; }},
        {"texture name", [this] { texture->textureName = "picture2"; }},
        {"font", [this] { label->font = "other font"; }},
        {"label text", [this] { label->SetText("new text"); }},
        {"font size", [this] { label->SetFontSize(12); }},
        {"outline", [this] { label->outline = true; }},
        {"outline colour",
         [this] {
             label->outline = true;
             label->outlineColor = {0, 0, 1, 1};
         }},
        {"tile mark", [this] { tile->mark = "N"; }},
        {"tile art", [this] { tile->artName = "art2"; }},
        {"an object switched off", [this] { tile->gameObject()->SetActive(false); }},
        {"a parent switched off", [this] { group->SetActive(false); }},
        {"a widget disabled", [this] { label->SetEnabled(false); }},
        {"a hidden widget shown", [this] { hidden->SetAlpha(1.0f); }},
        {"a texture emptied", [this] { texture->textureName.clear(); }},
        {"a new parent", [this] { sprite->gameObject()->SetParent(clipped, false); }},
        {"sibling order", [this] { label->gameObject()->SetSiblingIndex(0); }},
        {"a widget added",
         [this] {
             AddWidget<Sprite>(group, "Added", {0, 0}, 10, 10)->spriteName = "a";
         }},
        {"an empty object added before", [this] { GameObject::Create("Empty", root)->SetSiblingIndex(0); }},
        {"a widget removed", [this] { DestroyImmediate(label->gameObject()); }},
        {"a widget's component removed", [this] { DestroyImmediate(tile); }},
        {"clipping switched off", [this] { clipPanel->clipping = Clipping::None; }},
        {"clip region",
         [this] {
             // This window reaches 15 units each way, so the tile, whose top edge is at y -25,
             // falls outside and loses its item.
             clipPanel->SetClipRegion({0, 0}, {30, 30});
         }},
        {"clip offset",
         [this] {
             // The window becomes x -95 to 105 and both widgets stay inside, so the clip rectangle
             // differs but not the set of drawn items.
             clipPanel->clipOffset = {5, 0};
         }},
        {"clip moved out of sight",
         [this] {
             clipPanel->clipOffset = {500, 0};
         }},
        {"a clipping panel moved",
         [this] {
             clipped->SetLocalPosition({3, 0, 0});
         }},
        {"sorting layers",
         [this] {
             Panel::SetSortingLayers({"UiLayer", "Default"});
         }},
        // A tween under way (begun and started before the list is kept) moves and fades.
        {"a position tween", [this] { world->Step(); },
         [this] {
             // The step after Begin lets the tween start, so the single step made as the change is
             // one that moves the sprite, not one that sets the tween up.
             TweenPosition::Begin(sprite->gameObject(), 1.0f, {100, 0, 0});
             world->Step();
         }},
        {"an alpha tween", [this] { world->Step(); },
         [this] {
             TweenAlpha::Begin(label->gameObject(), 1.0f, 0.0f);
             world->Step();
         }},
    };
    for (const InputChange& c : changes) {
        SCOPED_TRACE(c.what);
        // The test framework has already run SetUp once before the body, so that scene is torn
        // down first. The last SetUp of the loop is matched by the framework's own TearDown.
        TearDown();
        // The layer list is static and outlives the scene, so the row that swaps it would
        // otherwise affect the next.
        Panel::SetSortingLayers({"Default", std::string(Panel::kUiLayer)});
        SetUp();
        world->Step();
        if (c.before) c.before();
        KeptDrawList kept;
        EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Collected);
        EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Unchanged);
        // Kept as text, because the next Update alters the list in place and the change may
        // destroy a widget that an item refers to.
        const std::vector<std::string> before = DrawItemsText(kept.items());
        c.change();
        // Rewritten and Collected are both accepted, since some rows alter the set or order of
        // drawn widgets and others do not.
        EXPECT_NE(kept.Update(*world), KeptDrawList::Outcome::Unchanged);
        const std::vector<std::string> after = DrawItemsText(kept.items());
        EXPECT_NE(after, before);
        EXPECT_EQ(after, DrawItemsText(DrawList::Collect(*world)));
        EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Unchanged);
        EXPECT_EQ(DrawItemsText(kept.items()), after);
    }
    // Later tests in the same process share the static layer list, so it is left in the order each
    // case started from.
    Panel::SetSortingLayers({"Default", std::string(Panel::kUiLayer)});
}

// A change that keeps the same widgets in the same order rewrites only the items it touches; a
// panel's alpha rewrites its own widgets and no other panel's.
TEST_F(KeptDrawListTest, OnlyTheChangedItemsAreWrittenOver) {
    KeptDrawList kept;
    kept.Update(*world);
    auto placeOf = [&](const Widget* w) {
        for (size_t i = 0; i < kept.items().size(); ++i)
            if (kept.items()[i].widget.get() == w) return static_cast<uint32_t>(i);
        // Not a real index, so a widget missing from the list fails the comparison instead of
        // passing for place 0.
        return UINT32_MAX;
    };
    sprite->SetColor({0, 1, 0, 1});
    EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Rewritten);
    EXPECT_EQ(kept.rewritten(), std::vector<uint32_t>{placeOf(sprite)});

    groupPanel->SetAlpha(0.5f);
    EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Rewritten);
    // The order in which places are reported does not matter here, so both sides are sorted. The
    // hidden widget is under this panel too but has no place.
    std::vector<uint32_t> rewritten = kept.rewritten();
    std::sort(rewritten.begin(), rewritten.end());
    std::vector<uint32_t> groupPlaces{placeOf(sprite), placeOf(label)};
    std::sort(groupPlaces.begin(), groupPlaces.end());
    EXPECT_EQ(rewritten, groupPlaces);
    EXPECT_EQ(DrawItemsText(kept.items()), DrawItemsText(DrawList::Collect(*world)));

    // Shown or hidden, the set of drawn widgets changes: collected afresh.
    texture->SetAlpha(0.0f);
    EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Collected);
    EXPECT_EQ(DrawItemsText(kept.items()), DrawItemsText(DrawList::Collect(*world)));
}

// Under one object the kept list follows what lies above it too: a move of an ancestor outside
// the collected tree and its panel's alpha.
TEST_F(KeptDrawListTest, UnderOneObjectWhatLiesAboveCounts) {
    KeptDrawList kept;
    EXPECT_EQ(kept.Update(sprite->gameObject()), KeptDrawList::Outcome::Collected);
    EXPECT_EQ(kept.Update(sprite->gameObject()), KeptDrawList::Outcome::Unchanged);
    group->SetLocalPosition({40, 0, 0});
    EXPECT_EQ(kept.Update(sprite->gameObject()), KeptDrawList::Outcome::Rewritten);
    groupPanel->SetAlpha(0.3f);
    EXPECT_EQ(kept.Update(sprite->gameObject()), KeptDrawList::Outcome::Rewritten);
    // The sprite now spans x 40 to 60, inside a window that reaches 200 each way. It stays drawn
    // and gains a clip, hence a rewrite and not a new collect.
    groupPanel->clipping = Clipping::SoftClip;
    groupPanel->SetClipRegion({0, 0}, {400, 400});
    EXPECT_EQ(kept.Update(sprite->gameObject()), KeptDrawList::Outcome::Rewritten);
    EXPECT_EQ(kept.Update(sprite->gameObject()), KeptDrawList::Outcome::Unchanged);
    EXPECT_EQ(DrawItemsText(kept.items()), DrawItemsText(DrawList::Collect(sprite->gameObject())));
    // With no object to draw the list is emptied, and that counts as a collect. Asking for null
    // again finds nothing new.
    EXPECT_EQ(kept.Update(nullptr), KeptDrawList::Outcome::Collected);
    EXPECT_TRUE(kept.items().empty());
    EXPECT_EQ(kept.Update(nullptr), KeptDrawList::Outcome::Unchanged);
}

// A label that sizes itself to its text takes its new size when its text is worked out, in the
// update that draws the text: the next update draws it at that size, as a fresh collect would.
TEST_F(KeptDrawListTest, ALabelSizedByItsTextIsDrawnAtItsNewSize) {
    label->SetOverflow(Label::Overflow::ResizeFreely);
    KeptDrawList kept;
    kept.Update(*world);
    // The first update may resize the label while working out its text, and this second one then
    // takes up that size. The third has nothing left to do.
    kept.Update(*world);
    EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Unchanged);
    const int before = label->width();
    label->SetText("a much longer text than before");
    EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Rewritten);
    EXPECT_GT(label->width(), before);
    EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Rewritten);
    EXPECT_EQ(DrawItemsText(kept.items()), DrawItemsText(DrawList::Collect(*world)));
    EXPECT_EQ(kept.Update(*world), KeptDrawList::Outcome::Unchanged);
}
