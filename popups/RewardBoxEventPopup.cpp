/*
 * Plays the opening of a gift box and lets its rewards fly out one by one. The box number and the
 * rewards must be set before Show, which starts FirstStep; that loads the box and then opens it
 * through OnClickReceiveStep1, as a tap would. OpenRoutine runs the timed part and starts one
 * Flight per reward, and each Flight ends in FinishMove, which reveals the reward's cell. Then the
 * second button appears, and OnClickReceiveStep2 clears the scene, hides the panel and calls
 * onReceived. The flag openEventClear is true while the opening runs and blocks a second opening
 * and the back key.
 */
#include "popups/RewardBoxEventPopup.h"

#include <cstdio>

#include "app/AppManager.h"
#include "core/LocalData.h"
#include "core/StageClearRewardData.h"
#include "core/Util.h"
#include "engine/anim/AnimationTable.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "events/EventSkinData.h"
#include "fx/SoundManager.h"
#include "popups/UIReward.h"
#include "social/ChampionsLeagueData.h"
#include "ui/ButtonBinding.h"
#include "ui/ImageNameData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/WorldMapScroll.h"

namespace eui = engine::ui;

namespace {

// Used as it is or, for an event's box, with "_" and the skin code appended.
constexpr const char* kBoxAsset = "popup_giftbox";
// Reward places laid out by the template: group k holds the places for k + 1 rewards.
constexpr int kPlaceGroups = 6;

// Pads to two digits as the animation names need it: 4 gives "04", 12 gives "12".
std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", number);
    return text;
}

// Waits until `seconds` have passed since `from` on the game clock.
engine::Routine WaitSince(float from, float seconds) {
    // The millisecond of tolerance keeps a rounding error in the float difference from costing one
    // more frame: a wait of 2.35 ends from about 2.349 on. If the time has already passed, it
    // returns without waiting, so a late step does not push back the next ones.
    while (engine::Time::time() - from < seconds - 0.001f)
        co_await engine::WaitFrame{};
}

// Takes the fields by value so that the step name can be added. They must form an object, since a
// JSON array cannot be indexed by a key.
void Trace(const char* step, nlohmann::json fields = nlohmann::json::object()) {
    fields["step"] = step;
    engine::Trace::Event("rewardBox", std::move(fields));
}

}  // namespace

void RewardBoxEventPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::RewardBoxEventPopup;
    btnReceiveStep1 = BindButton(this, "btnReceiveStep1", &RewardBoxEventPopup::OnClickReceiveStep1);
    btnReceiveStep2 = BindButton(this, "btnReceiveStep2", &RewardBoxEventPopup::OnClickReceiveStep2);
    lblbtnReceive = Part<eui::Label>("btnReceiveStep2/Title");
    // These names, with the spelling "postionInfo", must match those in Build.
    transGiftbox = engine::Ref<engine::GameObject>(gameObject()->Find("giftbox"));
    transGixBoxPositionInfos = engine::Ref<engine::GameObject>(gameObject()->Find("postionInfo"));
    RegisterBackKeyRule();
}

// Call it before Show: the flag is read there, and the number a frame later when the box is
// loaded. Number 0 stands for the box that may wear an event skin.
void RewardBoxEventPopup::SetGiftBoxNum(int boxNumber, bool hideFirstButton) {
    _boxNumber = boxNumber;
    _debugTest = hideFirstButton;
}

void RewardBoxEventPopup::SetRewardData(const std::vector<RewardData>& rewards) {
    _rewardDataList = rewards;
}

// Replaces the list like the other overload, turning the amounts from text into numbers.
void RewardBoxEventPopup::SetRewardData(const std::vector<std::pair<std::string, std::string>>& rewards) {
    _rewardDataList.clear();
    for (const auto& [code, amount] : rewards)
        _rewardDataList.push_back({code, Util::StringToInt(amount)});
}

void RewardBoxEventPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    // From here on OnDisable does its work; it ignores a popup that was never shown.
    _shown = true;
    // Reset on each show, since LoadResource sets it but does not clear it, and an event's skin
    // must not carry over to a numbered box.
    eventSpineEnable = false;
    if (LocalData::stageClearRewardData) LocalData::stageClearRewardData->isOpenRewardBoxEvent = true;
    if (eui::Label* label = lblbtnReceive.get()) label->SetText(LocalizedString::GetString("317"));
    if (eui::Button* first = btnReceiveStep1.get()) first->gameObject()->SetActive(!_debugTest);
    if (eui::Button* final = btnReceiveStep2.get()) final->gameObject()->SetActive(false);
    // An opening left from an earlier show must end before the flag is cleared, or two routines
    // would work on the same lists.
    StopCoroutine(_openRoutine);
    openEventClear = false;
    _openRoutine = StartCoroutine(FirstStep());
}

