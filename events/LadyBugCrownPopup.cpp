/*
 * Builds and runs the crown popup: a three-step gauge, three level items and a remaining-time
 * label. Build lays out the tree, AutoSetting finds its parts by path, and Show fills them from
 * the current crown data before starting two routines. One routine rewrites the time once a
 * second; the other loads the animations over several frames and then adds the glows. Loaded
 * animations are kept for later shows, while the glows are destroyed on Hide and made again for
 * the level then held.
 */
#include "events/LadyBugCrownPopup.h"

#include <cstdio>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

using engine::GameObject;
namespace eui = engine::ui;

namespace {

const LadyBugCrownData* Crown() {
    return LocalData::_ladyBugCrown.get();
}

// Gives 0 without crown data or once the period is over, and -1 while the period runs but no level
// has arrived, so callers test for 1 to 3 before using it as an index.
int Level() {
    const LadyBugCrownData* crown = Crown();
    return crown ? crown->GetCrownLevel() : 0;
}

int64_t LeftTime() {
    const LadyBugCrownData* crown = Crown();
    return crown ? crown->leftTime() : 0;
}

// Returns null when no loader is plugged in, the parent is missing or the load yields nothing;
// callers carry on without the effect.
GameObject* LoadEffect(const char* name, GameObject* parent, engine::Vector3 local, int order) {
    const auto& load = PopupFrame::services().loadEffectObject;
    GameObject* made = load && parent ? load(name, parent) : nullptr;
    if (!made) return nullptr;
    made->SetLocalPosition(local);
    RenderQueueModifier::SetSortingOrder(made, order);
    return made;
}

}  // namespace

