/*
 * Builds and drives a popup that shows up to seven rewards in one of two frames. Build lays out
 * both frames, the slots and the position groups by name, and AutoSetting finds them again by the
 * same names, so the two must change together. The reward list has to be set before Show, which
 * reads the position groups, places the slots, picks the frame and fills in icons and amounts.
 * ShowAnimation then starts the slot animations and the frame effects. The OK button closes the
 * popup and may go on to the lobby's gift box.
 */
#include "events/EventRewardPopup.h"

#include <tuple>

#include <algorithm>
#include <cstdio>
#include <string>

#include <cmath>
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Random.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "events/EventLobbyScene.h"
#include "events/EventStageData.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// Null when the path or the component is missing, so callers test the Ref before use; root itself
// must not be null.
template <class T>
engine::Ref<T> At(GameObject* root, const std::string& path) {
    GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

std::string SlotName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "reward_%02d", i);
    return name;
}

// Both frames get the same child names, which lets one EventRewardFrame::AutoSetting serve either.
// Places derive from the size: at 520 by 520 the close button sits at (220, 220) and OK at (0,
// -190).
GameObject* BuildFrame(GameObject* root, const char* name, int width, int height) {
    GameObject* holder = GameObject::Create(name, root);
    popup_template::AddFrame(holder, width, height)->AddComponent<PopupFrame>();
    popup_template::AddLabel(holder, "lblDescption", {0.0f, -150.0f, 0.0f}, width - 60, 60, 24);
    popup_template::AddButton(holder, "btnClose", {width * 0.5f - 40.0f, height * 0.5f - 40.0f, 0.0f}, 64, 64,
                              nullptr);
    eui::Button* ok =
        popup_template::AddButton(holder, "btnOk", {0.0f, -height * 0.5f + 70.0f, 0.0f}, 220, 80, nullptr);
    // The word pictures carry their word as a text too.
    for (const auto& [name, sprite, textId] :
         {std::tuple{"imgOkText", "txt_ok", "2303"}, std::tuple{"imgReceiveText", "txt_receive", "317"}}) {
        // Both words are made at the same spot under OK; SetSubType shows one and hides the other.
        eui::Sprite* word = popup_template::AddSprite(ok->gameObject(), name, {}, 120, 40, 6);
        word->spriteName = sprite;
        popup_template::AddLabel(word->gameObject(), "Label", {}, 180, 40, 28)->depth = 7;
        word->gameObject()->Find("Label")->GetComponent<eui::Label>()->SetText(
            LocalizedString::GetString(textId));
    }
    holder->AddComponent<EventRewardFrame>();
    return holder;
}

// Position groups for 1 to 7 rewards: one row up to four, two rows from five.
void BuildPositionInfo(GameObject* root) {
    GameObject* info = GameObject::Create("postionInfo", root);
    // Show copies this offset to the slots' parent, so that the places below, which are local to
    // this node, also fit the slots.
    info->SetLocalPosition({0.0f, 30.0f, 0.0f});
    for (int n = 1; n <= 7; ++n) {
        GameObject* group = GameObject::Create("group_" + std::to_string(n), info);
        // The upper row takes the larger half: 5 splits into 3 and 2, 7 into 4 and 3. Up to four
        // rewards top equals n, so the lower row is empty.
        const int top = n <= 4 ? n : (n + 1) / 2;
        const float scale = n <= 2 ? 1.0f : 0.85f;
        for (int k = 0; k < n; ++k) {
            const bool upper = k < top;
            const int row = upper ? top : n - top;
            const int col = upper ? k : k - top;
            GameObject* place = GameObject::Create("postion_" + std::to_string(k), group);
            // Centres each row on x 0 in steps of 110: three columns land at -110, 0 and 110, two
            // at -55 and 55.
            place->SetLocalPosition({(static_cast<float>(col) - static_cast<float>(row - 1) * 0.5f) * 110.0f,
                                     n <= 4 ? 0.0f : (upper ? 60.0f : -60.0f), 0.0f});
            place->SetLocalScale({scale, scale, scale});
        }
    }
}

}  // namespace

// ---- Frame ----

