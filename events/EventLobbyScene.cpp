/*
 * Builds and runs the screen laid over the event map: wallet, countdown, buttons, gift icon,
 * cleared panel and the gift box with the run's rewards. BuildTemplate makes the object tree,
 * AutoSetting finds its parts by path, and Show chooses the state from the run data, which is
 * fetched through Run() and may be null. When the last stage is done the gift box opens; its
 * animation's end starts the coroutine that places the rewards and then offers the OK button,
 * which completes the run. Entering and leaving swap the scenes behind a curtain while the back
 * button is locked.
 */
#include "events/EventLobbyScene.h"

#include <algorithm>

#include "app/LoadingSceneFading.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/SaveFiles.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/ui/TweenPosition.h"
#include "events/EventRewardPopup.h"
#include "events/EventStageData.h"
#include "events/EventWorldMap.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "popups/UIReward.h"
#include "shop/PriceTime.h"
#include "ui/ImageNameData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "ui/ViewTemplates.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/UIChapterItem.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
using engine::Vector3;
using Side = engine::ui::Anchor::Side;
namespace eui = engine::ui;

namespace {

// The pointer is borrowed from LocalData and is null when there is no run. Callbacks that fire
// later call this again instead of keeping an old pointer.
EventStageData* Run() {
    return LocalData::eventStageData.get();
}

GameObject* Group(GameObject* parent, const char* name, Vector3 position = {}) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    return object;
}

GameObject* PanelGroup(GameObject* parent, const char* name, int depth) {
    GameObject* object = Group(parent, name);
    object->AddComponent<eui::Panel>()->depth = depth;
    return object;
}

