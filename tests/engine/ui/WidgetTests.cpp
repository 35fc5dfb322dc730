/*
 * Builds small widget trees under the fixture's root panel and checks what the UI code makes of
 * them, without stepping the world once. Draw order, panel alpha and clipping are read back from a
 * collected draw list, visible content from the JSON dump, and label and progress bar results
 * straight from the widgets. Creation order matters throughout, because the place in the tree
 * settles ties between widgets of equal depth.
 */
#include <sstream>
#include <string>
#include <vector>

#include "DrawItemText.h"
#include "UiTestFixture.h"

#include "engine/ui/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tile.h"
#include "engine/ui/UiDump.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Keeps the list's order and gives one name per item, so a wrong order shows as two readable
// lists.
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.widget->gameObject()->name());
    return out;
}

}  // namespace

// Panels of equal sorting layer, order and depth share one order: their widgets interleave by
// widget depth, then by their place in the tree.
TEST_F(UiTest, DrawListPanelsOfEqualKeysInterleave) {
    // Only the depth is set, so both panels keep the same default layer and sorting order and tie
    // on all three keys.
    auto panel = [&](const char* name) {
        auto* go = GameObject::Create(name, root);
        go->AddComponent<Panel>()->depth = 3;
        return go;
    };
    GameObject* first = panel("First");
    GameObject* second = panel("Second");
    // Depth 0 gives F0 then S0, as First stands before Second in the tree. At depth 1 F1late
    // precedes S1 although it is created last: its parent's place counts, not its age.
    AddWidget<Sprite>(first, "F2", {0, 0}, 10, 10, 2);
    AddWidget<Sprite>(first, "F0", {0, 0}, 10, 10, 0);
    AddWidget<Sprite>(second, "S1", {0, 0}, 10, 10, 1);
    AddWidget<Sprite>(second, "S0", {0, 0}, 10, 10, 0);
    AddWidget<Sprite>(first, "F1late", {0, 0}, 10, 10, 1);
    EXPECT_EQ(Names(DrawList::Collect(*world)), (std::vector<std::string>{"F0", "S0", "F1late", "S1", "F2"}));
}

// A list kept from collect to collect ends as a fresh one does, whatever its items held before:
// the kinds change places, the list grows and shrinks, a parent turns, paths come and go.
TEST_F(UiTest, KeptDrawListMatchesAFreshOne) {
    // Each kind of widget gets values of its own, so that something left in a reused item by
    // another kind can differ from what a fresh item holds.
    GameObject* group = GameObject::Create("Group", root);
    group->AddComponent<Panel>()->depth = 1;
    auto* sprite = AddWidget<Sprite>(group, "Sprite", {10, 0}, 20, 10, 1);
    sprite->atlas = "atlas";
    sprite->spriteName = "sprite";
    sprite->type = Sprite::Type::Filled;
    sprite->fillDirection = Sprite::FillDirection::Radial360;
    sprite->SetFillAmount(0.5f);
    auto* label = AddWidget<Label>(root, "Label", {0, 30}, 80, 20, 2);
    label->SetText("text");
    label->font = "font";
    label->outline = true;
    auto* texture = AddWidget<Texture>(group, "Texture", {-20, 0}, 10, 10, 0);
    texture->SetTexture("picture");
    auto* tile = AddWidget<Tile>(root, "Tile", {0, -30}, 10, 10, 3);
    tile->mark = "M";
    tile->artName = "art";

    std::vector<DrawItem> kept;
    // The same vector goes into every call, so each round starts from the items of the round
    // before. Switching withPaths between rounds covers paths that have to vanish as well as
    // appear.
    auto expectSame = [&](bool withPaths) {
        DrawList::Collect(*world, kept, withPaths);
        EXPECT_EQ(DrawItemsText(kept), DrawItemsText(DrawList::Collect(*world, withPaths)));
    };
    expectSame(true);
    // The depths turn the order round, so every kept item is written over by another kind.
    sprite->depth = 9;
    label->depth = 0;
    tile->depth = -1;
    // This moves the whole group relative to the root panel's widgets, while the turn below
    // changes where its children lie without touching their own positions.
    group->GetComponent<Panel>()->depth = -5;
    group->SetLocalEulerZ(30.0f);
    expectSame(false);
    auto* extra = AddWidget<Label>(group, "Extra", {5, 5}, 30, 10, 4);
    extra->SetText("more");
    expectSame(true);
    texture->gameObject()->SetActive(false);
    label->SetAlpha(0.0f);
    expectSame(false);
    // Of five widgets the inactive texture and the transparent label drop out, leaving sprite,
    // tile and extra. The vector held five before, so its old tail must be gone.
    EXPECT_EQ(kept.size(), 3u);
}

