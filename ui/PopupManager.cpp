/*
 * Keeps popup records in a queue and shows the one at the head. OpenPopup looks up texts and binds
 * the action handler, ShowPopupPanel picks a view from the record's type, and ShowRecordView fills
 * and shows it. The hidden view must then call OnClosePopup, which moves the queue on.
 * _nowPopupData holds the current record even after it has left _popupDatas, because the action
 * handlers read their data from it while the close is running. Awake has to fill the action table
 * before a record with an action is queued, since the handler is looked up at that moment.
 */
#include "ui/PopupManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/BuildSetting.h"
#include "app/SceneManager.h"
#include "core/ConstData.h"
#include "core/LocalData.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "events/EventStageData.h"
#include "events/StarRewardData.h"
#include "ui/ImageNameData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupView.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace {

bool IsProductionBuild() {
    return BuildSetting::instance().targetServer == SERVER::real;
}

// Server-supplied addresses open only when they are https with a host.
bool AcceptAddress(const std::string& address, std::string_view what) {
    if (engine::services::IsHttpsAddressWithHost(address)) return true;
    // A refused address is logged outside the real server's build; there the caller just gets
    // false.
    if (!IsProductionBuild()) engine::Log::Warning("popup: ignored ", what, " address \"", address, "\"");
    return false;
}

// Display entries that name assets; their values must be plain asset keys.
bool IsAssetEntry(const std::string& key) {
    static constexpr std::string_view kKeys[] = {"title_image", "icon", "Texture", "spine", "spine_ani_name"};
    if (std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys)) return true;
    // With position 0, rfind can match at the very start alone, so this is a prefix test:
    // "reward_icon_2" passes and "my_reward_icon_2" does not.
    return key.rfind("reward_icon_", 0) == 0;
}

void TraceShown(const PopupData& record) {
    engine::Trace::Event("ui.popup",
                         {{"type", record.type}, {"title", record.title}, {"text", record.message}});
}

std::string Trim(const std::string& text) {
    // Space plus the codes from tab to carriage return (9 to 13), tested by hand so the result
    // does not depend on the locale.
    const auto isSpace = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && isSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    // Text made of whitespace alone moves begin up to end, so the result is empty.
    return text.substr(begin, end - begin);
}

// Shortest decimal text of a float: -22 gives "-22", 1.5 gives "1.5".
std::string DecimalText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the pointer range.
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void AddTitleImage(const std::string& titleId, PopupManager::AddInfo& addInfo) {
    // A title without an image leaves the map untouched, so an entry the caller supplied stays; a
    // title with one replaces that entry.
    if (std::string image = ImageNameData::GetTitleImage(titleId); !image.empty())
        addInfo["title_image"] = std::move(image);
}

// One reward line: icon, free-lives duration and amount under the line index.
void AddRewardLine(PopupManager::AddInfo& info, int line, const std::string& itemCode, int amount) {
    const std::string n = std::to_string(line);
    info["reward_icon_" + n] = ImageNameData::GetIconName(itemCode);
    // A free-lives code that is not in the duration table still gets its icon, just no
    // "reward_time_" entry.
    if (itemCode.find("LIFE_FREE") != std::string::npos)
        if (const auto it = ConstData::_dicLifeFreeItem.find(itemCode);
            it != ConstData::_dicLifeFreeItem.end())
            info["reward_time_" + n] = it->second;
    // Zero and negative amounts leave the key out instead of writing "0".
    if (amount > 0) info["reward_amount_" + n] = std::to_string(amount);
    // Comes after the general amount so that it wins: "LIFE_01_FULL" with amount 1 first gets "1"
    // and then "5".
    if (itemCode == "LIFE_01_FULL") info["reward_amount_" + n] = "5";
}

// A record of a type, a title, a text and buttons ("NONE" when no button type is given).
PopupData TextRecord(std::string type, std::string title, std::string text, std::string buttonType,
                     const PopupManager::AddInfo* addInfo, PopupManager::ResultCallback callback) {
    PopupData record;
    record.type = std::move(type);
    record.title = std::move(title);
    record.message = std::move(text);
    record.buttonType = buttonType.empty() ? std::string(PopupButtonType::NONE) : std::move(buttonType);
    // Reads record.type because the type parameter has already been moved from.
    record.add_info = PopupManager::GetPopupAddInfo(record.type, addInfo);
    record.onActionEvent = std::move(callback);
    return record;
}

}  // namespace