// Opens the box without a tap: one frame end before loading, and one more so that the idle pose is
// in place before the opening animation replaces it.
engine::Routine RewardBoxEventPopup::FirstStep() {
    co_await engine::WaitEndOfFrame{};
    LoadResource();
    co_await engine::WaitEndOfFrame{};
    OnClickReceiveStep1();
}

std::string RewardBoxEventPopup::SkinCode() const {
    return LocalData::eventSkinData ? LocalData::eventSkinData->GetCode() : std::string();
}

// Box 3 gives "idle_03". Box 0 uses the event's animation when LoadResource found a skin and
// "idle_04" otherwise, so eventSpineEnable has to be settled before the call.
std::string RewardBoxEventPopup::IdleAnimationName() const {
    if (_boxNumber != 0) return "idle_" + TwoDigits(_boxNumber);
    return eventSpineEnable ? "idle_01_" + SkinCode() : std::string("idle_04");
}

std::string RewardBoxEventPopup::OpenAnimationName() const {
    if (eventSpineEnable && _boxNumber == 0) return "start_open_" + SkinCode();
    return "start_" + TwoDigits(_boxNumber);
}

// An empty result, for numbers outside 1 to 4 without an event skin, makes OpenRoutine use the
// blue effect.
std::string RewardBoxEventPopup::OpenEffectName() const {
    if (eventSpineEnable) return "fx_EventBoxOpen_01_" + SkinCode();
    switch (_boxNumber) {
        case 1:
            return "fx_event_giftbox_Purple";
        case 2:
            return "fx_event_giftbox_Green";
        case 3:
            return "fx_event_giftbox_Orange";
        case 4:
            return "fx_event_giftbox_Blue";
        default:
            return {};
    }
}

// Puts the idle box and its sparkle on the anchor. Without an anchor or a loader it does nothing,
// and OpenRoutine then works without a box animation. The sorting orders build on the view's
// highest one: sparkle + 1, box + 2, and the opening effects + 3 later.
void RewardBoxEventPopup::LoadResource() {
    const PopupFrame::Services& s = PopupFrame::services();
    engine::GameObject* anchor = transGiftbox.get();
    if (!anchor || !s.loadSpineObject) return;
    const int order = GetHighSortingOrder();
    // The box of an earlier show is removed at once, not at the end of the frame, so that it never
    // stands on the anchor beside the new one.
    if (engine::anim::SkeletonAnimation* old = _skeletonAni.get())
        engine::DestroyImmediate(old->gameObject());
    std::string asset = kBoxAsset;
    if (_boxNumber == 0) {
        const std::string skin = std::string(kBoxAsset) + "_" + SkinCode();
        // The skin is used when the animation table knows its asset; a code "A1" would need
        // "popup_giftbox_A1". Otherwise the plain box stays and eventSpineEnable remains false,
        // which also decides the animation and effect names.
        if (!SkinCode().empty() && engine::anim::AnimationTable::HasAsset(skin)) {
            asset = skin;
            eventSpineEnable = true;
        }
    }
    engine::GameObject* box = s.loadSpineObject(asset, anchor);
    _skeletonAni = engine::Ref<engine::anim::SkeletonAnimation>(
        box ? box->GetComponent<engine::anim::SkeletonAnimation>() : nullptr);
    if (engine::anim::SkeletonAnimation* animation = _skeletonAni.get()) {
        RenderQueueModifier::SetSortingOrder(animation->gameObject(), order + 2);
        animation->state().SetAnimation(0, IdleAnimationName(), true);
    } else {
        engine::Log::Warning("reward box: no skeletal animation \"", asset, "\"");
    }
    // A sparkle that is still alive is kept, so a repeated load adds no second one.
    if (!_buyItemEffect && s.loadEffectObject) {
        engine::GameObject* sparkle = s.loadEffectObject("buy_item", anchor);
        if (sparkle) {
            sparkle->SetLocalPosition(engine::Vector3::Zero());
            RenderQueueModifier::SetSortingOrder(sparkle, order + 1);
            _buyItemEffect = engine::Ref<engine::GameObject>(sparkle);
        }
    }
    Trace("load", {{"box", _boxNumber}, {"asset", asset}, {"idle", IdleAnimationName()}});
}