// A missing object and a missing component both give an empty reference, so callers need just one
// test.
template <class T>
engine::Ref<T> At(GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetActive(const engine::Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

// A part's slide out of the screen, played by HideUI (forward) and ShowUI (back).
void AddSlide(GameObject* part, Vector3 offset) {
    auto* tween = part->AddComponent<eui::TweenPosition>();
    // Both ends come from the part's position at this moment, so the part must be placed before
    // AddSlide is called. UpdateAnchors later converts the two ends for the real screen.
    tween->from = part->localPosition();
    tween->to = part->localPosition() + offset;
    tween->duration = 0.3f;
    tween->tweenGroup = EventLobbyScene::ShowUITweenGroup;
    // Left disabled so that the part stays where it is until its tween group is played.
    tween->SetEnabled(false);
}

// The reward places of the gift box for 3 to 7 rewards, in a row (two rows from 5).
void AddPositionInfo(GameObject* pnl) {
    GameObject* info = Group(pnl, "postionInfo", {0.0f, 40.0f, 0.0f});
    for (int n = EventLobbyScene::MinRewardCount; n <= EventLobbyScene::MaxRewardCount; ++n) {
        GameObject* group = Group(info, ("group_" + std::to_string(n)).c_str());
        // From five rewards on, the upper row takes the larger half: 5 gives 3 and 2, 6 gives 3
        // and 3, 7 gives 4 and 3.
        const int top = n <= 4 ? n : (n + 1) / 2;
        for (int k = 0; k < n; ++k) {
            const bool upper = k < top;
            const int row = upper ? top : n - top;
            const int col = upper ? k : k - top;
            // Centres the row on x 0 with 120 between places: a row of 4 gets -180, -60, 60 and
            // 180, a row of 3 gets -120, 0 and 120.
            const float x = (static_cast<float>(col) - static_cast<float>(row - 1) * 0.5f) * 120.0f;
            const float y = n <= 4 ? 0.0f : (upper ? 70.0f : -70.0f);
            // InitPositionInfos reads the place's index back from this name and the group's size
            // from its number of children, so both must stay in step with it.
            Group(group, ("postion_" + std::to_string(k)).c_str(), {x, y, 0.0f});
        }
    }
}

}  // namespace

// ---- Template ----

GameObject* EventLobbyScene::BuildTemplate(GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    GameObject* wallet = Group(root, "heartAndRuby", {-120.0f, 520.0f, 0.0f});
    AddSlide(wallet, {0.0f, 400.0f, 0.0f});
    GameObject* heart = Group(wallet, "heart", {-80.0f, 0.0f, 0.0f});
    AddSprite(heart, "imgHeartIcon", {-50.0f, 0.0f, 0.0f}, 56, 56, 1)->spriteName = "lobby_heart";
    AddLabel(heart, "lblHeartAmount", {-50.0f, 0.0f, 0.0f}, 60, 40, 28);
    AddLabel(heart, "lblHeartTime", {20.0f, 0.0f, 0.0f}, 100, 40, 24);
    AddButton(heart, "btnHeartPlus", {80.0f, 0.0f, 0.0f}, 64, 64, nullptr);
    GameObject* ruby = Group(wallet, "ruby", {140.0f, 0.0f, 0.0f});
    AddSprite(ruby, "imgRubyIcon", {-50.0f, 0.0f, 0.0f}, 56, 56, 1)->spriteName = "lobby_ruby";
    AddLabel(ruby, "lblRubyAmount", {10.0f, 0.0f, 0.0f}, 100, 40, 28);
    AddButton(ruby, "btnRubyPlus", {80.0f, 0.0f, 0.0f}, 64, 64, nullptr);
    // The event lobby's sale badge: its frame, time label and days image, laid out by its own rule.
    GameObject* sale = UISailEvent::Build(ruby);
    AddSprite(sale, "imgDyasLeft", {38.0f, 23.0f, 0.0f}, 60, 26, 5)->spriteName = "event_daysleft";
    sale->Find("imgDyasLeft")->SetActive(false);
    GameObject* back = Group(root, "goBack", {-250.0f, 420.0f, 0.0f});
    AddSlide(back, {-400.0f, 0.0f, 0.0f});
    AddButton(back, "btnGoback", {}, 96, 96, nullptr)->gameObject()->GetComponent<eui::Sprite>()->spriteName =
        "event_goback";
    GameObject* howTo = Group(root, "howtoPlay", {250.0f, -500.0f, 0.0f});
    AddSlide(howTo, {400.0f, 0.0f, 0.0f});
    AddButton(howTo, "btnHowtoPlay", {}, 96, 96, nullptr);
    GameObject* timer = Group(root, "timer", {200.0f, 420.0f, 0.0f});
    AddSlide(timer, {400.0f, 0.0f, 0.0f});
    AddSprite(timer, "imgTimerBg", {}, 220, 60, 1)->spriteName = "event_timer";
    AddLabel(timer, "lblLeftTime", {-30.0f, 0.0f, 0.0f}, 160, 40, 28);
    AddSprite(timer, "imgDyasLeft", {30.0f, 0.0f, 0.0f}, 90, 40, 2)->spriteName = "event_daysleft";
    // The hidden image and the label's x of -30 belong together: SetEventCheack moves the label
    // only when it switches the image, so the template must start with a matching pair.
    timer->Find("imgDyasLeft")->SetActive(false);
    GameObject* settingGroup = Group(root, "setting", {-250.0f, -500.0f, 0.0f});
    AddSlide(settingGroup, {-400.0f, 0.0f, 0.0f});
    AddButton(settingGroup, "btnSetting", {}, 96, 96, nullptr);
    GameObject* gift = Group(root, "giftIcon");
    AddButton(Group(gift, "contents"), "btnGiftbox", {}, 100, 100, nullptr)
        ->gameObject()
        ->GetComponent<eui::Sprite>()
        ->spriteName = "event_gifticon";
    gift->SetActive(false);
    GameObject* clear = PanelGroup(root, "pnlClear", 20);
    AddSprite(clear, "imgClearBg", {}, 640, 1136, 0)->spriteName = "event_clear_bg";
    // The cleared panel covers the screen with its own background, so it carries a back button of
    // its own; both buttons run the same handler.
    AddButton(Group(clear, "goBack", {-250.0f, 420.0f, 0.0f}), "btnGoback", {}, 96, 96, nullptr);
    clear->SetActive(false);
    GameObject* giftBox = PanelGroup(root, "pnlGiftboxEvent", 30);
    AddPositionInfo(giftBox);
    AddButton(giftBox, "btnOk", {0.0f, -320.0f, 0.0f}, 220, 80, "lblOk");
    giftBox->SetActive(false);
    auto* view = root->AddComponent<EventLobbyScene>();
    // The gift icon stands beside the node of the stage to play next.
    view->vecGiftIconPos = {{90.0f, 230.0f, 0.0f},
                            {240.0f, 390.0f, 0.0f},
                            {20.0f, 560.0f, 0.0f},
                            {260.0f, 730.0f, 0.0f},
                            {80.0f, 890.0f, 0.0f}};
    return root;
}

// Gives null when there is no UI manager, or when the registered view is not of this class.
EventLobbyScene* EventLobbyScene::Find() {
    UIManager* views = UIManager::PeekInstance();
    return views ? dynamic_cast<EventLobbyScene*>(views->GetpnlView(UI_VIEW::EventLobbyScene)) : nullptr;
}

// Swaps the lobby for the event map and this view. With immediate set, or when no curtain can be
// built, the swap happens at once; otherwise it happens in the curtain's first step, and the
// second step cleans up.
void EventLobbyScene::OpenFromLobby(bool immediate) {
    // The lambda captures nothing, so the curtain's callback can hold a copy and run it after this
    // function has returned.
    const auto open = [] {
        if (LobbyScene* lobby = LobbyScene::Find()) lobby->gameObject()->SetActive(false);
        if (WorldMapScroll* wheel = WorldMapScroll::instance()) wheel->SetActiveWorldMap(false);
        EventWorldMap* map = EventWorldMap::instance();
        if (!map) {
            GameObject* made = ViewTemplates::Build(EventWorldMap::kTemplateName, nullptr);
            map = made ? made->GetComponent<EventWorldMap>() : nullptr;
        }
        if (!map) {
            engine::Log::Error("event lobby: the event map cannot be made");
            return;
        }
        // The map has to be up before the view is shown, because Show may open the gift box, which
        // pauses the map's animations through its instance.
        map->gameObject()->SetActive(true);
        // The map shows through: the event lobby is a HUD, not a popup over a backdrop.
        VIEW_OPTIONS options;
        options.isBackDimmedArea = false;
        UIManager::GetInstance()->ShowPanel(UI_VIEW::EventLobbyScene, options);
        engine::Trace::Event("event.lobby", {{"step", "open"}});
    };
    if (immediate) {
        open();
        return;
    }
    UIManager* views = UIManager::GetInstance();
    // Each way out must release this lock: the branch without a curtain does it at once, the
    // normal path in the curtain's second step. A path that forgot it would leave the back button
    // dead.
    views->backButtonLock = true;
    GameObject* object = ViewTemplates::Build(LoadingSceneFading::kTemplateName, nullptr);
    auto* curtain = object ? object->GetComponent<LoadingSceneFading>() : nullptr;
    if (!curtain) {
        views->backButtonLock = false;
        open();
        return;
    }
    curtain->SetLoadingType(LoadingType::Normal, false);
    const engine::Ref<LoadingSceneFading> held(curtain);
    // The swap runs before the fade back begins, so the new scene is in place when the curtain
    // starts to clear.
    curtain->OnCompleteLoadingStep1.Add([open, held] {
        open();
        if (LoadingSceneFading* c = held.get()) c->BeginFade(-1);
    });
    curtain->OnCompleteLoadingStep2.Add([held] {
        if (UIManager* v = UIManager::PeekInstance()) v->backButtonLock = false;
        // The curtain has no further use after the second step and is destroyed by its own
        // callback.
        if (LoadingSceneFading* c = held.get()) engine::Destroy(c->gameObject());
    });
    curtain->BeginFade(1);
}

// ---- Set-up ----

void EventLobbyScene::Bind(const char* path, void (EventLobbyScene::*handler)()) {
    // A path with no button is skipped without a message. Old handlers are cleared first, so
    // binding again does not make one click count twice.
    if (auto button = At<eui::Button>(gameObject(), path)) {
        button->onClick.clear();
        const engine::Ref<EventLobbyScene> self(this);
        button->AddOnClick([self, handler] {
            if (EventLobbyScene* view = self.get()) (view->*handler)();
        });
    }
}

// Only looks parts up and binds buttons; no data is written here. The paths repeat the names given
// in BuildTemplate, and a part that is not found leaves an empty reference, which the setters
// check before use.
void EventLobbyScene::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::EventLobbyScene;
    GameObject* root = gameObject();
    heartAndRuby = engine::Ref<GameObject>(root->Find("heartAndRuby"));
    lblHeartAmount = At<eui::Label>(root, "heartAndRuby/heart/lblHeartAmount");
    lblHeartTime = At<eui::Label>(root, "heartAndRuby/heart/lblHeartTime");
    lblRubyAmount = At<eui::Label>(root, "heartAndRuby/ruby/lblRubyAmount");
    sailEvent = At<UISailEvent>(root, "heartAndRuby/ruby/saleEvent");
    if (UISailEvent* sale = sailEvent.get()) sale->AutoSetting();
    goBack = engine::Ref<GameObject>(root->Find("goBack"));
    goHowToPlay = engine::Ref<GameObject>(root->Find("howtoPlay"));
    goTimer = engine::Ref<GameObject>(root->Find("timer"));
    lblLeftTime = At<eui::Label>(root, "timer/lblLeftTime");
    imgDaysLeft = engine::Ref<GameObject>(root->Find("timer/imgDyasLeft"));
    setting = engine::Ref<GameObject>(root->Find("setting"));
    giftIcon = engine::Ref<GameObject>(root->Find("giftIcon"));
    pnlClear = engine::Ref<GameObject>(root->Find("pnlClear"));
    btnClearGoback = engine::Ref<GameObject>(root->Find("pnlClear/goBack/btnGoback"));
    pnlGiftboxEvent = engine::Ref<GameObject>(root->Find("pnlGiftboxEvent"));
    btnGiftboxOk = engine::Ref<GameObject>(root->Find("pnlGiftboxEvent/btnOk"));
    Bind("heartAndRuby/heart/btnHeartPlus", &EventLobbyScene::OnClickHeart);
    Bind("heartAndRuby/ruby/btnRubyPlus", &EventLobbyScene::OnClickRubyShop);
    Bind("goBack/btnGoback", &EventLobbyScene::OnClickGoBack);
    Bind("pnlClear/goBack/btnGoback", &EventLobbyScene::OnClickGoBack);
    Bind("howtoPlay/btnHowtoPlay", &EventLobbyScene::OnClickHowtoPlay);
    Bind("setting/btnSetting", &EventLobbyScene::OnClickSetting);
    Bind("giftIcon/contents/btnGiftbox", &EventLobbyScene::OnClickGiftBox);
    Bind("pnlGiftboxEvent/btnOk", &EventLobbyScene::OnClickGiftboxOk);
}

