#pragma once

#include <functional>
#include <map>
#include <string>

#include "popups/SaveInGameNoviewData.h"

// The server popups the player asked not to see again today, by popup key, kept in the save
// files (kind NoticeNoviewTimeData). Entries of an earlier UTC day are dropped when the record is
// loaded; during a run an entry stays in force.
class NoticePopupNoviewData {
public:
    // What the record needs of the save files. Unplugged, nothing is saved.
    struct Hooks {
        // Writes save kind NoticeNoviewTimeData (SaveFiles.Save), which reads GetSaveData.
        std::function<void()> requestSave;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    std::map<std::string, SaveInGameNoviewData> Notice_SaveData;

    // Sets or replaces the key's entry (the time as UTC seconds in decimal) and saves at once.
    void SetNoticeNoView(const std::string& popupKey, const std::string& noViewTime);
    // The no-view button of a server popup: records the popup's "NOTI_KEY" now in the run's record
    // (LocalData). Without a key there is nothing to remember: it warns, naming the popup, and
    // returns false.
    static bool RememberNoView(const std::string* popupKey, const char* popupName);
    bool isNotiNoViewData(const std::string& popupKey) const { return Notice_SaveData.contains(popupKey); }

    SaveInGameNoviewDataDictionary GetSaveData() const;
    // Replaces the entries with the record's that were set today (UTC), each under its popup_key.
    void LoadSaveData(const SaveInGameNoviewDataDictionary& saveData);

private:
    static Hooks& GetHooks();
};
