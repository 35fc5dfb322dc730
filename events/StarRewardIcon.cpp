/*
 * Runs the lobby's star-box icon, from its count and gauge to the opening of a full box.
 * SetEventInfos decides whether the icon shows and puts box, count and lights into their resting
 * state, while FillStarRewardSlider plays the change from the previous count to the current one. A
 * click opens the note while the box is not full; otherwise it asks the server, whose reply
 * records the pick, resets the count and starts the reward coroutine. The star box is fetched from
 * LocalData each time and may be null. Delayed callbacks hold refs and test them, as their objects
 * may be gone by then.
 */
#include "events/StarRewardIcon.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/StageClearRewardData.h"
#include "core/Util.h"
#include "engine/anim/Renderer.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "events/EventSkinData.h"
#include "events/StarRewardData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/RewardBoxEventPopup.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "ui/UIPnlView.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
namespace eui = engine::ui;

namespace {

// Gives an empty ref when the path or the component is missing, so users of the ref test it first.
template <class T>
engine::Ref<T> At(GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

StarRewardData* Box() {
    return LocalData::starRewardData.get();
}

// The star box's lights follow the device: none on a low-quality one.
bool StarBoxLightsOff() {
    // Without an app manager the lights stay on.
    const AppManager* app = AppManager::PeekInstance();
    return app && app->IsLowQualityDevice();
}

// The high sorting order of the view that holds the icon (0 outside a view).
int StarBoxViewOrder(const GameObject* icon) {
    const UIPnlView* view = icon ? icon->GetComponentInParent<UIPnlView>() : nullptr;
    return view ? view->GetHighSortingOrder() : 0;
}

// The sorting order of the nearest panel above an object.
int StarBoxPanelOrder(const GameObject* object) {
    // The search starts with the object itself, so a panel of its own wins over its parents'.
    for (; object; object = object->parent())
        if (const auto* panel = object->GetComponent<eui::Panel>()) return panel->sortingOrder;
    return 0;
}

// The glimmer the full box wears after "star_full_01".
const std::shared_ptr<engine::anim::Material>& StarBoxGlimmer() {
    // One material shared by all boxes that wear it, made on first use.
    static const auto glimmer = std::make_shared<engine::anim::Material>("matIcon_starbox_Material_glimmer");
    return glimmer;
}

engine::anim::Renderer* StarBoxRenderer(engine::anim::SkeletonAnimation* box) {
    return box ? box->gameObject()->GetComponent<engine::anim::Renderer>() : nullptr;
}

}  // namespace

GameObject* StarRewardIcon::Build(GameObject* parent) {
    GameObject* icon = popup_template::AddButton(parent, kObjectName, {}, 120, 120, nullptr)->gameObject();
    popup_template::AddLabel(icon, "lblStarCount", {0.0f, -30.0f, 0.0f}, 110, 30, 22)->depth = 6;
    popup_template::AddSprite(icon, "imgArrow", {60.0f, 0.0f, 0.0f}, 40, 40, 6)->spriteName = "lobby_arrow";
    icon->Find("imgArrow")->SetActive(false);
    GameObject* slider = GameObject::Create("sliderStar", icon);
    slider->SetLocalPosition({0.0f, -30.0f, 0.0f});
    eui::Sprite* fill = popup_template::AddSprite(slider, "foreground", {}, 100, 16, 4);
    fill->spriteName = "lobby_star_gauge";
    auto* bar = slider->AddComponent<eui::ProgressBar>();
    // The bar needs to know its fill widget, or SetValue would have nothing to size.
    bar->foreground = engine::Ref<eui::Widget>(fill);
    GameObject* left = GameObject::Create("leftTime", icon);
    left->SetLocalPosition({0.0f, -62.0f, 0.0f});
    popup_template::AddSprite(left, "imgTimeFrame", {}, 110, 30, 3)->spriteName = "lobby_time_frame";
    popup_template::AddLabel(left, "lblTime", {}, 110, 30, 20)->depth = 5;
    icon->AddComponent<StarRewardIcon>();
    // Starts hidden; SetEventInfos turns it on once an event exists.
    icon->SetActive(false);
    return icon;
}

void StarRewardIcon::AutoSetting() {
    GameObject* icon = gameObject();
    btnStarReward = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    lblStarCount = At<eui::Label>(icon, "lblStarCount");
    imgStarArrow = engine::Ref<GameObject>(icon->Find("imgArrow"));
    sliderStarReward = At<eui::ProgressBar>(icon, "sliderStar");
    lblStarRewardLeftTime = At<eui::Label>(icon, "leftTime/lblTime");
    if (eui::Button* button = btnStarReward.get()) {
        const engine::Ref<StarRewardIcon> self(this);
        // Cleared first, so that a second AutoSetting does not leave two handlers that would each
        // answer one click.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (StarRewardIcon* box = self.get()) box->OnClickButton();
        });
    }
}