PopupManager::RestartHooks& PopupManager::restartHooks() {
    // A function-local static is built on first use, so other layers can register hooks before any
    // PopupManager exists.
    static RestartHooks hooks;
    return hooks;
}

// ---- Life ----

void PopupManager::Awake() {
    cSingletonObject<PopupManager>::Awake();
    // An object that is not the registered instance stops here and never binds the action
    // handlers.
    if (instance.get() != this) return;
    EnsurePopupViewTemplates();
    InitValues();
    InitActionEvents();
}

void PopupManager::Start() {
    engine::World& world = engine::World::Current();
    // Drops an earlier subscription first, so a second Start does not make one scene load run
    // OnSceneLoaded twice.
    if (_sceneLoadedSubscription) world.sceneLoaded.Remove(_sceneLoadedSubscription);
    // The handler holds a Ref and checks it on each call instead of capturing this, so a scene
    // load after the manager is gone does nothing.
    _sceneLoadedSubscription = world.sceneLoaded.Add([ref = engine::Ref<PopupManager>(this)](engine::Scene&) {
        if (PopupManager* self = ref.get()) self->OnSceneLoaded();
    });
}

void PopupManager::OnDestroy() {
    if (_sceneLoadedSubscription) engine::World::Current().sceneLoaded.Remove(_sceneLoadedSubscription);
    // Zero means "not subscribed"; Start and OnDestroy both test for it before removing.
    _sceneLoadedSubscription = 0;
}

void PopupManager::OnSceneLoaded() {
    // Resetting the current record too means that a late SetButtonResult or OnActionEvent from a
    // view of the old scene finds nothing to act on, and a late OnClosePopup returns at the empty
    // queue.
    _nowPopupData.reset();
    _popupDatas.clear();
}

void PopupManager::InitValues() {
    enteredLobby = false;
    defaultPopupViewOptions = UIPnlView::VIEW_OPTIONS{};
    defaultPopupViewOptions.isShowAnimation = true;
    defaultPopupViewOptions.isHideAnimation = true;
    defaultPopupViewOptions.isLoading = false;
    defaultPopupViewOptions.isBackDimmedArea = true;
    defaultPopupViewOptions.isPopupStyle = true;
}

void PopupManager::InitActionEvents() {
    const engine::Ref<PopupManager> self(this);
    // Turns a member function into a callback taking the result. The manager is looked up again on
    // each call, so a handler stored in a record does nothing once the manager is gone.
    const auto bind = [self](void (PopupManager::*handler)(const std::string&)) {
        return [self, handler](const std::string& result) {
            if (PopupManager* manager = self.get()) (manager->*handler)(result);
        };
    };
    // emplace does not replace an existing key, so the table is emptied first to let a repeated
    // call bind every handler anew.
    _dicActionEvents.clear();
    _dicActionEvents.emplace(PopupActionType::Web, bind(&PopupManager::onWebview));
    _dicActionEvents.emplace(PopupActionType::Game, bind(&PopupManager::onGameUI));
    _dicActionEvents.emplace(PopupActionType::Link, bind(&PopupManager::onLink));
    _dicActionEvents.emplace(PopupActionType::EventArea, bind(&PopupManager::onEventArea));
    _dicActionEvents.emplace(PopupActionType::RESTART, bind(&PopupManager::onRestart));
    _dicActionEvents.emplace(PopupActionType::TERMINATE, bind(&PopupManager::onTerminate));
    _dicActionEvents.emplace(PopupActionType::LOGOUT, bind(&PopupManager::onLogout));
}

// ---- Queueing ----