void EventLobbyScene::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (GameObject* back = goBack.get())
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayEffectLocalPos(EffectType::event_goback, back, {}, std::string(eui::Panel::kUiLayer),
                                        GetHighSortingOrder(), false);
    // While successStageEvent is set, neither the cleared panel nor the gift box is opened by this
    // show; otherwise the run's progress decides.
    if (LocalData::successStageEvent)
        SetEventClear(false);
    else
        SetEventStageClear();
}

void EventLobbyScene::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    EventStageData* run = Run();
    // The first-visit flag is not cleared here but when the notice closes, so a notice that was
    // never closed comes up again on the next show.
    if (run && run->firstDownEvent) OpenHowToNotice(true);
}

void EventLobbyScene::OpenHowToNotice(bool clearsFirstDown) {
    PopupManager::ResultCallback done;
    // Without the flag the callback stays empty, so opening the notice from its button neither
    // changes nor saves the run.
    if (clearsFirstDown)
        done = [](const std::string&) {
            // The run is looked up again because it may have gone while the notice was open.
            if (EventStageData* run = Run()) {
                run->firstDownEvent = false;
                SaveFiles::Save(SaveFileType::EventStageData);  // explained for good
            }
            engine::Trace::Event("event.lobby", {{"step", "howToClosed"}});
        };
    PopupManager::OpenNoticePopup("903", "904", NoticeSize::Mediume, ContentsType::Spine, "explain", "NONE",
                                  std::move(done));
}