void StarRewardIcon::ShowCount(float count) {
    StarRewardData* box = Box();
    const int required = box ? box->reqStarCount : 0;
    if (lblStarCount)
        lblStarCount->SetText(std::to_string(static_cast<int>(count)) + " / " + std::to_string(required));
    if (eui::ProgressBar* bar = sliderStarReward.get()) bar->SetValue(required > 0 ? count / required : 0.0f);
}

// Returns whether the event is shown. It can be called again at any time: the box animation is
// kept, while the arrow, glimmer and lights are taken back and set anew from the current state.
bool StarRewardIcon::SetEventInfos() {
    StarRewardData* box = Box();
    if (!box || !box->ExistEvent()) {
        StopTimeUpdate();
        gameObject()->SetActive(false);
        return false;
    }
    gameObject()->SetActive(true);
    if (GameObject* arrow = imgStarArrow.get()) arrow->SetActive(false);
    if (engine::anim::SkeletonAnimation* held = boxAnimation.get()) {
        // The box shown again: its glimmer goes, and its lights end half a second later.
        if (engine::anim::Renderer* renderer = StarBoxRenderer(held);
            renderer && renderer->sharedMaterials().size() > 1)
            renderer->SetSharedMaterials({renderer->sharedMaterials().front()});
        // Collected now, before new lights are made below, so the delayed clean-up hits the old
        // ones and spares those added in this call.
        std::vector<engine::Ref<GameObject>> lights;
        for (const auto& child : held->gameObject()->children())
            lights.emplace_back(child.get());
        // Forgotten at once, although the old light lives on for half a second; otherwise Fill
        // would take it for a lasting light and start no new one.
        _fullLight = {};
        Invoke(0.5f, [lights] {
            for (const engine::Ref<GameObject>& light : lights)
                if (GameObject* object = light.get()) engine::Destroy(object);
        });
    }
    if (!boxAnimation) {
        // The skin's own box when one is open and its art exists; the plain one otherwise.
        const EventSkinData* skin = LocalData::eventSkinData.get();
        // The skin is looked at only while no box animation is held, so a box once loaded keeps
        // its look on later calls.
        GameObject* made = skin && skin->isSkinEventOpen()
                               ? EventSkinData::LoadBuiltinArt("Icon_starbox", skin->GetCode(), gameObject())
                               : nullptr;
        if (!made) made = FxPool::LoadSpineObject("icon_starbox", gameObject());
        if (made) {
            made->SetLocalPosition({0.0f, 16.0f, 0.0f});
            boxAnimation = engine::Ref<engine::anim::SkeletonAnimation>(
                made->GetComponent<engine::anim::SkeletonAnimation>());
            // The box draws behind its count label.
            RenderQueueModifier::AddToObject(made, lblStarCount.get(), RenderQueueModifier::RenderType::BACK,
                                             StarBoxPanelOrder(gameObject()) - 2);
        }
    }
    // While a stage success is still to be played, the icon keeps the count from before it. With
    // 12 before and 15 now, it shows 12 here and the fill later runs from 12 to 15.
    const bool pending = LocalData::successStageEvent;
    const int count = pending ? box->prevStarCount : box->currentStarCount();
    ShowCount(static_cast<float>(count));
    // Not treated as full while the success is pending, or the full look would come before the
    // stars have gone in.
    const bool full = box->currentStarCount() >= box->reqStarCount && !pending;
    // A box that is already full goes straight to the looping "star_full_02", without the
    // "star_full_01" that Fill plays first.
    if (auto* ani = boxAnimation.get()) ani->state().SetAnimation(0, full ? "star_full_02" : "idle", true);
    if (full) {
        _fullLight = engine::Ref<GameObject>(PlayLight(
            EffectType::fx_star_full_lasting, {-40.0f, -30.0f, 0.0f}, StarBoxViewOrder(gameObject())));
        ShowUI(true);
    }
    // leftTime may end the event and broadcast "RefreshEventInfo" from within this call.
    PlayTimeUpdate(box->leftTime());
    return true;
}

void StarRewardIcon::ShowUI(bool value) {
    StarRewardData* box = Box();
    // Asking for true is only a wish: the arrow shows when the event exists and the box is full.
    // False hides it in every case.
    if (GameObject* arrow = imgStarArrow.get())
        arrow->SetActive(value && box && box->ExistEvent() && box->currentStarCount() >= box->reqStarCount);
}

void StarRewardIcon::UpdateUITime() {
    const int64_t left = LeftSeconds();
    // Exactly one day, 86400 seconds, still shows as a clock; the day count starts at 86401.
    if (lblStarRewardLeftTime)
        lblStarRewardLeftTime->SetText(left < 86401 ? Util::GetTimeString(left) : DayCountText(left));
}

