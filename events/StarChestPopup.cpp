/*
 * Builds the star box's note as a node tree and fills it from the box and skin held in LocalData.
 * Build names the nodes, AutoSetting looks the same paths up into refs, and Show writes texts,
 * icon, timer and glows through those refs. Show picks the icon before it places the glows,
 * because the glows hang on whichever icon is active. From then on Update rewrites the time label,
 * and a button closes the note with its own result word. A missing label, icon or box is skipped
 * or replaced by a fallback.
 */
#include "events/StarChestPopup.h"

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "events/EventSkinData.h"
#include "events/StarRewardData.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"

using engine::GameObject;
namespace eui = engine::ui;

namespace {

// Null while LocalData holds no star box; the note then shows a requirement of 0 and no time left.
StarRewardData* Box() {
    return LocalData::starRewardData.get();
}

// Folds two cases, no skin held and a skin whose event is not open, into null, so callers need one
// test.
const EventSkinData* OpenSkin() {
    const EventSkinData* skin = LocalData::eventSkinData.get();
    return skin && skin->isSkinEventOpen() ? skin : nullptr;
}

}  // namespace

GameObject* StarChestPopup::Build(GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<StarChestPopup>();
    popup_template::AddFrame(root, 560, 720)->AddComponent<PopupFrame>();
    AddLabel(root, "title", {0.0f, 300.0f, 0.0f}, 440, 60, 36);
    // The event title shares the plain title's place and starts off; Show turns on one of the two.
    AddLabel(root, "title_event", {0.0f, 300.0f, 0.0f}, 440, 60, 36)->gameObject()->SetActive(false);
    AddSprite(root, "imgIcon", {0.0f, 130.0f, 0.0f}, 200, 200, 3)->spriteName = "popup_starbox";
    AddSprite(root, "imgIcon_event", {0.0f, 130.0f, 0.0f}, 200, 200, 3)->gameObject()->SetActive(false);
    GameObject* text = GameObject::Create("text", root);
    AddLabel(text, "lblText_1", {0.0f, -60.0f, 0.0f}, 480, 40, 26);
    AddLabel(text, "lblText_Count", {0.0f, -105.0f, 0.0f}, 200, 44, 34);
    AddLabel(text, "lblText_2", {0.0f, -150.0f, 0.0f}, 480, 40, 22);
    AddLabel(text, "lblText_Count1", {150.0f, 200.0f, 0.0f}, 80, 36, 26);
    eui::Label* time = AddLabel(root, "Time", {30.0f, -205.0f, 0.0f}, 220, 40, 26);
    // A child of the time label, so AutoSetting has to look it up as "Time/SpinePos".
    GameObject* spine = GameObject::Create("SpinePos", time->gameObject());
    spine->SetLocalPosition({-130.0f, 0.0f, 0.0f});
    AddButton(root, "btnOk", {0.0f, -290.0f, 0.0f}, 220, 80, "lblOk");
    AddButton(root, "btnClose", {250.0f, 320.0f, 0.0f}, 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

void StarChestPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StarChestPopup;
    popupFrame = Part<PopupFrame>("frame");
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
    lblCount = Part<eui::Label>("text/lblText_Count");
    lblCount1 = Part<eui::Label>("text/lblText_Count1");
    lblText1 = Part<eui::Label>("text/lblText_1");
    lblText2 = Part<eui::Label>("text/lblText_2");
    lblTime = Part<eui::Label>("Time");
    spinePos = engine::Ref<GameObject>(gameObject()->Find("Time/SpinePos"));
    imgIcon = Part<eui::Sprite>("imgIcon");
    imgIconEvent = Part<eui::Sprite>("imgIcon_event");
    title = Part<eui::Label>("title");
    titleEvent = Part<eui::Label>("title_event");
    lblOk = Part<eui::Label>("btnOk/lblOk");
    BindButton(this, "btnOk", &StarChestPopup::OnClickOk);
    BindButton(this, "btnClose", &StarChestPopup::OnClickClose);
}

void StarChestPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    SetTimer();
    StarRewardData* box = Box();
    if (box) {
        // Cleared before the save is asked for, since the save reads the box's current state; the
        // other order would store the old flag.
        box->showNoticePopup = false;
        StarRewardData::Save();
    }
    const bool skin = OpenSkin() != nullptr;
    popup_template::SetPartActive(title, !skin);
    popup_template::SetPartActive(titleEvent, skin);
    for (eui::Label* label : {title.get(), titleEvent.get()})
        if (label) label->SetText(LocalizedString::GetString("5401"));
    if (lblOk) lblOk->SetText(LocalizedString::GetString("2303"));
    const std::string required = std::to_string(box ? box->reqStarCount : 0);
    if (lblCount) lblCount->SetText(required);
    if (lblCount1) lblCount1->SetText(required);
    if (lblText1) lblText1->SetText(LocalizedString::GetString("5402"));
    if (lblText2) lblText2->SetText(LocalizedString::GetString("5405"));
    SetSkin();
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    SetShineEffect();
    if (lblTime) lblTime->SetText(TimeText());
    engine::Trace::Event("event.starChest", {{"required", box ? box->reqStarCount : 0},
                                             {"time", lblTime ? lblTime->text() : ""},
                                             {"timerScale", timer ? timer->timeScale : 0.0f},
                                             {"skin", skin}});
}

