/*
 * Builds a small notice popup in code, fills it from a popup record and plays a character
 * animation on it. Build only makes the object tree; AutoSetting finds the same children by path,
 * so a name changed in one must change in the other, and SetData writes to the parts found there.
 * ShowAnimation brings in the character before the base animation runs.
 */
#include "events/EventFailPopup.h"

#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "fx/FxPool.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

using engine::GameObject;
namespace eui = engine::ui;

GameObject* EventFailPopup::Build(GameObject* parent) {
    GameObject* root = popup_template::MakeRoot("EventFailPopup", parent);
    root->AddComponent<EventFailPopup>();
    popup_template::AddFrame(root, 520, 560)->AddComponent<PopupFrame>();
    GameObject* title = GameObject::Create("title", root);
    title->SetLocalPosition({0.0f, 220.0f, 0.0f});
    popup_template::AddSprite(title, "imgText", {}, 300, 60, 6);
    popup_template::AddLabel(root, "lblText", {0.0f, -90.0f, 0.0f}, 440, 110, 26);
    popup_template::AddButton(root, "btnOk", {0.0f, -210.0f, 0.0f}, 220, 80, "lblOk");
    popup_template::AddButton(root, "btnClose", {220.0f, 240.0f, 0.0f}, 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

void EventFailPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::EventFailPopup;
    popupFrame = Part<PopupFrame>("frame");
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    imgTitle = Part<eui::Sprite>("title/imgText");
    lblText = Part<eui::Label>("lblText");
    const engine::Ref<EventFailPopup> self(this);
    if (auto* ok = Part<eui::Button>("btnOk").get()) {
        // The button's handlers are cleared before one is added, so a second AutoSetting does not
        // leave two handlers that would each close the popup on one click.
        ok->onClick.clear();
        ok->AddOnClick([self] {
            if (EventFailPopup* view = self.get()) view->OnClickContinue();
        });
    }
    if (auto* close = Part<eui::Button>("btnClose").get()) {
        close->onClick.clear();
        close->AddOnClick([self] {
            if (EventFailPopup* view = self.get()) view->OnClickClose();
        });
    }
}

void EventFailPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    if (auto ok = Part<eui::Label>("btnOk/lblOk")) ok->SetText(LocalizedString::GetString("2303"));
    // The OK text is set above this check, so a popup without a record still has a labelled
    // button; its message and title stay as they were.
    if (!record) return;
    if (lblText) lblText->SetText(record->message);
    const auto title = record->add_info.find("title_image");
    if (imgTitle) {
        // The title object is switched both ways, so a popup used again without a "title_image"
        // does not keep the last record's picture.
        imgTitle->gameObject()->SetActive(title != record->add_info.end());
        if (title != record->add_info.end()) {
            imgTitle->spriteName = title->second;
        }
    }
    engine::Trace::Event("event.fail",
                         {{"message", record->message},
                          {"title_image", title != record->add_info.end() ? title->second : ""}});
}

engine::Routine EventFailPopup::ShowAnimation() {
    co_await engine::WaitFrame{};
    SetSpineCharacter();
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    co_await engine::WaitFrame{};
    if (PopupFrame* frame = popupFrame.get()) frame->UpdateEffectRendererQueue();
    co_await UIPnlView::ShowAnimation();
}

void EventFailPopup::SetSpineCharacter() {
    // The character is loaded on the first call and kept for later ones. A failed load stores
    // nothing, so the next call tries again.
    if (!_character) {
        GameObject* made = FxPool::LoadSpineObject("popup_backbutton", gameObject());
        auto* spine = made ? made->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (!spine) {
            engine::Log::Warning("event fail popup: no skeletal animation \"popup_backbutton\"");
            return;
        }
        made->SetLocalPosition(characterOffset);
        made->SetLocalScale(characterScale);
        _character = engine::Ref<engine::anim::SkeletonAnimation>(spine);
    }
    engine::anim::SkeletonAnimation* spine = _character.get();
    // One above the panel's own order, or 1 when there is no panel; it is set on each call, so it
    // follows the panel's current order.
    RenderQueueModifier::SetSortingOrder(spine->gameObject(), (rootPanel ? rootPanel->sortingOrder : 0) + 1);
    spine->state().SetAnimation(0, "start", false);
    // "start" plays again on each call, but while an earlier listener still waits for its end no
    // second one is added.
    if (!_listening) {
        _listening = true;
        const engine::Ref<EventFailPopup> self(this);
        // The listener must know its own id to remove itself, yet Add returns the id only after
        // the lambda is made. The shared value is filled in afterwards and read when "start"
        // completes.
        auto id = std::make_shared<uint64_t>(0);
        *id = spine->state().Complete.Add([self, id](engine::anim::TrackEntry& entry) {
            EventFailPopup* view = self.get();
            if (!view || entry.animationName() != "start" || !view->_character) return;
            view->_character->state().Complete.Remove(*id);
            view->_listening = false;
            view->_character->state().SetAnimation(0, "idle", true);
        });
    }
}

void EventFailPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}