void PopupManager::OpenPopup(PopupData record) {
    // Has to run before the openNow test below, which decides where the record goes in the queue.
    if (const auto it = record.add_info.find("MOVE_TO"); it != record.add_info.end() && it->second == "HEAD")
        record.openNow = true;
    // Several callers pass text that is already looked up. That works because a text that is no id
    // comes back unchanged.
    if (!record.title.empty()) record.title = LocalizedString::GetString(record.title);
    if (!record.message.empty()) record.message = LocalizedString::GetString(record.message);
    // The handler is bound at queueing time, so an action type changed later has to be bound
    // again, as the EVENT_AREA branch of ShowPopupPanel does.
    if (!record.actionType.empty() && record.actionType != PopupActionType::NONE)
        record.AddActionEvent(GetActionEvent(record.actionType));

    // Shared ownership lets the queue, _nowPopupData and the view refer to one record, and lets
    // OnClosePopup use it after taking it out of the queue.
    auto shared = std::make_shared<PopupData>(std::move(record));
    if (shared->openNow) {
        // The displaced head keeps its opened flag. With A showing, opening B at once gives B, A;
        // when B closes, A is the head again and ShowPopupPanel takes its branch for records
        // already opened.
        _popupDatas.insert(_popupDatas.begin(), std::move(shared));
        ShowPopupPanel();
        return;
    }
    _popupDatas.push_back(std::move(shared));
    // A size of 1 means the queue was empty before, so nothing else would trigger the show.
    // Otherwise the record waits for OnClosePopup to reach it.
    if (_popupDatas.size() == 1) ShowPopupPanel();
}

void PopupManager::OpenPopup(PopupData record, ResultCallback) {
    OpenPopup(std::move(record));
}

void PopupManager::OpenPopup(std::string type, std::string title, std::string text, std::string buttonType,
                             const AddInfo* addInfo, ResultCallback callback) {
    OpenPopup(TextRecord(std::move(type), std::move(title), std::move(text), std::move(buttonType), addInfo,
                         std::move(callback)));
}

void PopupManager::OpenPopup(std::string type, int titleId, int textId, std::string buttonType,
                             const AddInfo* addInfo, ResultCallback callback) {
    OpenPopup(std::move(type), LocalizedString::GetString(std::to_string(titleId)),
              LocalizedString::GetString(std::to_string(textId)), std::move(buttonType), addInfo,
              std::move(callback));
}

void PopupManager::OpenPopupUIView(UI_VIEW view, std::string title, std::string text, std::string buttonType,
                                   const AddInfo* addInfo, ResultCallback callback) {
    PopupData record = TextRecord({}, std::move(title), std::move(text), std::move(buttonType), addInfo,
                                  std::move(callback));
    // With the type left empty, the view id is what steers ShowPopupPanel: a real view goes on to
    // ShowETCPopupPanel, while UI_VIEW::None ends up in the common popup.
    record.viewType = view;
    OpenPopup(std::move(record));
}

void PopupManager::OpenSeverPopupList(const std::vector<P_PopupInfo>* popupList) {
    if (!popupList) return;
    // Rows go in one by one, so with an empty queue the first is shown before the second is added.
    // Rows marked "MOVE_TO" = "HEAD" end up reversed: A then B gives B, A.
    for (const P_PopupInfo& popup : *popupList)
        OpenPopupServerData(popup, nullptr);
}

void PopupManager::OpenPopupServerData(const P_PopupInfo& popup, ResultCallback callback) {
    PopupData record;
    record.type = popup.type;
    record.message = popup.message;
    record.title = popup.title;
    // Returns a pointer into the row's own table, null when the key is absent, so that a missing
    // entry leaves the record's field alone while an empty one overwrites it.
    const auto entry = [&popup](const char* key) -> const std::string* {
        const auto it = popup.add_info.find(key);
        return it == popup.add_info.end() ? nullptr : &it->second;
    };
    // Without "NOTI_TYPE" the link and button keys do not reach the record's fields; they are
    // merely copied along with the other extra entries below.
    if (const std::string* notiType = entry("NOTI_TYPE")) {
        record.type = *notiType;
        if (const std::string* v = entry("IMG_URL")) record.url = *v;
        if (const std::string* v = entry("BUTTON_TYPE")) record.buttonType = *v;
        if (const std::string* v = entry("LINK_TYPE")) record.actionType = *v;
        if (const std::string* v = entry("LINK_URL")) record.actionData = *v;
        if (const std::string* v = entry("NOTI_WAY")) record.notiWay = *v;
        if (const std::string* v = entry("NOTI_KEY")) record.notiKey = *v;
    }
    record.onActionEvent = std::move(callback);
    // The whole table is copied, the keys used above included, which is how a "MOVE_TO" sent by
    // the server reaches OpenPopup.
    for (const auto& [key, value] : popup.add_info) {
        // A bad asset value costs the popup that one entry; the record itself is still queued.
        if (IsAssetEntry(key) && !engine::io::IsAssetKey(value)) {
            if (!IsProductionBuild()) engine::Log::Warning("popup: dropped \"", key, "\": not an asset name");
            continue;
        }
        record.add_info.emplace(key, value);
    }
    OpenPopup(std::move(record));
}

