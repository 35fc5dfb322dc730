#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/Payloads.h"
#include "popups/NoticeServerData.h"

// The notice board: the notices of the server event "NOTICE_BOARD" in display order, and which
// of them are new. The codes of the notices the player opened are kept in the preference
// "NoticeNewNews", each followed by "?". One instance lives in the client state for the run.
class NoticeDataGroup {
public:
    // Item keys of a notice's description.
    static constexpr std::string_view EVT_CODE = "EVT_CODE";
    static constexpr std::string_view PERIOD = "PERIOD";
    static constexpr std::string_view DEEP_LINK = "DEEP_LINK";
    static constexpr std::string_view BANNER_IMG = "BANNER_IMG";
    static constexpr std::string_view LINK_URL = "LINK_URL";
    static constexpr std::string_view POPUP_IMG = "POPUP_IMG";
    static constexpr std::string_view NOTI_ORDER = "NOTI_ORDER";
    static constexpr std::string_view kReadCodesPref = "NoticeNewNews";

    // Rebuilds the board from one "NOTICE_BOARD" event: one notice per settings entry (the
    // entry's key is not used; its value is ","-separated "key:value" items), sorted by order;
    // read codes no notice has any more are forgotten.
    void SetEventData(const P_EventInfo& eventInfo);

    // The list itself; the notice board popup keeps it and clears a notice's new flag on open.
    std::vector<NoticeServerData>& GetListNotice() { return _lstNotices; }
    const std::vector<NoticeServerData>& GetListNotice() const { return _lstNotices; }
    int GetDataSize() const { return static_cast<int>(_lstNotices.size()); }
    bool IsNewAlarm() const { return _newAlarm; }

    // The player opened the notice with this code: its notices are no longer new, the board's
    // flag is worked out again, the code is kept among the read codes, and "RefreshNoticeAlarm"
    // is broadcast.
    void ReadNoticeAndSave(const std::string& code);

    // The read codes in the preference (empty parts dropped).
    static std::vector<std::string> LoadNoticeCodeData();
    // Writes the codes, each followed by "?".
    static void SaveNoticeData(const std::vector<std::string>& codes);
    // Applies one item of a notice's description; unknown keys are ignored.
    static void SetNoticeServerData(NoticeServerData& notice, std::string_view key, std::string_view value);
    // Orders by `_order`, ascending.
    static bool SortNotice(const NoticeServerData& a, const NoticeServerData& b) {
        return a._order < b._order;
    }

private:
    std::vector<NoticeServerData> _lstNotices;
    bool _newAlarm = false;
};