void EventLobbyScene::OnEnable() {
    UIPnlView::OnEnable();
    const auto add = [this](std::string_view name, void (EventLobbyScene::*method)()) {
        // The id is kept with its name because OnDisable needs both to remove the listener.
        _listeners.emplace_back(name, Messenger::AddListener(name, this, method));
    };
    add(MessengerEvent::RefreshRubyAmount, &EventLobbyScene::SetRubyAmount);
    add(MessengerEvent::RefreshLifeCount, &EventLobbyScene::SetLifeCount);
    add(MessengerEvent::RefreshLifeTime, &EventLobbyScene::SetLifeTime);
    add(MessengerEvent::RefreshLobbyMain, &EventLobbyScene::SetDatas);
    SetActive(pnlGiftboxEvent, false);
    // Messages sent while the view was disabled did not reach it, so everything is read afresh
    // here.
    SetDatas();
}

void EventLobbyScene::OnDisable() {
    for (const auto& [name, id] : _listeners)
        Messenger::RemoveListener(name, id);
    // Emptied so that the next OnEnable starts a new list and OnDisable does not remove the same
    // ids twice.
    _listeners.clear();
    UIPnlView::OnDisable();
}

void EventLobbyScene::Update() {
    // Anchoring must run only once: it reads the tweens' ends and writes the converted values
    // back, so a second pass would convert values that are already converted.
    if (!_initedAnchor) {
        UpdateAnchors();
        _initedAnchor = true;
    }
    // Both countdowns are written each frame, as no message is needed for time to pass.
    SetLifeTime();
    SetEventCheack();
}

void EventLobbyScene::UpdateAnchors() {
    UIManager* views = UIManager::GetInstance();
    const std::pair<engine::Ref<GameObject>*, Side> sides[] = {{&heartAndRuby, Side::TopLeft},
                                                               {&goTimer, Side::TopRight},
                                                               {&setting, Side::BottomLeft},
                                                               {&goBack, Side::TopLeft},
                                                               {&goHowToPlay, Side::BottomRight}};
    for (const auto& [part, side] : sides) {
        GameObject* object = part->get();
        if (!object) continue;
        views->UpdateAnchorPosition(side, object);
        if (auto* tween = object->GetComponent<eui::TweenPosition>()) {
            // The ends were taken from the template's layout. Without this step a slide would
            // bring the part back to its template place instead of its anchored one.
            tween->from = views->ConvertAnchorUIPos(side, tween->from);
            tween->to = views->ConvertAnchorUIPos(side, tween->to);
        }
    }
    // This button is not in the table above because it has no slide to convert; the cleared panel
    // appears and goes as a whole.
    if (GameObject* button = btnClearGoback.get()) views->UpdateAnchorPosition(Side::TopLeft, button);
}

// ---- Data ----

void EventLobbyScene::SetDatas() {
    SetRubyAmount();
    SetLifeCount();
    SetLifeTime();
    SetEventCheack();
    SetSailEvent();
}

void EventLobbyScene::SetRubyAmount() {
    if (lblRubyAmount && LocalData::playerData)
        lblRubyAmount->SetText(Util::GetCommaNumber(LocalData::playerData->rubyAmount()));
}

// Shows "~" in place of a number while lives are free, since the count does not matter then.
void EventLobbyScene::SetLifeCount() {
    if (!lblHeartAmount || !LocalData::playerData) return;
    lblHeartAmount->gameObject()->SetActive(true);
    lblHeartAmount->SetText(
        LocalData::playerData->IsLifeFree() ? "~" : std::to_string(LocalData::playerData->lifeCount()));
}

void EventLobbyScene::SetLifeTime() {
    PlayerData* player = LocalData::playerData.get();
    if (!player || !lblHeartTime) return;
    // Full lives read as the lobby says it ("Full"; the bare "f" showed as a letter).
    if (!player->IsLifeFree() && player->lifeCount() == PlayerData::cMaxLife)
        lblHeartTime->SetText(LocalizedString::GetString(LobbyScene::kLifeFullText));
    else
        lblHeartTime->SetText(Util::GetTimeString(player->displayLeftTime()));
}

// Writes the run's time left, as a day count with its image or as a clock once the day count is 0.
// It runs each frame, so the image and label position are touched only when the form changes. The
// image's active state serves as the memory of the current form, so code that switches the image
// must move the label too.
void EventLobbyScene::SetEventCheack() {
    EventStageData* run = Run();
    if (!run || !lblLeftTime) return;
    const int64_t left = run->leftTime();
    const int days = Util::GetDayFromTime(left);
    GameObject* image = imgDaysLeft.get();
    GameObject* label = lblLeftTime->gameObject();
    if (days <= 0) {
        lblLeftTime->SetText(Util::GetTimeString(left, false));
        if (image && image->activeSelf()) {
            image->SetActive(false);
            label->SetLocalPosition({-30.0f, 0.0f, 0.0f});
        }
    } else {
        lblLeftTime->SetText(std::to_string(days) + LocalizedString::GetString("2504"));
        if (image && !image->activeSelf()) {
            image->SetActive(true);
            label->SetLocalPosition({-105.0f, 0.0f, 0.0f});
        }
    }
}