PopupManager::AddInfo PopupManager::GetPopupAddInfo(const std::string&, const AddInfo* addInfo) {
    return addInfo ? *addInfo : AddInfo{};
}

// ---- Showing ----

void PopupManager::ShowPopupPanel() {
    if (_popupDatas.empty()) return;
    _nowPopupData = _popupDatas.front();
    PopupData& record = *_nowPopupData;
    if (record.opened) {
        // A record opened at once in the same view replaced this one's texts: show it again.
        if (record.shownView != UI_VIEW::None) {
            // Displays compares records, not view ids: if B used the same view as A, the view
            // still holds B's texts when A returns and must be filled again. If A's own view still
            // shows A, nothing is done.
            auto* view = dynamic_cast<PopupView*>(UIManager::GetInstance()->GetpnlView(record.shownView));
            if (view && !view->Displays(&record)) ShowRecordView(record.shownView, true);
        }
        return;
    }
    // Set before any view is shown, so a nested call made while the view opens does not show the
    // same record twice.
    record.opened = true;
    if (!record.url.empty()) record.url = Trim(record.url);

    const std::string& type = record.type;
    // An empty type counts as a plain text popup only when no view id was given either.
    if (type == PopupType::TEXT || type == PopupType::COMMON ||
        (type.empty() && record.viewType == UI_VIEW::None)) {
        ShowRecordView(UI_VIEW::CommonPopup, true);
    } else if (type == PopupType::MEDIUMNOTICE) {
        ShowRecordView(UI_VIEW::MediumNoticePopup, true);
    } else if (type == PopupType::ANOTHER_COMMON) {
        ShowRecordView(UI_VIEW::AnotherCommonPopup, true);
    } else if (type == PopupType::IMG) {
        ShowRecordView(UI_VIEW::ImagePopup, true);
    } else if (type == PopupType::EVENT_AREA) {
        // Checked when the record reaches the head, not when it is queued, because the event may
        // have ended or its lobby been opened while it waited.
        if (!EventAreaOpen() || UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::EventLobbyScene)) {
            // Closing may already have shown the next record and released this one, so the
            // function must return without touching record again.
            SkipCurrent();
            return;
        }
        // The button and the action are set here whatever the record asked for, and the handler is
        // bound here because OpenPopup has already done its own binding.
        record.buttonType = PopupButtonType::Play;
        record.actionType = PopupActionType::EventArea;
        record.AddActionEvent(GetActionEvent(record.actionType));
        if (const auto it = record.add_info.find("EVENT_IMG"); it != record.add_info.end())
            record.url = Trim(it->second);
        ShowRecordView(UI_VIEW::ImagePopup, false);
    } else if (type == PopupType::STAR_BOX) {
        if (!StarBoxOpen()) {
            SkipCurrent();
            return;
        }
        ShowRecordView(UI_VIEW::StarChestPopup, false);
    } else if (type == PopupType::REVIEW) {
        ShowRecordView(UI_VIEW::ReviewPopup, true);
    } else if (type == PopupType::STARLEAGUE_REWARD_POPUP) {
        ShowRecordView(UI_VIEW::StarLeagueRewardPopup, true);
    } else if (type == PopupType::CHAMPIONSLEAGUE_REWARD_POPUP) {
        ShowRecordView(UI_VIEW::ChampionsLeagueResultPopup, false);
    } else if (type == PopupType::ATTENDANCE) {
        ShowRecordView(UI_VIEW::AttandancePopup, true);
    } else if (type == PopupType::EVENT_FAIL) {
        ShowRecordView(UI_VIEW::EventFailPopup, true);
    } else if (type == PopupType::WEB_VIEW) {
        ShowRecordView(UI_VIEW::WebViewPopup, true);
    } else if (type == PopupType::TOURNAMENT_NOTI) {
        ShowRecordView(UI_VIEW::StarLeaguePopup, false);
    } else if (type == PopupType::TOURNAMENT_RANK) {
        ShowRecordView(UI_VIEW::StarLeagueRankPopup, false);
    } else if (type == PopupType::LADY_BUG_CROWN) {
        ShowRecordView(UI_VIEW::LadyBugCrownPopup, false);
    } else if (type == PopupType::NOTICE_POPUP) {
        ShowRecordView(UI_VIEW::NoticePopup, false);
    } else if (type == PopupType::CLIENT_REV_ITEM || type == PopupType::REV_ITEM) {
        ShowRecordView(UI_VIEW::RewardPopup, false);
    } else if (type == PopupType::SLIDE) {
        // The slider takes just the title, and the record is closed straight away: its callback
        // runs and the next record shows without waiting for the slider to go.
        UIManager::GetInstance()->OpenSliderPopup(record.title, false, 3.0f);
        OnClosePopup();
    } else {
        ShowETCPopupPanel();
    }
}

