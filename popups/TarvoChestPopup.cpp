/*
 * Builds and drives a popup that shows one stage's chest, animated and with two glow effects
 * around an icon. Build creates the object tree, and AutoSetting later finds its parts by path.
 * SetStageData stores the stage index that Show reads through BoxAnimationName, so it has to run
 * before Show. Closing the popup sets the index back to -1, while the chest and effects stay for
 * the next show.
 */
#include "popups/TarvoChestPopup.h"

#include <cstdio>

#include "core/LocalData.h"
#include "core/StageClearRewardData.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

// The paths here must match the names and nesting given in Build: "text/lblText_0" is found only
// while that label is a child of "text". Both buttons share one handler, so OK and close do the
// same thing.
void TarvoChestPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::TarvoChestPopup;
    popupFrame = Part<PopupFrame>("frame");
    imgIcon = Part<eui::Sprite>("imgIcon");
    lblText_0 = Part<eui::Label>("text/lblText_0");
    tweTitle = Part<TweLabel>("title");
    tweOk = Part<TweLabel>("btnOk/lblOk");
    btnOk = BindButton(this, "btnOk", &TarvoChestPopup::OnClickOK);
    btnClose = BindButton(this, "btnClose", &TarvoChestPopup::OnClickOK);
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
}

// stageIndex is 0-based and only the text adds one: index 4 is stored as 4 and shown as "5". The
// index is kept even if the label is absent, because the animation depends on it.
void TarvoChestPopup::SetStageData(int stageIndex) {
    touchOpenIndex = stageIndex;
    if (eui::Label* label = lblText_0.get())
        label->SetText(LocalizedString::GetString("5102", {std::to_string(stageIndex + 1)}));
}

void TarvoChestPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // Both calls run on every show, not just the first, because the panel's sorting order and the
    // stage may differ from last time.
    SetShineEffect();
    SetBox();
    if (TweLabel* title = tweTitle.get()) title->SetLocalizedString(5103);
    if (TweLabel* ok = tweOk.get()) ok->SetLocalizedString(2303);
    engine::Trace::Event("chest.show", {{"stageIndex", touchOpenIndex}, {"animation", BoxAnimationName()}});
}

// Falls back to box 1, hence "idle_01", when the reward data is not loaded.
std::string TarvoChestPopup::BoxAnimationName() const {
    const int box =
        LocalData::stageClearRewardData ? LocalData::stageClearRewardData->GetBoxNumber(touchOpenIndex) : 1;
    char name[16];
    // The number is padded to at least two digits: box 3 gives "idle_03", box 12 gives "idle_12".
    std::snprintf(name, sizeof(name), "idle_%02d", box);
    return name;
}

void TarvoChestPopup::SetShineEffect() {
    const int order = rootPanel ? rootPanel->sortingOrder : 0;
    eui::Sprite* icon = imgIcon.get();
    if (!icon) return;
    if (!heartPopupPar) {
        const auto& load = PopupFrame::services().loadEffectObject;
        const auto make = [&](const char* effect, RenderQueueModifier::RenderType type) {
            // The loader hook may be unset or return null; the effect is then left empty and the
            // popup shows without it.
            engine::GameObject* object = load ? load(effect, icon->gameObject()) : nullptr;
            if (!object) return engine::Ref<RenderQueueModifier>();
            object->SetLocalPosition(engine::Vector3::Zero());
            object->SetLocalScale(engine::Vector3(1.5f, 1.5f, 1.5f));
            return engine::Ref<RenderQueueModifier>(
                RenderQueueModifier::AddToObject(object, icon, type, order));
        };
        heartPopupPar = make("heart_popup_par", RenderQueueModifier::RenderType::FRONT);
        heartPoupShine = make("heart_popup_shine", RenderQueueModifier::RenderType::BACK);
        // Newly made effects already received the current order, so the update below is only for
        // later shows.
        return;
    }
    for (RenderQueueModifier* modifier : {heartPopupPar.get(), heartPoupShine.get()})
        if (modifier) {
            // Store the new order before RendererSortingOrder() is read for the renderers.
            modifier->sortingOrder = order;
            RenderQueueModifier::SetSortingOrder(modifier->gameObject(), modifier->RendererSortingOrder());
        }
}

void TarvoChestPopup::SetBox() {
    eui::Sprite* icon = imgIcon.get();
    if (!icon) return;
    // A failed load leaves _chest empty, so the next show tries again and logs the warning again.
    if (!_chest) {
        const auto& load = PopupFrame::services().loadSpineObject;
        engine::GameObject* object = load ? load("popup_giftbox", icon->gameObject()) : nullptr;
        if (object) {
            object->SetLocalScale(engine::Vector3(1.1f, 1.1f, 1.1f));
            _chest = engine::Ref<engine::anim::SkeletonAnimation>(
                object->GetComponent<engine::anim::SkeletonAnimation>());
        }
        if (!_chest) engine::Log::Warning("chest popup: no skeletal animation \"popup_giftbox\"");
    }
    if (engine::anim::SkeletonAnimation* chest = _chest.get()) {
        // Set on each show, looping on track 0, since a kept chest may now stand for another
        // stage.
        chest->state().SetAnimation(0, BoxAnimationName(), true);
        // One above the panel: a panel order of 10 puts the chest at 11.
        RenderQueueModifier::SetSortingOrder(chest->gameObject(),
                                             (rootPanel ? rootPanel->sortingOrder : 0) + 1);
    }
}

void TarvoChestPopup::OnClickOK() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
    touchOpenIndex = -1;
}

void TarvoChestPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
    // Also clears the index when the popup is hidden without passing through OnClickOK.
    touchOpenIndex = -1;
}

engine::GameObject* TarvoChestPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddTweLabel;
    engine::GameObject* root = popup_template::MakeRoot("TarvoChestPopup", parent);
    root->AddComponent<TarvoChestPopup>();
    popup_template::AddFrame(root, 560, 720)->AddComponent<PopupFrame>();
    AddTweLabel(root, "title", engine::Vector3(0.0f, 300.0f, 0.0f), 440, 60, 36);
    popup_template::AddSprite(root, "imgIcon", engine::Vector3(0.0f, 110.0f, 0.0f), 200, 200, 3);
    engine::GameObject* text = engine::GameObject::Create("text", root);
    AddLabel(text, "lblText_0", engine::Vector3(0.0f, -60.0f, 0.0f), 480, 50, 28);
    // These labels get fixed text here, and AutoSetting binds none of them.
    engine::GameObject* bottom = engine::GameObject::Create("bottomText", text);
    AddLabel(bottom, "lblText_1", engine::Vector3(0.0f, -120.0f, 0.0f), 480, 36, 22)
        ->SetText("Clear the stage");
    AddLabel(bottom, "lblText_1_1", engine::Vector3(0.0f, -155.0f, 0.0f), 480, 36, 22)
        ->SetText("to open the chest");
    AddLabel(bottom, "lblText_2", engine::Vector3(0.0f, -190.0f, 0.0f), 480, 36, 20)
        ->SetText("and take its rewards");
    eui::Button* ok = AddButton(root, "btnOk", engine::Vector3(0.0f, -280.0f, 0.0f), 220, 80, nullptr);
    // Parented to the button, which gives the path "btnOk/lblOk" that AutoSetting looks up.
    AddTweLabel(ok->gameObject(), "lblOk", engine::Vector3::Zero(), 200, 60, 28);
    AddButton(root, "btnClose", engine::Vector3(250.0f, 320.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