void EventLobbyScene::SetSailEvent() {
    UISailEvent* sale = sailEvent.get();
    if (!sale) return;
    GameObject* badge = sale->gameObject();
    const PriceTime* period = LocalData::GetPriceTime("RUBY");
    // No "RUBY" period counts as no time left, so one test hides the badge in both cases.
    const int64_t left = period ? period->GetLeftTime() : 0;
    if (left <= 0) {
        badge->SetActive(false);
        return;
    }
    badge->SetActive(true);
    eui::Label* time = sale->lblSailTime.get();
    // The badge's light, made once, in front of its time label.
    if (!_effectSail && sale->imgSailFrame)
        if (EffectManager* effects = EffectManager::PeekInstance())
            if (EffectControl* light = effects->PlayEffectLocalPos(
                    "lobby_sale", sale->imgSailFrame->gameObject(), {}, std::string(eui::Panel::kUiLayer),
                    rootPanel ? rootPanel->sortingOrder : 0, false)) {
                // Stored only when the effect was made, so a failed attempt is repeated at the
                // next refresh, while a light that exists is not made again.
                _effectSail = engine::Ref<GameObject>(light->gameObject());
                RenderQueueModifier::AddToObject(light->gameObject(), time,
                                                 RenderQueueModifier::RenderType::FRONT,
                                                 rootPanel ? rootPanel->sortingOrder : 0);
            }
    // The days with their image, or the clock on the last day, as the run's countdown shows them.
    const int days = Util::GetDayFromTime(left);
    GameObject* image = badge->Find("imgDyasLeft");
    if (image) image->SetActive(days > 0);
    if (time) {
        // The image stands for the word "days", so the label then holds the bare number and moves
        // left to make room.
        time->SetText(days > 0 ? std::to_string(days) : Util::GetTimeString(left, false));
        time->gameObject()->SetLocalPosition(days > 0 ? engine::Vector3{-14.0f, 23.0f, 0.0f}
                                                      : engine::Vector3{15.0f, 23.0f, 0.0f});
    }
}

// ---- Cleared run and gift box ----

bool EventLobbyScene::clearShown() const {
    return pnlClear && pnlClear->activeSelf();
}

bool EventLobbyScene::giftBoxShown() const {
    return pnlGiftboxEvent && pnlGiftboxEvent->activeSelf();
}

// Picks one of three states. A current index equal to the number of stages means the last one is
// done: with five stages, indices 0 to 4 are still to play and 5 is finished. A finished run shows
// the cleared panel if its rewards were taken, else the gift box.
void EventLobbyScene::SetEventStageClear() {
    EventStageData* run = Run();
    if (!run || run->currentStageIndex() != run->maxEventStageNum) {
        SetEventClear(false);
    } else if (run->rewarded) {
        SetEventClear(true);
    } else {
        // The cleared panel stays off under the gift box; OnClickGiftboxOk comes back to this
        // method once the run is completed.
        SetEventClear(false);
        OpenGiftBoxEvent();
    }
}

void EventLobbyScene::SetEventClear(bool clearOn) {
    GameObject* clear = pnlClear.get();
    if (!clear) return;
    if (!clearOn) {
        clear->SetActive(false);
        return;
    }
    clear->SetActive(true);
    const int order = GetHighSortingOrder();
    // The animation doubles as the mark that the entrance has been played. While it exists,
    // showing the panel again skips the two stage effects and the sound, but the back button's
    // effect below is still played.
    if (!_clearSpine) {
        if (GameObject* made = FxPool::LoadSpineObject("Event_clear_normal", clear)) {
            made->SetLocalPosition({0.0f, -105.0f, 0.0f});
            if (auto* spine = made->GetComponent<engine::anim::SkeletonAnimation>()) {
                _clearSpine = engine::Ref<engine::anim::SkeletonAnimation>(spine);
                spine->state().SetAnimation(0, "start", false);
                // Queued behind "start" on the same track, so the loop follows without a listener.
                spine->state().AddAnimation(0, "idle", true, 0.0f);
            }
        }
        if (EffectManager* effects = EffectManager::GetInstance()) {
            effects->PlayEffectLocalPos("Loby_Clear_stage_01", clear, {}, std::string(eui::Panel::kUiLayer),
                                        order + 1, false);
            effects->PlayEffectLocalPos("Loby_Clear_stage_02", clear, {}, std::string(eui::Panel::kUiLayer),
                                        order + 3, false);
        }
        SoundManager::PlayEffectSound(EffectSound::sound_ui_event_clearmark);
    }
    if (GameObject* button = btnClearGoback.get())
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayEffectLocalPos(EffectType::event_goback, button, {},
                                        std::string(eui::Panel::kUiLayer), order, false);
    engine::Trace::Event("event.lobby", {{"step", "cleared"}});
}