void PopupManager::ShowETCPopupPanel() {
    // This method is public and may be called while there is no current record.
    if (!_nowPopupData) return;
    PopupData& record = *_nowPopupData;
    UI_VIEW view = record.viewType;
    if (view == UI_VIEW::None) {
        // An explicit view id wins; the type is read as a view name only when there is none.
        if (const std::optional<UI_VIEW> named = UiViewFromName(record.type)) view = *named;
    }
    UIManager& ui = *UIManager::GetInstance();
    // A view this build cannot make counts as unmatched.
    if (view != UI_VIEW::None && view != UI_VIEW::QuitPopup && !ui.GetpnlView(view)) view = UI_VIEW::None;
    if (view == UI_VIEW::None) {
        // The type is put in front so the text on screen tells which popup could not be shown. It
        // replaces the record's message, while the title stays.
        record.message = record.type + "처리 할 수 없는 팝업입니다. \n 최신 버전으로 업데이트 해주세요!";
        if (record.buttonType.empty()) record.buttonType = PopupButtonType::NONE;
        ShowRecordView(UI_VIEW::CommonPopup, false);
        return;
    }
    // Exempt from the check above because ShowRecordView has its own fallback. Going that way also
    // keeps the record queued until the view closes.
    if (view == UI_VIEW::QuitPopup) {
        ShowRecordView(UI_VIEW::QuitPopup, true);
        return;
    }
    TraceShown(record);
    ui.ShowPanel(view, defaultPopupViewOptions);
    // A view opened directly is not filled from the record, and it ends the whole queue: waiting
    // records are dropped without callbacks, and a later OnClosePopup returns at once. The record
    // stays alive through _nowPopupData.
    _popupDatas.clear();
}

void PopupManager::ShowRecordView(UI_VIEW view, bool fillFirst) {
    UIManager& ui = *UIManager::GetInstance();
    // A local owner, since showing a panel can lead to another popup replacing _nowPopupData
    // before the fill below.
    Record record = _nowPopupData;
    UIPnlView* target = ui.GetpnlView(view);
    if (!target) {
        // No view of its own in this build: the common popup shows the record's texts.
        view = UI_VIEW::CommonPopup;
        target = ui.GetpnlView(view);
        fillFirst = true;
    }
    if (!target) {
        engine::Log::Error("popup: no view to show \"", record->type, "\"");
        return;
    }
    // Stores the view really used, after any fallback, because ShowPopupPanel later looks at this
    // view to decide whether the record must be shown again.
    record->shownView = view;
    TraceShown(*record);
    if (fillFirst) FillView(target, record);
    UIPnlView* shown = ui.ShowPanel(view, defaultPopupViewOptions);
    // Fills the panel that ShowPanel returned, which need not be the one fetched above, and uses
    // the fetched one when the call returned null.
    if (!fillFirst) FillView(shown ? shown : target, record);
}

void PopupManager::FillView(UIPnlView* view, const Record& record) {
    // A panel that is no PopupView is still shown but receives no record.
    if (auto* popupView = dynamic_cast<PopupView*>(view)) popupView->SetData(record);
}

void PopupManager::SkipCurrent() {
    OnClosePopup();
}

bool PopupManager::EventAreaOpen() {
    EventStageData* events = LocalData::eventStageData.get();
    // A missing event, or one whose reward has been taken, counts as closed.
    return events && events->ExistEvent() && !events->rewarded;
}

bool PopupManager::StarBoxOpen() {
    const StarRewardData* stars = LocalData::starRewardData.get();
    return stars && stars->ExistEvent();
}

// ---- Closing ----

void PopupManager::SetButtonResult(const std::string& result) {
    // Pressing a button merely stores the result; OnClosePopup passes it on once the view has
    // hidden.
    if (_nowPopupData) _nowPopupData->buttonResult = result;
}