// The object names here must match the paths in AutoSetting, which looks the parts up by them;
// renaming one side alone leaves a part unfound.
GameObject* LadyBugCrownPopup::Build(GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<LadyBugCrownPopup>();
    popup_template::AddFrame(root, 640, 860)->AddComponent<PopupFrame>();
    GameObject* title = GameObject::Create("title", root);
    title->SetLocalPosition({0.0f, 370.0f, 0.0f});
    AddLabel(title, "Title", {}, 500, 60, 36);
    AddLabel(root, "lblDescripton", {0.0f, 285.0f, 0.0f}, 540, 90, 24);
    eui::Label* time = AddLabel(root, "TimeObj", {30.0f, 170.0f, 0.0f}, 240, 40, 26);
    // An empty anchor left of the time text, under which ResourceRoutine loads the timer
    // animation.
    GameObject* timePos = GameObject::Create("TimePos", time->gameObject());
    timePos->SetLocalPosition({-140.0f, 0.0f, 0.0f});

    // The gauge of the three levels with its marks and thumb.
    GameObject* gauge = GameObject::Create("Slider", root);
    gauge->SetLocalPosition({0.0f, 80.0f, 0.0f});
    AddSprite(gauge, "background", {}, 480, 24, 3)->spriteName = "popup_gauge_bg";
    eui::Sprite* fill = AddSprite(gauge, "foreground", {}, 480, 24, 4);
    fill->spriteName = "popup_gauge_ladybug";
    auto* bar = gauge->AddComponent<eui::ProgressBar>();
    bar->foreground = engine::Ref<eui::Widget>(fill);
    GameObject* marks = GameObject::Create("Marks", root);
    marks->SetLocalPosition({0.0f, 80.0f, 0.0f});
    // These follow GaugeValue on a bar 480 wide and centred, running from -240 to 240: -240 + 480
    // * 0.07 = -206.4, -240 + 480 * 0.5 = 0 and -240 + 480 * 1.0 = 240. Changing the bar's width
    // or a gauge value means changing the marks too.
    const float markX[3] = {-206.4f, 0.0f, 240.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject* mark = GameObject::Create("Pos" + std::to_string(i + 1), marks);
        mark->SetLocalPosition({markX[i], 0.0f, 0.0f});
        AddSprite(mark, "imgMark", {}, 20, 36, 5)->spriteName = "popup_gauge_mark";
    }
    GameObject* thumb = GameObject::Create("Thumb", marks);
    AddSprite(thumb, "imgThumb", {0.0f, 34.0f, 0.0f}, 40, 40, 6)->spriteName = "popup_gauge_thumb";
    thumb->SetActive(false);

    // The three crown levels' items.
    GameObject* items = GameObject::Create("Items", root);
    items->SetLocalPosition({0.0f, -120.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        // Places the items at -190, 0 and 190.
        const float x = -190.0f + 190.0f * static_cast<float>(i);
        eui::Sprite* back =
            AddSprite(items, ("ItemBackImage" + std::to_string(i + 1)).c_str(), {x, 0.0f, 0.0f}, 170, 240, 2);
        back->spriteName = "popup_ladybug_itemback";
        // Backs start hidden; Show turns on the one belonging to the held level.
        back->gameObject()->SetActive(false);
        GameObject* item = GameObject::Create("Item" + std::to_string(i + 1), items);
        item->SetLocalPosition({x, 0.0f, 0.0f});
        GameObject::Create("Icon0", item)->SetLocalPosition({0.0f, 20.0f, 0.0f});
        // The label is one asterisk per level, so the third item reads "***".
        AddLabel(item, "lblLevel", {0.0f, -90.0f, 0.0f}, 160, 30, 22)->SetText(std::string(i + 1, '*'));
    }
    AddButton(root, "btnOK", {0.0f, -350.0f, 0.0f}, 240, 84, "lblOk");
    AddButton(root, "btnClose", {290.0f, 400.0f, 0.0f}, 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

// Levels outside 1 to 3, including -1, give an empty gauge.
float LadyBugCrownPopup::GaugeValue(int level) {
    switch (level) {
        case 1:
            return 0.07f;
        case 2:
            return 0.5f;
        case 3:
            return 1.0f;
        default:
            return 0.0f;
    }
}

// Only the slot of the held level idles; the others take their stop animation. At level 2 the
// slots get "01_stop", "02_idle_popup" and "03_stop"; at level 0 all three are stopped.
std::string LadyBugCrownPopup::SlotAnimation(int slot, int level) {
    char name[32];
    if (level == slot)
        std::snprintf(name, sizeof(name), "%02d_idle_popup", level);
    else
        std::snprintf(name, sizeof(name), "%02d_stop", slot);
    return name;
}

void LadyBugCrownPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::LadyBugCrownPopup;
    popupFrame = Part<PopupFrame>("frame");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    lblTitle = Part<eui::Label>("title/Title");
    lblDescripton = Part<eui::Label>("lblDescripton");
    lblTime = Part<eui::Label>("TimeObj");
    timePos = engine::Ref<GameObject>(gameObject()->Find("TimeObj/TimePos"));
    slider = Part<eui::ProgressBar>("Slider");
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        pos[i] = engine::Ref<GameObject>(gameObject()->Find("Marks/Pos" + n));
        itemBacks[i] = engine::Ref<GameObject>(gameObject()->Find("Items/ItemBackImage" + n));
        itemIcons[i] = engine::Ref<GameObject>(gameObject()->Find("Items/Item" + n + "/Icon0"));
    }
    thumb = engine::Ref<GameObject>(gameObject()->Find("Marks/Thumb"));
    lblOk = Part<eui::Label>("btnOK/lblOk");
    BindButton(this, "btnOK", &LadyBugCrownPopup::OnClickClose);
    BindButton(this, "btnClose", &LadyBugCrownPopup::OnClickClose);
}

// One above the panel's high order, so that the loaded effects and animations sort over it.
int LadyBugCrownPopup::SortingOrder() const {
    return GetHighSortingOrder() + 1;
}

void LadyBugCrownPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    const int level = Level();
    int item = -1;
    if (level >= 1 && level <= 3) {
        if (GameObject* at = thumb.get()) {
            at->SetActive(true);
            if (GameObject* mark = pos[level - 1].get()) {
                // The thumb moves under the mark of its level, so a zero local position puts it
                // exactly there. From then on it is no longer at "Marks/Thumb" and is reached
                // through the Ref taken in AutoSetting.
                at->SetParent(mark, false);
                at->SetLocalPosition(engine::Vector3::Zero());
            }
            // The arrow stays a child of the thumb, so a later show finds it and does not load a
            // second one.
            if (!at->Find("fx_lucky_ladybug_state_arrow"))
                LoadEffect("fx_lucky_ladybug_state_arrow", at, {0.0f, 0.0f, -1.0f}, SortingOrder());
        }
        item = level - 1;
    } else {
        // No crown (level 0), or a level outside 1..3 (-1 before the first one arrives): an empty
        // gauge without a thumb.
        popup_template::SetPartActive(thumb, false);
    }
    if (eui::ProgressBar* bar = slider.get()) bar->SetValue(GaugeValue(level));
    for (int i = 0; i < 3; ++i)
        popup_template::SetPartActive(itemBacks[i], i == item);
    if (lblTime) lblTime->SetText(Util::GetStarLeagueLeftTimeString(LeftTime(), false));
    if (lblOk) lblOk->SetText(LocalizedString::GetString("2303"));
    if (lblTitle) lblTitle->SetText(LocalizedString::GetString("6301"));
    if (lblDescripton) lblDescripton->SetText(LocalizedString::GetString("6302"));
    // Routines left from an earlier show are stopped first; otherwise two loops could write the
    // label and two loaders could fill the same slots.
    if (_timeRoutine) StopCoroutine(_timeRoutine);
    if (_resourceRoutine) StopCoroutine(_resourceRoutine);
    _timeRoutine = StartCoroutine(TimeRoutine());
    _resourceRoutine = StartCoroutine(ResourceRoutine());
    engine::Trace::Event("event.crownPopup", {{"level", level},
                                              {"gauge", GaugeValue(level)},
                                              {"item", item},
                                              {"time", lblTime ? lblTime->text() : ""}});
}

