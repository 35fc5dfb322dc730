/*
 * Holds the popup keys silenced for the day in a map and moves them to and from the save record. A
 * no-view press runs from RememberNoView to SetNoticeNoView, which stamps the key and asks for a
 * save; that save reads the map back through GetSaveData. Old entries are dropped in LoadSaveData.
 */
#include "popups/NoticePopupNoviewData.h"

#include <utility>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Log.h"

NoticePopupNoviewData::Hooks& NoticePopupNoviewData::GetHooks() {
    static Hooks hooks;
    return hooks;
}

void NoticePopupNoviewData::SetHooks(Hooks hooks) {
    GetHooks() = std::move(hooks);
}

void NoticePopupNoviewData::ResetForTests() {
    GetHooks() = Hooks{};
}

void NoticePopupNoviewData::SetNoticeNoView(const std::string& popupKey, const std::string& noViewTime) {
    // The entry must be in the map before the hook runs, because the save it asks for reads the
    // map.
    Notice_SaveData[popupKey] = SaveInGameNoviewData{popupKey, noViewTime};
    if (const std::function<void()>& requestSave = GetHooks().requestSave) requestSave();
}

bool NoticePopupNoviewData::RememberNoView(const std::string* popupKey, const char* popupName) {
    if (!popupKey || popupKey->empty()) {
        engine::Log::Warning(std::string(popupName) + ": no-view pressed on a popup without \"NOTI_KEY\"");
        return false;
    }
    // With no record in LocalData nothing is stored, yet the result is still true: it tells that
    // the popup had a key.
    if (NoticePopupNoviewData* noview = LocalData::_noticeNoviewData.get())
        noview->SetNoticeNoView(*popupKey, std::to_string(Util::GetCurrentUTCTime()));
    return true;
}

SaveInGameNoviewDataDictionary NoticePopupNoviewData::GetSaveData() const {
    SaveInGameNoviewDataDictionary saveData;
    for (const auto& [key, entry] : Notice_SaveData)
        saveData.items[entry.popup_key] = entry;
    return saveData;
}

void NoticePopupNoviewData::LoadSaveData(const SaveInGameNoviewDataDictionary& saveData) {
    Notice_SaveData.clear();
    for (const auto& [key, entry] : saveData.items)
        if (!Util::IsNoViewCheckTime(entry.noViewTime)) Notice_SaveData[entry.popup_key] = entry;
}