// Prepares the gift box for a new opening: removes the rewards of the last one and reads the
// places from the template again.
void EventLobbyScene::InitPositionInfos() {
    for (const auto& item : _uiRewardList)
        if (GameObject* object = item.get()) engine::Destroy(object);
    _uiRewardList.clear();
    // One list for each reward count, at index count - 3: the group of 3 is at 0 and the group of
    // 7 at 4. Assigning also drops places kept from an earlier call.
    gixBoxPositionInfos.assign(MaxRewardCount - MinRewardCount + 1, {});
    GameObject* info = pnlGiftboxEvent ? pnlGiftboxEvent->Find("postionInfo") : nullptr;
    transGixBoxPositionInfos = engine::Ref<GameObject>(info);
    if (!info) return;
    info->SetActive(true);
    for (const auto& group : info->children()) {
        const int n = static_cast<int>(group->childCount());
        // A group is known by its number of children, not by its name, so a child added to a group
        // would move it to another count.
        if (n < MinRewardCount || n > MaxRewardCount) continue;
        auto& slots = gixBoxPositionInfos[static_cast<size_t>(n - MinRewardCount)];
        slots.assign(static_cast<size_t>(n), {});
        for (const auto& place : group->children()) {
            const std::string& name = place->name();
            constexpr std::string_view prefix = "postion_";
            // "postion_4" gives 4, and a name without the prefix counts as 0. An index outside the
            // group is ignored and its slot stays empty, which PlaceRewards allows for.
            const int k = name.rfind(prefix, 0) == 0 ? Util::StringToInt(name.substr(prefix.size())) : 0;
            if (k >= 0 && k < n) slots[static_cast<size_t>(k)] = engine::Ref<GameObject>(place.get());
        }
    }
}

// Clears the stage for the gift box: the interface slides out, the map's animations stop and the
// backdrop darkens. OnClickGiftboxOk undoes each of these, so a step added here needs its
// counterpart there.
void EventLobbyScene::OpenGiftBoxEvent() {
    HideUI();
    if (EventWorldMap* map = EventWorldMap::instance()) map->PauseSpineAnimations();
    if (UIDimmedArea* dimmed = UIManager::GetInstance()->GetDimmedArea())
        dimmed->OnFade(0.0f, kBackdropAlpha, 0.3f);
    // The old animation goes with its object, and with it the Complete listener added below, so a
    // reopened box does not place its rewards twice.
    if (GameObject* old = _giftBoxSpine ? _giftBoxSpine->gameObject() : nullptr) engine::Destroy(old);
    _giftBoxSpine = {};
    InitPositionInfos();
    SetActive(pnlGiftboxEvent, true);
    // Hidden until PlaceRewards has laid out the last reward and turns it on, so the box cannot be
    // closed halfway through.
    SetActive(btnGiftboxOk, false);
    const EventStageData* run = Run();
    engine::Trace::Event("event.giftbox", {{"step", "open"},
                                           {"backdrop", kBackdropAlpha},
                                           {"fade", 0.3},
                                           {"rewards", run ? run->rewardDataList.size() : 0}});
    GameObject* made =
        pnlGiftboxEvent ? FxPool::LoadSpineObject("ui_giftbox", pnlGiftboxEvent.get()) : nullptr;
    // Content that does not list the gift box gets the popups' named placeholder.
    if (!made && pnlGiftboxEvent) made = LoadPopupSpine("ui_giftbox", pnlGiftboxEvent.get());
    auto* spine = made ? made->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    if (!spine) {
        engine::Log::Warning("event lobby: no skeletal animation \"ui_giftbox\"");
        return;
    }
    _giftBoxSpine = engine::Ref<engine::anim::SkeletonAnimation>(spine);
    spine->state().SetAnimation(0, "start", false);
    spine->state().AddAnimation(0, "idle", true, 0.0f);
    const engine::Ref<EventLobbyScene> self(this);
    // Complete is raised for the looping "idle" as well as for "start"; CompleteSpineAnimation
    // sorts them out.
    spine->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
        if (EventLobbyScene* view = self.get()) view->CompleteSpineAnimation(entry);
    });
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayEffectLocalPos(EffectType::event_giftbox_01, made, {}, std::string(eui::Panel::kUiLayer),
                                    GetHighSortingOrder() + 3, false);
    // The sound follows its own delay of 1.95 seconds, not an animation event, so a change to the
    // length of "start" needs a new delay.
    StartCoroutine(PlaySoundEventClear());
}

engine::Routine EventLobbyScene::PlaySoundEventClear() {
    co_await engine::WaitSeconds(1.95f);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_event_clear1);
    engine::Trace::Event("event.giftbox", {{"step", "sound"}});
}

void EventLobbyScene::CompleteSpineAnimation(engine::anim::TrackEntry& entry) {
    // Without this test each round of "idle" would start placing the rewards again.
    if (entry.animationName() != "start") return;
    if (EffectManager* effects = EffectManager::GetInstance())
        if (auto* spine = _giftBoxSpine.get())
            effects->PlayEffectLocalPos(EffectType::event_giftbox_03, spine->gameObject(), {},
                                        std::string(eui::Panel::kUiLayer), GetHighSortingOrder() + 1, false);
    // Two placing routines at once would add each reward twice, so a running one is stopped first.
    if (_placing.IsRunning()) StopCoroutine(_placing);
    _placing = StartCoroutine(PlaceRewards());
}