void PopupManager::OnClosePopup() {
    // The queue may have been emptied while the view was still hiding, for example by a scene
    // load. In that case no callback runs.
    if (_popupDatas.empty()) return;
    // The head leaves before its callback runs, so a popup opened by that callback meets the queue
    // as it will be afterwards and shows at once if nothing else waits.
    _popupDatas.erase(_popupDatas.begin());
    if (_nowPopupData) {
        // Keeps the record alive through its own callback, which may open another popup and so
        // replace _nowPopupData.
        const Record closing = _nowPopupData;
        engine::Trace::Event("ui.popup.result", {{"type", closing->type}, {"result", closing->buttonResult}});
        if (closing->onActionEvent) closing->onActionEvent(closing->buttonResult);
    }
    // If the callback has already shown a new head, its opened flag keeps this call from opening
    // it a second time.
    if (!_popupDatas.empty()) ShowPopupPanel();
}

void PopupManager::HideTopPopupPanel() {
    UIManager& ui = *UIManager::GetInstance();
    if (UIPnlView* top = ui.GetTopViewPanel(); top && top->IsPopupStyle()) ui.HidePanel(top->viewType);
}

void PopupManager::OnActionEvent(const std::string& result) {
    // Runs the callback without closing anything. The record stays queued, and its close calls the
    // callback again unless ClearActionEvent is used in between.
    if (_nowPopupData && _nowPopupData->onActionEvent) _nowPopupData->onActionEvent(result);
}

void PopupManager::ClearActionEvent() {
    // The close still removes the record and shows the next one; it just has no callback to run.
    if (_nowPopupData) _nowPopupData->onActionEvent = nullptr;
}

PopupManager::ResultCallback PopupManager::GetActionEvent(const std::string& actionName) const {
    const auto it = _dicActionEvents.find(actionName);
    return it == _dicActionEvents.end() ? ResultCallback{} : it->second;
}

// ---- Actions ----

void PopupManager::onWebview(const std::string& result) {
    if (result != PopupButtonResult::OK || !_nowPopupData) return;
    const std::string address = Trim(_nowPopupData->actionData);
    // An empty address is dropped quietly before AcceptAddress can log it.
    if (address.empty() || !AcceptAddress(address, "web view")) return;
    auto record = std::make_shared<PopupData>();
    record->type = PopupType::WEB_VIEW;
    record->url = address;
    record->openNow = true;
    // Put in the queue without showing it: this handler runs inside OnClosePopup, whose last step
    // shows the new head. Records that were waiting follow after it.
    _popupDatas.insert(_popupDatas.begin(), std::move(record));
}

void PopupManager::onGameUI(const std::string& result) {
    if (result != PopupButtonResult::OK || !_nowPopupData) return;
    const std::string& data = _nowPopupData->actionData;
    // The view name is the part before the first colon: "Name:12" gives "Name". Without a colon
    // find returns npos and the whole text is taken.
    const std::optional<UI_VIEW> view = UiViewFromName(data.substr(0, data.find(':')));
    if (!view || *view == UI_VIEW::None) {
        if (!IsProductionBuild()) engine::Log::Warning("popup: no view named \"", data, "\"");
        return;
    }
    // Emptied after the name has been checked, so an unknown view leaves the waiting popups in
    // place. The data reference stays valid because _nowPopupData still owns the record, and
    // ActionGameUI gets the full text with the part after the colon.
    _popupDatas.clear();
    UIManager::GetInstance()->ActionGameUI(data);
}

void PopupManager::onLink(const std::string& result) {
    if (result != PopupButtonResult::OK || !_nowPopupData) return;
    const std::string address = Trim(_nowPopupData->actionData);
    if (!AcceptAddress(address, "link")) return;
    engine::services::WebView::Current().OpenExternal(address);
}

void PopupManager::onEventArea(const std::string& result) {
    if (result != PopupButtonResult::OK) return;
    // With the queue empty, the popup opened below is the sole record and shows at once instead of
    // waiting behind others.
    _popupDatas.clear();
    AddInfo addInfo;
    // Here the id serves to find an image; the popup's title text itself is left empty.
    AddTitleImage("912", addInfo);
    OpenPopup(std::string(PopupType::EVENT_FAIL), "", LocalizedString::GetString("913"), "", &addInfo,
              nullptr);
}

