#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/cSingletonObject.h"
#include "net/Payloads.h"
#include "ui/PopupData.h"
#include "ui/PopupTypes.h"
#include "ui/UIPnlView.h"

// The popup queue: every subsystem asks for popups here. Records wait first in, first out and
// show one at a time through the view manager; when the shown view has finished hiding, the
// record leaves the queue, its callback runs with the pressed result ("OK" or "CLOSE"), its
// action runs on "OK", and the next record shows. Persistent; the queue empties on every scene
// load without running callbacks.
class PopupManager : public cSingletonObject<PopupManager> {
public:
    using ResultCallback = PopupData::Callback;
    using AddInfo = std::map<std::string, std::string>;

    // What a restart reaches outside this layer. The request layer registers the first two; the
    // scene switch registers the last two. Unset hooks are skipped.
    struct RestartHooks {
        std::function<void()> unlockRequest;          // lift the request queue's lock
        std::function<void()> disconnectGameServer;   // drop the game-server session
        std::function<void()> loadConnectScene;       // load the Connect scene, no curtain
        std::function<void()> restartConnectInPlace;  // restart the start-up flow in the Connect scene
    };
    static RestartHooks& restartHooks();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- Queueing ----
    // Queues a record: "MOVE_TO" = "HEAD" makes it open at once; the title and message are looked
    // up as text ids (a text that is no id stays as it is); the action's handler follows the
    // callback. A record opened at once shows over the current one; otherwise it shows when it is
    // the only record.
    void OpenPopup(PopupData record);
    // The record as given; the record's own callback stands.
    void OpenPopup(PopupData record, ResultCallback callback);
    // A record of that type, title and text; an empty button type becomes "NONE".
    void OpenPopup(std::string type, std::string title, std::string text, std::string buttonType,
                   const AddInfo* addInfo, ResultCallback callback);
    // The same with numeric text ids.
    void OpenPopup(std::string type, int titleId, int textId, std::string buttonType, const AddInfo* addInfo,
                   ResultCallback callback);
    // A record that shows a view directly (empty type).
    void OpenPopupUIView(UI_VIEW view, std::string title, std::string text, std::string buttonType,
                         const AddInfo* addInfo, ResultCallback callback);
    // Queues each server row in order with no callback; no list does nothing.
    void OpenSeverPopupList(const std::vector<P_PopupInfo>* popupList);
    // Queues a server row: with "NOTI_TYPE" in its extra table, that replaces the type and
    // "IMG_URL", "BUTTON_TYPE", "LINK_TYPE", "LINK_URL", "NOTI_WAY", "NOTI_KEY" fill the record.
    // Display entries that are not plain asset keys are dropped.
    void OpenPopupServerData(const P_PopupInfo& popup, ResultCallback callback);

    // ---- Showing and closing ----
    // Shows the head record (once).
    void ShowPopupPanel();
    // Shows the current record by its view id or view name; an unknown name shows the common
    // popup with the update-the-game message.
    void ShowETCPopupPanel();
    // The shown record's result; nothing without a current record.
    void SetButtonResult(const std::string& result);
    // Called by every popup-style view when it has finished hiding: removes the head, runs the
    // current record's callback with its result, shows the next.
    void OnClosePopup();
    // Hides the view manager's top view when it is popup style.
    void HideTopPopupPanel();
    // Records queued, the shown one included.
    int GetPopupCount() const { return static_cast<int>(_popupDatas.size()); }
    // Empties the queue; no callback runs.
    void ClearPopupData() { _popupDatas.clear(); }
    void OnActionEvent(const std::string& result);
    void ClearActionEvent();
    // The handler of an action name, or an empty callback.
    ResultCallback GetActionEvent(const std::string& actionName) const;
    // A copy of the given entries (empty without any); the type does not matter.
    static AddInfo GetPopupAddInfo(const std::string& popupType, const AddInfo* addInfo);
    // The record most recently taken as the head; null when none.
    const PopupData* nowPopupData() const { return _nowPopupData.get(); }
    // The same record, shared: a view that keeps it weakly can tell a later record from it even
    // when the later one takes the earlier one's memory.
    std::shared_ptr<const PopupData> nowPopupRecord() const { return _nowPopupData; }