void RewardBoxEventPopup::OnClickReceiveStep1() {
    // Called by the button and by FirstStep; once one of them has started the opening, the other
    // finds the flag set and returns.
    if (openEventClear) return;
    if (engine::GameObject* sparkle = _buyItemEffect.get()) engine::Destroy(sparkle);
    _buyItemEffect = {};
    if (engine::anim::SkeletonAnimation* animation = _skeletonAni.get())
        animation->state().SetAnimation(0, OpenAnimationName(), false);
    if (eui::Button* first = btnReceiveStep1.get()) first->gameObject()->SetActive(false);
    openEventClear = true;
    Trace("open", {{"animation", OpenAnimationName()}, {"rewards", _rewardDataList.size()}});
    // Ends FirstStep if it is still waiting, so that the handle now stands for the opening and
    // Hide can stop it.
    StopCoroutine(_openRoutine);
    _openRoutine = StartCoroutine(OpenRoutine());
}

engine::Routine RewardBoxEventPopup::OpenRoutine() {
    // Every step is timed from the opening, so that the frame steps never add up.
    const float opened = engine::Time::time();
    // The beats, in seconds from the opening: first sound at 1.6, burst effect at 2.2, first
    // reward at 2.35 and each further one 0.15 later. Three rewards thus start at 2.35, 2.50 and
    // 2.65.
    co_await WaitSince(opened, 1.6f);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_event_clear1);
    co_await WaitSince(opened, 2.2f);

    const PopupFrame::Services& s = PopupFrame::services();
    // If the box could not be loaded, its anchor takes its place as parent of the effects.
    engine::GameObject* boxObject = _skeletonAni ? _skeletonAni->gameObject() : transGiftbox.get();
    const int order = GetHighSortingOrder();
    std::string effectName = OpenEffectName();
    if (boxObject && s.loadEffectObject) {
        // An event's box has two effects: this one is an extra layer, and the "_01" one comes from
        // OpenEffectName below.
        if (eventSpineEnable)
            if (engine::GameObject* second =
                    s.loadEffectObject("fx_EventBoxOpen_02_" + SkinCode(), boxObject)) {
                second->SetLocalPosition(second->localPosition() + kEffectOffset);
                RenderQueueModifier::SetSortingOrder(second, order + 3);
            }
        engine::GameObject* effect = effectName.empty() ? nullptr : s.loadEffectObject(effectName, boxObject);
        // Reached when there is no name for this box or its effect could not be loaded; the blue
        // effect stands in for both cases.
        if (!effect) {
            effectName = "fx_event_giftbox_Blue";
            effect = s.loadEffectObject(effectName, boxObject);
        }
        if (effect) {
            effect->SetLocalPosition(effect->localPosition() + kEffectOffset);
            RenderQueueModifier::SetSortingOrder(effect, order + 3);
            _openEffect = engine::Ref<engine::GameObject>(effect);
        }
    }
    Trace("effect", {{"effect", effectName}});
    co_await WaitSince(opened, 2.35f);

    // Removes the cells of an earlier opening and builds the table of places that the loop below
    // reads.
    InitPositionInfos();
    if (eui::Button* final = btnReceiveStep2.get()) final->gameObject()->SetActive(false);
    // Empties _lstEffect, as InitPositionInfos did with _uiRewardList. Both lists must start empty
    // because entry i of one belongs to entry i of the other.
    DestroyEffects();
    const int total = static_cast<int>(_rewardDataList.size());
    int count = total;
    if (count > MaxRewardCount()) {
        // The view has places for at most MaxRewardCount rewards; the rest is not shown.
        engine::Log::Warning("reward box: ", total, " rewards but places for ", MaxRewardCount(),
                             "; the rest are not shown");
        count = MaxRewardCount();
    }
    // The flights start at the burst effect, or at the popup's own position when there is none.
    const engine::Vector3 from = _openEffect ? _openEffect->position() : gameObject()->position();
    for (int i = 0; i < count; ++i) {
        // Row count - 1 holds the places for count rewards, so three rewards use row 2, places 0
        // to 2.
        engine::GameObject* place =
            gixBoxPositionInfos[static_cast<size_t>(count - 1)][static_cast<size_t>(i)].get();
        engine::GameObject* shot = s.playEffect ? s.playEffect("fx_reward_light_shot", gameObject(), from,
                                                               std::string(eui::Panel::kUiLayer), order + 1)
                                                : nullptr;
        // Stored even when no effect was made, so that the indexes of both lists stay in step.
        _lstEffect.push_back(engine::Ref<engine::GameObject>(shot));
        engine::GameObject* cell = UIReward::Build(transGixBoxPositionInfos.get());
        // The cell stays hidden until its light arrives; FinishMove turns it on.
        cell->SetActive(false);
        if (place) cell->SetLocalPosition(place->localPosition());
        cell->GetComponent<UIReward>()->SetReward(_rewardDataList[static_cast<size_t>(i)], order + 2);
        _uiRewardList.push_back(engine::Ref<engine::GameObject>(cell));
        SoundManager::PlayEffectSound(EffectSound::sound_ui_event_clear2);
        Trace("fly", {{"index", i}, {"code", _rewardDataList[static_cast<size_t>(i)].itemCode}});
        // Flights overlap, since this loop does not wait for them to land. When the place is
        // missing, the target is the start and the light stays where it is.
        StartCoroutine(Flight(i, from, place ? place->position() : from));
        if (i + 1 < count) co_await WaitSince(opened, 2.35f + 0.15f * static_cast<float>(i + 1));
    }
    // Waits for the last cell alone: it starts last and all flights take equally long, so the
    // others have arrived by then. The loop also ends if the cell has been destroyed.
    while (!_uiRewardList.empty() && _uiRewardList.back() && !_uiRewardList.back()->activeSelf())
        co_await engine::WaitFrame{};
    // 0.2 s after the last arrival (at once after the flights' start when there were none).
    co_await WaitSince(count > 0 ? _lastArrival : engine::Time::time(), 0.2f);
    // Cleared together with showing the button, because OnBackKey accepts the key just when the
    // flag is off and the button is visible.
    openEventClear = false;
    if (eui::Button* final = btnReceiveStep2.get()) final->gameObject()->SetActive(true);
    Trace("ready");
    co_await engine::WaitFrame{};
}