void PopupManager::onRestart(const std::string& result) {
    if (result == PopupButtonResult::OK) OnRestart();
}

void PopupManager::onTerminate(const std::string& result) {
    if (result != PopupButtonResult::OK) return;
    // Leaves OnClosePopup nothing to show after this handler returns with the quit requested.
    _popupDatas.clear();
    engine::World::Current().Quit();
}

void PopupManager::onLogout(const std::string& result) {
    if (result == PopupButtonResult::OK) _popupDatas.clear();
}

void PopupManager::OnRestart() {
    _popupDatas.clear();
    LocalData::ClearLocalData();
    const RestartHooks& hooks = restartHooks();
    if (hooks.unlockRequest) hooks.unlockRequest();
    if (hooks.disconnectGameServer) hooks.disconnectGameServer();
    // Tested for null because this runs after ClearLocalData.
    if (LocalData::timeData) LocalData::timeData->isTimeSet = false;
    // Outside the Connect scene the scene is loaded, by the hook or, without one, directly when
    // the world has it. Inside it no load is made and the in-place hook does the restart.
    if (SceneManager::GetInstance()->currentScene() != SceneManager::SceneName::Connect) {
        if (hooks.loadConnectScene) {
            hooks.loadConnectScene();
        } else {
            engine::World& world = engine::World::Current();
            const char* connect = SceneManager::EngineSceneName(SceneManager::SceneName::Connect);
            if (world.HasScene(connect)) world.LoadScene(connect);
        }
    } else if (hooks.restartConnectInPlace) {
        hooks.restartConnectInPlace();
    }
}

// ---- Shortcuts ----

void PopupManager::OpenCommonPopup(const std::string& titleId, const std::string& textId,
                                   const std::string& buttonType, ResultCallback callback) {
    OpenCommonPopup(titleId, textId, AddInfo{}, buttonType, std::move(callback));
}

void PopupManager::OpenCommonPopup(const std::string& titleId, const std::string& textId, AddInfo addInfo,
                                   const std::string& buttonType, ResultCallback callback) {
    // The image is found by the title's id, so this uses titleId and not the looked-up text passed
    // on below.
    AddTitleImage(titleId, addInfo);
    GetInstance()->OpenPopup(std::string(PopupType::COMMON), LocalizedString::GetString(titleId),
                             LocalizedString::GetString(textId), buttonType, &addInfo, std::move(callback));
}

void PopupManager::OpenCommonIconPopup(const std::string& titleId, const std::string& textId,
                                       const std::string& icon, const std::string& spineName,
                                       const std::string& buttonType, float iconOffset,
                                       ResultCallback callback) {
    AddInfo addInfo;
    if (!icon.empty()) addInfo["icon"] = icon;
    if (!spineName.empty()) addInfo["spine"] = spineName;
    // An offset of 0 leaves the key out; -22.0f is stored as "-22".
    if (iconOffset != 0.0f) addInfo["spine_offset_y"] = DecimalText(iconOffset);
    OpenCommonPopup(titleId, textId, std::move(addInfo), buttonType, std::move(callback));
}

void PopupManager::OpenLifeFullPopup(ResultCallback callback) {
    OpenCommonIconPopup("607", "608", "", "popup_heartfull", std::string(PopupButtonType::NONE), -22.0f,
                        std::move(callback));
}

void PopupManager::OpenCommonNoUseOrangeDecoPopup(const std::string& titleId, const std::string& textId,
                                                  const std::string& iconImage, const std::string& spineName,
                                                  const std::string& aniName, const std::string& buttonType,
                                                  ResultCallback callback) {
    // Built by hand because the overloads taking texts have no way to set isOrangeDecoNoUse. The
    // ids go in as they are, and OpenPopup looks them up.
    PopupData record;
    if (!iconImage.empty()) record.add_info["icon"] = iconImage;
    if (!spineName.empty()) record.add_info["spine"] = spineName;
    if (!aniName.empty()) record.add_info["spine_ani_name"] = aniName;
    AddTitleImage(titleId, record.add_info);
    record.type = PopupType::COMMON;
    record.isOrangeDecoNoUse = true;
    record.title = titleId;
    record.message = textId;
    // Repeats the default that TextRecord applies, since this record does not pass through it.
    record.buttonType = buttonType.empty() ? std::string(PopupButtonType::NONE) : buttonType;
    record.onActionEvent = std::move(callback);
    GetInstance()->OpenPopup(std::move(record));
}