// Ends by itself once the popup is inactive. With a day or more left it shows the whole days,
// below that the clock, and at 0 it leaves the last text standing.
engine::Routine LadyBugCrownPopup::TimeRoutine() {
    while (gameObject()->activeInHierarchy()) {
        const int64_t left = LeftTime();
        if (eui::Label* label = lblTime.get()) {
            if (Util::GetDayFromTime(left) > 0)
                label->SetText(std::to_string(Util::GetDayFromTime(left)) +
                               LocalizedString::GetString(std::to_string(dayOuntId)));
            else if (left > 0)
                label->SetText(Util::GetTimeString(left));
        }
        co_await engine::WaitSeconds(1.0f);
    }
}

// Spreads the loading over frames: the timer first, then one level animation per frame, then the
// glows. A failed load is logged and its slot skipped, and because its Ref stays empty the next
// show tries again.
engine::Routine LadyBugCrownPopup::ResourceRoutine() {
    const auto& load = PopupFrame::services().loadSpineObject;
    const auto spineAt = [&](const char* asset, GameObject* parent) {
        GameObject* made = load && parent ? load(asset, parent) : nullptr;
        auto* spine = made ? made->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (!spine) engine::Log::Warning("crown popup: no skeletal animation \"", asset, "\"");
        return engine::Ref<engine::anim::SkeletonAnimation>(spine);
    };
    if (!timer) timer = spineAt("Timer", timePos.get());
    if (engine::anim::SkeletonAnimation* spine = timer.get()) {
        spine->state().SetAnimation(0, "idle", true);
        RenderQueueModifier::SetSortingOrder(spine->gameObject(), SortingOrder());
    }
    // Done before the first wait, so glows of an earlier level are gone before the new ones are
    // loaded.
    DestroyGlows();
    co_await engine::WaitFrame{};
    // Read once after the wait and used for all the slots and the glow, so these agree even if the
    // level changes while loading.
    const int level = Level();
    for (int slot = 1; slot <= 3; ++slot) {
        engine::Ref<engine::anim::SkeletonAnimation>& bug = ladyBugs[slot - 1];
        if (!bug) bug = spineAt("Triple_ladybug", itemIcons[slot - 1].get());
        if (engine::anim::SkeletonAnimation* spine = bug.get()) {
            RenderQueueModifier::SetSortingOrder(spine->gameObject(), SortingOrder());
            // Set on every show, also for an animation kept from before, since the level may have
            // changed.
            spine->state().SetAnimation(0, SlotAnimation(slot, level), true);
        }
        // No wait follows the third slot, so the glows arrive in the same frame as its animation.
        if (slot < 3) co_await engine::WaitFrame{};
    }
    if (level >= 1 && level <= 3)
        if (GameObject* anchor = itemIcons[level - 1].get()) {
            // The two glows sit at z 1 and z -1, one on either side of the icon's anchor.
            glow = engine::Ref<GameObject>(
                LoadEffect("fx_lucky_ladybug_bglight_001", anchor, {0.0f, 0.0f, 1.0f}, SortingOrder()));
            glowBack = engine::Ref<GameObject>(
                LoadEffect("fx_lucky_ladybug_bglight_001_a", anchor, {0.0f, 0.0f, -1.0f}, SortingOrder()));
        }
    engine::Trace::Event(
        "event.crownPopup",
        {{"step", "resources"},
         {"animations", {SlotAnimation(1, level), SlotAnimation(2, level), SlotAnimation(3, level)}},
         {"glow", level >= 1 && level <= 3 ? "Items/Item" + std::to_string(level) + "/Icon0" : ""}});
}

// Each Ref is emptied after its object is destroyed, so a repeated call finds nothing left to
// destroy. Both Show, through ResourceRoutine, and Hide rely on this.
void LadyBugCrownPopup::DestroyGlows() {
    for (engine::Ref<GameObject>* effect : {&glow, &glowBack}) {
        if (GameObject* object = effect->get()) engine::Destroy(object);
        *effect = engine::Ref<GameObject>();
    }
}

void LadyBugCrownPopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    // Held back until the show animation has completed, unlike SetEffect, which Show calls at
    // once.
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void LadyBugCrownPopup::Hide() {
    // Only the glows go; the timer, the level animations and the thumb's arrow stay for the next
    // show.
    DestroyGlows();
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

// Shared by the OK and close buttons, so both end the popup with the same "CLOSE" result.
void LadyBugCrownPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close("CLOSE");
}