    // ---- Actions ----
    void InitActionEvents();
    void InitValues();
    // Restarts the game from the first scene: empties the queue, clears the client state, lifts
    // the request lock, drops the game-server session, marks the clock unset, then loads the
    // Connect scene (or restarts it in place when it is up).
    void OnRestart();
    void onWebview(const std::string& result);
    void onGameUI(const std::string& result);
    void onLink(const std::string& result);
    void onEventArea(const std::string& result);
    void onRestart(const std::string& result);
    void onTerminate(const std::string& result);
    void onLogout(const std::string& result);

    // ---- Shortcuts ----
    // Common popup (type "COMMON") from a title and a text id; "title_image" is added when the
    // title has one. The callback receives "OK" or "CLOSE".
    static void OpenCommonPopup(const std::string& titleId, const std::string& textId,
                                const std::string& buttonType, ResultCallback callback);
    // The same with extra display entries ("spine", "spine_ani_name", "MOVE_TO", ...).
    static void OpenCommonPopup(const std::string& titleId, const std::string& textId, AddInfo addInfo,
                                const std::string& buttonType, ResultCallback callback);
    // Common popup with an icon sprite and a skeletal asset (each when not empty) and the
    // skeleton's vertical offset (when not 0).
    static void OpenCommonIconPopup(const std::string& titleId, const std::string& textId,
                                    const std::string& icon, const std::string& spineName,
                                    const std::string& buttonType, float iconOffset, ResultCallback callback);
    // The lives-are-full popup.
    static void OpenLifeFullPopup(ResultCallback callback);
    // Common popup without the title decoration, with an optional icon and a skeletal animation.
    static void OpenCommonNoUseOrangeDecoPopup(const std::string& titleId, const std::string& textId,
                                               const std::string& iconImage, const std::string& spineName,
                                               const std::string& aniName, const std::string& buttonType,
                                               ResultCallback callback);
    // A notice: Small queues "COMMON", Mediume "MEDIUMNOTICE", other sizes nothing; the content
    // name goes to "icon", "Texture" or "spine" by content type.
    static void OpenNoticePopup(const std::string& titleId, const std::string& textId, NoticeSize size,
                                ContentsType contentsType, const std::string& contentName,
                                const std::string& buttonType, ResultCallback callback);
    static void OpenNoticePopup(const std::string& titleId, const std::string& textId, NoticeSize size,
                                ContentsType contentsType, const std::string& contentName, AddInfo addInfo,
                                const std::string& buttonType, ResultCallback callback);
    // A "TEXT" popup with that text opened at once ahead of the queue; its button restarts the
    // game.
    static void OpenRestartPopup(const std::string& text, const std::string& buttonType);

    // ---- Reward entries ----
    // "reward_icon_0" the item's icon, "reward_time_0" the duration of a free-lives code,
    // "reward_amount_0" the amount when above 0 ("5" for "LIFE_01_FULL"). The title id has no
    // effect.
    static AddInfo GetRewardAddInfo(const std::string& itemCode, int amount, const std::string& titleId);
    // The lines of a server reward list: "RUBY" first, then the first code holding "LIFE", then
    // the rest in order; decorations become code-to-code entries without a line; every other code
    // takes the next line index.
    static AddInfo GetRewardAddInfoFromServerItems(
        const std::vector<std::pair<std::string, std::string>>& items);

    // ---- Inspection ----
    // A copy of the queue, head first.
    std::vector<PopupData> GetQueue() const;
    void ClearQueue() { ClearPopupData(); }

    UIPnlView::VIEW_OPTIONS defaultPopupViewOptions;
    bool enteredLobby = false;

private:
    using Record = std::shared_ptr<PopupData>;

    void OnSceneLoaded();
    // Shows a view for the current record: fills it before or after showing it. A view that
    // cannot be made falls back to the common popup.
    void ShowRecordView(UI_VIEW view, bool fillFirst);
    void FillView(UIPnlView* view, const std::shared_ptr<PopupData>& record);
    // Drops the current record through the normal close.
    void SkipCurrent();
    static bool EventAreaOpen();
    static bool StarBoxOpen();

    std::vector<Record> _popupDatas;
    std::map<std::string, ResultCallback> _dicActionEvents;
    Record _nowPopupData;
    uint64_t _sceneLoadedSubscription = 0;
};