// Loads the timer on the first show and restarts the same one on later shows. A failed load leaves
// the ref empty, so the next show tries again, and the time label works without it.
void StarChestPopup::SetTimer() {
    GameObject* at = spinePos.get();
    if (!at) return;
    if (!timer) {
        const auto& load = PopupFrame::services().loadSpineObject;
        GameObject* made = load ? load("Timer", at) : nullptr;
        timer = engine::Ref<engine::anim::SkeletonAnimation>(
            made ? made->GetComponent<engine::anim::SkeletonAnimation>() : nullptr);
        if (!timer) engine::Log::Warning("star chest popup: no skeletal animation \"Timer\"");
    }
    engine::anim::SkeletonAnimation* spine = timer.get();
    if (!spine) return;
    // One above the view's high order, so the timer sorts over the view.
    RenderQueueModifier::SetSortingOrder(spine->gameObject(), GetHighSortingOrder() + 1);
    spine->gameObject()->SetLocalPosition(engine::Vector3::Zero());
    spine->gameObject()->SetLocalScale({0.7f, 0.7f, 0.0f});
    // Back to the setup pose first, so that nothing of a pose from an earlier show is left under
    // the restarted "idle".
    spine->skeleton().SetToSetupPose();
    spine->state().SetAnimation(0, "idle", true);
    StarRewardData* box = Box();
    // Asking for the time left can itself end an expired event. A scale of 0 holds "idle" still,
    // while a single second left is enough to run it at kTimerScale.
    spine->timeScale = box && box->leftTime() > 0 ? kTimerScale : 0.0f;
}

void StarChestPopup::SetSkin() {
    const EventSkinData* skin = OpenSkin();
    if (PopupFrame* frame = popupFrame.get()) frame->SetEventFrame(skin != nullptr);
    // Becomes true when a skin is open, the event icon exists and its atlas has the sprite; a skin
    // code "x" asks for "eventBox_x". If the sprite is missing, the plain icon shows even though
    // the frame and title take the event look.
    bool themed = false;
    if (skin)
        if (eui::Sprite* icon = imgIconEvent.get()) {
            icon->SetSpriteName("eventBox_" + skin->GetCode());
            themed = PopupFrame::services().atlasHasSprite(icon->GetAtlas(), icon->spriteName);
        }
    popup_template::SetPartActive(imgIconEvent, themed);
    popup_template::SetPartActive(imgIcon, !themed);
}

// Makes the two glows on the first call and re-sorts them on later ones, so repeated shows do not
// stack effects.
void StarChestPopup::SetShineEffect() {
    const int order = rootPanel ? rootPanel->sortingOrder : 0;
    eui::Sprite* shown =
        imgIconEvent && imgIconEvent->gameObject()->activeSelf() ? imgIconEvent.get() : imgIcon.get();
    if (!shown) return;
    if (!heartPopupPar && !heartPoupShine) {
        const auto& load = PopupFrame::services().loadEffectObject;
        // An effect that cannot be loaded gives an empty ref, and the other one is still tried.
        const auto make = [&](const char* effect, RenderQueueModifier::RenderType type) {
            GameObject* object = load ? load(effect, shown->gameObject()) : nullptr;
            if (!object) return engine::Ref<RenderQueueModifier>();
            object->SetLocalPosition(engine::Vector3::Zero());
            object->SetLocalScale({1.5f, 1.5f, 1.5f});
            return engine::Ref<RenderQueueModifier>(
                RenderQueueModifier::AddToObject(object, shown, type, order));
        };
        // The particles go in front of the icon and the shine behind it, both based on the panel's
        // order.
        heartPopupPar = make("heart_popup_par", RenderQueueModifier::RenderType::FRONT);
        heartPoupShine = make("heart_popup_shine", RenderQueueModifier::RenderType::BACK);
        return;
    }
    for (RenderQueueModifier* modifier : {heartPopupPar.get(), heartPoupShine.get()})
        if (modifier) {
            // The panel's order may differ from one show to the next, so the new base is stored
            // before the renderers' order is asked for and applied.
            modifier->sortingOrder = order;
            RenderQueueModifier::SetSortingOrder(modifier->gameObject(), modifier->RendererSortingOrder());
        }
}

std::string StarChestPopup::TimeText() const {
    StarRewardData* box = Box();
    const int64_t left = box ? box->leftTime() : 0;
    // Days win over the clock: at 2 days the text is "2" followed by string 2504, and once the day
    // count is 0 the clock form takes over. Without a box this is the clock form of 0.
    if (Util::GetDayFromTime(left) <= 0) return Util::GetTimeString(left);
    return std::to_string(Util::GetDayFromTime(left)) + LocalizedString::GetString(std::to_string(dayOuntId));
}

void StarChestPopup::Update() {
    // TimeText calls leftTime, so an event whose period ends while the note is open can be removed
    // from here, provided no box is pending.
    if (lblTime) lblTime->SetText(TimeText());
}

void StarChestPopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) {
        frame->UpdateEffectRendererQueue();
        frame->SetUpsidePerEffect();
    }
}

void StarChestPopup::Hide() {
    // The frame is told first, before the base class starts to hide the view.
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void StarChestPopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close("OK");
}

void StarChestPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close("CLOSE");
}