engine::Routine RewardBoxEventPopup::Flight(int index, engine::Vector3 from, engine::Vector3 to) {
    float elapsed = 0.0f;
    while (elapsed < kFlightTime) {
        co_await engine::WaitFrame{};
        elapsed += engine::Time::deltaTime();
        // Capped at 1 so that a long last frame does not carry the light past its target.
        const float t = std::min(elapsed / kFlightTime, 1.0f);
        // Squaring makes the light start slowly and speed up: at half the time it has covered a
        // quarter of the way.
        const float eased = t * t;
        // Looked up anew on each frame, as DestroyEffects may empty the list during a flight.
        if (static_cast<size_t>(index) < _lstEffect.size())
            if (engine::GameObject* shot = _lstEffect[static_cast<size_t>(index)].get())
                shot->SetPosition(from + (to - from) * eased);
    }
    FinishMove(index);
}

// Ends a flight by showing the cell, which is also the sign OpenRoutine waits for. An index
// outside the list, left after the cells were cleared, is ignored.
void RewardBoxEventPopup::FinishMove(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _uiRewardList.size()) return;
    engine::GameObject* cell = _uiRewardList[static_cast<size_t>(index)].get();
    if (cell) cell->SetActive(true);
    // Overwritten by each arrival, so in the end it holds the last one, from which OpenRoutine
    // counts its 0.2 s pause.
    _lastArrival = engine::Time::time();
    // The light lingers for half a second. DestroyLater gets its own Ref, so it does not depend on
    // the list still having the entry.
    if (static_cast<size_t>(index) < _lstEffect.size())
        StartCoroutine(DestroyLater(_lstEffect[static_cast<size_t>(index)], 0.5f));
    const PopupFrame::Services& s = PopupFrame::services();
    if (cell && s.playEffect) {
        engine::GameObject* burst =
            s.playEffect("fx_reward_light_shot_01", cell, cell->position(), std::string(eui::Panel::kUiLayer),
                         GetHighSortingOrder() + 3);
        if (burst) {
            burst->SetLocalPosition(engine::Vector3(0.0f, 0.0f, -1.0f));
            StartCoroutine(DestroyLater(engine::Ref<engine::GameObject>(burst), 1.0f));
        }
    }
    SoundManager::PlayEffectSound(EffectSound::sound_ui_event_clear2);
    Trace("arrive", {{"index", index}});
}