void StarRewardIcon::OnClickButton() {
    // Tested before the sound, so a locked lobby gives no click either.
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    StarRewardData* box = Box();
    if (!box || !box->ExistEvent()) return;
    if (!box->IsOpenReward()) {
        UIManager::GetInstance()->ShowPanel(UI_VIEW::StarChestPopup);
        return;
    }
    // The reply may arrive after the icon is gone, so the callback goes through a ref.
    const engine::Ref<StarRewardIcon> self(this);
    NetworkConnector::GetInstance()->SendRewardStarBox(
        [self](const std::string& name, const std::string& json) {
            if (StarRewardIcon* icon = self.get()) icon->OnStarRewardReply(name, json);
        });
}

void StarRewardIcon::OnStarRewardReply(const std::string& packetName, const std::string& result) {
    if (packetName != ToC_REWARD_STARBOX::kName) return;
    StarRewardData* box = Box();
    ToC_REWARD_STARBOX reply;
    // A reply that does not parse changes nothing, and the full box can be clicked again.
    if (!box || !ParseReply(result, reply)) return;
    engine::Trace::Event("lobby.starBox", {{"result", reply.result}, {"star_num", reply.star_num}});
    // No box picked: the stars stay and no empty reward popup opens.
    if (reply.result <= 0) {
        engine::Log::Warning("star box: the server opened no box (result ", reply.result, ")");
        return;
    }
    // The server counts boxes from 1 and the list from 0, so a result of 3 picks index 2. This has
    // to come before AddRewardItems, which does nothing unless a fresh pick is waiting.
    box->SetOnLinePickBoxNumber(reply.result - 1);
    box->currentStarCount(reply.star_num);
    Messenger::Broadcast(MessengerEvent::RefreshLobbyMain);
    // Resets the count but leaves the picked index in place, so the coroutine below can still read
    // the rewards.
    box->AddRewardItems();
    const EventSkinData* skin = LocalData::eventSkinData.get();
    StartCoroutine(_openStarReward(skin && skin->isSkinEventOpen() ? kSkinBoxStyle : kBoxStyle));
}

// Clears the lobby, dims the backdrop, fills and shows the reward popup, then waits until it is
// done before the map camera is turned on again.
engine::Routine StarRewardIcon::_openStarReward(int boxStyle) {
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->HideUI();
    if (WorldMapScroll* map = WorldMapScroll::instance()) map->PauseSpineAnimations();
    UIManager* views = UIManager::GetInstance();
    if (UIDimmedArea* dimmed = views->GetDimmedArea()) dimmed->OnFade(0.0f, kBackdropAlpha, 0.3f);
    StarRewardData* box = Box();
    // A copy, so the popup's rewards do not depend on the boxes, which the end of the event may
    // empty.
    const std::vector<RewardData> list = box ? box->GetRewardDataList() : std::vector<RewardData>{};
    nlohmann::json rewards = nlohmann::json::array();
    for (const RewardData& reward : list)
        rewards.push_back({{"code", reward.itemCode}, {"amount", reward.amount}});
    engine::Trace::Event(
        "lobby.starReward",
        {{"box", box ? box->pickBoxNumber() : -1}, {"look", boxStyle}, {"rewards", rewards}});
    // Raised before the popup is shown, because the wait below ends as soon as the flag is down.
    if (LocalData::stageClearRewardData) LocalData::stageClearRewardData->isOpenRewardBoxEvent = true;
    if (auto* popup = views->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup)) {
        popup->SetGiftBoxNum(boxStyle, false);
        popup->SetRewardData(list);
        popup->onReceived = [] { Messenger::Broadcast(MessengerEvent::RefreshEventInfo); };
    }
    views->ShowPanel(UI_VIEW::RewardBoxEventPopup);
    // Lowered only after the rewards were copied: from here on an expired period may remove the
    // event and its boxes.
    if (box) box->needOpenBox = false;
    // Checked every 0.2 seconds, so the camera can come back that much later than the popup's end.
    // Without stageClearRewardData there is nothing to wait for.
    while (LocalData::stageClearRewardData && LocalData::stageClearRewardData->isOpenRewardBoxEvent)
        co_await engine::WaitSeconds(0.2f);
    // Looked up again instead of kept from the start, as the map may have changed during the wait.
    if (WorldMapScroll* map = WorldMapScroll::instance()) map->SetWorldMapCameraEnabled(true);
}

void StarRewardIcon::FillStarRewardSlider() {
    StarRewardData* box = Box();
    if (!box) return;
    StartCoroutine(Fill(box->prevStarCount, box->currentStarCount()));
}