TEST_F(UiTest, PanelAlphaChainsIntoWidgets) {
    auto* inner = GameObject::Create("Inner", root);
    auto* innerPanel = inner->AddComponent<Panel>();
    auto* sprite = AddWidget<Sprite>(inner, "S", {0, 0}, 10, 10);
    rootPanel->SetAlpha(0.5f);
    innerPanel->SetAlpha(0.5f);
    sprite->SetAlpha(0.8f);
    // Alphas multiply down the tree: 0.5 * 0.5 = 0.25 for the inner panel, then 0.25 * 0.8 = 0.2
    // for the sprite. The draw item carries that product, not the sprite's own 0.8.
    EXPECT_FLOAT_EQ(innerPanel->finalAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(sprite->finalAlpha(), 0.2f);
    const auto items = DrawList::Collect(*world);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
    // Out-of-range alphas are kept within 0..1.
    innerPanel->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(innerPanel->alpha(), 1.0f);
}

// The keys compare in turn: layer, sorting order, panel depth, widget depth, place in the tree. D1
// leads by its layer despite order 100, and C1 comes last by order 1 although its panel depth is
// 0. RootDeep's widget depth of 10 only counts within its own panel.
TEST_F(UiTest, DrawListOrder) {
    auto panel = [&](const char* name, int depth, int order, const char* layer = "UiLayer") {
        auto* go = GameObject::Create(name, root);
        auto* p = go->AddComponent<Panel>();
        p->depth = depth;
        p->sortingOrder = order;
        p->sortingLayerName = layer;
        return go;
    };
    AddWidget<Sprite>(root, "RootDeep", {0, 0}, 10, 10, 10);
    AddWidget<Sprite>(panel("C", 0, 1), "C1", {0, 0}, 10, 10, 0);
    AddWidget<Sprite>(panel("B", 2, 0), "B1", {0, 0}, 10, 10, 0);
    GameObject* a = panel("A", 1, 0);
    AddWidget<Sprite>(a, "A2", {0, 0}, 10, 10, 5);
    AddWidget<Sprite>(a, "A1", {0, 0}, 10, 10, 1);
    AddWidget<Sprite>(a, "A1later", {0, 0}, 10, 10, 1);
    AddWidget<Sprite>(panel("D", 0, 100, "Default"), "D1", {0, 0}, 10, 10, 0);
    // Not drawn: transparent, outside the clip region, plain widget.
    AddWidget<Sprite>(a, "Clear", {0, 0}, 10, 10, 0)->SetAlpha(0.0f);
    GameObject* clip = panel("Clip", 9, 0);
    clip->GetComponent<Panel>()->clipping = Clipping::SoftClip;
    // The region spans -25 to 25 on both axes, so Away, reaching from 195 to 205 in y, lies wholly
    // outside it.
    clip->GetComponent<Panel>()->SetClipRegion({0, 0}, {50, 50});
    AddWidget<Sprite>(clip, "Inside", {0, 0}, 10, 10);
    AddWidget<Sprite>(clip, "Away", {0, 200}, 10, 10);
    AddWidget(root, "Plain", {0, 0}, 10, 10, 99);

    const auto items = DrawList::Collect(*world);
    EXPECT_EQ(Names(items),
              (std::vector<std::string>{"D1", "RootDeep", "A1", "A1later", "A2", "B1", "Inside", "C1"}));
    // Index 6 is Inside in the order expected above; adding a drawn widget before it moves this
    // index.
    const DrawItem& inside = items[6];
    EXPECT_TRUE(inside.clipped);
    EXPECT_EQ(inside.clipRect, Rect::FromCenterSize({0, 0}, {50, 50}));
    EXPECT_EQ(inside.worldRect, Rect::FromCenterSize({0, 0}, {10, 10}));
}

TEST_F(UiTest, LabelOverflowEstimates) {
    // A width of 50 holds five characters at size 20, so each four-letter word takes a line: three
    // lines make a height of 60, and a clamp at 40 keeps two. Ellipsis spends three of the five on
    // dots. Ten characters need 100 units, so shrinking halves the font to 10. A maxLines of 0
    // means no limit, and empty text keeps its font size.
    struct Case {
        Label::Overflow overflow;
        int width, height, maxLines;
        const char* text;
        const char* shown;
        int finalWidth, finalHeight, fontSize;
    };
    // Font size 20: 10 units a character, 20 a line.
    const Case cases[] = {
        {Label::Overflow::ResizeFreely, 5, 5, 0, "ab\ncdef", "ab\ncdef", 40, 40, 20},
        {Label::Overflow::ResizeHeight, 50, 5, 0, "aaaa bbbb cccc", "aaaa\nbbbb\ncccc", 50, 60, 20},
        {Label::Overflow::ResizeHeight, 50, 5, 1, "aaaa bbbb cccc", "aaaa", 50, 20, 20},
        {Label::Overflow::ClampContent, 50, 40, 0, "aaaa bbbb cccc", "aaaa\nbbbb", 50, 40, 20},
        {Label::Overflow::Ellipsis, 50, 20, 0, "aaaa bbbb", "aa...", 50, 20, 20},
        {Label::Overflow::ShrinkContent, 50, 20, 0, "aaaaaaaaaa", "aaaaaaaaaa", 50, 20, 10},
        {Label::Overflow::ShrinkContent, 50, 20, 0, "", "", 50, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case needs a new label, since the resizing modes overwrite the width and height it
        // was given.
        auto* label = AddWidget<Label>(root, "L", {0, 0}, c.width, c.height);
        label->SetFontSize(20);
        label->SetOverflow(c.overflow);
        label->SetMaxLineCount(c.maxLines);
        label->SetText(c.text);
        EXPECT_EQ(label->processedText(), c.shown);
        EXPECT_EQ(label->width(), c.finalWidth);
        EXPECT_EQ(label->height(), c.finalHeight);
        EXPECT_EQ(label->finalFontSize(), c.fontSize);
        DestroyImmediate(label->gameObject());
    }
}

TEST_F(UiTest, ProgressBarDrivesForeground) {
    auto* bar = GameObject::Create("Bar", root)->AddComponent<ProgressBar>();
    auto* filled = AddWidget<Sprite>(bar->gameObject(), "Fill", {0, 0}, 200, 20);
    filled->type = Sprite::Type::Filled;
    auto* plain = AddWidget<Sprite>(bar->gameObject(), "Plain", {0, 0}, 200, 20);

    // A Filled sprite takes the value as its fill amount and keeps its width; the other sprite is
    // resized instead.
    bar->foreground = filled;
    bar->SetValue(0.25f);
    EXPECT_FLOAT_EQ(filled->fillAmount(), 0.25f);
    EXPECT_EQ(filled->width(), 200);

    bar->foreground = plain;
    const struct {
        float in;
        int width;
    } cases[] = {{0.25f, 50}, {1.5f, 200}, {-1.0f, 0}, {std::nanf(""), 0}, {0.5f, 100}};
    // Values are held to 0..1, with NaN read as 0. The full width of 200 must outlast each change:
    // 1.5 gives 200 right after 50, and 0.5 gives 100 right after 0.
    for (const auto& c : cases) {
        bar->SetValue(c.in);
        EXPECT_EQ(plain->width(), c.width) << c.in;
    }
}

TEST_F(UiTest, DumpShowsVisibleWidgets) {
    auto* title = AddWidget<Label>(root, "Title", {0, 100}, 300, 40, 3);
    title->SetText("Hello");
    auto* ok = AddWidget<Sprite>(root, "Ok", {0, -100}, 120, 60, 2);
    ok->atlas = "common";
    ok->spriteName = "btn_ok";
    AddWidget<Label>(root, "Hidden", {0, 0}, 100, 40)->SetText("secret");
    root->Find("Hidden")->SetActive(false);
    auto* clear = AddWidget<Sprite>(root, "Faded", {0, 0}, 10, 10);
    clear->spriteName = "faded";
    clear->SetAlpha(0.0f);

    std::ostringstream out;
    DumpUi(out, *world);
    const auto dump = nlohmann::json::parse(out.str());
    // Hidden is inactive and Faded has alpha 0, so two entries remain, with Ok at depth 2 before
    // Title at depth 3. The size must hold before the entries are indexed.
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[0]["path"], "UIRoot/Ok");
    EXPECT_EQ(dump[0]["type"], "Sprite");
    EXPECT_EQ(dump[0]["sprite"], "btn_ok");
    EXPECT_EQ(dump[0]["atlas"], "common");
    EXPECT_EQ(dump[0]["position"], nlohmann::json::array({0.0, -100.0}));
    EXPECT_EQ(dump[1]["text"], "Hello");
    EXPECT_EQ(dump[1]["depth"], 3);
    EXPECT_EQ(dump[1]["size"], nlohmann::json::array({300, 40}));
    // Searching the raw text finds the hidden label's words under whatever key they might appear.
    EXPECT_EQ(out.str().find("secret"), std::string::npos);
}