void EventRewardFrame::AutoSetting(PopupFrame::SizeType size, eui::Panel* root) {
    GameObject* holder = gameObject();
    popupFrame = At<PopupFrame>(holder, "frame");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(size, root);
    lblDescption = At<eui::Label>(holder, "lblDescption");
    btnClose = engine::Ref<GameObject>(holder->Find("btnClose"));
    btnOk = engine::Ref<GameObject>(holder->Find("btnOk"));
    imgOkText = engine::Ref<GameObject>(holder->Find("btnOk/imgOkText"));
    imgReceiveText = engine::Ref<GameObject>(holder->Find("btnOk/imgReceiveText"));
    // The handlers hold a Ref and test it at the click rather than capturing a bare this, so a Ref
    // that has become null makes the click do nothing.
    const engine::Ref<EventRewardFrame> self(this);
    if (auto* close = At<eui::Button>(holder, "btnClose").get()) {
        // Emptied first so that a second AutoSetting does not leave two handlers on the button.
        close->onClick.clear();
        close->AddOnClick([self] {
            if (EventRewardFrame* frame = self.get()) frame->OnClickClose();
        });
    }
    if (auto* ok = At<eui::Button>(holder, "btnOk").get()) {
        ok->onClick.clear();
        ok->AddOnClick([self] {
            if (EventRewardFrame* frame = self.get()) frame->OnClickOk();
        });
    }
}

// Switches the frame between claiming and previewing. A value outside the two subtypes is stored
// but leaves the visible parts as they were.
void EventRewardFrame::SetSubType(int subType) {
    _subType = subType;
    const auto show = [](const engine::Ref<GameObject>& object, bool active) {
        if (GameObject* o = object.get()) o->SetActive(active);
    };
    if (subType == static_cast<int>(EventRewardPopup::SubType::GetRewarad)) {
        show(btnClose, false);
        show(imgOkText, false);
        show(imgReceiveText, true);
        if (lblDescption) lblDescption->gameObject()->SetActive(false);
    } else if (subType == static_cast<int>(EventRewardPopup::SubType::Notice)) {
        show(btnClose, true);
        show(imgOkText, true);
        show(imgReceiveText, false);
        if (lblDescption) {
            lblDescption->gameObject()->SetActive(true);
            lblDescption->SetText(LocalizedString::GetString("915"));
        }
    }
}

void EventRewardFrame::SetDescptionPostion(int rewardCount) {
    if (!lblDescption) return;
    float y = 0.0f;
    if (rewardCount == 3 || rewardCount == 4)
        y = -190.0f;
    else if (rewardCount == 5)
        y = -200.0f;
    else if (rewardCount == 6 || rewardCount == 7)
        y = -212.0f;
    else
        return;
    lblDescption->gameObject()->SetLocalPosition({0.0f, y, 0.0f});
}

// Closes in both subtypes; only the claiming one goes on to the gift box, and then just while a
// run is held, its reward is unclaimed and the lobby is found.
void EventRewardFrame::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::EventRewardPoppup);
    const EventStageData* run = LocalData::eventStageData.get();
    if (_subType == static_cast<int>(EventRewardPopup::SubType::GetRewarad) && run && !run->rewarded)
        if (EventLobbyScene* lobby = EventLobbyScene::Find()) lobby->OpenGiftBoxEvent();
}

void EventRewardFrame::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::EventRewardPoppup);
}

// ---- Popup ----

GameObject* EventRewardPopup::Build(GameObject* parent) {
    GameObject* root = popup_template::MakeRoot("EventRewardPoppup", parent);
    root->AddComponent<EventRewardPopup>();
    BuildFrame(root, "small", 520, 520);
    BuildFrame(root, "medium", 600, 700);
    GameObject* slots = GameObject::Create("rewards", root);
    for (int i = 0; i < MaxRewardCount; ++i) {
        GameObject* slot = GameObject::Create(SlotName(i), slots);
        slot->AddComponent<engine::anim::Animator>();
        GameObject* contents = GameObject::Create("contents", slot);
        GameObject* reward = GameObject::Create("reward", contents);
        popup_template::AddSprite(reward, "imgReward", {}, 80, 80, 7);
        popup_template::AddLabel(reward, "lblAmount", {0.0f, -50.0f, 0.0f}, 110, 34, 24)->depth = 8;
    }
    BuildPositionInfo(root);
    popup_template::AddShowHideTweens(root);
    return root;
}

void EventRewardPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::EventRewardPoppup;
    GameObject* root = gameObject();
    smallFrame = At<EventRewardFrame>(root, "small");
    mediumFrame = At<EventRewardFrame>(root, "medium");
    if (EventRewardFrame* frame = smallFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    if (EventRewardFrame* frame = mediumFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
    transRewards = engine::Ref<GameObject>(root->Find("rewards"));
    // Cleared so that a repeated call refills the lists to seven entries each instead of growing
    // them.
    rewards.clear();
    imgRewards.clear();
    lblAmounts.clear();
    for (int i = 0; i < MaxRewardCount; ++i) {
        // A slot that is not found still adds null entries, which keeps index i the same slot in
        // the three lists.
        GameObject* slot = transRewards ? transRewards->Find(SlotName(i)) : nullptr;
        rewards.emplace_back(slot);
        imgRewards.push_back(slot ? At<eui::Sprite>(slot, "contents/reward/imgReward")
                                  : engine::Ref<eui::Sprite>());
        lblAmounts.push_back(slot ? At<eui::Label>(slot, "contents/reward/lblAmount")
                                  : engine::Ref<eui::Label>());
    }
    transPositionInfos = engine::Ref<GameObject>(root->Find("postionInfo"));
}

// Tells both frames, whichever is active, so a later change of frame by SetPosition keeps the
// right buttons and texts.
void EventRewardPopup::SetSubType(SubType subType) {
    _subType = subType;
    for (auto* frame : {smallFrame.get(), mediumFrame.get()})
        if (frame) frame->SetSubType(static_cast<int>(subType));
}

// Indexes the places as positionInfos[count - 1][slot], so the group for five rewards is at 4.
// Must run before SetPosition, which relies on the outer list having seven entries.
void EventRewardPopup::InitPositionInfos() {
    // Seven empty lists stand even when the position node is missing; SetPosition then finds no
    // places and leaves the slots where they are.
    positionInfos.assign(MaxRewardCount, {});
    GameObject* info = transPositionInfos.get();
    if (!info) return;
    for (const auto& group : info->children()) {
        // The number of children decides which reward count a group serves, not its name.
        const int n = static_cast<int>(group->childCount());
        if (n < MinRewardCount || n > MaxRewardCount) continue;
        auto& slots = positionInfos[static_cast<size_t>(n - 1)];
        slots.assign(static_cast<size_t>(n), {});
        for (const auto& place : group->children()) {
            const std::string& name = place->name();
            constexpr std::string_view prefix = "postion_";
            // The place index comes from the name, not the child order: postion_3 gives 3. A name
            // without the prefix counts as 0, and an index outside the group is dropped.
            const int k = name.rfind(prefix, 0) == 0 ? Util::StringToInt(name.substr(prefix.size())) : 0;
            if (k >= 0 && k < n) slots[static_cast<size_t>(k)] = engine::Ref<GameObject>(place.get());
        }
    }
}

// Lays out the first rewardCount slots and turns on the matching frame. A count of 0 skips the
// placing loop, so n - 1 is not used as an index, then hides the seven slots and leaves the small
// frame on.
void EventRewardPopup::SetPosition(int rewardCount) {
    const int n = std::clamp(rewardCount, 0, MaxRewardCount);
    const auto frameOn = [](const engine::Ref<EventRewardFrame>& frame, bool on) {
        if (EventRewardFrame* f = frame.get()) f->gameObject()->SetActive(on);
    };
    for (int i = 0; i < n; ++i) {
        GameObject* slot = rewards[static_cast<size_t>(i)].get();
        const auto& places = positionInfos[static_cast<size_t>(n - 1)];
        GameObject* place =
            static_cast<size_t>(i) < places.size() ? places[static_cast<size_t>(i)].get() : nullptr;
        if (!slot) continue;
        slot->SetActive(true);
        if (place) {
            slot->SetLocalPosition(place->localPosition());
            slot->SetLocalScale(place->localScale());
        }
    }
    // At seven there is no spare slot to hide, so this branch only sets the frame.
    if (n > 6) {
        frameOn(smallFrame, false);
        frameOn(mediumFrame, true);
        if (EventRewardFrame* f = mediumFrame.get()) f->SetDescptionPostion(n);
        return;
    }
    // Hides slots left active by an earlier, longer list.
    for (int i = n; i < MaxRewardCount; ++i)
        if (GameObject* slot = rewards[static_cast<size_t>(i)].get()) slot->SetActive(false);
    if (n < 3) {
        frameOn(mediumFrame, false);
        frameOn(smallFrame, true);
    } else {
        frameOn(smallFrame, false);
        frameOn(mediumFrame, true);
        if (EventRewardFrame* f = mediumFrame.get()) f->SetDescptionPostion(n);
    }
}

void EventRewardPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    // Order matters from here: the places are read before SetPosition uses them, and SetPosition
    // picks the frame before the trace below asks which one is active.
    InitPositionInfos();
    // Seven slots: longer lists show their first seven lines.
    const int n = std::min(static_cast<int>(_rewardDataList.size()), MaxRewardCount);
    if (GameObject* slots = transRewards.get(); slots && transPositionInfos)
        slots->SetLocalPosition(transPositionInfos->localPosition());
    SetPosition(n);
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        const RewardData& line = _rewardDataList[static_cast<size_t>(i)];
        const auto info = PopupManager::GetRewardAddInfo(line.itemCode, line.amount, "");
        if (eui::Sprite* sprite = imgRewards[static_cast<size_t>(i)].get()) {
            const auto icon = info.find("reward_icon_0");
            sprite->spriteName = icon != info.end() ? icon->second : line.itemCode;
        }
        std::string text;
        if (eui::Label* label = lblAmounts[static_cast<size_t>(i)].get()) {
            // A time text wins over an amount; an amount of 3 without a time reads x3. With
            // neither, the text stays empty and the label is hidden, which also clears what an
            // earlier Show left.
            const auto time = info.find("reward_time_0");
            const auto amount = info.find("reward_amount_0");
            if (time != info.end())
                text = time->second;
            else if (amount != info.end())
                text = "x" + amount->second;
            label->gameObject()->SetActive(!text.empty());
            label->SetText(text);
        }
        lines.push_back({{"code", line.itemCode}, {"text", text}});
    }
    const bool medium = mediumFrame && mediumFrame->gameObject()->activeSelf();
    const EventRewardFrame* frame = medium ? mediumFrame.get() : smallFrame.get();
    const float descriptionY =
        frame && frame->lblDescption ? frame->lblDescption->gameObject()->localPosition().y : 0.0f;
    engine::Trace::Event("event.reward", {{"frame", medium ? "medium" : "small"},
                                          {"subType", static_cast<int>(_subType)},
                                          {"description", descriptionY},
                                          {"lines", lines}});
}