// Runs the box animation and the count side by side. The animations and lights are queued up
// front, then the loop moves the count for half a second; without a box animation the count still
// moves.
engine::Routine StarRewardIcon::Fill(int from, int to) {
    engine::Trace::Event("icon.starBox", {{"step", "fill"}, {"from", from}, {"to", to}});
    if (auto* ani = boxAnimation.get()) {
        // Plays once; the animations added below follow it on the same track, ending in a looping
        // "star_full_02" or "idle".
        ani->state().SetAnimation(0, "star_in", false);
        StarRewardData* box = Box();
        // Judged by the count the fill ends on, not by the one it starts from.
        const bool full = box && to >= box->reqStarCount;
        const int order = StarBoxViewOrder(gameObject());
        // The stars going in light the gauge for 0.6 s.
        if (GameObject* light = PlayLight(EffectType::fx_star_in, {-40.0f, -32.0f, 0.0f}, order + 1,
                                          sliderStarReward ? sliderStarReward->gameObject() : nullptr)) {
            const engine::Ref<GameObject> held(light);
            Invoke(0.6f, [held] {
                if (GameObject* object = held.get()) engine::Destroy(object);
            });
        }
        if (full) {
            // The glimmer once the box has filled.
            const engine::Ref<engine::anim::SkeletonAnimation> box(ani);
            // Add returns the handler's id only after the handler has been made, so the handler
            // reads it through this shared slot.
            auto listener = std::make_shared<uint64_t>(0);
            *listener = ani->state().Complete.Add([box, listener](engine::anim::TrackEntry& entry) {
                // Complete also fires for "star_in", which ends first; the handler has to wait for
                // the right one.
                if (entry.animationName() != "star_full_01") return;
                engine::anim::SkeletonAnimation* shown = box.get();
                if (!shown) return;
                // Takes itself off, so a later fill does not run old handlers again. This comes
                // before the light test, so it also holds on a low-quality device.
                shown->state().Complete.Remove(*listener);
                engine::anim::Renderer* renderer = StarBoxRenderer(shown);
                if (StarBoxLightsOff() || !renderer) return;
                const auto& held = renderer->sharedMaterials();
                // The box's own material stays first and the glimmer second; SetEventInfos relies
                // on this order when it keeps just the front one.
                renderer->SetSharedMaterials(
                    {held.empty() ? std::make_shared<engine::anim::Material>() : held.front(),
                     StarBoxGlimmer()});
                engine::Trace::Event("icon.starBox", {{"step", "glimmer"}});
            });
            ani->state().AddAnimation(0, "star_full_01", false, 0.0f);
            ani->state().AddAnimation(0, "star_full_02", true, 0.0f);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_starevent);
            // A lasting light that is already there is kept, so two never burn on top of each
            // other.
            if (!_fullLight)
                _fullLight = engine::Ref<GameObject>(
                    PlayLight(EffectType::fx_star_full_lasting, {-40.0f, -32.0f, 0.0f}, order));
        } else {
            ani->state().AddAnimation(0, "idle", true, 0.0f);
        }
    }
    const float start = engine::Time::time();
    while (true) {
        // Half a second in equal pace: from 12 to 20, after 0.25 seconds t is 0.5 and the count
        // 16.
        const float t = std::min(1.0f, (engine::Time::time() - start) / 0.5f);
        ShowCount(static_cast<float>(from) + static_cast<float>(to - from) * t);
        // Left after the count was shown, so the last pass puts up exactly the end value.
        if (t >= 1.0f) break;
        co_await engine::WaitFrame{};
    }
}

void StarRewardIcon::PlayFxStarFullStart() {
    engine::Trace::Event("icon.starBox", {{"step", "fullStart"}});
    if (GameObject* light = PlayLight(EffectType::fx_star_full_start, {-40.0f, -32.0f, 0.0f},
                                      StarBoxViewOrder(gameObject()))) {
        const engine::Ref<GameObject> held(light);
        // This light has no other owner here, so it is ended by the timer after 3 seconds.
        Invoke(3.0f, [held] {
            if (GameObject* object = held.get()) engine::Destroy(object);
        });
    }
}

// Returns null on a low-quality device, without an effect manager or when the effect does not
// start, so callers test the result. Without a parent the light hangs on the box, where
// SetEventInfos finds it among the children and clears it; before a box is loaded it hangs on the
// icon.
GameObject* StarRewardIcon::PlayLight(EffectType type, engine::Vector3 at, int order, GameObject* parent) {
    if (StarBoxLightsOff()) return nullptr;
    if (!parent) parent = boxAnimation ? boxAnimation->gameObject() : gameObject();
    EffectManager* effects = EffectManager::PeekInstance();
    EffectControl* light =
        effects ? effects->PlayEffectLocalPos(type, parent, at, "UI", order, false) : nullptr;
    if (!light) return nullptr;
    // In front of the count label.
    RenderQueueModifier::AddToObject(light->gameObject(), lblStarCount.get(),
                                     RenderQueueModifier::RenderType::FRONT, order);
    return light->gameObject();
}