engine::Routine EventLobbyScene::PlaceRewards() {
    EventStageData* run = Run();
    // A copy, because the routine sleeps between rewards and the run's own list may change or
    // disappear in that time.
    const std::vector<RewardData> rewards = run ? run->rewardDataList : std::vector<RewardData>{};
    const int n = static_cast<int>(rewards.size());
    GameObject* root = transGixBoxPositionInfos.get();
    // Lists outside 3 to 7 lines have no places: at most seven show, fewer than three sit in the
    // group of three.
    const int shown = std::min(n, MaxRewardCount);
    // Examples: 2 rewards use the first two places of the group of 3 (index 0); 9 rewards show 7
    // in the group of 7 (index 4).
    const int groupIndex = std::clamp(shown, MinRewardCount, MaxRewardCount) - MinRewardCount;
    for (int i = 0; i < shown && root; ++i) {
        GameObject* item = UIReward::Build(root);
        // Fetched anew for each reward, so no reference into the table is held across the wait,
        // during which InitPositionInfos could rebuild it.
        const auto& slots = gixBoxPositionInfos[static_cast<size_t>(groupIndex)];
        // A reward whose place is missing is still shown, at the position it was built with.
        if (static_cast<size_t>(i) < slots.size() && slots[static_cast<size_t>(i)])
            item->SetLocalPosition(slots[static_cast<size_t>(i)]->localPosition());
        item->GetComponent<UIReward>()->SetReward(rewards[static_cast<size_t>(i)], GetHighSortingOrder() + 1);
        // Recorded before the wait, so a routine stopped there leaves no item that
        // InitPositionInfos would fail to destroy.
        _uiRewardList.emplace_back(item);
        SoundManager::PlayEffectSound(EffectSound::sound_ui_event_clear2);
        engine::Trace::Event("event.giftbox", {{"step", "reward"},
                                               {"index", i},
                                               {"code", rewards[static_cast<size_t>(i)].itemCode},
                                               {"at", {item->localPosition().x, item->localPosition().y}}});
        // The pause makes the rewards appear one by one; seven of them take 1.4 seconds before the
        // button comes up.
        co_await engine::WaitSeconds(0.2f);
    }
    // Takes the full count, not the capped one; that makes no difference, since 7 and anything
    // above it give the same point.
    const Vector3 centre = GetRewardCenterPosition(n);
    if (root)
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayEffectLocalPos(EffectType::event_giftitem_00, root, centre,
                                        std::string(eui::Panel::kUiLayer), GetHighSortingOrder() + 2, false);
    engine::Trace::Event("event.giftbox", {{"step", "effect"}, {"at", {centre.x, centre.y, centre.z}}});
    SetActive(btnGiftboxOk, true);
}

// Counts of 4 to 6 give a point at y 37.5, other counts one at y 40, measured from the object that
// holds the places.
Vector3 EventLobbyScene::GetRewardCenterPosition(int rewardCount) {
    return rewardCount >= 4 && rewardCount <= 6 ? Vector3{0.0f, 37.5f, 0.0f} : Vector3{0.0f, 40.0f, 0.0f};
}

void EventLobbyScene::SetGiftIcon() {
    const EventStageData* run = Run();
    GameObject* icon = giftIcon.get();
    if (!icon) return;
    // The icon marks the stage to play next, so it goes away from index 5 on, when there is no
    // run, or when no positions are set.
    if (!run || run->currentStageIndex() > 4 || vecGiftIconPos.empty()) {
        icon->SetActive(false);
        return;
    }
    // With fewer positions than stages, the later stages share the last position.
    const int i = std::clamp(run->currentStageIndex(), 0, static_cast<int>(vecGiftIconPos.size()) - 1);
    icon->SetActive(true);
    // Example: stage 0 has {90, 230}, so {90, -338} goes to the bottom anchor's conversion.
    icon->SetLocalPosition(UIManager::GetInstance()->ConvertAnchorUIPos(
        Side::Bottom, vecGiftIconPos[static_cast<size_t>(i)] - Vector3{0.0f, 568.0f, 0.0f}));
}

void EventLobbyScene::HideGiftIcon() {
    SetActive(giftIcon, false);
}

// ---- Leaving ----

void EventLobbyScene::OpenEventExitPopup() {
    PopupManager::AddInfo addInfo;
    const std::string title = ImageNameData::GetTitleImage("912");
    // EventFailPopup shows its title sprite whenever the key is present, so the key is left out
    // when no image name was found.
    if (!title.empty()) addInfo["title_image"] = title;
    const engine::Ref<EventLobbyScene> self(this);
    PopupManager::GetInstance()->OpenPopup(std::string(PopupType::EVENT_FAIL), "", "913", "", &addInfo,
                                           [self](const std::string&) {
                                               // The result is not looked at: OK and close both
                                               // lead back to the lobby, if this view still exists.
                                               if (EventLobbyScene* view = self.get()) view->GoLobbyScene();
                                           });
}