void PopupManager::OpenNoticePopup(const std::string& titleId, const std::string& textId, NoticeSize size,
                                   ContentsType contentsType, const std::string& contentName,
                                   const std::string& buttonType, ResultCallback callback) {
    OpenNoticePopup(titleId, textId, size, contentsType, contentName, AddInfo{}, buttonType,
                    std::move(callback));
}

void PopupManager::OpenNoticePopup(const std::string& titleId, const std::string& textId, NoticeSize size,
                                   ContentsType contentsType, const std::string& contentName, AddInfo addInfo,
                                   const std::string& buttonType, ResultCallback callback) {
    // addInfo is this function's own copy, so the entries added here do not show up in the
    // caller's map.
    AddTitleImage(titleId, addInfo);
    switch (contentsType) {
        case ContentsType::Image:
            addInfo["icon"] = contentName;
            break;
        case ContentsType::Texture:
            addInfo["Texture"] = contentName;
            break;
        case ContentsType::Spine:
            addInfo["spine"] = contentName;
            break;
        case ContentsType::None:
            break;
    }
    std::string type;
    if (size == NoticeSize::Small) {
        type = PopupType::COMMON;
    } else if (size == NoticeSize::Mediume) {
        type = PopupType::MEDIUMNOTICE;
    } else {
        // Leaves before anything is queued, so the callback is dropped along with the request.
        return;
    }
    GetInstance()->OpenPopup(std::move(type), LocalizedString::GetString(titleId),
                             LocalizedString::GetString(textId), buttonType, &addInfo, std::move(callback));
}

void PopupManager::OpenRestartPopup(const std::string& text, const std::string& buttonType) {
    PopupData record;
    record.type = PopupType::TEXT;
    record.message = text;
    record.buttonType = buttonType;
    record.openNow = true;
    // OpenPopup turns this into the onRestart handler, which restarts on "OK" and ignores any
    // other result.
    record.actionType = PopupActionType::RESTART;
    GetInstance()->OpenPopup(std::move(record));
}

// ---- Reward entries ----

PopupManager::AddInfo PopupManager::GetRewardAddInfo(const std::string& itemCode, int amount,
                                                     const std::string&) {
    AddInfo info;
    AddRewardLine(info, 0, itemCode, amount);
    return info;
}

PopupManager::AddInfo PopupManager::GetRewardAddInfoFromServerItems(
    const std::vector<std::pair<std::string, std::string>>& items) {
    // Pointers identify a row by its address and not by its code, so two rows with the same code
    // both survive. They are valid because items outlives the call.
    std::vector<const std::pair<std::string, std::string>*> ordered;
    ordered.reserve(items.size());
    const auto taken = [&ordered](const auto* item) {
        return std::find(ordered.begin(), ordered.end(), item) != ordered.end();
    };
    // One row is moved up by each of the first two passes; further matches keep their place in the
    // rest. GOLD, LIFE_A, RUBY, LIFE_B becomes RUBY, LIFE_A, GOLD, LIFE_B.
    for (const auto& item : items)
        if (item.first == "RUBY") {
            ordered.push_back(&item);
            break;
        }
    for (const auto& item : items)
        if (item.first.find("LIFE") != std::string::npos && !taken(&item)) {
            ordered.push_back(&item);
            break;
        }
    for (const auto& item : items)
        if (!taken(&item)) ordered.push_back(&item);

    const VariableManager* variables = VariableManager::PeekInstance();
    AddInfo info;
    int line = 0;
    for (const auto* item : ordered) {
        const std::string& code = item->first;
        if (variables && variables->GetDecoTableDataByLayer(code)) {
            info[code] = code;
            continue;
        }
        AddRewardLine(info, line, code, Util::StringToInt(item->second));
        ++line;  // every icon line takes its own index, free lives without a duration included
    }
    return info;
}

// ---- Inspection ----

std::vector<PopupData> PopupManager::GetQueue() const {
    std::vector<PopupData> copy;
    copy.reserve(_popupDatas.size());
    // Copies the records themselves, not the shared pointers, so changing a returned entry's own
    // fields does not alter the queue.
    for (const Record& record : _popupDatas)
        copy.push_back(*record);
    return copy;
}