engine::Routine RewardBoxEventPopup::DestroyLater(engine::Ref<engine::GameObject> object, float seconds) {
    co_await engine::WaitSeconds(seconds);
    // The object may have been destroyed during the wait, for example by DestroyEffects; the Ref
    // is then empty.
    if (engine::GameObject* o = object.get()) engine::Destroy(o);
}

// Fills gixBoxPositionInfos from the tree, so that row n - 1 lists the places of the group with n
// children, in the order of the numbers in their names.
void RewardBoxEventPopup::InitPositionInfos() {
    for (const auto& cell : _uiRewardList)
        if (engine::GameObject* object = cell.get()) engine::DestroyImmediate(object);
    _uiRewardList.clear();
    gixBoxPositionInfos.clear();
    engine::GameObject* root = transGixBoxPositionInfos.get();
    if (!root) return;
    // Build leaves this object inactive, and the reward cells are built under it, so they could
    // not be seen otherwise.
    root->SetActive(true);
    for (size_t g = 0; g < root->childCount(); ++g) {
        engine::GameObject* group = root->GetChild(g);
        const size_t count = group->childCount();
        if (count == 0) continue;
        // Grows the table to the largest group met so far. The group's number of children picks
        // the row, not its name or its position in the tree, and empty groups are skipped.
        if (gixBoxPositionInfos.size() < count) gixBoxPositionInfos.resize(count);
        std::vector<engine::Ref<engine::GameObject>>& places = gixBoxPositionInfos[count - 1];
        places.assign(count, {});
        for (size_t c = 0; c < count; ++c) {
            engine::GameObject* place = group->GetChild(c);
            const std::string& name = place->name();
            constexpr std::string_view prefix = "postion_";
            // A child without the prefix, or with a number outside the group, leaves its slot
            // empty; OpenRoutine checks for that. "postion_2" in a group of three fills slot 2.
            if (name.rfind(prefix, 0) != 0) continue;
            const int at = Util::StringToInt(std::string_view(name).substr(prefix.size()));
            if (at >= 0 && static_cast<size_t>(at) < count)
                places[static_cast<size_t>(at)] = engine::Ref<engine::GameObject>(place);
        }
    }
}

// Reached from the button and, through OnBackKey, from the back key. It hides the button first,
// which also makes OnBackKey refuse a second press.
void RewardBoxEventPopup::OnClickReceiveStep2() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (eui::Button* final = btnReceiveStep2.get()) final->gameObject()->SetActive(false);
    for (const auto& cell : _uiRewardList)
        if (engine::GameObject* object = cell.get()) engine::Destroy(object);
    _uiRewardList.clear();
    if (engine::anim::SkeletonAnimation* animation = _skeletonAni.get())
        engine::Destroy(animation->gameObject());
    _skeletonAni = {};
    if (engine::GameObject* effect = _openEffect.get()) engine::Destroy(effect);
    _openEffect = {};
    Trace("received");
    // The panel is hidden before the caller is told, so whatever onReceived opens does not meet
    // this popup still on show.
    UIManager::GetInstance()->HidePanel(viewType);
    // Calls a copy, so the handler may replace or clear onReceived while it runs.
    if (std::function<void()> received = onReceived) received();
}

// The key is used up in every case: ignored while the box is opening, and taken as a press of the
// second button once that is visible.
bool RewardBoxEventPopup::OnBackKey() {
    eui::Button* final = btnReceiveStep2.get();
    if (openEventClear || !final || !final->gameObject()->activeInHierarchy()) return true;
    OnClickReceiveStep2();
    return true;
}

void RewardBoxEventPopup::DestroyEffects() {
    for (const auto& shot : _lstEffect)
        if (engine::GameObject* object = shot.get()) engine::Destroy(object);
    _lstEffect.clear();
}

