/*
 * Turns a server event into a sorted list of notices and tracks which of them the player has not
 * opened. SetEventData parses the entries, marks each notice whose code is not among the stored
 * read codes, sorts the list and trims the stored codes. ReadNoticeAndSave clears the mark of an
 * opened notice, stores its code and broadcasts the change. The list and the board's flag are kept
 * in memory, while the read codes go through the preference store.
 */
#include "popups/NoticeDataGroup.h"

#include <algorithm>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"

namespace {

using engine::io::PreferenceStore;

// Keeps empty parts: "a?b?" split at '?' gives "a", "b" and "", and an empty text gives one empty
// part. Callers drop what they do not want. The parts are views into the text, not copies.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        parts.push_back(
            text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

bool Contains(const std::vector<std::string>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// One notice from the value of a settings entry.
NoticeServerData CreateNotice(std::string_view description) {
    NoticeServerData notice;
    // For example "EVT_CODE:A1,NOTI_ORDER:2" gives the code "A1" and the order 2. A value cannot
    // contain a comma, since the split at commas comes first.
    for (std::string_view item : Split(description, ',')) {
        // Only the first colon separates key from value, so later colons, as in a web address,
        // stay in the value.
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            // The empty item of a trailing comma among them.
            if (!item.empty()) engine::Log::Debug("notice item '", item, "' has no value; ignored");
            continue;
        }
        NoticeDataGroup::SetNoticeServerData(notice, item.substr(0, colon), item.substr(colon + 1));
    }
    return notice;
}

}  // namespace

std::vector<std::string> NoticeDataGroup::LoadNoticeCodeData() {
    std::vector<std::string> codes;
    for (std::string_view part : Split(PreferenceStore::GetString(kReadCodesPref), '?'))
        if (!part.empty()) codes.emplace_back(part);
    return codes;
}

void NoticeDataGroup::SaveNoticeData(const std::vector<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes)
        text += code + "?";
    PreferenceStore::SetString(kReadCodesPref, text);
}

void NoticeDataGroup::SetNoticeServerData(NoticeServerData& notice, std::string_view key,
                                          std::string_view value) {
    if (key == EVT_CODE)
        notice._code = value;
    else if (key == DEEP_LINK)
        notice._deepLink = value;
    else if (key == BANNER_IMG)
        notice._bannerImg = value;
    else if (key == LINK_URL)
        notice._linkUrl = value;
    else if (key == POPUP_IMG)
        notice._popupImg = value;
    else if (key == NOTI_ORDER)
        notice._order = Util::StringToInt(value);
}

void NoticeDataGroup::SetEventData(const P_EventInfo& eventInfo) {
    std::vector<std::string> readCodes = LoadNoticeCodeData();
    _lstNotices.clear();
    _newAlarm = false;
    for (const auto& entry : eventInfo.add_info) {
        NoticeServerData notice = CreateNotice(entry.second);
        // With "A" and "B" stored and an event bringing "B" and "C", only "C" is new; one new
        // notice is enough to set the board's flag.
        if (!Contains(readCodes, notice._code)) {
            notice._newAlarm = true;
            _newAlarm = true;
        }
        _lstNotices.push_back(std::move(notice));
    }
    // A stable sort, so notices of equal order keep the sequence in which the event listed them.
    std::stable_sort(_lstNotices.begin(), _lstNotices.end(), SortNotice);

    // Runs after the list is complete, because a code survives only if some notice still has it.
    // In the example above "A" is dropped and "B?" is written back, which keeps the preference
    // from growing with every past event.
    std::erase_if(readCodes, [this](const std::string& code) {
        return std::none_of(_lstNotices.begin(), _lstNotices.end(),
                            [&code](const NoticeServerData& notice) { return notice._code == code; });
    });
    SaveNoticeData(readCodes);
}

void NoticeDataGroup::ReadNoticeAndSave(const std::string& code) {
    if (!code.empty())
        for (NoticeServerData& notice : _lstNotices)
            if (notice._code == code) notice._newAlarm = false;
    // Worked out from the whole list, since other notices may still be new after this one is read.
    _newAlarm = std::any_of(_lstNotices.begin(), _lstNotices.end(),
                            [](const NoticeServerData& notice) { return notice._newAlarm; });

    std::vector<std::string> readCodes = LoadNoticeCodeData();
    // A code already stored is not added again, so reopening a notice leaves the list unchanged.
    if (!Contains(readCodes, code)) readCodes.push_back(code);
    SaveNoticeData(readCodes);
    // Sent last, so that listeners asking IsNewAlarm already get the new answer.
    Messenger::Broadcast(MessengerEvent::RefreshNoticeAlarm);
}