// The reverse of the swap in OpenFromLobby. The map is destroyed, not hidden, so the next visit
// builds a new one.
void EventLobbyScene::ReturnToLobby() {
    UIManager* views = UIManager::GetInstance();
    views->HidePanel(UI_VIEW::EventLobbyScene);
    if (EventWorldMap* map = EventWorldMap::instance()) engine::Destroy(map->gameObject());
    if (LobbyScene* lobby = LobbyScene::Find()) {
        lobby->SetVisible(true);
        lobby->ShowUI();
    }
    if (WorldMapScroll* wheel = WorldMapScroll::instance()) wheel->SetActiveWorldMap(true);
    engine::Trace::Event("event.lobby", {{"step", "back"}});
}

// Leaves through a curtain in the same two steps as OpenFromLobby, with the same duty to release
// the back button on each path. The play data is cleared first, before the lobby comes back.
void EventLobbyScene::GoLobbyScene() {
    LocalData::ClearPlayData();
    UIManager* views = UIManager::GetInstance();
    views->backButtonLock = true;
    GameObject* object = ViewTemplates::Build(LoadingSceneFading::kTemplateName, nullptr);
    auto* curtain = object ? object->GetComponent<LoadingSceneFading>() : nullptr;
    if (!curtain) {
        views->backButtonLock = false;
        ReturnToLobby();
        return;
    }
    _loadingSceneFading = engine::Ref<LoadingSceneFading>(curtain);
    curtain->SetLoadingType(LoadingType::Normal, false);
    const engine::Ref<EventLobbyScene> self(this);
    const engine::Ref<LoadingSceneFading> held(curtain);
    curtain->OnCompleteLoadingStep1.Add([self, held] {
        if (EventLobbyScene* view = self.get()) view->ReturnToLobby();
        // Runs even if the view has gone, because only the fade back leads to the second step,
        // which unlocks the back button.
        if (LoadingSceneFading* c = held.get()) c->BeginFade(-1);
    });
    // Does not hold the view, as its panel has already been hidden by the first step and the
    // clean-up concerns only the curtain and the lock.
    curtain->OnCompleteLoadingStep2.Add([held] {
        if (UIManager* v = UIManager::PeekInstance()) v->backButtonLock = false;
        if (LoadingSceneFading* c = held.get()) engine::Destroy(c->gameObject());
    });
    curtain->BeginFade(1);
}

// The same result without a curtain: the swap is done when the call returns, so no lock is needed.
void EventLobbyScene::GoLobbySceneImmediate() {
    LocalData::ClearPlayData();
    ReturnToLobby();
}

// ---- Buttons ----

bool EventLobbyScene::Accepts(bool alsoRewarded) const {
    // The input lock refuses each button that asks here. With alsoRewarded, a run whose rewards
    // were taken refuses as well; the back button passes false, so a cleared run can still be
    // left.
    if (LocalData::InputLockLobbyEvent()) return false;
    const EventStageData* run = LocalData::eventStageData.get();
    return !(alsoRewarded && run && run->rewarded);
}

void EventLobbyScene::OnClickGoBack() {
    if (!Accepts(false)) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The animations may have been paused by the gift box, and the map stays in view until the
    // curtain has closed.
    if (EventWorldMap* map = EventWorldMap::instance()) map->ResumeSpineAnimation();
    GoLobbyScene();
}

void EventLobbyScene::OnClickGiftBox() {
    if (!Accepts(true)) return;
    UIManager* views = UIManager::GetInstance();
    if (auto* popup = views->GetpnlView<EventRewardPopup>(UI_VIEW::EventRewardPoppup)) {
        // The subtype and the rewards are handed over before ShowPanel, so the popup already has
        // them when it opens.
        popup->SetSubType(EventRewardPopup::SubType::Notice);
        if (const EventStageData* run = Run()) popup->_rewardDataList = run->rewardDataList;
    }
    views->ShowPanel(UI_VIEW::EventRewardPoppup);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
}

void EventLobbyScene::OnClickHowtoPlay() {
    if (!Accepts(true)) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // Passing false keeps the first-visit flag out of it; only the notice opened on the first show
    // clears that flag.
    OpenHowToNotice(false);
}

void EventLobbyScene::OnClickHeart() {
    if (!Accepts(true)) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::HeartPopup);
}

void EventLobbyScene::OnClickRubyShop() {
    if (!Accepts(true)) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::RubyShopPopup);
}

void EventLobbyScene::OnClickSetting() {
    if (!Accepts(true)) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::SettingPopup);
}

void EventLobbyScene::OnClickGiftboxOk() {
    // The panel closes even when there is no run; the steps after the check all need one.
    SetActive(pnlGiftboxEvent, false);
    EventStageData* run = Run();
    if (!run) return;
    // Completing comes before the ExistEvent test below, which chooses between staying on this
    // screen and leaving it.
    run->CompleteEvent();
    engine::Trace::Event("event.giftbox", {{"step", "ok"}, {"exists", run->ExistEvent()}});
    if (UIDimmedArea* dimmed = UIManager::GetInstance()->GetDimmedArea())
        dimmed->OnFade(kBackdropAlpha, 0.0f, 0.3f);
    ShowUI();
    if (EventWorldMap* map = EventWorldMap::instance()) map->ResumeSpineAnimation();
    if (run->ExistEvent()) {
        // Run again on the completed run: if it now counts as rewarded, the cleared panel takes
        // the place of the gift box.
        SetEventStageClear();
    } else {
        // The event is over, so the run is removed before leaving; the pointer is not used after
        // this call.
        run->Remove(false);
        GoLobbyScene();
    }
}