engine::Routine EventRewardPopup::ShowAnimation() {
    // The balloons bob out of step: each starts its idle at a random point.
    engine::Random& random = engine::World::Current().random();
    nlohmann::json starts = nlohmann::json::array();
    // Hidden slots take part too, so the number of random draws follows the animators present, not
    // the reward count.
    for (const auto& slot : rewards)
        if (GameObject* object = slot.get())
            if (auto* animator = object->GetComponent<engine::anim::Animator>()) {
                const float at = random.Range(0.0f, 1.0f);
                animator->SetEnabled(true);
                animator->Play("balloon_idle2", 0, at);
                // Three decimals for the trace, 0.12345 as 0.123; the animator gets the unrounded
                // value.
                starts.push_back(std::round(at * 1000.0f) / 1000.0f);
            }
    engine::Trace::Event("event.reward", {{"balloons", starts}});
    // The waits put the idles, SetEffect and the queue update in three successive frames, and the
    // base animation starts after them.
    co_await engine::WaitFrame{};
    for (auto* frame : {smallFrame.get(), mediumFrame.get()})
        if (frame && frame->popupFrame) frame->popupFrame->SetEffect();
    co_await engine::WaitFrame{};
    // The frames are fetched again after each wait, since a raw pointer kept across it could have
    // gone stale.
    for (auto* frame : {smallFrame.get(), mediumFrame.get()})
        if (frame && frame->popupFrame) frame->popupFrame->UpdateEffectRendererQueue();
    co_await UIPnlView::ShowAnimation();
}

void EventRewardPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    for (auto* frame : {smallFrame.get(), mediumFrame.get()})
        if (frame && frame->popupFrame) frame->popupFrame->SetUpsidePerEffect();
}

// The frames are hidden before the base hides the view; both are told, whichever was shown.
void EventRewardPopup::Hide() {
    for (auto* frame : {mediumFrame.get(), smallFrame.get()})
        if (frame && frame->popupFrame) frame->popupFrame->Hide();
    UIPnlView::Hide();
}