void RewardBoxEventPopup::Hide() {
    PopupView::Hide();
    DestroyEffects();
    // Stops FirstStep or OpenRoutine, whichever the handle stands for. Flights are coroutines of
    // their own that this does not reach, which is why they check the lists before each access.
    StopCoroutine(_openRoutine);
    openEventClear = false;
    if (LocalData::stageClearRewardData) LocalData::stageClearRewardData->isOpenRewardBoxEvent = false;
    // After a league's reward shown later than start-up the league asks for its restart or
    // update; at start-up it only keeps a new league's table.
    ChampionsLeagueData* league = LocalData::championsData.get();
    // Copied and cleared at once, so the mark holds for a single show and the next reward does not
    // count as a league's.
    const bool leagueReward = championsReward;
    championsReward = false;
    if (leagueReward && league && !league->isTitleReward) {
        league->SetRewardPopupUpdateCheck();
    } else if (league && league->GetChampionsNewData()) {
        ChampionsLeagueData::SetClearData();
        league->SetChampionSaveData();
    }
}

// Brings back what lies behind the popup. Without a world map just the effects are cleaned up.
void RewardBoxEventPopup::OnDisable() {
    if (!_shown) return;
    if (engine::GameObject* sparkle = _buyItemEffect.get()) engine::Destroy(sparkle);
    _buyItemEffect = {};
    if (WorldMapScroll* map = WorldMapScroll::instance()) {
        const AppManager* app = AppManager::PeekInstance();
        // On low quality devices the map and the blur are left alone, while the animations resume
        // and the lobby UI returns on every device. With no AppManager the device counts as a
        // normal one.
        if (!app || !app->IsLowQualityDevice()) {
            map->SetActiveWorldMap(true);
            UIManager::GetInstance()->HideBlurTexture();
        }
        map->ResumeSpineAnimation();
        if (LobbyScene* lobby = LobbyScene::Find()) lobby->ShowUI();
    }
    DestroyEffects();
}

void RewardBoxEventPopup::RegisterBackKeyRule() {
    UIManager::SetBackKeyRule(UI_VIEW::RewardBoxEventPopup, [](UIManager&, UIPnlView* top) {
        // The rule is stored per view kind and captures no popup, but takes it from the view on
        // top. It thus holds no pointer that could outlive a popup; if the top view is not this
        // popup, it returns false.
        auto* popup = top ? top->gameObject()->GetComponent<RewardBoxEventPopup>() : nullptr;
        return popup ? popup->OnBackKey() : false;
    });
}

engine::GameObject* RewardBoxEventPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    engine::GameObject* root = popup_template::MakeRoot("RewardBoxEventPopup", parent);
    root->AddComponent<RewardBoxEventPopup>();
    engine::GameObject* box = engine::GameObject::Create("giftbox", root);
    box->SetLocalPosition(engine::Vector3(0.0f, 120.0f, 0.0f));
    // Reward places: one group per reward count, in rows of three.
    engine::GameObject* places = engine::GameObject::Create("postionInfo", root);
    places->SetLocalPosition(engine::Vector3(0.0f, -120.0f, 0.0f));
    for (int count = 1; count <= kPlaceGroups; ++count) {
        engine::GameObject* group = engine::GameObject::Create("group_" + std::to_string(count), places);
        // Rounds up to full rows of three: 3 rewards need one row, 4 need two.
        const int rows = (count + 2) / 3;
        for (int i = 0; i < count; ++i) {
            const int row = i / 3;
            // Rows before the last hold three places, the last holds what remains. Five rewards
            // give rows of 3 and 2.
            const int inRow = row + 1 < rows ? 3 : count - row * 3;
            // Centres each row on 0 with steps of 160: three places lie at -160, 0 and 160, two at
            // -80 and 80.
            const float x = (static_cast<float>(i % 3) - static_cast<float>(inRow - 1) / 2.0f) * 160.0f;
            engine::GameObject* place = engine::GameObject::Create("postion_" + std::to_string(i), group);
            place->SetLocalPosition(engine::Vector3(x, -170.0f * static_cast<float>(row), 0.0f));
        }
    }
    // Inactive until InitPositionInfos turns it on for the opening.
    places->SetActive(false);
    AddButton(root, "btnReceiveStep1", engine::Vector3(0.0f, -470.0f, 0.0f), 260, 90, "Title");
    // Lies exactly where the first button is, so the two must not be visible together; this one
    // starts hidden.
    AddButton(root, "btnReceiveStep2", engine::Vector3(0.0f, -470.0f, 0.0f), 260, 90, "Title")
        ->gameObject()
        ->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
